// The window's commands on the current document: conversions, clipboard
// and undo, the clipboard stack and line commands, tab moves, the edit lock,
// the split view, wrapping and box selection; documents that must not
// change stay as they are.

#include "common/mainwinfixture.h"
#include "common/editorfixture.h"
#include "core/editor/processbuffers.h"
#include "core/widgets/tabwidget.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QStatusBar>
#include <QTextBlock>

class TestMainWinEdit : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;

    // A new tab with the text of setMarkedText.
    static TextEdit* tabWith(MainWin* win, const QString& text)
    {
        win->NewTab();
        TextEdit* e = win->GetCurrentTextEdit();
        setMarkedText(e, text);
        return e;
    }

    static void trigger(MainWin* win, const QString& id)
    {
        QAction* action = win->Action(id);
        QVERIFY2(action, qPrintable(id));
        QVERIFY2(action->isEnabled(), qPrintable(id + " is disabled"));
        action->trigger();
    }

    static QLabel* modeLabel(MainWin* win)
    {
        // The last of the status bar's labels.
        return win->statusBar()->findChildren<QLabel*>().last();
    }

    static void makeReadOnly(MainWin* win)
    {
        win->GetCurrentTextEdit()->SetFileAttribute(1);
        win->EnableActions(true);
    }

private slots:
    void initTestCase()
    {
        loadTestSettings();
    }

    void init()
    {
        ProcessBuffers::Instance()->StackBufClear();
        ProcessBuffers::Instance()->BoxBufClear();
        QApplication::clipboard()->clear();
        Settings::Instance()->chk_stackpaste = false;
        Settings::Instance()->linewrap = false;
        Settings::Instance()->tabcolm = 4;
    }

    // ---- Conversions ----

    void conversionCommands_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("upper, word at the cursor") << "cvtupperAct" << "a|bc def" << "a|BC def";
        QTest::newRow("lower, selection") << "cvtlowerAct" << "[ABC D]EF" << "abc d|EF";
        QTest::newRow("full-width letters") << "cvtzenAct" << "|Abc 1" << "|Ａｂｃ 1";
        QTest::newRow("half-width letters") << "cvthanAct" << "|Ａｂｃ１" << "|Abc１";
        QTest::newRow("hiragana") << "cvtHiragana" << "|キャット" << "|きャっと";
        QTest::newRow("katakana") << "cvtKatakana" << "|ひらがな" << "|ヒラガナ";
        QTest::newRow("half-width katakana") << "cvtKataHan" << "|カード" << "|ｶ-ﾄﾞ";
        QTest::newRow("full-width katakana") << "cvtKataZen" << "|ｶ-ﾄﾞ" << "|カード";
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
        QVERIFY(!e->IsModified());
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
        e->insertPlainText("ONE");
        e->selectAll();
        makeReadOnly(&win);
        QApplication::clipboard()->setText("pasted");
        QVERIFY(!win.Action("cutAct")->isEnabled());
        QVERIFY(!win.Action("pasteAct")->isEnabled());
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
        QCOMPARE(ProcessBuffers::Instance()->StackBufAt(0), QString("second\n"));
        QCOMPARE(e->toPlainText(), QString("first\nsecond\nthird"));
        e->moveCursor(QTextCursor::Start);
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
        ProcessBuffers::Instance()->StackBufPush("entry");
        trigger(&win, "editLock");
        QVERIFY(e->IsEditLocked());
        QVERIFY(win.Action("linecutAct")->isEnabled());
        QWidget* shown = nullptr;
        QTimer::singleShot(100, [&shown] {
            shown = QApplication::activePopupWidget();
            if (shown)
                shown->close();
        });
        trigger(&win, "linecutAct");
        trigger(&win, "linecopyAct");
        trigger(&win, "selectpastAct");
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
        QVERIFY(win.Action("editLock")->isEnabled());
        trigger(&win, "editLock");
        QVERIFY(!e->IsEditLocked());
        QVERIFY(win.GetTabWidget()->tabIcon(0).isNull());
        QVERIFY(win.Action("pasteAct")->isEnabled());

        makeReadOnly(&win);
        QVERIFY(!win.Action("editLock")->isEnabled());
        win.OnEditLock();
        QVERIFY(!e->IsEditLocked());
    }

    // ---- Tabs ----

    void tabMoves()
    {
        MainWin win;
        QVERIFY(!win.Action("firsttabAct")->isEnabled());
        win.FirstTab();
        win.LastTab();
        win.NewTab();
        trigger(&win, "nexttabAct");
        QCOMPARE(win.GetCurrentTab(), 0);
        trigger(&win, "prevtabAct");
        QCOMPARE(win.GetCurrentTab(), 0);
        win.NewTab();
        win.NewTab();
        QCOMPARE(win.GetTabCount(), 3);
        trigger(&win, "firsttabAct");
        QCOMPARE(win.GetCurrentTab(), 0);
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
        QCOMPARE(second->document(), e->document());
        QCOMPARE(second->GetFileName(), QString("/w/a.txt"));
        QCOMPARE(second->GetEncoding(), (TextFormat{Codeset::EucJp, LineBreak::CR}));
        QTRY_COMPARE(win.GetCurrentTextEdit(), second);
        trigger(&win, "duplicateAct");
        QVERIFY(!page->IsSplit());
        QCOMPARE(page->SplitOrMainEditor(), e);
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
        second->selectAll();
        trigger(&win, "cvtupperAct");
        QTest::keyClicks(second, "x");
        QCOMPARE(second->toPlainText(), QString("keep"));

        TextEdit* locked = tabWith(&win, "lock");
        trigger(&win, "editLock");
        trigger(&win, "duplicateAct");
        QVERIFY(win.GetCurrentTabPage()->SplitOrMainEditor()->IsEditLocked());
        // Lifting the lock in either view lifts it in both.
        QTRY_VERIFY(win.GetCurrentTextEdit() != locked);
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
        QVERIFY(!win.Action("pasteAct")->isEnabled());
        QVERIFY(!win.Action("cvtupperAct")->isEnabled());
        // Again (by its key, which the editor does not take while the
        // action is off): the box stays.
        QVERIFY(QMetaObject::invokeMethod(&win, "StartBoxselMode"));
        QVERIFY(e->IsBoxselMode());
        // The editor ends its box (Escape): the window follows.
        QTest::keyClick(e, Qt::Key_Escape);
        QVERIFY(!e->IsBoxselMode());
        QCOMPARE(modeLabel(&win)->text(), QString());
        QVERIFY(win.Action("pasteAct")->isEnabled());
        QVERIFY(e->extraSelections().isEmpty());

        makeReadOnly(&win);
        win.BoxselMode(true);
        QVERIFY(!e->IsBoxselMode());
    }
};

QTEST_MAIN(TestMainWinEdit)
#include "tst_mainwinedit.moc"
