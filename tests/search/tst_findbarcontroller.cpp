// The find and replace bars driven through a window of the test: what the
// commands ask of the window (messages, the busy state and progress of a
// long replace, the keyword handed to grep) and the option buttons.

#include "common/editorfixture.h"
#include "search/findbarcontroller.h"
#include "search/findbarhost.h"
#include "search/lineinputwidget.h"

#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

class FakeFindHost : public FindBarHost
{
public:
    TextEdit* editor = nullptr;
    QStringList calls;
    QStringList statuses;

    TextEdit* FindEditor() const override { return editor; }
    void ShowFindStatus(const QString& text, int) override { statuses << text; }
    void RecordCursorPlace() override { calls << "RecordCursorPlace"; }
    void FindStateChanged() override { calls << "FindStateChanged"; }
    void BeginFindProcess() override { calls << "BeginFindProcess"; }
    void EndFindProcess() override { calls << "EndFindProcess"; }
    void SetFindProgress(int, int) override { calls << "SetFindProgress"; }
    void KeywordHistoryChanged() override { calls << "KeywordHistoryChanged"; }
    void KeywordHistorySaved() override { calls << "KeywordHistorySaved"; }
    void GrepKeywordTaken(const QString& keyword) override { calls << "GrepKeywordTaken " + keyword; }
    QString CommandShortcutText(const QString& command) const override
    {
        return command == "replaceOneAct" ? QStringLiteral("Alt+R") : QString();
    }
};

// A window with the two bars filled by the controller, and an editor.
struct Bars {
    Bars()
    {
        host.editor = editor.get();
        window.addToolBar(findBar);
        window.addToolBar(replaceBar);
        controller.CreateFindBar(findBar, 1);
        controller.CreateFindBar(findBar, 2);
        controller.CreateReplaceBar(replaceBar);
        window.show();
    }

    EditorHarness editor;
    FakeFindHost host;
    QMainWindow window;
    QToolBar* findBar = new QToolBar(&window);
    QToolBar* replaceBar = new QToolBar(&window);
    FindBarController controller{&host, &window};
};

class TestFindBarController : public QObject
{
    Q_OBJECT

private slots:
    void replaceAllReportsItsProgress()
    {
        Bars bars;
        setMarkedText(bars.editor.get(), "|" + QString("a ").repeated(250) + ".");
        bars.controller.GetKeywordWidget(3)->setText("a");
        bars.controller.GetKeywordWidget(4)->setText("b");
        bars.controller.ReplaceAll();
        QCOMPARE(bars.editor->toPlainText(), QString("b ").repeated(250) + ".");
        QCOMPARE(bars.host.statuses,
            QStringList({"100個置換中...", "200個置換中...", "250個置換しました"}));
        QCOMPARE(bars.host.calls.count("BeginFindProcess"), 1);
        QCOMPARE(bars.host.calls.count("SetFindProgress"), 2);
        QCOMPARE(bars.host.calls.count("EndFindProcess"), 1);
        QVERIFY(bars.host.calls.indexOf("EndFindProcess") > bars.host.calls.lastIndexOf("SetFindProgress"));
        bars.editor->document()->undo();
        QCOMPARE(bars.editor->toPlainText(), QString("a ").repeated(250) + ".");
    }

    // A replacement that ends the document still says how many were made.
    void replaceAllEndingTheDocumentSaysItsCount()
    {
        Bars bars;
        setMarkedText(bars.editor.get(), "|a a");
        bars.controller.GetKeywordWidget(3)->setText("a");
        bars.controller.GetKeywordWidget(4)->setText("b");
        bars.controller.ReplaceAll();
        QCOMPARE(bars.editor->toPlainText(), QString("b b"));
        QCOMPARE(bars.host.statuses, QStringList{"2個置換しました"});
    }

    // In an empty document the run starts at its end: nothing to search,
    // nothing to say.
    void replaceAllAtTheEndSaysNothing()
    {
        Bars bars;
        setMarkedText(bars.editor.get(), "|");
        bars.controller.GetKeywordWidget(3)->setText("x");
        bars.controller.GetKeywordWidget(4)->setText("b");
        bars.controller.ReplaceAll();
        QVERIFY(bars.editor->toPlainText().isEmpty());
        QVERIFY(bars.host.statuses.isEmpty());
    }

    // Escape while the replacements run stops them, and the document is as
    // it was.
    void escapeStopsReplaceAll()
    {
        Bars bars;
        const QString text = QString("a ").repeated(250) + ".";
        setMarkedText(bars.editor.get(), "|" + text);
        bars.controller.GetKeywordWidget(3)->setText("a");
        bars.controller.GetKeywordWidget(4)->setText("b");
        QVERIFY(QTest::qWaitForWindowExposed(&bars.window));
        // Pressed once the run lets the window's events in.
        QTimer::singleShot(0, &bars.window, [&bars] { QTest::keyClick(&bars.window, Qt::Key_Escape); });
        bars.controller.ReplaceAll();
        QCOMPARE(bars.editor->toPlainText(), text);
        QCOMPARE(bars.host.statuses.last(), QString("置換を中止しました（変更は元に戻しました）"));
        QCOMPARE(bars.host.calls.count("EndFindProcess"), 1);
        QVERIFY(!bars.editor->document()->isUndoAvailable());
    }

    void replaceCommandsWaitForTheBar()
    {
        Bars bars;
        bars.replaceBar->hide();
        setMarkedText(bars.editor.get(), "|a a");
        bars.controller.GetKeywordWidget(3)->setText("a");
        bars.controller.GetKeywordWidget(4)->setText("b");
        bars.controller.ReplaceAll();
        bars.controller.ReplaceOne();
        bars.controller.ReplaceSkip();
        QCOMPARE(markedText(bars.editor.get()), QString("|a a"));
        bars.controller.ReplacebarOnOff();
        QVERIFY(bars.replaceBar->isVisible());
        QVERIFY(bars.host.calls.contains("FindStateChanged"));
    }

    void keywordTakeHandsTheWordToGrep()
    {
        Bars bars;
        setMarkedText(bars.editor.get(), "|abc def");
        bars.controller.GetSearchKeyword();
        QCOMPARE(bars.controller.GetCurrentKeyword(), QString("abc"));
        QCOMPARE(bars.host.calls.first(), QString("RecordCursorPlace"));
        const int saved = bars.host.calls.indexOf("KeywordHistorySaved");
        QVERIFY(saved >= 0);
        QCOMPARE(bars.host.calls.indexOf("GrepKeywordTaken abc"), saved + 1);
        // Only taken: the cursor stays.
        QCOMPARE(markedText(bars.editor.get()), QString("|abc def"));
    }

    void optionButtonTogglesItsOwnBar()
    {
        Bars bars;
        using Bar = FindBarController::Bar;
        using Option = FindBarController::Option;
        bars.controller.SetOption(Bar::First, Option::IgnoreCase, true);
        bars.controller.SetOption(Bar::Second, Option::IgnoreCase, true);
        auto* button = bars.window.findChild<QPushButton*>("btn_key2_case");
        QVERIFY(button);
        button->click();
        QVERIFY(!bars.controller.IsOn(Bar::Second, Option::IgnoreCase));
        QVERIFY(!Settings::Instance()->chk_key2_case);
        QVERIFY(bars.controller.IsOn(Bar::First, Option::IgnoreCase));
    }

    void replaceButtonFacesFollowTheShortcuts()
    {
        Bars bars;
        QCOMPARE(bars.window.findChild<QToolButton*>("replaceOnebtn")->text(), QString("(R)１つだけ置換"));
        QCOMPARE(bars.window.findChild<QToolButton*>("replaceAllbtn")->text(), QString("以降全て置換"));
    }
};

QTEST_MAIN(TestFindBarController)
#include "tst_findbarcontroller.moc"
