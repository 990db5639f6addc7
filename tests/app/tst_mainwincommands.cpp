// The command layer in a window: every action made, the menus and tool
// bars, keys from the key files, the function-key labels, the rebuilt
// user-script actions, action enabling by the window's state, the popups at
// the text cursor and the help menu.

#include "common/desktopopener.h"
#include "common/mainwinfixture.h"
#include "app/actiontable.h"
#include "app/resources.h"
#include "core/settings/cmdconfig.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QUrlQuery>

using namespace Commands;

// Receives the URLs that the window would hand to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class TestMainWinCommands : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;

    static QPushButton* functionButton(MainWin* win, int n)
    {
        return win->findChild<QPushButton*>(QStringLiteral("func%1").arg(n, 2, 10, QLatin1Char('0')));
    }

    static QString shortcut(MainWin* win, const char* id)
    {
        return win->Action(QString::fromLatin1(id))->shortcut().toString(QKeySequence::PortableText);
    }

    void useShippedKeyFile()
    {
        QFile::remove(appDir.path() + "tavrin.key");
        QVERIFY(QFile::copy(QStringLiteral(TAVRIN_SHIPPED_APPDIR "/tavrin.key"), appDir.path() + "tavrin.key"));
    }

    void cleanKeyFiles()
    {
        QFile::remove(appDir.path() + "tavrin.key");
        QFile::remove(appDir.path() + "userscript.ini");
    }

private slots:
    void initTestCase()
    {
        initTavrinResources();
        loadTestSettings();
    }

    void cleanup()
    {
        cleanKeyFiles();
        Settings::Instance()->scriptFile.fill(Settings::NotDefined);
        Settings::Instance()->help_maintainermail.clear();
    }

    // Every action of the table exists once, with its text, icon and
    // status tip; only the user-script actions carry an object name.
    void everyActionMade()
    {
        MainWin win;
        for (const ActionSpec& spec : actionTable()) {
            QAction* a = win.Action(spec.id);
            QVERIFY2(a, qPrintable(spec.id));
            QCOMPARE(a->parent(), &win);
            if (spec.feature == Feature::UserScript) {
                QCOMPARE(a->objectName(), spec.id);
                continue;
            }
            QVERIFY(a->objectName().isEmpty());
            if (!spec.id.startsWith("exec"))
                QCOMPARE(a->text(), spec.text);
            QCOMPARE(a->statusTip(), spec.statusTip);
            QCOMPARE(a->icon().isNull(), spec.icon.isEmpty());
        }
        QVERIFY(!win.Action("noSuchAct"));
        QCOMPARE(win.Action("exec1Act")->text(), QStringLiteral("(&1) ctags 実行"));
        QCOMPARE(win.Action("exec2Act")->text(), QStringLiteral("(&2) プログラム２ 実行"));
        QCOMPARE(win.Action("lineWrap")->isChecked(), Settings::Instance()->linewrap);
    }

    void menusAndToolBars()
    {
        MainWin win;
        QStringList titles;
        for (QAction* a : win.menuBar()->actions())
            titles << a->text();
        QCOMPARE(titles, QStringList({"(&F)ファイル", "(&E)編集", "(&W)検索・置換", "(&T)ツール", "(&X)拡張",
                             "(&H)ヘルプ"}));
        QMenu* edit = win.Menu("editMenu");
        QCOMPARE(edit->actions().value(0)->menu(), win.Menu("convertMenu"));
        QCOMPARE(edit->actions().value(1)->menu(), win.Menu("jumpMenu"));
        QVERIFY(win.Menu("toolMenu")->actions().contains(win.Action("smallviewAct")));
        QToolBar* main = win.findChild<QToolBar*>("mainToolBar");
        QCOMPARE(main->actions().size(), 9);
        QCOMPARE(main->iconSize(), QSize(18, 18));
        QVERIFY(!main->isFloatable());
        QVERIFY(win.findChild<QToolBar*>("sioriToolBar")->actions().contains(win.Action("smallviewAct")));
        QVERIFY(win.findChild<QToolBar*>("editToolBar")->actions().contains(win.Action("fontSelectAct")));
    }

    // Keys from the key file replace the creators' defaults; refused keys
    // leave their commands without one; tool tips show the final keys.
    void keysFromTheKeyFile()
    {
        appDir.write("tavrin.key",
            "[shortcuts]\nsaveAct=ctrl+s\nsaveAsAct=Ctrl+S\nfindnextAct=Esc\ncopyAct=Ctrl+C\n");
        MainWin win;
        QCOMPARE(win.KeyFileErrors().size(), 4);
        QCOMPARE(shortcut(&win, "saveAct"), QString("Ctrl+S"));
        QCOMPARE(shortcut(&win, "saveAsAct"), QString());
        QCOMPARE(shortcut(&win, "findnextAct"), QString());
        QCOMPARE(shortcut(&win, "copyAct"), QString("Ctrl+C"));
        QCOMPARE(shortcut(&win, "jumplineAct"), QString());
        QCOMPARE(shortcut(&win, "snippetsAct"), QString());
        QCOMPARE(win.Action("saveAct")->toolTip(), QStringLiteral(" 保存") + QChar(0x3000) + "Ctrl+S");
    }

    // Every command is reachable by its name, and only commands are.
    void actionHash()
    {
        MainWin win;
        const QHash<QString, QAction*> hash = win.GetCmdConfig()->GetActionHash();
        QCOMPARE(hash.size(), 124);
        QCOMPARE(hash.value("saveAsAct"), win.Action("saveAsAct"));
        QCOMPARE(hash.value("menuJumpAct"), win.Action("menuJumpAct"));
        QCOMPARE(hash.value("userScriptAct12"), win.Action("userScriptAct12"));
        QVERIFY(!hash.contains("exit"));
    }

    void functionKeyLabels()
    {
        appDir.write("tavrin.key",
            "[shortcuts]\nsaveAct=F2\nsaveAsAct=F9\nslenwickAct=F4\n"
            "[shortnames]\nsaveAct=保存\nsaveAsAct=別名保存\nslenwickAct=スレン\n");
        MainWin win;
        win.NewTab();
        QCOMPARE(functionButton(&win, 2)->text(), QStringLiteral("保存"));
        QVERIFY(functionButton(&win, 2)->isEnabled());
        // Save as is found by its name like every other command.
        QCOMPARE(functionButton(&win, 9)->text(), QStringLiteral("別名保存"));
        QVERIFY(functionButton(&win, 9)->isEnabled());
        // A command the enabling rule keeps off (slenwick is never offered)
        // shows its label, disabled.
        QCOMPARE(functionButton(&win, 4)->text(), QStringLiteral("スレン"));
        QVERIFY(!functionButton(&win, 4)->isEnabled());
        QCOMPARE(functionButton(&win, 5)->text(), QString());
    }

    // The labels of the shipped key file for each held modifier.
    void shippedFunctionKeys_data()
    {
        QTest::addColumn<int>("modifier");
        QTest::addColumn<int>("key");  // 1 to 12
        QTest::addColumn<QString>("label");
        QTest::newRow("F1 free") << 0 << 1 << QString();
        QTest::newRow("F2 box selection") << 0 << 2 << "矩形選択";
        QTest::newRow("F3 find next") << 0 << 3 << "次検索";
        QTest::newRow("F12 macro") << 0 << 12 << "マクロ実行";
        QTest::newRow("Shift+F3 find previous") << 1 << 3 << "前検索";
        QTest::newRow("Shift+F5 bookmarks clear") << 1 << 5 << "しおり消去";
        QTest::newRow("Ctrl+F3 word") << 2 << 3 << "単語取得";
        QTest::newRow("Alt: never assigned") << 3 << 4 << QString();
    }

    void shippedFunctionKeys()
    {
        QFETCH(int, modifier);
        QFETCH(int, key);
        QFETCH(QString, label);
        useShippedKeyFile();
        MainWin win;
        win.NewTab();
        win.SetFuncKeyText(modifier);
        QCOMPARE(functionButton(&win, key)->text(), label);
    }

    // F2 of the shipped key file starts the box selection and ends it
    // again; its button stays usable while the box is on.
    void boxSelectionFunctionKeyEndsTheBox()
    {
        useShippedKeyFile();
        MainWin win;
        win.show();
        win.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&win));
        win.NewTab();
        TextEdit* editor = win.GetCurrentTextEdit();
        editor->setPlainText("abc\ndef");
        QPushButton* f2 = functionButton(&win, 2);
        QCOMPARE(f2->text(), QStringLiteral("矩形選択"));
        QTest::mouseClick(f2, Qt::LeftButton);
        QVERIFY(editor->IsBoxselMode());
        QVERIFY(f2->isEnabled());
        QTest::mouseClick(f2, Qt::LeftButton);
        QVERIFY(!editor->IsBoxselMode());
        // Its key, typed into the editor, does the same both ways.
        QTest::keyClick(editor, Qt::Key_F2);
        QVERIFY(editor->IsBoxselMode());
        QTest::keyClick(editor, Qt::Key_F2);
        QVERIFY(!editor->IsBoxselMode());
    }

    // The rebuilt user-script actions replace the old ones everywhere: in
    // the action hash, the window's actions and the menu.
    void userScriptRebuild()
    {
        appDir.write("userscript.ini", "[shortcuts]\nuserScriptAct03=Ctrl+3\n[shortnames]\nuserScriptAct03=整形\n");
        Settings::Instance()->scriptFile[2] = QStringLiteral("script/fmt.js");
        MainWin win;
        QPointer<QAction> old = win.Action("userScriptAct03");
        QCOMPARE(old->text(), QStringLiteral("03.整形"));
        QCOMPARE(old->statusTip(), QStringLiteral("03.整形(script/fmt.js)を実行します"));
        QCOMPARE(shortcut(&win, "userScriptAct03"), QString("Ctrl+3"));

        QMenu* scripts = win.Menu("userScriptMenu");
        QCOMPARE(scripts->actions(), QList<QAction*>({win.Action("scriptAddAct"), old.data()}));

        Settings::Instance()->scriptFile[6] = QStringLiteral("script/other.js");
        win.CreateUserScriptActions();
        win.UpdateUserScriptMenu();
        QAction* fresh = win.Action("userScriptAct03");
        QVERIFY(fresh != old);
        QCOMPARE(win.GetCmdConfig()->GetActionHash().value("userScriptAct03"), fresh);
        QCOMPARE(shortcut(&win, "userScriptAct03"), QString("Ctrl+3"));
        QVERIFY(old->shortcut().isEmpty());  // no second action on the key
        QCOMPARE(scripts->actions(),
            QList<QAction*>({win.Action("scriptAddAct"), fresh, win.Action("userScriptAct07")}));
        QTRY_VERIFY(old.isNull());
        QVERIFY(win.GetCmdConfig()->GetActionHash().value("userScriptAct03"));
    }

    void enablingByState()
    {
        MainWin win;
        // Under construction: nothing but the always-enabled commands.
        QVERIFY(win.Action("openAct")->isEnabled());
        QVERIFY(win.Action("exit")->isEnabled());
        QVERIFY(win.Action("helpMail")->isEnabled());
        QVERIFY(!win.Action("saveAct")->isEnabled());
        QVERIFY(!win.Action("closeAct")->isEnabled());

        win.NewTab();
        QVERIFY(win.Action("saveAct")->isEnabled());
        QVERIFY(win.Action("closeAct")->isEnabled());
        QVERIFY(win.Action("nexttabAct")->isEnabled());
        QVERIFY(win.Action("linecutAct")->isEnabled());
        QVERIFY(win.Action("menuJumpAct")->isEnabled());
        QVERIFY(win.Action("smallviewAct")->isEnabled());
        QVERIFY(win.Action("printAct")->isEnabled());
        win.Action("smallviewAct")->trigger();
        QVERIFY(win.GetCurrentTabPage()->HasSmallView());
        QVERIFY(win.Action("sortAct")->isEnabled());
        // The user-script commands work with a tab.
        QVERIFY(win.Action("userScriptAct01")->isEnabled());
        QVERIFY(win.Action("scriptExecAct")->isEnabled());
        QVERIFY(win.Action("langSnippetsAct")->isEnabled());

        TextEdit* editor = win.GetCurrentTextEdit();
        editor->setReadOnly(true);
        win.EnableActions(true);
        QVERIFY(!win.Action("saveAct")->isEnabled());
        QVERIFY(!win.Action("saveAsAct")->isEnabled());
        QVERIFY(win.Action("linecutAct")->isEnabled());
        editor->setReadOnly(false);
        win.EnableActions(true);
        QVERIFY(win.Action("saveAct")->isEnabled());

        // A box selection keeps editing off, whatever a later caller asks
        // (a tab-text refresh after the box was pasted into); the tab
        // commands stay on.
        editor->SetBoxselMode(true);
        win.EnableActions(true);
        QVERIFY(!win.Action("saveAct")->isEnabled());
        QVERIFY(win.Action("nexttabAct")->isEnabled());
        QVERIFY(win.Action("closeAct")->isEnabled());
        editor->SetBoxselMode(false);
        win.EnableActions(true);
        QVERIFY(win.Action("saveAct")->isEnabled());
    }

    // menuJumpAct pops the jump menu up at the text cursor, menuConvertAct
    // the conversion menu; without a tab nothing opens.
    void popupAtTheCursor()
    {
        MainWin win;
        win.show();
        QVERIFY(QTest::qWaitForWindowExposed(&win));
        QWidget* shown = nullptr;
        auto closeSoon = [&shown] {
            QTimer::singleShot(50, [&shown] {
                shown = QApplication::activePopupWidget();
                if (shown)
                    shown->close();
            });
        };
        closeSoon();
        win.Action("menuJumpAct")->trigger();
        QTest::qWait(100);
        QVERIFY(!shown);

        win.NewTab();
        closeSoon();
        win.Action("menuJumpAct")->trigger();
        QCOMPARE(shown, static_cast<QWidget*>(win.Menu("jumpMenu")));
        TextEdit* editor = win.GetCurrentTextEdit();
        const QPoint cursor = editor->viewport()->mapToGlobal(editor->cursorRect().bottomLeft());
        // At the cursor, unless Qt had to move the menu up to fit the screen.
        const QRect menu = win.Menu("jumpMenu")->geometry();
        QCOMPARE(menu.left(), cursor.x());
        const int bottom = win.screen()->availableGeometry().bottom();
        QVERIFY(menu.top() == cursor.y() || cursor.y() + menu.height() > bottom);

        shown = nullptr;
        closeSoon();
        win.Action("menuConvertAct")->trigger();
        QCOMPARE(shown, static_cast<QWidget*>(win.Menu("convertMenu")));
    }

    void helpMenu()
    {
        UrlRecorder recorder;
        QDesktopServices::setUrlHandler("mailto", &recorder, "open");
        QDesktopServices::setUrlHandler("file", &recorder, "open");
        QCoreApplication::setApplicationVersion("8.0");
        Settings::Instance()->help_maintainermail = QStringLiteral("maintainer@example.org");
        appDir.write("doc/tavrin/index.html", "<html></html>\n");
        MainWin win;
        QCOMPARE(win.Menu("helpMenu")->actions(),
            QList<QAction*>({win.Action("helpManual"), win.Action("helpVersion"), win.Action("helpMail"),
                win.Action("helpAboutQt")}));

        win.Action("helpManual")->trigger();
        win.Action("helpMail")->trigger();
        win.Action("helpVersion")->trigger();
        QDesktopServices::unsetUrlHandler("mailto");
        QDesktopServices::unsetUrlHandler("file");

        QCOMPARE(recorder.urls.size(), 2);
        QCOMPARE(recorder.urls.at(0).toLocalFile(), appDir.path() + "doc/tavrin/index.html");
        const QUrl mail = recorder.urls.at(1);
        QCOMPARE(mail.scheme(), QString("mailto"));
        QCOMPARE(mail.path(), QString("maintainer@example.org"));
        const QUrlQuery query(mail);
        QCOMPARE(query.queryItemValue("subject", QUrl::FullyDecoded), QStringLiteral("tavrin64のバグ報告or要望事項"));
        QVERIFY(query.queryItemValue("body", QUrl::FullyDecoded).startsWith(QStringLiteral("tavrin64 ver 8.0 を使っています。")));
    }

    // A manual or mail that no program opens is told, naming the program.
    void helpCommandsWithoutAProgram_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("opened");  // "APP/" stands for the program folder
        QTest::addColumn<QString>("told");
        QTest::newRow("manual, no browser")
            << "helpManual" << false << "file://APP/doc/tavrin/index.html"
            << "操作説明を開けませんでした。\nHTML ファイルを開くプログラム（ブラウザ）が見つかりません。\n"
               "APP/doc/tavrin/index.html";
        QTest::newRow("mail, no mail program")
            << "helpMail" << false << "mailto:maintainer@example.org"
            << "バグ報告のメールを開けませんでした。\nメールを書くプログラム（メールソフト）が見つかりません。\n"
               "maintainer@example.org";
        QTest::newRow("manual, a browser opens it")
            << "helpManual" << true << "file://APP/doc/tavrin/index.html" << "";
        QTest::newRow("mail, a mail program opens it") << "helpMail" << true << "mailto:maintainer@example.org" << "";
    }
    void helpCommandsWithoutAProgram()
    {
        QFETCH(QString, action);
        QFETCH(bool, opens);
        QFETCH(QString, opened);
        QFETCH(QString, told);
        opened.replace("APP/", appDir.path());
        told.replace("APP/", appDir.path());
        Settings::Instance()->help_maintainermail = QStringLiteral("maintainer@example.org");
        appDir.write("doc/tavrin/index.html", "<html></html>\n");
        MainWin win;
        PromptRecorder prompts;
        DesktopOpenerStub opener(opens);
        expectOpenFailureLog(told);
        win.Action(action)->trigger();
        QCOMPARE(opener.urls.size(), 1);
        // The mail's subject and body are the help menu test's.
        QCOMPARE(opener.urls.first().adjusted(QUrl::RemoveQuery), QUrl(opened));
        QCOMPARE(prompts.messages.size(), opens ? 0 : 1);
        QCOMPARE(warningsOf(prompts.messages), toldOnce(told));
        if (!opens)
            QCOMPARE(prompts.messages.first().title, QStringLiteral("ヘルプ"));
    }
};

QTEST_MAIN(TestMainWinCommands)
#include "tst_mainwincommands.moc"
