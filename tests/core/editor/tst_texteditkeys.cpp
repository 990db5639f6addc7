/*
 * Drives a TextEdit held by EditorHarness with synthetic key events and compares the text, cursor
 * and selection they leave. Start states are written with setMarkedText(), where "|" is the cursor
 * and "[" "]" a selection, and markedText() reads the state back in the same notation. Commands
 * that belong to the window are not carried out: the harness window notes their names in
 * window.calls, which tells a forwarded key from one the editor handled or dropped. Actions and
 * function key labels come from keys.table, which some tests change before a key is sent. A slot
 * ending in _data supplies rows, and Qt Test runs its partner once per row, with a new harness
 * each time.
 */
#include "common/editorfixture.h"

#include <QSignalSpy>
#include <QTextLayout>

// Key handling of the editor: gates, cached commands, line heads,
// auto-indent and the editor's own keys.
class TestTextEditKeys : public QObject
{
    Q_OBJECT

private:
    using Editor = EditorHarness;

private slots:
    // Read-only blocks changes but not movement, selection, copying or searching, so the test goes
    // through the permitted keys first, then the changing ones, and ends with a search key.
    void readOnlyDocumentIsNavigatedSelectedAndCopied()
    {
        Editor e;
        setMarkedText(e.get(), "|abc def\nghi");
        e->SetFileAttribute(1);
        QVERIFY(e->isReadOnly());
        QTest::keyClick(e.get(), Qt::Key_Right);
        QCOMPARE(markedText(e.get()), QString("a|bc def\nghi"));
        QTest::keyClick(e.get(), Qt::Key_Down);
        // Only the line is compared, because the column reached by moving down depends on glyph
        // widths. Moving up again has to return to column 1, or the selection made next would not
        // be "bc".
        QCOMPARE(e->textCursor().blockNumber(), 1);
        QTest::keyClick(e.get(), Qt::Key_Up);
        QTest::keyClick(e.get(), Qt::Key_Right, Qt::ShiftModifier);
        QTest::keyClick(e.get(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(markedText(e.get()), QString("a[bc] def\nghi"));
        QTest::keyClick(e.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("bc"));
        // Keys that change text do nothing.
        QTest::keyClicks(e.get(), "xyz");
        QTest::keyClick(e.get(), Qt::Key_Return);
        QTest::keyClick(e.get(), Qt::Key_Delete);
        QTest::keyClick(e.get(), Qt::Key_Backspace);
        QTest::keyClick(e.get(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(e.get(), Qt::Key_X, Qt::ControlModifier);
        QTest::keyClick(e.get(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(e->toPlainText(), QString("abc def\nghi"));
        QVERIFY(!e.window.calls.contains("LineCut"));
        QTest::keyClick(e.get(), Qt::Key_F3);
        // Comparing the whole list does two jobs: F3 still reaches the window in a read-only
        // document, and none of the keys sent before it left a call behind.
        QCOMPARE(e.window.calls, QStringList{"Findnext"});
    }

    // The lock is stricter than read-only: even the cursor keys are dead. The marked text at the
    // end still shows the selection, which a working Down key would have cleared.
    void editLockAllowsOnlyCopy()
    {
        Editor e;
        setMarkedText(e.get(), "[ab]c\ndef");
        e->SetEditMode(EditMode::EditLock);
        QTest::keyClick(e.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("ab"));
        QTest::keyClick(e.get(), Qt::Key_Down);
        QTest::keyClicks(e.get(), "x");
        QTest::keyClick(e.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(markedText(e.get()), QString("[ab]c\ndef"));
        QVERIFY(e.window.calls.isEmpty());
    }

    // Keys and modifiers travel as plain ints, since the columns are declared as int;
    // cachedCommands() casts them back to the Qt types.
    void cachedCommands_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("call");
        QTest::newRow("line cut") << int(Qt::Key_K) << int(Qt::ControlModifier) << "LineCut";
        QTest::newRow("line copy") << int(Qt::Key_D) << int(Qt::ControlModifier) << "LineCopy";
        QTest::newRow("next tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier) << "NextTab";
        QTest::newRow("previous tab") << int(Qt::Key_PageUp) << int(Qt::ControlModifier) << "PreviousTab";
        QTest::newRow("get word") << int(Qt::Key_F7) << 0 << "GetSearchKeyword";
        QTest::newRow("find next") << int(Qt::Key_F3) << 0 << "Findnext";
        QTest::newRow("find previous") << int(Qt::Key_F3) << int(Qt::ShiftModifier) << "Findprev";
        QTest::newRow("find next 2") << int(Qt::Key_F4) << 0 << "Findnext2";
        QTest::newRow("find previous 2") << int(Qt::Key_F4) << int(Qt::ShiftModifier) << "Findprev2";
    }
    void cachedCommands()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, call);
        Editor e;
        setMarkedText(e.get(), "ab|c");
        QTest::keyClick(e.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // A list of exactly one name fails for a missing call, a wrong one and a key that runs its
        // command twice.
        QCOMPARE(e.window.calls, QStringList{call});
        // The harness window only records the call, so even "LineCut" leaves the text whole. A
        // difference here means the key also typed something, such as a tab from Ctrl+Tab.
        QCOMPARE(e->toPlainText(), QString("abc"));
    }

    void windowCommandsWithoutWindowDoNothing()
    {
        Editor e;
        // Ctrl+K normally calls LineCut on the window. With a null window the editor has to check
        // the pointer before the call, and must still not let the key fall through as text.
        e->SetEditorWindow(nullptr);
        setMarkedText(e.get(), "ab|c");
        QTest::keyClick(e.get(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(markedText(e.get()), QString("ab|c"));
    }

    void undoRedoAndSelectAll()
    {
        Editor e;
        setMarkedText(e.get(), "ab|");
        QTest::keyClicks(e.get(), "cd");
        // Letters typed in a row merge into one undo step, so a single Ctrl+Z takes "cd" away as a
        // whole, and a single Ctrl+Y brings it back.
        QTest::keyClick(e.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e->toPlainText(), QString("ab"));
        QTest::keyClick(e.get(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(e->toPlainText(), QString("abcd"));
        QTest::keyClick(e.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(markedText(e.get()), QString("[abcd]"));
    }

    // The expected column is plain text without marks; the selection after such a command is
    // checked in lineHeadIsOneUndoStepAndKeepsTheSelection().
    void lineHeads_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");
        // The first selected line decides for the whole selection. "a" has no slash, so the lines
        // are commented, and "//b" gets two more slashes instead of being skipped or uncommented.
        QTest::newRow("Ctrl+/ comments when the first line has no slash")
            << "[a\n//b\nc]" << int(Qt::Key_Slash) << int(Qt::ControlModifier) << "//a\n////b\n//c";
        // Here the first line starts with a slash, so slashes are removed; "b" has none and stays
        // as it is.
        QTest::newRow("Ctrl+/ uncomments when the first line starts with a slash")
            << "[//a\nb]" << int(Qt::Key_Slash) << int(Qt::ControlModifier) << "a\nb";
        QTest::newRow("Ctrl+/ removes a single slash") << "[/a\n/b]" << int(Qt::Key_Slash)
                                                      << int(Qt::ControlModifier) << "a\nb";
        // The selection ends at column 0 of the line "c", so none of that line is selected and it
        // gets no tab. "x", which lies before the selection, is left alone as well.
        QTest::newRow("Tab indents the lines up to the line of the end") << "x\n[a\nb\n]c" << int(Qt::Key_Tab) << 0
                                                                        << "x\n\ta\n\tb\nc";
        // The tab goes to the head of the line, not to column 1 where the selection starts, and
        // the partly selected last line counts too.
        QTest::newRow("Tab from the middle of a line") << "a[b\nc]d" << int(Qt::Key_Tab) << 0 << "\tab\n\tcd";
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, hence this pair. "\t\ta"
        // loses one of its two tabs, and "b", which has none, keeps its text.
        QTest::newRow("Backtab removes one tab per line")
            << "[\t\ta\nb\n\tc]" << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "\ta\nb\nc";
        QTest::newRow("Backtab without selection does nothing") << "\ta|b" << int(Qt::Key_Backtab)
                                                               << int(Qt::ShiftModifier) << "\tab";
        QTest::newRow("slash without Control types over the selection") << "[ab]c" << int(Qt::Key_Slash) << 0
                                                                       << "/c";
    }
    void lineHeads()
    {
        QFETCH(QString, text);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        Editor e;
        setMarkedText(e.get(), text);
        QTest::keyClick(e.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(e->toPlainText(), expected);
    }

    // Three lines are changed, yet the command has to look like one edit from outside: one begin
    // signal, one end signal and one undo step.
    void lineHeadIsOneUndoStepAndKeepsTheSelection()
    {
        Editor e;
        setMarkedText(e.get(), "[a\nb\nc]");
        QSignalSpy begin(e.get(), &TextEdit::SignalBeingProcess);
        QSignalSpy end(e.get(), &TextEdit::SignalEndProcess);
        QTest::keyClick(e.get(), Qt::Key_Tab);
        // The selection grows from 5 to 8 characters: its start stays in front of the first new
        // tab, and its end follows the last letter.
        QCOMPARE(markedText(e.get()), QString("[\ta\n\tb\n\tc]"));
        QCOMPARE(begin.count(), 1);
        QCOMPARE(end.count(), 1);
        e->Undo();
        QCOMPARE(e->toPlainText(), QString("a\nb\nc"));
    }

    // With wrapping on, the command works on lines as displayed: one block shown as several lines
    // gets a tab at the start of each of them.
    void tabIndentsEveryVisualLineOfAWrappedLine()
    {
        Editor e;
        e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // The width is taken from the document's own font, so the 24-character line has to wrap
        // whatever font the platform supplies.
        e->resize(QFontMetrics(e->document()->defaultFont()).horizontalAdvance("aaaa bbbb c") + 40, 300);
        e->show();
        // The wrap depends on the real width of the viewport, so the widget must be on screen
        // before the text is set and its layout lines are counted.
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        setMarkedText(e.get(), "[aaaa bbbb cccc dddd eeee]\nxx");
        // The count is taken before the key, because the inserted tabs may wrap the text
        // differently.
        const int visualLines = e->document()->firstBlock().layout()->lineCount();
        QVERIFY(visualLines > 1);
        QTest::keyClick(e.get(), Qt::Key_Tab);
        // The start text holds no tab, so the number of tabs found is the number inserted.
        QCOMPARE(e->toPlainText().count('\t'), visualLines);
        QVERIFY(e->toPlainText().startsWith('\t'));
        QVERIFY(e->toPlainText().endsWith("\nxx"));
    }

    void lineHeadOnOneLineReportsNoNanProgress()
    {
        Editor e;
        setMarkedText(e.get(), "a[bc]d");
        QSignalSpy progress(e.get(), &TextEdit::SignalProgressValue);
        QTest::keyClick(e.get(), Qt::Key_Tab);
        QCOMPARE(e->toPlainText(), QString("\tabcd"));
        // A command on a single line must send no progress value at all, which also rules out one
        // that is not a number.
        QCOMPARE(progress.count(), 0);
    }

    void enter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("autoIndent");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Enter carries the indentation")
            << "    word|" << true << 0 << "    word\n    |";
        QTest::newRow("Enter without auto-indent") << "    word|" << false << 0 << "    word\n|";
        // Only blanks in front of the cursor are carried over. There are none at column 0, so "
        // x" moves down with its own two blanks and does not get four.
        QTest::newRow("Enter at the start of an indented line") << "|  x" << true << 0 << "\n|  x";
        // Shift+Enter opens the new line above the cursor's line. With auto-indent the blanks come
        // from the line before, which has eight; the cursor at column 2 limits them to three, and
        // it moves onto the new line.
        QTest::newRow("Shift+Enter takes the indentation up to the column")
            << "        a\nab|c" << true << int(Qt::ShiftModifier) << "        a\n   |\nabc";
        QTest::newRow("Shift+Enter at the line start opens an empty line")
            << "|abc" << false << int(Qt::ShiftModifier) << "\n|abc";
        // Without auto-indent the new line is padded to the cursor's column, here two blanks, and
        // the cursor stays in "abc".
        QTest::newRow("Shift+Enter aligns the new line with the cursor")
            << "ab|c" << false << int(Qt::ShiftModifier) << "  \nab|c";
    }
    void enter()
    {
        QFETCH(QString, text);
        QFETCH(bool, autoIndent);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        Editor e;
        e.settings->chk_lfformat = autoIndent;
        setMarkedText(e.get(), text);
        QTest::keyClick(e.get(), Qt::Key_Return, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(markedText(e.get()), expected);
        // The line break and its blanks must form one undo step: "    word" has to come back after
        // a single Undo(), with no empty or indented line left over.
        e->Undo();
        QCOMPARE(e->toPlainText(), QString(text).remove('|'));
    }

    void controlDelete_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected");
        // Deletion starts at the cursor, not at the start of the word: "cd" goes, while "ab" and
        // the blank before "ef" stay.
        QTest::newRow("Ctrl+Delete deletes the word") << "ab|cd ef" << int(Qt::ControlModifier) << "ab| ef";
        QTest::newRow("Ctrl+Delete deletes blanks") << "ab|  cd" << int(Qt::ControlModifier) << "ab|cd";
        // The line break is the limit of this deletion, so "gh" is not pulled up into the line.
        QTest::newRow("Ctrl+Shift+Delete deletes to the line end")
            << "ab|cd ef\ngh" << int(Qt::ControlModifier | Qt::ShiftModifier) << "ab|\ngh";
    }
    void controlDelete()
    {
        QFETCH(QString, text);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);
        Editor e;
        setMarkedText(e.get(), text);
        QTest::keyClick(e.get(), Qt::Key_Delete, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(markedText(e.get()), expected);
    }

    // A run of blanks has a stop at both of its ends, so the cursor goes from 0 to 2 to 4, and
    // back to 2.
    void wordMoveKeys()
    {
        Editor e;
        setMarkedText(e.get(), "|ab  cd");
        QTest::keyClick(e.get(), Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(markedText(e.get()), QString("ab|  cd"));
        QTest::keyClick(e.get(), Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(markedText(e.get()), QString("ab  |cd"));
        QTest::keyClick(e.get(), Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(markedText(e.get()), QString("ab|  cd"));
    }

    void bracketJumpKey()
    {
        Editor e;
        setMarkedText(e.get(), "|(a(b)c)");
        QTest::keyClick(e.get(), Qt::Key_BracketRight, Qt::ControlModifier);
        // The brackets stand at 0, 2, 4 and 6. The jump has to count nesting, as the first closing
        // bracket, at 4, belongs to the inner pair. The cursor stops in front of the partner, not
        // behind it at 7.
        QCOMPARE(e->textCursor().position(), 6);
        QTest::keyClick(e.get(), Qt::Key_BracketLeft, Qt::ControlModifier);
        QCOMPARE(e->textCursor().position(), 0);
    }

    void insertTogglesOverwrite()
    {
        Editor e;
        setMarkedText(e.get(), "|abc");
        QTest::keyClick(e.get(), Qt::Key_Insert);
        QVERIFY(e->overwriteMode());
        QTest::keyClicks(e.get(), "x");
        // Overwriting replaces the "a" at the cursor; inserting would have given "xabc".
        QCOMPARE(e->toPlainText(), QString("xbc"));
        QTest::keyClick(e.get(), Qt::Key_Insert);
        QVERIFY(!e->overwriteMode());
    }

    void functionKeyLabels()
    {
        Editor e;
        QSignalSpy labels(e.get(), &TextEdit::SetFuncKeyText);
        // A modifier key alone, as the platform reports it: with the state
        // before the event, which QKeyEvent::modifiers() turns into the state
        // after it.
        const auto press = [&](int key, Qt::KeyboardModifier modifier) {
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(e.get(), &down);
            QKeyEvent up(QEvent::KeyRelease, key, modifier);
            QApplication::sendEvent(e.get(), &up);
        };
        press(Qt::Key_Shift, Qt::ShiftModifier);
        press(Qt::Key_Control, Qt::ControlModifier);
        // Two presses and two releases send one signal each: 1 for Shift going down, 0 for its
        // release, then 2 for Control going down.
        QCOMPARE(labels.count(), 4);
        QCOMPARE(labels.at(0).at(0).toInt(), 1);
        QCOMPARE(labels.at(1).at(0).toInt(), 0);
        QCOMPARE(labels.at(2).at(0).toInt(), 2);
    }

    void doFunctionKeyRunsTheCommandOfTheLabel()
    {
        Editor e;
        // shortNames maps a command's name to its label, while DoFunctionKey() is handed the
        // label, so the command has to be found by its value. A label that matches no entry
        // triggers nothing.
        e.keys.table.shortNames.insert("findnextAct", "検索");
        QAction* action = e.keys.table.actions.value("findnextAct");
        QSignalSpy triggered(action, &QAction::triggered);
        e->DoFunctionKey("検索", 3);
        QCOMPARE(triggered.count(), 1);
        e->DoFunctionKey("無い", 4);
        QCOMPARE(triggered.count(), 1);
    }

    // The editor runs some commands from their keys itself; one the window
    // has switched off stays off, and its key types nothing either.
    void keyOfADisabledCommandDoesNothing()
    {
        Editor e;
        setMarkedText(e.get(), "ab|c");
        // Known clipboard text makes a paste visible if the disabled command ran after all.
        QApplication::clipboard()->setText("X");
        e.keys.table.actions.value("pasteAct")->setEnabled(false);
        e.keys.table.actions.value("linecutAct")->setEnabled(false);
        QTest::keyClick(e.get(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(e.get(), Qt::Key_K, Qt::ControlModifier);
        QCOMPARE(markedText(e.get()), QString("ab|c"));
        QVERIFY(e.window.calls.isEmpty());
        // Enabling the action again gives the counter-check: the same key now pastes, so it was
        // the disabled state that held it back and not a missing shortcut.
        e.keys.table.actions.value("pasteAct")->setEnabled(true);
        QTest::keyClick(e.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(markedText(e.get()), QString("abX|c"));
    }

    // A command the window has switched off does not run from its function
    // key either; a checkable one changes its state as from the menu.
    void doFunctionKeyRunsOnlyEnabledCommands_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("checkable");
        QTest::newRow("enabled") << true << false;
        QTest::newRow("disabled") << false << false;
        QTest::newRow("enabled, checkable") << true << true;
        QTest::newRow("disabled, checkable") << false << true;
    }

    void doFunctionKeyRunsOnlyEnabledCommands()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, checkable);
        Editor e;
        e.keys.table.shortNames.insert("pasteAct", "貼付");
        QAction* action = e.keys.table.actions.value("pasteAct");
        action->setCheckable(checkable);
        action->setEnabled(enabled);
        QSignalSpy triggered(action, &QAction::triggered);
        e->DoFunctionKey("貼付", 5);
        QCOMPARE(triggered.count(), enabled ? 1 : 0);
        // A trigger flips a checkable action from unchecked to checked, so the state is true only
        // in the row that is both enabled and checkable.
        QCOMPARE(action->isChecked(), enabled && checkable);
    }

    void columnModeFunctionKeys()
    {
        Editor e;
        e->SetColsMode(true);
        QVERIFY(e->IsColsMode());
        // The spy is attached after column mode was switched on, so its count covers only the
        // change on leaving.
        QSignalSpy change(e.get(), &TextEdit::ColsModeChange);
        // In column mode the number of the key decides; the empty label shows that no command
        // lookup is needed.
        e->DoFunctionKey(QString(), 1);  // F1 leaves column mode
        QVERIFY(!e->IsColsMode());
        QCOMPARE(change.count(), 1);
        QVERIFY(!e->GetColsMode());
    }

    void columnModeTakesEveryKey()
    {
        Editor e;
        setMarkedText(e.get(), "ab|c");
        e->SetColsMode(true);
        QTest::keyClicks(e.get(), "xy");
        // In normal mode this key calls LineCut, as cachedCommands() shows, so an empty call list
        // proves that column mode takes the key first.
        QTest::keyClick(e.get(), Qt::Key_K, Qt::ControlModifier);
        // Typing goes to the area; no key reaches the window's commands.
        QCOMPARE(e->toPlainText(), QString("abxyc"));
        QVERIFY(e.window.calls.isEmpty());
    }
};

// The macro supplies main() with a QApplication, which the widgets and the clipboard need. The moc
// file is included because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestTextEditKeys)
#include "tst_texteditkeys.moc"
