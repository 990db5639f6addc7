// The main window without files: construction, tabs, status bar, busy
// state and function keys.

#include "common/mainwinfixture.h"
#include "app/warningbar.h"
#include "core/settings/cmdconfig.h"
#include "core/widgets/tabwidget.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

// Drives real MainWin windows through their public calls and checks what the tabs, status bar,
// actions and function-key buttons then show. Most tests build their own window, after first
// writing the key file into the shared application directory or changing the Settings singleton
// where they need to. Both outlive a single test, so what one leaves behind is there for the next
// window, and the slots depend on running in the order declared. Results that arrive through the
// event loop are awaited with the QTRY macros, the others are compared at once.
class TestMainWin : public QObject
{
    Q_OBJECT

private:
    // One directory for the whole run, since Qt Test runs all slots on one object. File names are
    // appended to path() directly, so it has to end in a separator.
    TestAppDir appDir;

    // Null when the status bar holds no progress bar, because value(0) of an empty list gives a
    // default pointer; the callers use the result unchecked.
    static QProgressBar* progressBar(MainWin* win)
    {
        // The first permanent widget of the status bar.
        return win->statusBar()->findChildren<QProgressBar*>().value(0);
    }

    static QPushButton* functionButton(MainWin* win, int n)
    {
        // The number is padded to two digits: 2 looks up "func02" and 12 looks up "func12". An
        // unknown name gives null.
        return win->findChild<QPushButton*>(QStringLiteral("func%1").arg(n, 2, 10, QLatin1Char('0')));
    }

private slots:
    void initTestCase()
    {
        // Runs once, before the first test, and not again between tests: a setting changed by one
        // test stays changed until something sets it back.
        loadTestSettings();
    }

    void buildsWithoutAnyKeyFile()
    {
        // The precondition of the test: a key file left in the directory would give the function
        // keys commands and change the results below.
        QVERIFY(!QFile::exists(appDir.path() + "tavrin.key"));
        MainWin win;
        QCOMPARE(win.GetTabCount(), 0);
        QCOMPARE(win.size(), QSize(704, 458));
        QVERIFY(win.KeyFileErrors().isEmpty());
        QTRY_COMPARE(win.statusBar()->currentMessage(), QStringLiteral("Ready"));
        QVERIFY(win.findChild<QDockWidget*>(QStringLiteral("dockWidget"))->isHidden());
        for (int n = 1; n <= 12; ++n) {
            QVERIFY(functionButton(&win, n));
            // The buttons exist from the start and are only disabled, so looking one up by name
            // works whether or not it has a command.
            QVERIFY(!functionButton(&win, n)->isEnabled());
        }
        const QStringList menus{win.menuBar()->actions().value(0)->text()};
        QCOMPARE(menus, QStringList{QStringLiteral("(&F)ファイル")});
        QCOMPARE(win.GetCodeButtonIndex(), 1);
        QCOMPARE(win.GetLineBreakButtonIndex(), 0);
    }

    void keyFileErrorsShowInTheWarningBar()
    {
        // Two commands claim Ctrl+N and a third asks for Alt+F4. The file is written before the
        // window is built, as the errors are checked straight after.
        appDir.write("tavrin.key", "[shortcuts]\nnewAct=Ctrl+N\nopenAct=Ctrl+N\nsaveAct=Alt+F4\n");
        MainWin win;
        win.show();
        // Counts messages, not faulty lines: the three shortcuts above give four entries, which
        // still end up in a single warning bar.
        QCOMPARE(win.KeyFileErrors().size(), 4);
        QTRY_COMPARE(win.GetTabWidget()->findChildren<WarningBar*>().size(), 1);
        const QString shown = win.GetTabWidget()->findChild<WarningBar*>()->Text();
        QVERIFY(shown.startsWith(QStringLiteral("<center><b><big>ショートカットキーエラー</big></b></center>")));
        QVERIFY(shown.contains(QStringLiteral("<center><b>")));
        // Later tests build windows too and would otherwise start with these conflicting
        // shortcuts.
        QFile::remove(appDir.path() + "tavrin.key");
    }

    // Titles carry the number a tab got when it was made, so they show which tab landed where.
    void newTabsGoAfterTheCurrentOne()
    {
        MainWin win;
        win.NewTab();
        QCOMPARE(win.GetTabWidget()->tabText(0), QStringLiteral("notitle 0"));
        win.NewTab();  // one tab: the new one goes after it too
        QCOMPARE(win.GetTabWidget()->tabText(0), QStringLiteral("notitle 0"));
        QCOMPARE(win.GetTabWidget()->tabText(1), QStringLiteral("notitle 1"));
        QCOMPARE(win.GetCurrentTab(), 1);
        win.NewTab();
        // Without this step the last tab would be current, and inserting after the current tab
        // could not be told from appending.
        win.SetCurrentTab(1);
        win.NewTab();  // three tabs, the second current: at index 2
        QCOMPARE(win.GetTabWidget()->tabText(2), QStringLiteral("notitle 3"));
        QCOMPARE(win.GetCurrentTab(), 2);
    }

    // The number is the tab count, unless a tab left open after others
    // were closed already shows it.
    void aNewTabTakesANumberNoOpenTabShows()
    {
        MainWin win;
        win.NewTab();
        win.NewTab();
        win.NewTab();  // notitle 0, 1 and 2
        win.SetCurrentTab(0);
        // Leaves "notitle 1" and "notitle 2". The count is now 2, but that number is taken, so the
        // next tab has to become "notitle 3".
        win.CloseTab();
        win.NewTab();  // two tabs open, the count's number still shown
        QStringList texts;
        for (int i = 0; i < win.GetTabWidget()->count(); ++i)
            texts << win.GetTabWidget()->tabText(i);
        // Where the new tab lands depends on which tab became current after the close; only the
        // set of titles matters here.
        texts.sort();
        QCOMPARE(texts, (QStringList{"notitle 1", "notitle 2", "notitle 3"}));
        for (int i = 0; i < win.GetTabWidget()->count(); ++i)
            win.GetTabPage(i)->MainEditor()->SetModified(false);
    }

    void newDocumentTakesTheNewFileCode()
    {
        Settings* s = Settings::Instance();
        // The same numbers come back below as the indexes of the checked entries in the code and
        // line-break buttons: 8 is UTF-16LE and 2 is CRLF.
        s->newfile_codeset = 8;
        s->newfile_lb = 2;
        MainWin win;
        win.NewTab();
        QCOMPARE(win.GetCurrentTextEdit()->GetEncoding(), (TextFormat{Codeset::Utf16Le, LineBreak::CRLF}));
        QCOMPARE(win.GetCodeButtonIndex(), 8);
        QCOMPARE(win.GetLineBreakButtonIndex(), 2);
    }

    void closingATabMakesTheOneBeforeCurrent()
    {
        MainWin win;
        for (int i = 0; i < 3; ++i)
            win.NewTab();
        TabPage* first = win.GetTabPage(0);
        // The third tab is current at this point, as each new tab becomes current. Closing the
        // middle one still moves to the page before it, not back to the third.
        win.TryCloseTab(1);
        QCOMPARE(win.GetTabCount(), 2);
        QCOMPARE(win.GetCurrentTabPage(), first);
    }

    void closingTheOnlyTabClosesTheWindow()
    {
        // On the heap because the closed window deletes itself; the QPointer turns null when that
        // happens, which is what the last check waits for.
        QPointer<MainWin> win = new MainWin;
        win->show();
        win->NewTab();
        QVERIFY(win->TryCloseTab(0));
        QTRY_VERIFY(!win);
    }

    void cancelledSavePromptKeepsTheWindow()
    {
        PromptRecorder prompts;
        prompts.answers << QMessageBox::Cancel;
        QPointer<MainWin> win = new MainWin;
        win->show();
        win->NewTab();
        win->NewTab();
        // The last tab closes first; the prompt of the first is cancelled.
        editText(win->GetTabPage(0)->MainEditor(), QStringLiteral("unsaved"));
        // The second tab is unmodified and closes without a prompt. The first one asks, gets
        // Cancel, and close() reports false with one tab left.
        QVERIFY(!win->close());
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY(prompts.messages[0].text.contains(QStringLiteral("は修正されています。保存しますか？")));
        // Carries out any deletion already scheduled; if the refused close had queued one, the
        // QPointer would be null in the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(win);
        QCOMPARE(win->GetTabCount(), 1);
        // The window survived, so the test has to free it itself.
        delete win;
    }

    // "Close every other tab" closes from the last tab backwards and stops
    // at a cancelled save prompt; a later call starts afresh.
    void closeOtherTabsStopsAtACancel()
    {
        PromptRecorder prompts;
        MainWin win;
        for (int i = 0; i < 3; ++i)
            win.NewTab();
        // Pages are held by pointer because indexes shift: the kept page moves from 1 to 0 once
        // the others are gone.
        TabPage* kept = win.GetTabPage(1);
        TabPage* last = win.GetTabPage(2);
        editText(last->MainEditor(), QStringLiteral("unsaved"));
        win.SetCurrentTabPage(kept);

        // The modified last tab is tried first, so a cancel there leaves all three tabs open.
        prompts.answers << QMessageBox::Cancel;
        win.CloseTabExcept();
        QCOMPARE(win.GetTabCount(), 3);
        QCOMPARE(prompts.messages.size(), 1);

        // No drops the edit, and the run goes on to the first tab, which is unmodified and needs
        // no prompt. The recorder keeps adding up, hence two messages at the end.
        prompts.answers << QMessageBox::No;
        // CloseTabExcept spares whichever tab is current, so the page to keep is made current
        // again first.
        win.SetCurrentTabPage(kept);
        win.CloseTabExcept();
        QCOMPARE(win.GetTabCount(), 1);
        QCOMPARE(win.GetTabPage(0), kept);
        QCOMPARE(prompts.messages.size(), 2);
    }

    void tabMovesWrapAround()
    {
        MainWin win;
        win.NewTab();
        win.NewTab();
        win.NewTab();
        win.SetCurrentTab(2);
        win.NextTab();
        QCOMPARE(win.GetCurrentTab(), 0);
        win.PreviousTab();
        QCOMPARE(win.GetCurrentTab(), 2);
    }

    void progressCountTruncatesAndIgnoresAnEmptyTotal_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("all");
        QTest::addColumn<int>("value");
        // 1 * 100 / 3 is 33 and 2 * 100 / 3 is 66, cut off rather than rounded. The rows expecting
        // 50 are those the call has to ignore.
        QTest::newRow("1 of 3") << 1 << 3 << 33;
        QTest::newRow("2 of 3") << 2 << 3 << 66;
        QTest::newRow("all of them") << 7 << 7 << 100;
        QTest::newRow("total 0") << 5 << 0 << 50;
        QTest::newRow("negative total") << 5 << -2 << 50;
        // A count above the total is ignored as well, not capped at 100.
        QTest::newRow("beyond the total") << 9 << 3 << 50;
        // 2000000000 * 100 does not fit in a 32-bit int; a wrapped product must not reach the bar.
        QTest::newRow("huge count") << 2000000000 << 1 << 50;
    }

    void progressCountTruncatesAndIgnoresAnEmptyTotal()
    {
        QFETCH(int, count);
        QFETCH(int, all);
        QFETCH(int, value);
        MainWin win;
        // A known starting value, so that an ignored call shows as an unchanged 50.
        win.SetProgressPercent(50);
        win.SetProgressCount(count, all);
        QCOMPARE(progressBar(&win)->value(), value);
    }

    void negativePercentShowsTheBusyAnimation()
    {
        MainWin win;
        win.SetProgressPercent(-1);
        // Qt draws a QProgressBar whose minimum and maximum are both 0 as a busy indicator. A
        // later real percentage has to bring the maximum back to 100.
        QCOMPARE(progressBar(&win)->maximum(), 0);
        win.SetProgressPercent(50);
        QCOMPARE(progressBar(&win)->maximum(), 100);
        QCOMPARE(progressBar(&win)->value(), 50);
    }

    void nestedBusyStatesRestoreTheCursorAtTheEnd()
    {
        MainWin win;
        // isVisible() is false for any child of a hidden window, so the window must be shown for
        // the bar checks to mean anything.
        win.show();
        win.BeingProcess();
        win.BeingProcess();
        QVERIFY(progressBar(&win)->isVisible());
        QCOMPARE(win.statusBar()->currentMessage(), QStringLiteral("処理中...."));
        // The first end already hides the bar and changes the message, although one level is still
        // open; only the override cursor follows the nesting depth.
        win.EndProcess();
        QVERIFY(!progressBar(&win)->isVisible());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(win.statusBar()->currentMessage(), QStringLiteral("処理終了"));
        win.EndProcess();
        QVERIFY(!QApplication::overrideCursor());
        win.EndProcess();  // unmatched: nothing to pop
        QVERIFY(!QApplication::overrideCursor());
    }

    // The keys belong to the editor: when a focused button of the status
    // bar goes (as a script's stop button does), the focus never moves on
    // to a function-key button, where a space would press it.
    void functionKeysNeverTakeTheFocus()
    {
        appDir.write("tavrin.key", "[shortcuts]\nnewAct=F2\n[shortnames]\nnewAct=新規\n");
        MainWin win;
        win.NewTab();
        win.show();
        QVERIFY(QTest::qWaitForWindowActive(&win));
        win.SetFuncKeyCols();  // all twelve enabled
        auto* button = new QPushButton("stop", win.statusBar());
        win.statusBar()->addPermanentWidget(button);
        button->show();
        button->setFocus();
        // The button must really hold the focus before it is hidden, or Qt would have no focus to
        // pass on and the test would prove nothing.
        QTRY_COMPARE(QApplication::focusWidget(), button);
        button->hide();
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != button);
        QVERIFY2(!focus || !focus->objectName().startsWith("func"), qPrintable(focus->objectName()));
    }

    void functionKeysShowTheCommandsOfTheModifier()
    {
        // F2 alone and Shift+F2 go to different commands, so the label of button 2 tells which
        // modifier set is shown.
        appDir.write("tavrin.key",
            "[shortcuts]\nnewAct=F2\nopenAct=Shift+F2\nsaveAct=F5\n[shortnames]\nnewAct=新規\nopenAct=開く\nsaveAct=保存\n");
        MainWin win;
        win.NewTab();
        QCOMPARE(functionButton(&win, 2)->text(), QStringLiteral("新規"));
        QVERIFY(functionButton(&win, 2)->isEnabled());
        QCOMPARE(functionButton(&win, 5)->text(), QStringLiteral("保存"));
        QCOMPARE(functionButton(&win, 3)->text(), QString());
        QVERIFY(!functionButton(&win, 3)->isEnabled());

        // 1 selects the Shift set: button 2 switches to the other command, and button 5 goes blank
        // because F5 is assigned only without a modifier.
        win.SetFuncKeyText(1);
        QCOMPARE(functionButton(&win, 2)->text(), QStringLiteral("開く"));
        QCOMPARE(functionButton(&win, 5)->text(), QString());

        win.SetFuncKeyCols();
        QCOMPARE(functionButton(&win, 1)->text(), QStringLiteral("ﾓｰﾄﾞ終了"));
        QCOMPARE(functionButton(&win, 12)->text(), QStringLiteral("加算挿入"));
        QVERIFY(functionButton(&win, 3)->isEnabled());
        // F2's command gives its key to the column mode until relabelled.
        QAction* newAction = win.GetCmdConfig()->GetActionHash().value(QStringLiteral("newAct"));
        QVERIFY(newAction->shortcut().isEmpty());
        // More than a relabelling: going back to the plain set also returns F2 to the command that
        // gave it up.
        win.SetFuncKeyText(0);
        QCOMPARE(newAction->shortcut(), QKeySequence(QStringLiteral("F2")));
        QFile::remove(appDir.path() + "tavrin.key");
    }

    void actionsTakeTheKeyFileAndToolTips()
    {
        appDir.write("tavrin.key", "[shortcuts]\nsaveAct=Ctrl+S\nsaveAsAct=Ctrl+Shift+S\n");
        MainWin win;
        const QHash<QString, QAction*> actions = win.GetCmdConfig()->GetActionHash();
        QAction* save = actions.value(QStringLiteral("saveAct"));
        QVERIFY(save);
        QCOMPARE(save->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        // The tooltip is a space, the command's name, an ideographic space (U+3000) and the key.
        // Without a key the ideographic space still ends it, as the check on openAct shows.
        QCOMPARE(save->toolTip(), QStringLiteral(" 保存") + QChar(0x3000) + QStringLiteral("Ctrl+S"));
        // Save as is reachable by name like every command.
        QCOMPARE(actions.value(QStringLiteral("saveAsAct"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
        QAction* open = actions.value(QStringLiteral("openAct"));
        QVERIFY(open->shortcut().isEmpty());
        QCOMPARE(open->toolTip(), QStringLiteral(" 開く") + QChar(0x3000));
        QFile::remove(appDir.path() + "tavrin.key");
    }

    void writingCommandsNeedAWritableTab()
    {
        MainWin win;
        const QHash<QString, QAction*> actions = win.GetCmdConfig()->GetActionHash();
        QVERIFY(!actions.value(QStringLiteral("saveAct"))->isEnabled());
        QVERIFY(!actions.value(QStringLiteral("closeAct"))->isEnabled());
        QVERIFY(actions.value(QStringLiteral("openAct"))->isEnabled());
        win.NewTab();
        QVERIFY(actions.value(QStringLiteral("saveAct"))->isEnabled());
        QVERIFY(actions.value(QStringLiteral("closeAct"))->isEnabled());
        win.GetCurrentTextEdit()->SetEditMode(EditMode::EditLock);
        // Passing true does not enable everything: saveAct stays off because the current tab is
        // locked.
        win.EnableActions(true);
        QVERIFY(!actions.value(QStringLiteral("saveAct"))->isEnabled());
    }

    void cursorInfoShowsTheCodeOfTheCharacter()
    {
        Settings::Instance()->gyomoji = true;
        Settings::Instance()->minus_crlf = false;
        MainWin win;
        win.NewTab();
        TextEdit* editor = win.GetCurrentTextEdit();
        editor->setPlainText(QStringLiteral("ab\nc"));
        editor->SetEncoding(TextFormat{Codeset::ShiftJis, LineBreak::CRLF});
        // The character is handed in and need not be in the text; this one, U+3042, is 82a0 in
        // Shift-JIS.
        win.CursorInfo(1, 1, QChar(0x3042));
        const QList<QLabel*> labels = win.statusBar()->findChildren<QLabel*>();
        // Reads the label texts anew at each call, so the list gathered once serves for every
        // later CursorInfo.
        auto shows = [&](const QString& text) {
            for (QLabel* label : labels) {
                if (label->text() == text)
                    return true;
            }
            return false;
        };
        QVERIFY(shows(QStringLiteral("(sjis:82a0)(u:3042)")));
        QVERIFY(shows(QStringLiteral("行数:2")));
        // "ab", a CRLF counted as two, and "c" make 5. With minus_crlf set the line break is left
        // out, which gives the 3 checked further down.
        QVERIFY(shows(QStringLiteral("字数:5")));
        QVERIFY(shows(QStringLiteral("行：1")));
        win.CursorInfo(1, 2, QLatin1Char('A'));
        QVERIFY(shows(QStringLiteral("(sjis:41)(u:0041)")));
        editor->SetEncoding(TextFormat{Codeset::Utf8, LineBreak::LF});
        win.CursorInfo(1, 1, QChar(0x3042));
        // Under UTF-8 only the Unicode value is shown, without a second code.
        QVERIFY(shows(QStringLiteral("(u:3042)")));
        Settings::Instance()->minus_crlf = true;
        win.CursorInfo(1, 1, QChar(0x3042));
        QVERIFY(shows(QStringLiteral("字数:3")));
        Settings::Instance()->gyomoji = false;
    }

    // The code, line-break and language buttons describe the current
    // document: with no tab they show nothing (not "Shift-JIS CR").
    void documentButtonsShowOnlyWithATab()
    {
        // shown() lists the names in this order, so the list can be compared directly with the
        // result.
        const QStringList names{"codeButton", "lbButton", "langButton", "langFileEditButton"};
        MainWin win;
        auto shown = [&] {
            QStringList list;
            for (const QString& name : names) {
                auto* button = win.statusBar()->findChild<QToolButton*>(name);
                // The window is never shown, so isVisible() would be false for every button;
                // isVisibleTo() asks whether it would show along with the window.
                if (button && button->isVisibleTo(&win))
                    list << name;
            }
            return list;
        };
        QCOMPARE(shown(), QStringList());
        win.NewTab();
        QCOMPARE(shown(), names);
        // The last tab leaves the window (dragged to another one).
        TabPage* page = win.GetTabPage(0);
        // Taking the tab out does not delete its page, so the test does that itself.
        win.GetTabWidget()->RemoveTab(0);
        delete page;
        QTRY_COMPARE(shown(), QStringList());
    }

    void tooLargeSavedGeometryIsReplaced()
    {
        Settings* s = Settings::Instance();
        {
            // The inner scope destroys this window before the next one is built from the geometry
            // it saved.
            MainWin big;
            big.resize(30000, 20000);
            s->geometry = big.saveGeometry();
            s->layouttoolbar.clear();
        }
        MainWin win;
        // The oversized 30000 x 20000 is not merely clipped: the window opens at a fixed 1000 x
        // 720.
        QCOMPARE(win.size(), QSize(1000, 720));
        // Keeps the oversized geometry from staying in the shared settings.
        s->geometry = QByteArray(1, '\0');
        s->layouttoolbar = QByteArray(1, '\0');
    }
};

// Creates the QApplication that widgets need and runs the slots. The moc include below is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestMainWin)
#include "tst_mainwin.moc"
