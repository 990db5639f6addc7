// The window's commands on the current document: conversions, clipboard
// and undo, the clipboard stack and line commands, tab moves, the edit lock,
// the split view, wrapping and box selection; documents that must not
// change stay as they are.

#include "common/editorfixture.h"
#include "common/extractionview.h"
#include "common/filechooser.h"
#include "common/highlightreadback.h"
#include "common/mainwinfixture.h"
#include "core/editor/processbuffers.h"
#include "core/widgets/tabwidget.h"
#include "search/lineinputwidget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QMenu>
#include <QStatusBar>
#include <QTextBlock>
#include <QToolButton>

// Drives a real MainWin through its action ids and, where focus or shortcuts matter, through key
// clicks, then compares the editor, the action states, the status bar, the clipboard and the
// clipboard stack with what is expected. The tests build their own window, and tabWith fills a tab
// from marked text, where "|" is the cursor and "[...]" the selection; markedText reads the same
// notation back. Settings, ProcessBuffers and the clipboard belong to the whole process, so init()
// resets them before each test, while initTestCase() first lays out the key file and language
// lists the windows work with.
class TestMainWinEdit : public QObject
{
    Q_OBJECT

private:
    // Holds the key file and language lists that initTestCase() writes; selectAllMovesTheStatusBar
    // also hands it to windowWithShippedKeys.
    TestAppDir appDir;
    TestFiles files;

    // findChildren returns labels in the order of the object tree, so a label added behind this
    // one would be picked up instead. last() needs at least one label.
    static QLabel* modeLabel(MainWin* win)
    {
        // The last of the status bar's labels.
        return win->statusBar()->findChildren<QLabel*>().last();
    }

    static void makeReadOnly(MainWin* win)
    {
        // The attribute is set on the editor itself, past the window, so EnableActions has to run
        // afterwards for the actions to reflect it. Only the current tab's editor is affected.
        win->GetCurrentTextEdit()->SetFileAttribute(1);
        win->EnableActions(true);
    }

private slots:
    // Runs once before all tests. A failed check in here keeps Qt Test from running any of them.
    void initTestCase()
    {
        QVERIFY(files.isValid());
        appDir.write("tavrin.key", "[shortcuts]\ncvtupperAct=Ctrl+Shift+U\nextractionAct=F11\nsnippetsAct=Ctrl+I\n");
        // Two shipped languages, for a document's own and one chosen on the
        // status bar.
        for (const QString& language : {QStringLiteral("CPP"), QStringLiteral("INI")}) {
            QFile shipped(QStringLiteral(TAVRIN_SHIPPED_APPDIR "/list/") + language + QStringLiteral(".lst"));
            QVERIFY(shipped.open(QIODevice::ReadOnly));
            appDir.write(QStringLiteral("list/") + language + QStringLiteral(".lst"), shipped.readAll());
        }
        loadTestSettings();
        // Set after loadTestSettings, so that loading cannot replace them. Names and values are in
        // the same order; findHighlightOutlivesTheLockAndTheLanguage expects CPP for find.cpp and
        // picks INI from the language menu.
        Settings::Instance()->langlistNames = QStringList{QStringLiteral("CPP"), QStringLiteral("INI")};
        Settings::Instance()->langlistValues = QStringList{QStringLiteral("cpp"), QStringLiteral("ini")};
    }

    // Qt Test calls this before every test function and every data row, so a row that fails
    // halfway leaves no clipboard, stack or setting behind for the next.
    void init()
    {
        ProcessBuffers::Instance()->StackBufClear();
        ProcessBuffers::Instance()->BoxBufClear();
        QApplication::clipboard()->clear();
        Settings::Instance()->chk_stackpaste = false;
        Settings::Instance()->linewrap = false;
        // The tab and space rows of conversionCommands, and the expected text in
        // conversionsInTheExtractionView, are worked out for a width of 4.
        Settings::Instance()->tabcolm = 4;
    }

    // ---- Conversions ----

    void conversionCommands_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // Without a selection the conversion runs from the cursor to the end of the word: the "a"
        // before the cursor and the next word stay.
        QTest::newRow("upper, word at the cursor") << "cvtupperAct" << "a|bc def" << "a|BC def";
        // With a selection exactly the selected characters change, across words too; afterwards
        // nothing is selected and the cursor stands behind the converted text.
        QTest::newRow("lower, selection") << "cvtlowerAct" << "[ABC D]EF" << "abc d|EF";
        QTest::newRow("full-width letters") << "cvtzenAct" << "|Abc 1" << "|Ａｂｃ 1";
        // Letters only: the full-width digit right behind them stays full-width.
        QTest::newRow("half-width letters") << "cvthanAct" << "|Ａｂｃ１" << "|Abc１";
        QTest::newRow("hiragana") << "cvtHiragana" << "|キャット" << "|きゃっと";
        QTest::newRow("katakana") << "cvtKatakana" << "|ひらがな" << "|ヒラガナ";
        // The length may change: three characters become four, because the voiced ド splits into ﾄ
        // and a separate mark. The next row joins them again.
        QTest::newRow("half-width katakana") << "cvtKataHan" << "|カード" << "|ｶｰﾄﾞ";
        QTest::newRow("full-width katakana") << "cvtKataZen" << "|ｶｰﾄﾞ" << "|カード";
        // The whole document is converted, not just the cursor's line. A tab fills up to the next
        // multiple of 4: behind "a" it stands at column 1 and gives three spaces, at the start of
        // the second line four.
        QTest::newRow("tabs to spaces") << "tabspcAct" << "|a\tb\n\tc" << "|a   b\n    c";
        QTest::newRow("spaces to tabs") << "spctabAct" << "|        x" << "|\t\tx";
    }

    void conversionCommands()
    {
        QFETCH(QString, id);
        QFETCH(QString, before);
        QFETCH(QString, after);
        MainWin win;
        TextEdit* e = tabWith(&win, before);
        trigger(&win, id);
        QCOMPARE(markedText(e), after);
        // The flag comes from the conversion: a document fresh from tabWith counts as unmodified,
        // as protectedDocumentsAreNotConverted relies on.
        QVERIFY(e->IsModified());
    }

    // The conversions stay enabled for read-only and edit-locked documents
    // (the window does not tell them apart); the commands refuse.
    void protectedDocumentsAreNotConverted_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only") << true;
        QTest::newRow("edit lock") << false;
    }

    void protectedDocumentsAreNotConverted()
    {
        QFETCH(bool, readOnly);
        MainWin win;
        // Everything is selected, and the text gives the conversions something to change: abc for
        // upper case, the tab for tabspcAct, ｶ for cvtKataZen, ａ for cvthanAct.
        TextEdit* e = tabWith(&win, "[abc\tカ ｶ ａ]");
        if (readOnly)
            makeReadOnly(&win);
        else
            trigger(&win, "editLock");
        const QStringList ids = {"cvtupperAct", "cvtlowerAct", "cvtzenAct", "cvthanAct", "cvtHiragana",
            "cvtKatakana", "cvtKataHan", "cvtKataZen", "tabspcAct", "spctabAct"};
        for (const QString& id : ids)
            trigger(&win, id);
        QCOMPARE(e->toPlainText(), QStringLiteral("abc\tカ ｶ ａ"));
        // Comparing the text alone could miss a change that a later command takes back, such as
        // abc to ABC and on to abc; the modified flag would still show it.
        QVERIFY(!e->IsModified());
    }

    // In the extraction view the conversion key changes the shown parts of
    // the selection, and TAB to SPACE the shown lines: the hidden lines
    // stay as they are, and hidden.
    void conversionsInTheExtractionView()
    {
        MainWin win;
        win.show();
        // The shortcuts sent as key clicks further down reach the window's actions only while the
        // window is active.
        QVERIFY(QTest::qWaitForWindowActive(&win));
        QStringList lines;
        // Every third line, 3 to 39, holds the keyword and will be shown, 13 in all; the other 27
        // get hidden.
        for (int i = 1; i <= 40; ++i)
            lines << (i % 3 == 0 ? QStringLiteral("keyword\t%1").arg(i) : QStringLiteral("other\t%1").arg(i));
        TextEdit* e = tabWith(&win, "|" + lines.join('\n'));
        win.GetKeywordWidget(1)->setText("keyword");
        e->setFocus();
        QTRY_VERIFY(e->hasFocus());
        QTest::keyClick(e, Qt::Key_F11);
        QVERIFY(e->IsExtractionView());
        const QTextBlock first = e->document()->findBlockByNumber(2);
        const QTextBlock last = e->document()->findBlockByNumber(8);
        QTextCursor selection = e->textCursor();
        selection.setPosition(first.position() + 2);
        selection.setPosition(last.position() + 2, QTextCursor::KeepAnchor);
        e->setTextCursor(selection);
        QTest::keyClick(e, Qt::Key_U, Qt::ControlModifier | Qt::ShiftModifier);
        trigger(&win, "tabspcAct");
        for (int i = 1; i <= 40; ++i) {
            const QTextBlock block = e->document()->findBlockByNumber(i - 1);
            QString expected = lines.at(i - 1);
            if (i % 3 == 0) {
                // One space is enough for the tab: "keyword" is 7 characters long and the next tab
                // stop is at column 8. All shown lines change, also those outside the selection.
                expected.replace('\t', ' ');
                // Of the three shown lines the selection touches, the first changes from its third
                // letter on, the second as a whole and the last in its first two letters. mid(8)
                // is the number behind the former tab.
                if (i == 3)
                    expected = "keYWORD " + expected.mid(8);
                else if (i == 6)
                    expected = expected.toUpper();
                else if (i == 9)
                    expected = "KEyword " + expected.mid(8);
            }
            QCOMPARE(block.text(), expected);
            QCOMPARE(block.isVisible(), i % 3 == 0);
        }
    }

    // In the extraction view a keyword or a snippet put in over a selection
    // that spans hidden lines goes in as typed text does, and so does typing
    // in the tab's second view, which shows the view too: the selection's
    // shown parts go, the text goes in where they were, and the hidden
    // lines stay as they were, hidden.
    void insertionsInTheExtractionView_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("keyword insert") << "inputwordAct";
        QTest::newRow("snippet insert") << "snippetsAct";
        QTest::newRow("typing in the second view") << "duplicateAct";
    }

    void insertionsInTheExtractionView()
    {
        QFETCH(QString, command);
        // Hides the class's member of the same name, so each data row works with its own files.
        TestFiles files;
        MainWin win;
        win.show();
        QVERIFY(QTest::qWaitForWindowActive(&win));
        TextEdit* e = tabWith(&win, "|" + ExtractionView::text());
        QVERIFY(ExtractionView::show(&win, e));
        // The editor that receives the input. The results are read through e in every row.
        TextEdit* view = e;
        if (command == "duplicateAct") {
            trigger(&win, command);
            view = win.GetCurrentTabPage()->SplitOrMainEditor();
            // Without a real second view the row would only repeat the test on the main editor.
            QVERIFY(view != e);
        }
        // From "yword c" (line 3) to "yword f" (line 6).
        QTextCursor selection = view->textCursor();
        // Positions taken from e's document are valid for a cursor of the second view, since both
        // views show the same document.
        selection.setPosition(e->document()->findBlockByNumber(2).position() + 2);
        selection.setPosition(e->document()->findBlockByNumber(5).position() + 2, QTextCursor::KeepAnchor);
        view->setTextCursor(selection);
        if (command == "inputwordAct") {
            // The dialog opens and is answered while trigger runs, so the responder must be in
            // place before it. It is removed right after, or it would answer later dialogs as
            // well.
            Prompt::setDialogResponder([](QDialog* dialog) {
                dialog->findChild<QLineEdit*>("lineEdit")->setText("W");
                return int(QDialog::Accepted);
            });
            trigger(&win, command);
            Prompt::setDialogResponder(nullptr);
        } else if (command == "snippetsAct") {
            chooseInFileDialog(files.make("W.txt", "W"));
            QTest::keyClick(view, Qt::Key_I, Qt::ControlModifier);
            Prompt::setDialogResponder(nullptr);
        } else {
            view->setFocus();
            QTRY_VERIFY(view->hasFocus());
            QTest::keyClicks(view, "W");
        }
        QCOMPARE(ExtractionView::lines(e, true), QStringList({"keW", "yword f"}));
        QCOMPARE(ExtractionView::lines(e, false), ExtractionView::hidden());
    }

    // ---- Clipboard and undo ----

    void copyCutPasteUndoRedo()
    {
        MainWin win;
        TextEdit* e = tabWith(&win, "[one] two");
        trigger(&win, "copyAct");
        QCOMPARE(QApplication::clipboard()->text(), QString("one"));
        trigger(&win, "cutAct");
        QCOMPARE(markedText(e), QString("| two"));
        e->moveCursor(QTextCursor::End);
        trigger(&win, "pasteAct");
        QCOMPARE(markedText(e), QString(" twoone|"));
        // Paste and cut are one undo step each, and copying is none: the first undo removes the
        // pasted "one", the second brings back the cut one, and a single redo applies only the cut
        // again.
        trigger(&win, "undoAct");
        QCOMPARE(e->toPlainText(), QString(" two"));
        trigger(&win, "undoAct");
        QCOMPARE(e->toPlainText(), QString("one two"));
        trigger(&win, "redoAct");
        QCOMPARE(e->toPlainText(), QString(" two"));
        trigger(&win, "selectAllAct");
        QCOMPARE(markedText(e), QString("[ two]"));
    }

    // A read-only document can be copied, but not cut, pasted into or
    // undone, even when the commands are called directly.
    void readOnlyDocument()
    {
        MainWin win;
        TextEdit* e = tabWith(&win, "[one] two");
        // Edited before the document becomes read-only, so that there is a step that Undo could
        // take back; on an untouched document its refusal would prove nothing.
        e->insertPlainText("ONE");
        e->selectAll();
        makeReadOnly(&win);
        QApplication::clipboard()->setText("pasted");
        QVERIFY(!win.Action("cutAct")->isEnabled());
        QVERIFY(!win.Action("pasteAct")->isEnabled());
        // Called directly, because the disabled actions would not let the commands through; the
        // refusal has to come from the commands themselves.
        win.Cut();
        win.Paste();
        win.Undo();
        win.StackPaste();
        win.LineCut();
        win.LineCopy();
        QCOMPARE(e->toPlainText(), QString("ONE two"));
        trigger(&win, "copyAct");
        QCOMPARE(QApplication::clipboard()->text(), QString("ONE two"));
    }

    // ---- Clipboard stack and line commands ----

    void linePushAndStackPaste()
    {
        MainWin win;
        TextEdit* e = tabWith(&win, "first\nsec|ond\nthird");
        trigger(&win, "linepushAct");
        QCOMPARE(ProcessBuffers::Instance()->StackBufCount(), 1);
        // The whole line goes on the stack with its line break, wherever the cursor stands in it,
        // and the document keeps it.
        QCOMPARE(ProcessBuffers::Instance()->StackBufAt(0), QString("second\n"));
        QCOMPARE(e->toPlainText(), QString("first\nsecond\nthird"));
        e->moveCursor(QTextCursor::Start);
        // Pasted at the start of a line, the entry's own line break makes it a line of its own.
        // Pasting also takes the entry off the stack.
        trigger(&win, "stackpasteAct");
        QCOMPARE(e->toPlainText(), QString("second\nfirst\nsecond\nthird"));
        QCOMPARE(ProcessBuffers::Instance()->StackBufCount(), 0);
    }

    // The line commands and the stack menu insert without checks of their
    // own: under the edit lock the window's commands refuse.
    void editLockStopsTheLineCommands()
    {
        MainWin win;
        TextEdit* e = tabWith(&win, "a|b\ncd");
        // Gives the stack menu something to offer, so an empty stack cannot be why no menu
        // appears.
        ProcessBuffers::Instance()->StackBufPush("entry");
        trigger(&win, "editLock");
        QVERIFY(e->IsEditLocked());
        // The action stays enabled under the lock, so the trigger below really reaches the
        // command.
        QVERIFY(win.Action("linecutAct")->isEnabled());
        QWidget* shown = nullptr;
        // Started before the commands: an open menu could hold up trigger until it closes. The
        // timer notes a popup and closes it, so the test fails instead of hanging.
        QTimer::singleShot(100, [&shown] {
            shown = QApplication::activePopupWidget();
            if (shown)
                shown->close();
        });
        trigger(&win, "linecutAct");
        trigger(&win, "linecopyAct");
        trigger(&win, "selectpastAct");
        // Longer than the timer's 100 ms, so that it has fired before shown is checked and before
        // that variable, captured by reference, goes out of scope.
        QTest::qWait(200);
        QVERIFY(!shown);
        QCOMPARE(e->toPlainText(), QString("ab\ncd"));
    }

    // ---- Edit lock ----

    void editLockToggles()
    {
        MainWin win;
        TextEdit* e = tabWith(&win, "text");
        QVERIFY(win.Action("pasteAct")->isEnabled());
        trigger(&win, "editLock");
        QVERIFY(e->IsEditLocked());
        QVERIFY(!win.GetTabWidget()->tabIcon(0).isNull());
        QVERIFY(!win.Action("pasteAct")->isEnabled());
        // Must stay enabled while the lock is on, since the same command lifts it.
        QVERIFY(win.Action("editLock")->isEnabled());
        trigger(&win, "editLock");
        QVERIFY(!e->IsEditLocked());
        QVERIFY(win.GetTabWidget()->tabIcon(0).isNull());
        QVERIFY(win.Action("pasteAct")->isEnabled());

        makeReadOnly(&win);
        QVERIFY(!win.Action("editLock")->isEnabled());
        // A read-only document does not take the lock even when the command is called past its
        // disabled action.
        win.OnEditLock();
        QVERIFY(!e->IsEditLocked());
    }

    // A find's highlight, of both keywords, stays on the document while its
    // colours or its language are applied again.
    void findHighlightOutlivesTheLockAndTheLanguage_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("lock on") << "lock";
        QTest::newRow("lock on and off") << "lock and unlock";
        QTest::newRow("language chosen on the status bar") << "language";
        QTest::newRow("options' OK") << "options";
    }

    void findHighlightOutlivesTheLockAndTheLanguage()
    {
        QFETCH(QString, change);
        // Both keywords occur twice and on different lines, so a highlight that is lost or only
        // partly restored shows up in the maps below.
        const QString path = files.make("find.cpp", "int f(int a)\n{\n    return a;\n}\n\nint g() { return 2; }\n");
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        TextEdit* e = page->MainEditor();
        QCOMPARE(e->GetLanguage(), QStringLiteral("CPP"));
        win.SetKey1Case(true);
        win.SetKey1Word(false);
        win.SetKey1Regexp(false);
        win.GetKeywordWidget(1)->setText("return");
        win.GetKeywordWidget(2)->setText("int");
        trigger(&win, "findnextAct");
        QCOMPARE(e->textCursor().selectedText(), QStringLiteral("return"));
        const Settings* s = Settings::Instance();
        // Reads the colours from the document anew on each call, so the same expectations serve
        // before and after the change.
        const auto marks = [e](const QColor& color) { return HighlightReadBack::coloured(*e->document(), color); };
        // One character for each character of the file, F where the colour is set and a dot
        // elsewhere. In the last line "return" starts at column 10, hence ten dots, six F and five
        // dots.
        const QString returns = "............\n.\n....FFFFFF...\n.\n\n..........FFFFFF.....\n";
        const QString ints = "FFF...FFF...\n.\n.............\n.\n\nFFF..................\n";
        QCOMPARE(marks(s->color_findcolor1), returns);
        QCOMPARE(marks(s->color_findcolor2), ints);

        if (change.startsWith("lock")) {
            trigger(&win, "editLock");
            QVERIFY(e->IsEditLocked());
            if (change == "lock and unlock") {
                trigger(&win, "editLock");
                QVERIFY(!e->IsEditLocked());
            }
        } else if (change == "language") {
            auto* button = win.statusBar()->findChild<QToolButton*>(QStringLiteral("langButton"));
            QVERIFY(button && button->menu());
            for (QAction* action : button->menu()->actions()) {
                if (action->text() == QLatin1String("INI"))
                    action->trigger();
            }
            // Also catches a menu without an INI entry, in which case the loop triggers nothing.
            QCOMPARE(e->GetLanguage(), QStringLiteral("INI"));
        } else if (change == "options") {
            // Accepts the options dialog with nothing changed in it.
            Prompt::setDialogResponder([](QDialog*) { return int(QDialog::Accepted); });
            trigger(&win, "optionAct");
            Prompt::setDialogResponder(nullptr);
        }
        // s points at the live settings, so the colours compared are those in force after the
        // change.
        QCOMPARE(marks(s->color_findcolor1), returns);
        QCOMPARE(marks(s->color_findcolor2), ints);
    }

    // ---- Tabs ----

    void tabMoves()
    {
        MainWin win;
        QVERIFY(!win.Action("firsttabAct")->isEnabled());
        // With no tab open these calls have nowhere to go; the test only needs them to return.
        win.FirstTab();
        win.LastTab();
        win.NewTab();
        // With a single tab, next and previous both end up on that tab.
        trigger(&win, "nexttabAct");
        QCOMPARE(win.GetCurrentTab(), 0);
        trigger(&win, "prevtabAct");
        QCOMPARE(win.GetCurrentTab(), 0);
        win.NewTab();
        win.NewTab();
        QCOMPARE(win.GetTabCount(), 3);
        trigger(&win, "firsttabAct");
        QCOMPARE(win.GetCurrentTab(), 0);
        // Moves wrap around at both ends: back from tab 0 leads to tab 2, and forward from there
        // to 0.
        trigger(&win, "prevtabAct");
        QCOMPARE(win.GetCurrentTab(), 2);
        trigger(&win, "nexttabAct");
        QCOMPARE(win.GetCurrentTab(), 0);
        trigger(&win, "lasttabAct");
        QCOMPARE(win.GetCurrentTab(), 2);
        trigger(&win, "prevtabAct");
        QCOMPARE(win.GetCurrentTab(), 1);
    }

    // ---- Split view ----

    void duplicateTwice()
    {
        MainWin win;
        win.show();
        QVERIFY(QTest::qWaitForWindowActive(&win));
        TextEdit* e = tabWith(&win, "shared");
        e->SetFileName("/w/a.txt");
        e->SetEncoding(TextFormat{Codeset::EucJp, LineBreak::CR});
        TabPage* page = win.GetCurrentTabPage();
        trigger(&win, "duplicateAct");
        QVERIFY(page->IsSplit());
        TextEdit* second = page->SplitOrMainEditor();
        // The very same document object, not a copy, so an edit in one view is an edit in the
        // other.
        QCOMPARE(second->document(), e->document());
        QCOMPARE(second->GetFileName(), QString("/w/a.txt"));
        QCOMPARE(second->GetEncoding(), (TextFormat{Codeset::EucJp, LineBreak::CR}));
        // The second view becomes current only once the focus has arrived, which takes the event
        // loop; hence the retrying check.
        QTRY_COMPARE(win.GetCurrentTextEdit(), second);
        trigger(&win, "duplicateAct");
        QVERIFY(!page->IsSplit());
        // With the split closed, SplitOrMainEditor falls back to the main editor.
        QCOMPARE(page->SplitOrMainEditor(), e);
    }

    // The tab widget reports a switch a moment late; a second view opened
    // in between (a key macro does it at once) keeps the focus.
    void secondViewOpenedRightAfterATabSwitchKeepsTheFocus()
    {
        MainWin win;
        win.show();
        QVERIFY(QTest::qWaitForWindowActive(&win));
        // Connected before the tab is made, so that its late switch report is counted.
        QSignalSpy switched(win.GetTabWidget(), &TabWidget::currentTabChanged);
        tabWith(&win, "shared");
        trigger(&win, "duplicateAct");
        TextEdit* second = win.GetCurrentTabPage()->SplitOrMainEditor();
        // The focus check means something only after the late report has come in, since that is
        // what could move the focus back to the first view.
        QTRY_VERIFY(!switched.isEmpty());
        QTRY_VERIFY(second->hasFocus());
        QCOMPARE(win.GetCurrentTextEdit(), second);
    }

    // The second view of a read-only or edit-locked document does not edit
    // it either.
    void secondViewOfAProtectedDocument()
    {
        MainWin win;
        win.show();
        QVERIFY(QTest::qWaitForWindowActive(&win));
        tabWith(&win, "[keep]");
        makeReadOnly(&win);
        trigger(&win, "duplicateAct");
        TextEdit* second = win.GetCurrentTabPage()->SplitOrMainEditor();
        QVERIFY(second->isReadOnly());
        QTRY_COMPARE(win.GetCurrentTextEdit(), second);
        // Gives the conversion a selection to work on; the typed x would replace it.
        second->selectAll();
        trigger(&win, "cvtupperAct");
        QTest::keyClicks(second, "x");
        QCOMPARE(second->toPlainText(), QString("keep"));

        TextEdit* locked = tabWith(&win, "lock");
        trigger(&win, "editLock");
        // Splitting after the lock is set: the new view has to take the lock over.
        trigger(&win, "duplicateAct");
        TextEdit* lockedSecond = win.GetCurrentTabPage()->SplitOrMainEditor();
        QVERIFY(lockedSecond->IsEditLocked());
        // Lifting the lock in either view lifts it in both: here from the
        // second view (given the focus, which a busy machine may not have
        // moved there yet).
        lockedSecond->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE_WITH_TIMEOUT(win.GetCurrentTextEdit(), lockedSecond, 15000);
        trigger(&win, "editLock");
        QVERIFY(!locked->IsEditLocked());
        QVERIFY(!win.GetCurrentTabPage()->SplitOrMainEditor()->IsEditLocked());
    }

    // ---- Wrapping ----

    void lineWrapAppliesToTheCurrentEditor()
    {
        MainWin win;
        TextEdit* first = tabWith(&win, "one");
        TextEdit* second = tabWith(&win, "two");
        QCOMPARE(second->lineWrapMode(), QPlainTextEdit::NoWrap);
        // Switches the setting and the current editor together. Tabs already open keep their mode,
        // while a tab opened later starts with the setting.
        trigger(&win, "lineWrap");
        QVERIFY(Settings::Instance()->linewrap);
        QVERIFY(win.Action("lineWrap")->isChecked());
        QCOMPARE(second->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(first->lineWrapMode(), QPlainTextEdit::NoWrap);
        TextEdit* third = tabWith(&win, "three");
        QCOMPARE(third->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        trigger(&win, "lineWrap");
        QVERIFY(!Settings::Instance()->linewrap);
        QVERIFY(!win.Action("lineWrap")->isChecked());
        QCOMPARE(third->lineWrapMode(), QPlainTextEdit::NoWrap);
    }

    // ---- Box selection ----

    void boxSelection()
    {
        MainWin win;
        TextEdit* e = tabWith(&win, "ab|cd\nefgh");
        trigger(&win, "boxselAct");
        QVERIFY(e->IsBoxselMode());
        QCOMPARE(modeLabel(&win)->text(), QStringLiteral("◆矩形選択◆"));
        // Commands that edit are disabled while the box is on.
        QVERIFY(!win.Action("pasteAct")->isEnabled());
        QVERIFY(!win.Action("cvtupperAct")->isEnabled());
        // The command that started the box ends it: from its key, menu entry
        // and tool-bar button, which stay enabled.
        trigger(&win, "boxselAct");
        QVERIFY(!e->IsBoxselMode());
        QCOMPARE(modeLabel(&win)->text(), QString());
        QVERIFY(win.Action("pasteAct")->isEnabled());
        // Nothing of the box may stay painted in the editor.
        QVERIFY(e->extraSelections().isEmpty());
        // The editor ends its box (Escape): the window follows.
        trigger(&win, "boxselAct");
        QVERIFY(e->IsBoxselMode());
        // Sent to the editor, not to the window's command, so the label and the actions can only
        // be right if the window hears of the end.
        QTest::keyClick(e, Qt::Key_Escape);
        QVERIFY(!e->IsBoxselMode());
        QCOMPARE(modeLabel(&win)->text(), QString());
        QVERIFY(win.Action("pasteAct")->isEnabled());
        QVERIFY(e->extraSelections().isEmpty());
        // Typing works again.
        QTest::keyClicks(e, "x");
        // The x lands between "ab" and "cd": starting and ending the box has left the cursor in
        // its place.
        QCOMPARE(e->toPlainText(), QString("abxcd\nefgh"));

        makeReadOnly(&win);
        win.BoxselMode(true);
        QVERIFY(!e->IsBoxselMode());
    }

    // The cursor labels describe the current tab's editor as soon as it is
    // current, not the editor that last moved its cursor.
    void cursorLabelsFollowTheTab()
    {
        MainWin win;
        win.NewTab();
        TextEdit* sjis = win.GetCurrentTextEdit();
        sjis->SetEncoding(TextFormat{Codeset::ShiftJis, LineBreak::LF});
        setMarkedText(sjis, "x\n|あ");
        win.NewTab();
        TextEdit* utf8 = win.GetCurrentTextEdit();
        utf8->SetEncoding(TextFormat{Codeset::Utf8, LineBreak::LF});
        setMarkedText(utf8, "ab|c");
        // The label gives the code of the character behind the cursor, here c, which is 0063. For
        // the UTF-8 tab it holds the Unicode value alone, for the Shift_JIS tab both codes.
        QVERIFY(statusTexts(&win).contains(QStringLiteral("(u:0063)")));
        win.SetCurrentTab(0);
        QVERIFY2(statusTexts(&win).contains(QStringLiteral("(sjis:82a0)(u:3042)")), qPrintable(statusTexts(&win).join('|')));
        QVERIFY(statusTexts(&win).contains(QStringLiteral("行：2")));
        // A cursor move in a tab that is not current changes nothing.
        utf8->moveCursor(QTextCursor::Start);
        QVERIFY(statusTexts(&win).contains(QStringLiteral("(sjis:82a0)(u:3042)")));
        win.SetCurrentTab(1);
        // The move made in the background shows once its tab is current: the cursor now stands
        // before "a", 0061.
        QVERIFY(statusTexts(&win).contains(QStringLiteral("(u:0061)")));
        QVERIFY(statusTexts(&win).contains(QStringLiteral("行：1")));
    }

    // Ctrl+A moves the cursor to the end: the status bar says where it
    // stands and how much is selected.
    void selectAllMovesTheStatusBar()
    {
        // This test needs the shipped key assignments, as the key file from initTestCase has none
        // for Ctrl+A.
        const std::unique_ptr<MainWin> window = windowWithShippedKeys(appDir);
        QVERIFY(window);
        MainWin& win = *window;
        QVERIFY(showActive(&win));
        TextEdit* e = tabWith(&win, "[ab]\ncd");
        QCOMPARE(win.statusBar()->currentMessage(), QStringLiteral("選択範囲=   2 文字"));
        // Drops the selection first, so the count below can only come from Ctrl+A.
        QTest::keyClick(e, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(markedText(e), QStringLiteral("[ab\ncd]"));
        const QStringList texts = statusTexts(&win);
        QVERIFY2(texts.contains(QStringLiteral("行：2")) && texts.contains(QStringLiteral("桁：3")),
            qPrintable(texts.join('|')));
        // The line break counts as a character: two, one and two make 5.
        QCOMPARE(win.statusBar()->currentMessage(), QStringLiteral("選択範囲=   5 文字"));
    }

    // The status bar shows the box of the current tab's editor only.
    void boxModeLabelFollowsTheTab()
    {
        MainWin win;
        TextEdit* first = tabWith(&win, "ab|cd");
        trigger(&win, "boxselAct");
        // Once the cursor has moved in box mode the label changes from the text that boxSelection
        // checks to the shorter one.
        QTest::keyClick(first, Qt::Key_Right);
        QCOMPARE(modeLabel(&win)->text(), QStringLiteral("◆矩形◆"));
        tabWith(&win, "x|y");
        QCOMPARE(modeLabel(&win)->text(), QString());
        QVERIFY(win.Action("pasteAct")->isEnabled());
        win.SetCurrentTab(0);
        // The label has to be right at once; only the actions may lag behind the switch.
        QCOMPARE(modeLabel(&win)->text(), QStringLiteral("◆矩形◆"));
        // The commands follow once the switch has settled.
        QTRY_VERIFY(!win.Action("pasteAct")->isEnabled());
        QVERIFY(win.Action("boxselAct")->isEnabled());
    }
};

// Supplies main() with the QApplication that the widgets need. The moc include below is required
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestMainWinEdit)
#include "tst_mainwinedit.moc"
