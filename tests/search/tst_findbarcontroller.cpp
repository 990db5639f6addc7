// The find and replace bars driven through a window of the test: what the
// commands ask of the window (messages, the busy state and progress of a
// long replace, the keyword handed to grep) and the option buttons.

#include "common/editorfixture.h"
#include "common/invalidexpressions.h"
#include "core/settings/keywordhistory.h"
#include "core/settings/settings.h"
#include "search/findbarcontroller.h"
#include "search/currentsearch.h"
#include "search/findbarhost.h"
#include "search/lineinputwidget.h"
#include "search/enginereplacetable.h"
#include "search/replaceengine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMainWindow>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <functional>
#include <memory>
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
    std::function<void()> onProgress;
    void SetFindProgress(int, int) override
    {
        calls << "SetFindProgress";
        if (onProgress)
            onProgress();
    }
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

    // An expression and its replacement on the replace bar, over a text
    // marked as setMarkedText reads it.
    void expressionReplacing(const QString& marked, const QString& keyword, const QString& replacement)
    {
        controller.SetOption(FindBarController::Bar::Replace, FindBarController::Option::Regexp, true);
        setMarkedText(editor.get(), marked);
        controller.GetKeywordWidget(3)->setText(keyword);
        controller.GetKeywordWidget(4)->setText(replacement);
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

    using Bar = FindBarController::Bar;
    using Option = FindBarController::Option;

    // Runs replace-all over the first line, text, with Escape pressed once
    // (as a key comes in) when the window's events first come in with the
    // changed line as when wants it; false when it never was.
    static bool replaceAllWithEscapeWhen(Bars& bars, const QString& text,
        const std::function<bool(const QTextBlock&)>& when)
    {
        const QTextDocument* doc = bars.editor->document();
        bool pressed = false;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, &bars.window, [&] {
            const QTextBlock line = doc->firstBlock();
            if (pressed || line.text() == text || !when(line))
                return;
            pressed = true;
            QTest::keyClick(&bars.window, Qt::Key_Escape);
        });
        watch.start();
        bars.controller.ReplaceAll();
        watch.stop();
        return pressed;
    }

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

    void replaceAllFindingNothingSaysSo_data()
    {
        QTest::addColumn<bool>("regexp");
        QTest::addColumn<QString>("keyword");
        QTest::newRow("plain keyword") << false << "z";
        QTest::newRow("plain keyword with a line break") << false << "c\\nz";
        QTest::newRow("expression in lines") << true << "z+";
        QTest::newRow("expression over lines") << true << "Q\\n";
    }

    // A replace-all that finds nothing says so, whatever the keyword.
    void replaceAllFindingNothingSaysSo()
    {
        QFETCH(bool, regexp);
        QFETCH(QString, keyword);
        Bars bars;
        bars.controller.SetOption(Bar::Replace, Option::Regexp, regexp);
        setMarkedText(bars.editor.get(), "|abc\ndef");
        bars.controller.GetKeywordWidget(3)->setText(keyword);
        bars.controller.GetKeywordWidget(4)->setText("b");
        bars.controller.ReplaceAll();
        QCOMPARE(bars.editor->toPlainText(), QString("abc\ndef"));
        QCOMPARE(bars.host.statuses, QStringList{"見つかりませんでした"});
    }

    void anInvalidExpressionIsSaidSo_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("said");
        const QStringList commands{"find", "find previous", "replace one", "skip", "replace all", "extraction"};
        // An expression over lines as well.
        QVector<InvalidExpressions::Row> expressions = InvalidExpressions::rows();
        expressions.append({"over lines", "a)\\n", "正規表現が正しくありません（2文字目: unmatched closing parenthesis）"});
        for (const QString& command : commands) {
            for (const InvalidExpressions::Row& e : expressions)
                QTest::addRow("%s, %s", qPrintable(command), qPrintable(e.expression)) << command << e.expression << e.said;
        }
    }

    // The status names the engine's reason and the place of the fault, in
    // the find and in the replace commands alike; the text stays.
    void anInvalidExpressionIsSaidSo()
    {
        QFETCH(QString, command);
        QFETCH(QString, expression);
        QFETCH(QString, said);
        Bars bars;
        bars.expressionReplacing("ab|c(a\n", expression, "X");
        bars.controller.SetOption(Bar::First, Option::Regexp, true);
        bars.controller.GetKeywordWidget(1)->setText(expression);
        if (command == "find")
            bars.controller.Find(Bar::First, false);
        else if (command == "find previous")
            bars.controller.Find(Bar::Replace, true);
        else if (command == "replace one")
            bars.controller.ReplaceOne();
        else if (command == "skip")
            bars.controller.ReplaceSkip();
        else if (command == "replace all")
            bars.controller.ReplaceAll();
        else {
            // Of keyword 1, with the options of the bar used last.
            CurrentSearch::setOptions(FindOptions{true, false, true});
            bars.controller.Extraction();
        }
        QCOMPARE(bars.host.statuses.value(bars.host.statuses.size() - 1), said);
        QCOMPARE(markedText(bars.editor.get()), QString("ab|c(a\n"));
        QVERIFY(!bars.editor->IsExtractionView());
    }

    void keywordTakeOfAnInvalidExpressionIsSaidSo_data()
    {
        InvalidExpressions::addTable();
    }

    // The taken word is highlighted nowhere: the status says why.
    void keywordTakeOfAnInvalidExpressionIsSaidSo()
    {
        QFETCH(QString, expression);
        QFETCH(QString, said);
        Bars bars;
        CurrentSearch::setOptions(FindOptions{true, false, true});
        bars.editor->setPlainText("x " + expression + " y");
        QTextCursor selected(bars.editor->document());
        selected.setPosition(2);
        selected.setPosition(2 + expression.size(), QTextCursor::KeepAnchor);
        bars.editor->setTextCursor(selected);
        bars.controller.GetSearchKeyword();
        QCOMPARE(bars.controller.GetCurrentKeyword(), expression);
        QCOMPARE(bars.host.statuses, QStringList{said});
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

    // A run on a view that is not painted meanwhile leaves the changed
    // line to be laid out when the view paints again, once: a line of
    // megabytes would otherwise freeze the run after its last match.
    void aReplacedLineIsNotLaidOutWhileTheViewIsNotPainted()
    {
        Bars bars;
        setMarkedText(bars.editor.get(), "|" + QString("a,").repeated(3000));
        QVERIFY(QTest::qWaitForWindowExposed(&bars.window));
        QTextDocument* doc = bars.editor->document();
        QVERIFY(doc->firstBlock().layout()->lineCount() > 0);
        bars.editor->setUpdatesEnabled(false);
        ReplaceEngine::Request request;
        request.replacement = ", ";
        const auto result = ReplaceEngine::replaceAll(doc, FindPattern(",", FindOptions{}), request);
        QCOMPARE(result.count, 3000);
        QCOMPARE(doc->firstBlock().layout()->lineCount(), 0);
        bars.editor->setUpdatesEnabled(true);
        QCOMPARE(doc->firstBlock().text(), QString("a, ").repeated(3000));
    }

    // The view lays the changed line out for its cursor before the run
    // ends, a long one a stretch of lines at a time, the run letting events
    // in between: Escape pressed meanwhile still stops the run, the text is
    // as it was, and the line as it was is laid out to its end.
    void escapeWhileTheChangedLineIsLaidOutStopsTheRun_data()
    {
        QTest::addColumn<int>("pairs");
        QTest::addColumn<bool>("halfWay");
        QTest::newRow("a short line, laid out") << 300 << false;
        // Long enough that the lines after the first stretch (which takes
        // Qt's reading of the whole line) outlast the run's pause between
        // two looks at events, on a loaded machine too.
        QTest::newRow("a long line, half laid out") << 600000 << true;
    }

    void escapeWhileTheChangedLineIsLaidOutStopsTheRun()
    {
        QFETCH(int, pairs);
        QFETCH(bool, halfWay);
        Bars bars;
        const QString text = QString("a,").repeated(pairs);
        setMarkedText(bars.editor.get(), "|" + text);
        bars.controller.GetKeywordWidget(3)->setText(",");
        bars.controller.GetKeywordWidget(4)->setText(", ");
        bars.editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(bars.editor.get()));
        QTextDocument* doc = bars.editor->document();
        const auto laidOutToItsEnd = [doc] {
            const QTextBlock line = doc->firstBlock();
            const QTextLayout* layout = line.layout();
            if (layout->lineCount() == 0)
                return false;
            const QTextLine last = layout->lineAt(layout->lineCount() - 1);
            return last.textStart() + last.textLength() == line.length() - 1;
        };
        // Escape as a key pressed during that layout arrives.
        QVERIFY(replaceAllWithEscapeWhen(bars, text, [&](const QTextBlock& line) {
            return line.layout()->lineCount() > 0 && laidOutToItsEnd() != halfWay;
        }));
        QCOMPARE(bars.editor->toPlainText(), text);
        QCOMPARE(bars.host.statuses.last(), QString("置換を中止しました（変更は元に戻しました）"));
        QVERIFY(!doc->isUndoAvailable());
        QVERIFY(laidOutToItsEnd());
    }

    // The view's blinking cursor lays out its line: the view gives up the
    // focus while the run lets events in (Escape still reaches the window),
    // and has it back after the run.
    void theViewRestsWhileTheRunLetsEventsIn()
    {
        Bars bars;
        setMarkedText(bars.editor.get(), "|" + QString("a ").repeated(250) + ".");
        bars.controller.GetKeywordWidget(3)->setText("a");
        bars.controller.GetKeywordWidget(4)->setText("b");
        QWidget* view = bars.editor.get();
        view->window()->show();
        view->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view->window()));
        view->setFocus();
        QVERIFY(view->hasFocus());
        QList<bool> focused;
        QList<bool> painted;
        bars.host.onProgress = [&] {
            focused << view->hasFocus();
            painted << view->updatesEnabled();
        };
        bars.controller.ReplaceAll();
        QCOMPARE(focused, QList<bool>({false, false}));
        QCOMPARE(painted, QList<bool>({false, false}));
        QCOMPARE(bars.editor->toPlainText(), QString("b ").repeated(250) + ".");
        QVERIFY(view->hasFocus());
        QVERIFY(view->updatesEnabled());
    }

    void replaceOneRepeatedGivesReplaceAllsText_data()
    {
        QTest::addColumn<bool>("regexp");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("text");
        for (const ReplaceRow& row : pythonReplaceRows() + engineReplaceRows())
            QTest::newRow(row.name) << true << row.expression << row.replacement << row.text;
        QTest::newRow("run of line breaks to one") << true << "\\n+" << "\\n" << "a\n\n\nb\n\nc\n";
        QTest::newRow("pairs of line breaks to one") << true << "\\n\\n" << "\\n" << "a\n\n\n\nb\n\n\nc\n";
        QTest::newRow("plain, replacement holding the keyword") << false << "a" << "aa" << "a a\na";
        QTest::newRow("plain, replacement that makes the keyword again") << false << "ab" << "b" << "aaab\nab";
    }

    // Replace one, pressed until nothing more is found, leaves the text that
    // replace-all gives: the next search starts where a replacement ends,
    // and anchors and lookbehind see the text as it was.
    void replaceOneRepeatedGivesReplaceAllsText()
    {
        QFETCH(bool, regexp);
        QFETCH(QString, keyword);
        QFETCH(QString, replacement);
        QFETCH(QString, text);
        const auto replaced = [&](bool all) {
            Bars bars;
            bars.controller.SetOption(Bar::Replace, Option::IgnoreCase, false);
            bars.controller.SetOption(Bar::Replace, Option::Regexp, regexp);
            bars.editor->setPlainText(text);
            bars.controller.GetKeywordWidget(3)->setText(keyword);
            bars.controller.GetKeywordWidget(4)->setText(replacement);
            if (all) {
                bars.controller.ReplaceAll();
            } else {
                // More presses than a text has positions: a replace one that
                // never moves on.
                for (int presses = 0; !bars.host.statuses.contains("見つかりませんでした"); ++presses) {
                    if (presses > 2 * text.size() + 4)
                        return QString("(no end)");
                    bars.controller.ReplaceOne();
                    QCoreApplication::processEvents();
                }
            }
            return bars.editor->toPlainText();
        };
        QCOMPARE(replaced(false), replaced(true));
    }

    void pressesOfARun_data()
    {
        QTest::addColumn<bool>("regexp");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("presses");  // R replace one, S skip
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("notFound");  // how often "見つかりませんでした" was said
        QTest::newRow("replace one after the last empty match")
            << true << "\\n??" << "X" << "|a\nb" << "RRRRRRRRRRRR" << "XaXXXbX|" << 7;
        QTest::newRow("replace one after the last match, replacement holding the keyword")
            << false << "a" << "ba" << "|a-a" << "RRRRR" << "ba-ba|" << 3;
        QTest::newRow("skip after the last match")
            << true << "(?<!a.)a" << "#" << "|aaa" << "RRRS" << "##|a" << 2;
        QTest::newRow("skip in a run, looking behind into a replacement")
            << true << "(?<!a.)a" << "#" << "|aaaa" << "RRS" << "#[a]aa" << 1;
        QTest::newRow("replace one after a skip, looking behind into a replacement")
            << true << "(?<!a.)\\w" << "a" << "|bbbb" << "RRSR" << "aba[b]" << 0;
    }

    // The presses of one run, replace one and skip, see the text as it was
    // before the run: a press after the run's last match changes nothing
    // and says again that nothing is found.
    void pressesOfARun()
    {
        QFETCH(bool, regexp);
        QFETCH(QString, keyword);
        QFETCH(QString, replacement);
        QFETCH(QString, before);
        QFETCH(QString, presses);
        QFETCH(QString, after);
        QFETCH(int, notFound);
        Bars bars;
        bars.controller.SetOption(Bar::Replace, Option::IgnoreCase, false);
        bars.controller.SetOption(Bar::Replace, Option::Regexp, regexp);
        setMarkedText(bars.editor.get(), before);
        bars.controller.GetKeywordWidget(3)->setText(keyword);
        bars.controller.GetKeywordWidget(4)->setText(replacement);
        for (const QChar press : presses) {
            if (press == 'R')
                bars.controller.ReplaceOne();
            else
                bars.controller.ReplaceSkip();
        }
        QCOMPARE(markedText(bars.editor.get()), after);
        QCOMPARE(bars.host.statuses, QStringList(QVector<QString>(notFound, "見つかりませんでした").toList()));
    }

    // An empty target is passed over as a replacement goes on after it,
    // not found again where it stands.
    void skipPassesAnEmptyTarget()
    {
        Bars bars;
        bars.expressionReplacing("|a\nb\nc", "^", "-");
        bars.controller.ReplaceOne();
        QCOMPARE(markedText(bars.editor.get()), QString("|a\nb\nc"));
        bars.controller.ReplaceSkip();
        QCOMPARE(markedText(bars.editor.get()), QString("a\n|b\nc"));
        bars.controller.ReplaceOne();
        QCOMPARE(markedText(bars.editor.get()), QString("a\n-b\n|c"));
    }

    void aTargetIsReplacedWhileTheKeywordNowTypedMatchesIt_data()
    {
        QTest::addColumn<int>("presses");  // of replace one with "fo+"
        QTest::addColumn<QString>("held");  // the text after them
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("after");
        QTest::newRow("matches the target") << 1 << "[foo] foo bar" << "foo" << "X [foo] bar";
        QTest::newRow("matches elsewhere only") << 1 << "[foo] foo bar" << "bar" << "foo foo [bar]";
        QTest::newRow("after the run's last press") << 3 << "X X| bar" << "bar" << "X X [bar]";
    }

    // The keyword is changed after a press selected the target: the target
    // is replaced when the new keyword matches it exactly, and searched
    // for anew otherwise. After the press that found no more, the end of
    // that run holds no longer either: the new keyword is searched for.
    void aTargetIsReplacedWhileTheKeywordNowTypedMatchesIt()
    {
        QFETCH(int, presses);
        QFETCH(QString, held);
        QFETCH(QString, keyword);
        QFETCH(QString, after);
        Bars bars;
        bars.expressionReplacing("|foo foo bar", "fo+", "X");
        for (int press = 0; press < presses; ++press)
            bars.controller.ReplaceOne();
        QCOMPARE(markedText(bars.editor.get()), held);
        bars.controller.GetKeywordWidget(3)->setText(keyword);
        bars.controller.ReplaceOne();
        QCOMPARE(markedText(bars.editor.get()), after);
    }

    // A target whose text changed since it was selected is matched again
    // before it is replaced: here its lookahead no longer holds.
    void aTargetEditedSinceItWasFoundIsNotReplaced()
    {
        Bars bars;
        bars.expressionReplacing("|a-b a-b", "a(?=-b)", "X");
        bars.controller.ReplaceOne();
        QCOMPARE(markedText(bars.editor.get()), QString("[a]-b a-b"));
        QTextCursor elsewhere(bars.editor->document());
        elsewhere.setPosition(2);
        elsewhere.setPosition(3, QTextCursor::KeepAnchor);
        elsewhere.insertText("c");
        bars.controller.ReplaceOne();
        QCOMPARE(markedText(bars.editor.get()), QString("a-c [a]-b"));
    }

    void escapeStopsAReplaceAllThatFindsLittle_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("lineEnd");
        QTest::newRow("expression over lines") << "(a|aa)+\\n" << "";
        QTest::newRow("expression in single lines") << "(a|aa)+c" << "c";
    }

    // A run that finds no match for a long while sees Escape all the same,
    // and leaves the text as it was: here the only match is on the last
    // line.
    void escapeStopsAReplaceAllThatFindsLittle()
    {
        QFETCH(QString, expression);
        QFETCH(QString, lineEnd);
        Bars bars;
        bars.controller.SetOption(Bar::Replace, Option::Regexp, true);
        const QString text = ("aaaaaaaaaaaaaaaaaab" + lineEnd + "\n").repeated(5000) + "aaaa" + lineEnd + "\n";
        bars.editor->setPlainText(text);
        bars.controller.GetKeywordWidget(3)->setText(expression);
        bars.controller.GetKeywordWidget(4)->setText("X");
        QVERIFY(QTest::qWaitForWindowExposed(&bars.window));
        QTimer::singleShot(0, &bars.window, [&bars] { QTest::keyClick(&bars.window, Qt::Key_Escape); });
        bars.controller.ReplaceAll();
        QCOMPARE(bars.host.statuses.last(), QString("置換を中止しました（変更は元に戻しました）"));
        QCOMPARE(bars.editor->toPlainText(), text);
    }

    void searchesTheEngineGivesUpAreSaidSo_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("lineEnd");
        QTest::addColumn<QString>("replacement");
        QTest::newRow("expression over lines") << "(a|aa)+\\n" << "" << "X\\n";
        QTest::newRow("expression in single lines") << "(a|aa)+c" << "c" << "X";
    }

    // The second line is too much for the expression engine: the commands
    // say where they stopped instead of reporting a result. Replace-all
    // keeps what it replaced before, and says so.
    void searchesTheEngineGivesUpAreSaidSo()
    {
        QFETCH(QString, expression);
        QFETCH(QString, lineEnd);
        QFETCH(QString, replacement);
        const QString text = "aaaa" + lineEnd + "\n" + QString(40, 'a') + "b" + lineEnd + "\naaaa" + lineEnd + "\n";
        const QString gaveUp = "検索式の照合が複雑になりすぎたため、2行目で%1を中止しました。式を簡単にしてやり直してください。";
        const auto bars = [&] {
            auto made = std::make_unique<Bars>();
            made->controller.SetOption(Bar::First, Option::Regexp, true);
            made->controller.SetOption(Bar::Replace, Option::Regexp, true);
            made->editor->setPlainText(text);
            made->controller.GetKeywordWidget(1)->setText(expression);
            made->controller.GetKeywordWidget(3)->setText(expression);
            made->controller.GetKeywordWidget(4)->setText(replacement);
            return made;
        };

        const auto all = bars();
        all->controller.ReplaceAll();
        QCOMPARE(all->host.statuses, QStringList{gaveUp.arg("置換") + "（中止までに1個置換しました）"});
        QCOMPARE(all->editor->toPlainText(), "X\n" + text.mid(text.indexOf('\n') + 1));

        const auto found = bars();
        QTextCursor secondLine(found->editor->document()->findBlockByNumber(1));
        found->editor->setTextCursor(secondLine);
        found->controller.Find(Bar::First, false);
        QCOMPARE(found->host.statuses, QStringList{gaveUp.arg("検索")});

        // Its search goes on two characters before the cursor.
        const auto one = bars();
        QTextCursor inSecondLine(one->editor->document()->findBlockByNumber(1));
        inSecondLine.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
        one->editor->setTextCursor(inSecondLine);
        one->controller.ReplaceOne();
        QCOMPARE(one->host.statuses, QStringList{gaveUp.arg("検索")});
        QCOMPARE(one->editor->toPlainText(), text);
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

    // The history written when a keyword is taken keeps what another
    // process stored meanwhile (an editor or mekkel closed since).
    void keywordTakeKeepsOthersKeywords()
    {
        Bars bars;
        Settings* s = Settings::Instance();
        QVERIFY(s->keywordHistory);
        const QString folder = QFileInfo(s->keywordHistory->filePath()).path() + '/';
        KeywordHistory other(100, folder);
        other.Add("theirs", true, false, false, 0);
        QVERIFY(other.Save().ok());

        setMarkedText(bars.editor.get(), "|abc def");
        bars.controller.GetSearchKeyword();
        KeywordHistory stored(100, folder);
        stored.Load();
        QCOMPARE(stored.KeywordList(), (QStringList{"abc", "theirs"}));
    }

    void optionButtonTogglesItsOwnBar()
    {
        Bars bars;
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
