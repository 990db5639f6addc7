/*
 * Checks how the editor moves text between the document, the clipboard and the stack of copied
 * texts in ProcessBuffers. With the stack option on, copies are pushed and a paste takes them back
 * newest first, unless the clipboard holds another program's text. Further tests cover the menu
 * for choosing an entry, the line commands that use the stack but not the clipboard, and the
 * refusal of text that would make a line too long. In the texts, "|" marks the cursor and square
 * brackets a selection.
 */
#include "common/editorfixture.h"
#include "core/text/linelimit.h"
#include "core/widgets/prompt.h"

#include <QMenu>
#include <QSignalSpy>

// Copy, cut, paste, the clipboard stack and the line operations.
class TestTextEditClipboard : public QObject
{
    Q_OBJECT

private:
    using Editor = EditorHarness;

    static QClipboard* clipboard() { return QApplication::clipboard(); }
    static ProcessBuffers* buffers() { return ProcessBuffers::Instance(); }

private slots:
    void copyWithoutSelectionOnlyEmptiesTheBoxClipboard()
    {
        Editor e;
        setMarkedText(e.get(), "ab|c");
        clipboard()->setText("before");
        // A row in the box buffer shows the one effect of a copy without a selection: the row
        // goes, while the clipboard and the stack stay as they were.
        buffers()->BoxBufAppend("row");
        e->Copy();
        QCOMPARE(clipboard()->text(), QString("before"));
        QVERIFY(!buffers()->BoxBufHasLines());
        QCOMPARE(buffers()->StackBufCount(), 0);
    }

    void multiLineCopyPutsLineFeedsOnTheClipboard()
    {
        Editor e;
        setMarkedText(e.get(), "[ab\ncd]");
        e->Copy();
        QCOMPARE(clipboard()->text(), QString("ab\ncd"));
        // Qt separates the lines of selected text with U+2029, which other programs do not take
        // for a line break, so it must be replaced before the text leaves the editor.
        QVERIFY(!clipboard()->text().contains(QChar::ParagraphSeparator));
        setMarkedText(e.get(), "x|");
        e->Paste();
        QCOMPARE(e->blockCount(), 2);
        QCOMPARE(e->toPlainText(), QString("xab\ncd"));
    }

    void stackOptionOffCopyLeavesTheStackCutPushes()
    {
        Editor e;
        e.settings->chk_stackpaste = false;
        setMarkedText(e.get(), "[ab]cd");
        e->Copy();
        QCOMPARE(buffers()->StackBufCount(), 0);
        // The copy left the selection in place, so the cut works on the same "ab". Unlike the copy
        // it pushes to the stack even with the option off.
        e->Cut();
        QCOMPARE(e->toPlainText(), QString("cd"));
        QCOMPARE(buffers()->StackBufCount(), 1);
        QCOMPARE(buffers()->StackBufAt(0), QString("ab"));
        QCOMPARE(clipboard()->text(), QString("ab"));
        // The cut is this editor's last copy even with the option off: once
        // the option is on, pasting that text takes the stack's entry.
        e.settings->chk_stackpaste = true;
        e->Paste();
        QCOMPARE(buffers()->StackBufCount(), 0);
        QCOMPARE(e->toPlainText(), QString("abcd"));
    }

    void stackPasteGivesTheEntriesNewestFirst()
    {
        Editor e;
        e.settings->chk_stackpaste = true;
        setMarkedText(e.get(), "[A]B");
        e->Copy();
        // The second copy takes only B, so the stack holds A below B.
        QTextCursor c = e->textCursor();
        c.setPosition(1);
        c.setPosition(2, QTextCursor::KeepAnchor);
        e->setTextCursor(c);
        e->Copy();
        setMarkedText(e.get(), "|");
        // The clipboard still holds this editor's own last copy, so the stack's entry is taken and
        // the clipboard emptied.
        e->Paste();
        QCOMPARE(e->toPlainText(), QString("B"));
        QVERIFY(clipboard()->text().isEmpty());
        // With the clipboard empty the stack goes on with A. The third paste finds both empty and
        // changes nothing.
        e->Paste();
        QCOMPARE(e->toPlainText(), QString("BA"));
        e->Paste();
        QCOMPARE(e->toPlainText(), QString("BA"));
        QVERIFY(clipboard()->text().isEmpty());
    }

    void stackOptionPasteOfAnotherProgramsText()
    {
        Editor e;
        e.settings->chk_stackpaste = true;
        buffers()->StackBufPush("stacked");
        clipboard()->setText("foreign");
        setMarkedText(e.get(), "|");
        // The clipboard text is not this editor's copy, so it goes in first and the stacked entry
        // is left alone. Emptying the clipboard keeps the same text from going in again.
        e->Paste();
        QCOMPARE(e->toPlainText(), QString("foreign"));
        QVERIFY(clipboard()->text().isEmpty());
        QCOMPARE(buffers()->StackBufCount(), 1);
    }

    void changesAreRefusedOnReadOnlyAndLockedDocuments_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only") << true;
        QTest::newRow("edit lock") << false;
    }
    void changesAreRefusedOnReadOnlyAndLockedDocuments()
    {
        QFETCH(bool, readOnly);
        Editor e;
        setMarkedText(e.get(), "[ab]c");
        if (readOnly)
            e->SetFileAttribute(1);
        else
            e->SetEditMode(EditMode::EditLock);
        // The clipboard and the stack are both filled, so that each call below has something to
        // insert and an unchanged text means a refusal.
        clipboard()->setText("x");
        buffers()->StackBufPush("y");
        e->Paste();
        e->Cut();
        e->StackPaste();
        e->InsertString("z");
        e->Undo();
        QCOMPARE(e->toPlainText(), QString("abc"));
        // Copying changes nothing in the document and still works; it also shows that the
        // selection survived the refused calls.
        e->Copy();
        QCOMPARE(clipboard()->text(), QString("ab"));
    }

    void stackPaste()
    {
        Editor e;
        buffers()->StackBufPush("one");
        buffers()->StackBufPush("two");
        setMarkedText(e.get(), "|");
        e->StackPaste();
        QCOMPARE(e->toPlainText(), QString("two"));
        // The entry taken off the stack is also put on the clipboard, which is why the later call
        // with an empty stack inserts "two" again.
        QCOMPARE(clipboard()->text(), QString("two"));
        QCOMPARE(buffers()->StackBufCount(), 1);
        buffers()->StackBufClear();
        e->StackPaste();  // an empty stack pastes the clipboard
        QCOMPARE(e->toPlainText(), QString("twotwo"));
    }

    void selectPasteMenuEntries()
    {
        Editor e;
        e.settings->selpastemax = 20;
        // With the two pushes below the stack has 30 entries, indexes 0 to 29. The menu lists the
        // newest 20, so its first action is index 29 and its last index 10.
        for (int i = 0; i < 28; ++i)
            buffers()->StackBufPush(QStringLiteral("entry %1").arg(i));
        buffers()->StackBufPush("  word\nsecond");
        buffers()->StackBufPush(QString(45, 'x'));
        // The caller owns the menu that is returned.
        std::unique_ptr<QMenu> menu(e->BuildSelectPasteMenu());
        QVERIFY(menu);
        const QList<QAction*> actions = menu->actions();
        QCOMPARE(actions.size(), 20);
        // A label is cut after 40 characters and marked as shortened.
        QCOMPARE(actions.at(0)->text(), QString(40, 'x') + " ...");
        // The action carries the index of its stack entry, since a label may be shortened or
        // changed.
        QCOMPARE(actions.at(0)->data().toInt(), 29);
        // The label drops the leading spaces and shows the line break as a dash and a space.
        // Triggering the action below still inserts the text as it was copied.
        QCOMPARE(actions.at(1)->text(), QString("word- second"));
        QCOMPARE(actions.at(19)->text(), QString("entry 10"));

        setMarkedText(e.get(), "|");
        actions.at(1)->trigger();
        QCOMPARE(e->toPlainText(), QString("  word\nsecond"));
        QCOMPARE(buffers()->StackBufCount(), 30);  // the entry stays
    }

    // Copied text is shown in the menu as it stands: an "&" is no key mark.
    void selectPasteMenuShowsAmpersands()
    {
        Editor e;
        buffers()->StackBufClear();
        buffers()->StackBufPush("R&D");
        std::unique_ptr<QMenu> menu(e->BuildSelectPasteMenu());
        QVERIFY(menu);
        QCOMPARE(menu->actions().size(), 1);
        // Qt takes a single "&" in an action's text for a shortcut mark and shows a doubled one as
        // a plain "&".
        QCOMPARE(menu->actions().at(0)->text(), QString("R&&D"));
        setMarkedText(e.get(), "|");
        menu->actions().at(0)->trigger();
        QCOMPARE(e->toPlainText(), QString("R&D"));
    }

    void selectPasteWithEmptyStackShowsNoMenu()
    {
        Editor e;
        // No entries means a null menu, not an empty one, so a caller must check before using it.
        QVERIFY(!e->BuildSelectPasteMenu());
        e->SelectPaste();  // returns at once
    }

    void lineCopyCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("pushed");
        // The cursor moves to the lower copy and keeps its column. An empty last field means that
        // nothing is pushed.
        QTest::newRow("copy doubles the line") << "ab\nc|d\nef" << true << "ab\ncd\nc|d\nef" << "";
        QTest::newRow("cut removes the line") << "ab\nc|d\nef" << false << "ab\n|ef" << "cd\n";
        // The pushed text gets a line break although the line had none, so it goes back in as a
        // whole line. The break before the line stays in the document.
        QTest::newRow("cut of the last line without break") << "ab\nc|d" << false << "ab\n|" << "cd\n";
        QTest::newRow("cut of an empty line") << "ab\n|\nef" << false << "ab\n|ef" << "\n";
    }
    void lineCopyCut()
    {
        QFETCH(QString, text);
        QFETCH(bool, copy);
        QFETCH(QString, expected);
        QFETCH(QString, pushed);
        Editor e;
        // The line commands work through the stack alone, so this text must still be on the
        // clipboard afterwards.
        clipboard()->setText("untouched");
        setMarkedText(e.get(), text);
        QSignalSpy begin(e.get(), &TextEdit::SignalBeingProcess);
        QSignalSpy end(e.get(), &TextEdit::SignalEndProcess);
        e->LineCopyCut(copy);
        QCOMPARE(markedText(e.get()), expected);
        QCOMPARE(buffers()->StackBufCount(), pushed.isEmpty() ? 0 : 1);
        if (!pushed.isEmpty())
            QCOMPARE(buffers()->StackBufAt(0), pushed);
        QCOMPARE(clipboard()->text(), QString("untouched"));
        // Whoever listens to the two signals relies on them coming as a pair, once for each
        // command.
        QCOMPARE(begin.count(), 1);
        QCOMPARE(end.count(), 1);
        e->Undo();
        QCOMPARE(e->toPlainText(), QString(text).remove('|'));
    }

    void lineCutOfAWrappedLineKeepsTheRest()
    {
        Editor e;
        e.settings->linewrap = true;
        e->ApplyLineWrapMode();
        e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // The width has room for about eleven of the paragraph's 24 characters, measured in the
        // document's font, so the text has to wrap.
        e->resize(QFontMetrics(e->document()->defaultFont()).horizontalAdvance("aaaa bbbb c") + 40, 300);
        e->show();
        // Visual lines exist only once the text is laid out at this width, so the window has to be
        // on screen before positions are used.
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        const QString paragraph = "aaaa bbbb cccc dddd eeee";
        e->setPlainText(paragraph + "\nnext");
        QTextCursor c = e->textCursor();
        c.setPosition(11);  // inside the second visual line
        e->setTextCursor(c);
        QTextCursor line = c;
        // StartOfLine and EndOfLine go by visual lines, so the selection is just the piece of the
        // paragraph that the cut should take.
        line.movePosition(QTextCursor::StartOfLine);
        line.movePosition(QTextCursor::EndOfLine, QTextCursor::KeepAnchor);
        const QString visual = line.selectedText();
        // If the paragraph did not wrap, the piece would be the whole line and the test would show
        // nothing.
        QVERIFY2(!visual.isEmpty() && visual.size() < paragraph.size(), qPrintable(visual));

        e->LineCopyCut(false);
        QString rest = paragraph;
        rest.remove(paragraph.indexOf(visual), visual.size());
        QCOMPARE(e->toPlainText(), rest + "\nnext");
        // No line break is added here, as the piece does not end its paragraph.
        QCOMPARE(buffers()->StackBufAt(buffers()->StackBufCount() - 1), visual);
    }

    void linePushLeavesTheText()
    {
        Editor e;
        setMarkedText(e.get(), "ab\nc|d");
        e->LinePush();
        QCOMPARE(markedText(e.get()), QString("ab\nc|d"));
        QCOMPARE(buffers()->StackBufAt(0), QString("cd\n"));
    }

    // Text that would make a line longer than a document may hold is
    // refused whole, with a message; the document stays as it was.
    void pastingAnOverlongLineIsRefused_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("result");  // empty: refused
        // The limit is 6.
        QTest::newRow("up to the limit") << "ab|cd" << "xy" << "abxy|cd";
        QTest::newRow("one over") << "ab|cd" << "xyz" << "";
        // The pasted break splits the line: "ab" joins the first pasted part and "cd" the last, so
        // both lines come to 6.
        QTest::newRow("breaks keep the lines short") << "ab|cd" << "wxyz\nwxyz" << "abwxyz\nwxyz|cd";
        // Only the last line is too long, 5 pasted letters and "cd" making 7, and yet none of the
        // text goes in.
        QTest::newRow("the tail line too long") << "ab|cd" << "wxyz\nwxyzu" << "";
        // The five selected letters are not counted, as the paste replaces them: 1 and 5 make 6.
        QTest::newRow("the selection gives way") << "a[bcdef]" << "vwxyz" << "avwxyz|";
        QTest::newRow("only the cursor's line counts") << "abcdef\n|" << "uvwxyz" << "abcdef\nuvwxyz|";
    }

    void pastingAnOverlongLineIsRefused()
    {
        QFETCH(QString, start);
        QFETCH(QString, pasted);
        QFETCH(QString, result);
        // The lowered limit holds as long as this object lives, so it must stay in scope until the
        // checks are done.
        const LineLimit::Override limit(6);
        Editor e;
        setMarkedText(e.get(), start);
        QStringList told;
        // The responder answers in place of the user; otherwise the message would wait for a click
        // and hold up the test.
        Prompt::setMessageResponder([&told](const Prompt::Message& m) {
            told << m.text;
            return QMessageBox::Ok;
        });
        clipboard()->setText(pasted);
        QTest::keyClick(e.get(), Qt::Key_V, Qt::ControlModifier);
        // The responder is shared and refers to a local list, so it has to be taken out before the
        // test returns.
        Prompt::setMessageResponder(nullptr);
        if (result.isEmpty()) {
            // Comparing with the marks shows that the cursor has not moved either.
            QCOMPARE(markedText(e.get()), start);
            QVERIFY(!e->IsModified());
            QCOMPARE(told, QStringList{LineLimit::editRefusal()});
        } else {
            QCOMPARE(markedText(e.get()), result);
            QVERIFY(told.isEmpty());
        }
    }

    // A typed key counts too; a line break splits the full line.
    void typingIntoAFullLineIsRefused()
    {
        const LineLimit::Override limit(4);
        Editor e;
        setMarkedText(e.get(), "ab|cd");
        int told = 0;
        Prompt::setMessageResponder([&told](const Prompt::Message&) {
            ++told;
            return QMessageBox::Ok;
        });
        QTest::keyClick(e.get(), Qt::Key_X);
        QCOMPARE(markedText(e.get()), QString("ab|cd"));
        QCOMPARE(told, 1);
        // Keys that type nothing act on a full line as ever.
        QTest::keyClick(e.get(), Qt::Key_Backspace);
        QCOMPARE(markedText(e.get()), QString("a|cd"));
        QTest::keyClick(e.get(), Qt::Key_B);
        // B has filled the line up to 4 again. Return is accepted all the same, since it leaves
        // lines of two letters each, and the x after it finds room.
        QTest::keyClick(e.get(), Qt::Key_Return);
        QTest::keyClick(e.get(), Qt::Key_X);
        Prompt::setMessageResponder(nullptr);
        QCOMPARE(markedText(e.get()), QString("ab\nx|cd"));
        QCOMPARE(told, 1);
    }

    void insertString()
    {
        Editor e;
        setMarkedText(e.get(), "[ab]c");
        QSignalSpy changed(e.get(), &QPlainTextEdit::textChanged);
        // An empty string must not even remove the selection, which is why "ab" is still there for
        // the next call to replace.
        e->InsertString(QString());
        QCOMPARE(changed.count(), 0);
        e->InsertString("xy");
        QCOMPARE(markedText(e.get()), QString("xy|c"));
    }

    void insertWordAddsLongWordsToTheHistory()
    {
        Editor e;
        QAction shortWord("ab");
        shortWord.setData(3);
        QAction longWord("keyword");
        longWord.setData(7);
        // InsertWord is run by triggering the actions, as from a menu. Both words go into the
        // text, but only the second one into the keyword history.
        connect(&shortWord, &QAction::triggered, e.get(), &TextEdit::InsertWord);
        connect(&longWord, &QAction::triggered, e.get(), &TextEdit::InsertWord);
        setMarkedText(e.get(), "|");
        shortWord.trigger();
        QVERIFY(!e.settings->keywordHistory->KeywordList().contains("ab"));
        longWord.trigger();
        QCOMPARE(e->toPlainText(), QString("abkeyword"));
        QVERIFY(e.settings->keywordHistory->KeywordList().contains("keyword"));
    }
};

QTEST_MAIN(TestTextEditClipboard)
#include "tst_texteditclipboard.moc"
