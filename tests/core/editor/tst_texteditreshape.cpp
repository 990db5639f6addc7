/*
 * Reshapes marked texts, in which | is the cursor and [ ] the selection, so that one expected
 * string checks the line breaks and the cursor together. ByReturn works on the selected lines or
 * else on the whole document, ByReturnAuto on the selected lines or else on the cursor's
 * paragraph, and with autoFormat on, edits start the reshaping themselves. Tests that begin with a
 * long line switch autoFormat on after setting the text, since setting it is an edit too. The
 * history tests then compare each undo or redo with a list of recorded texts.
 */
#include "common/editorfixture.h"
#include "core/text/findpattern.h"

#include <QSignalSpy>

// The editor's reshaping commands: ranges, the undo step, the cursor,
// automatic reflow while typing, cancellation and the gates.
class TestTextEditReshape : public QObject
{
    Q_OBJECT

private:
    // The marked text, shown in the extraction view of keyword when there
    // is one, with its cursor or selection; whether the view came.
    static bool setShownText(TextEdit* e, const QString& marked, const QString& keyword)
    {
        setMarkedText(e, marked);
        if (keyword.isEmpty())
            return true;
        // The cursor is taken before the view is built and set again afterwards, so the test
        // starts from the marked selection wherever Extraction leaves the cursor.
        const QTextCursor cursor = e->textCursor();
        if (!e->Extraction(FindPattern(keyword, FindOptions{})))
            return false;
        e->setTextCursor(cursor);
        return true;
    }

private slots:
    void byReturn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("extracted");  // the keyword of the extraction view, if any
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("rules");
        QTest::addColumn<QString>("expected");
        // At width 10 a line of half-width letters ends after nine, here at i, while the rows with
        // full-width characters get five to a line, ten columns. The cursor behind c lies before
        // the new break and keeps its place.
        QTest::newRow("whole document, cursor before the break")
            << "abc|defghijklmno\nxyz" << "" << 10 << false << "abc|defghi\njklmno\nxyz";
        QTest::newRow("whole document, cursor behind the break")
            << "abcdefghijk|lmno\nxyz" << "" << 10 << false << "abcdefghi\njk|lmno\nxyz";
        QTest::newRow("cursor on a later line moves along")
            << "abcdefghijklmno\nx|yz" << "" << 10 << false << "abcdefghi\njklmno\nx|yz";
        QTest::newRow("selected lines only")
            << "abcdefghijklmno\n[abcdefghijkl]\nabcdefghijklmno" << "" << 10 << false
            << "abcdefghijklmno\n[abcdefghi\njkl]\nabcdefghijklmno";
        // The two characters left over would have room for the next line, but that line is not
        // selected and stays as it is. The row after this one has no selection and does join them.
        QTest::newRow("a merge stays inside the selection")
            << "[あいうえおかき]\nくけこ" << "" << 10 << true << "[あいうえお\nかき]\nくけこ";
        QTest::newRow("without a selection the merge takes the next line")
            << "|あいうえおかき\nくけこ" << "" << 10 << true << "|あいうえお\nかきくけこ";
        // The 20 characters of the first line become 9, 9 and 2. The two added breaks push
        // everything below them down, so the end of the selection has to move by two as well to
        // stay behind key b.
        QTest::newRow("extraction view: a selection's end in a later stretch moves with the stretch above")
            << "[key aaaaaaaaaaaaaaaa\nhide\nkey b]" << "key" << 10 << false
            << "[key aaaaa\naaaaaaaaa\naa\nhide\nkey b]";
        QTest::newRow("extraction view: a selection's end in a hidden line moves with the stretch above")
            << "[key aaaaaaaaaaaaaaaa\nhide]" << "key" << 10 << false << "[key aaaaa\naaaaaaaaa\naa\nhide]";
    }

    void byReturn()
    {
        QFETCH(QString, text);
        QFETCH(QString, extracted);
        QFETCH(int, width);
        QFETCH(bool, rules);
        QFETCH(QString, expected);
        EditorHarness e([](Settings* s) {
            // Runs first, so that the merge setting written after it is the one that holds.
            plainReshaping(s);
            s->grp_linemerge = true;
        });
        QVERIFY(setShownText(e.get(), text, extracted));
        e->ByReturn(width, rules);
        QCOMPARE(markedText(e.get()), expected);
    }

    void byReturnIsOneUndoStep()
    {
        EditorHarness e(plainReshaping);
        setMarkedText(e.get(), "abcdefghijklmnopqrstuvwxyz\nabcdefghijklmnopqrstuvwxyz|");
        QSignalSpy begin(e.get(), &TextEdit::SignalBeingProcess);
        QSignalSpy end(e.get(), &TextEdit::SignalEndProcess);
        e->ByReturn(10, false);
        // 26 letters at width 10 fall into lines of 9, 9 and 8, so two lines become six.
        QCOMPARE(e->blockCount(), 6);
        QVERIFY(e->IsModified());
        QCOMPARE(begin.count(), 1);
        QCOMPARE(end.count(), 1);
        e->Undo();
        QCOMPARE(e->toPlainText(), QString("abcdefghijklmnopqrstuvwxyz\nabcdefghijklmnopqrstuvwxyz"));
        // Nothing is left to undo after one step, which shows that all the new breaks were
        // recorded as a single step and that setting the text left none.
        QVERIFY(!e->document()->isUndoAvailable());
    }

    void nothingToFoldLeavesTheDocumentAlone()
    {
        EditorHarness e(plainReshaping);
        setMarkedText(e.get(), "abc\nde|f");
        e->ByReturn(10, true);
        QCOMPARE(markedText(e.get()), QString("abc\nde|f"));
        // A run that changes no text must not touch the document at all: even an edit without
        // effect could set the modified flag or leave an undo step.
        QVERIFY(!e->IsModified());
        QVERIFY(!e->document()->isUndoAvailable());
    }

    void fillCharacterFollowsZenspcwhite_data()
    {
        QTest::addColumn<bool>("zenspcwhite");
        QTest::addColumn<QString>("expected");
        // Both fills are two columns wide: two ordinary spaces or one ideographic space. The text
        // is far shorter than the width of 40, so the fill is the one change to expect.
        QTest::newRow("true fills with spaces") << true << "  本文";
        QTest::newRow("false fills with the ideographic space") << false << "　本文";
    }

    void fillCharacterFollowsZenspcwhite()
    {
        QFETCH(bool, zenspcwhite);
        QFETCH(QString, expected);
        EditorHarness e([zenspcwhite](Settings* s) {
            plainReshaping(s);
            s->chk_blocktop = true;
            s->zenspcwhite = zenspcwhite;
        });
        setMarkedText(e.get(), "本文");
        e->ByReturn(40, false);
        QCOMPARE(e->toPlainText(), expected);
    }

    void readOnlyAndEditLockedDocumentsStay()
    {
        EditorHarness e(plainReshaping);
        setMarkedText(e.get(), "abcdefghijklmno");
        e->SetEditMode(EditMode::EditLock);
        e->ByReturn(10, false);
        e->ByReturnAuto(10, true);
        QCOMPARE(e->toPlainText(), QString("abcdefghijklmno"));
        e->SetEditMode(EditMode::Normal);
        // Read-only comes after the edit lock because the lock can be taken off again, whereas
        // setting the attribute back to 0 would not make the editor writable.
        e->SetFileAttribute(1);
        e->ByReturn(10, false);
        QCOMPARE(e->toPlainText(), QString("abcdefghijklmno"));
    }

    void byReturnAuto_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("extracted");  // the keyword of the extraction view, if any
        QTest::addColumn<QString>("expected");
        // The indent of two and four full-width characters fill ten columns; the remaining two
        // characters join the second line. The third line is not indented and therefore lies
        // outside the paragraph, so it stays whole although it is twice as wide as the column.
        QTest::newRow("the paragraph ends at a line indented less")
            << "  あいうえおか|\n  きく\nけこさしすせそたちつ" << "" << "  あいうえ\nおか|きく\nけこさしすせそたちつ";
        QTest::newRow("the paragraph ends at an empty line")
            << "あいうえおか|\n\nきくけこさしすせそたち" << "" << "あいうえお\nか|\n\nきくけこさしすせそたち";
        // The first line fills four of ten columns, so three characters come up from the next
        // line, and the cursor stays between the old text and the new.
        QTest::newRow("a short line takes up the next")
            << "あい|\nうえおかきくけ" << "" << "あい|うえお\nかきくけ";
        QTest::newRow("with a selection its lines")
            << "[あい\nうえ]\nおかきくけこさ" << "" << "[あいうえ]\nおかきくけこさ";
        // Only the first line of the selection begins the paragraph.
        QTest::newRow("extraction view: a short line after a hidden one takes up nothing")
            << "[key a\nhide\nkey b\nkey c]" << "key" << "[key a\nhide\nkey b\nkey c]";
    }

    void byReturnAuto()
    {
        QFETCH(QString, text);
        QFETCH(QString, extracted);
        QFETCH(QString, expected);
        EditorHarness e([](Settings* s) {
            plainReshaping(s);
            s->grp_linemerge = true;
        });
        QVERIFY(setShownText(e.get(), text, extracted));
        e->ByReturnAuto(10, true);
        QCOMPARE(markedText(e.get()), expected);
    }

    void typingFoldsAndKeepsTheCursorBehindTheTypedText()
    {
        EditorHarness e([](Settings* s) {
            plainReshaping(s);
            s->autoFormat = true;
            s->byretcolum = 10;
        });
        setMarkedText(e.get(), "|");
        QTest::keyClicks(e.get(), "abcdefghijkl");
        // Nine letters stay on the first line and the three after them move down, with the cursor
        // behind the l. The next seven fill the second line to nine and leave the s on a third.
        QCOMPARE(markedText(e.get()), QString("abcdefghi\njkl|"));
        QTest::keyClicks(e.get(), "mnopqrs");
        QCOMPARE(markedText(e.get()), QString("abcdefghi\njklmnopqr\ns|"));
    }

    // Typing past the column reshapes the line as a step of its own: the
    // history holds the typed "a" and then the reshaping. Its steps are taken
    // as recorded, whichever way they are asked for.
    void historyStepsUnderTypingReshapeAsRecorded_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("modified");
        const QString original = "123456789012345678901234567890";
        const QString typed = original + "a";
        // The 31 characters split into 19 and 12, since column 20 leaves room for 19 half-width
        // characters.
        const QString reshaped = "1234567890123456789\n01234567890a";
        // editor: the editor's Undo and Redo (the menu's 戻す and 進める,
        // scripts' Undo and Redo); key table: Ctrl+Z and Ctrl+Y as the key
        // table's commands; base editor: the standard keys, which the key
        // table leaves to the base editor; column mode: the key table's keys
        // in column mode; split view: the editor's, while another view shows
        // the document with its cursor on the line.
        for (const char* path : {"editor", "key table", "base editor", "column mode", "split view"}) {
            // Each path runs the same five sequences, so the ways of asking for a step are held to
            // one result. The modified flag is off just where the steps end at the original text.
            const QByteArray p(path);
            QTest::newRow(p + ": undo takes back the reshaping")
                << QString(path) << QStringList{"undo"} << typed << true;
            QTest::newRow(p + ": undo twice takes back the typing")
                << QString(path) << QStringList{"undo", "undo"} << original << false;
            QTest::newRow(p + ": undo and redo reshape again")
                << QString(path) << QStringList{"undo", "redo"} << reshaped << true;
            QTest::newRow(p + ": undo twice and redo bring back the typing")
                << QString(path) << QStringList{"undo", "undo", "redo"} << typed << true;
            QTest::newRow(p + ": undo twice and redo twice")
                << QString(path) << QStringList{"undo", "undo", "redo", "redo"} << reshaped << true;
        }
    }

    void historyStepsUnderTypingReshapeAsRecorded()
    {
        QFETCH(QString, path);
        QFETCH(QStringList, steps);
        QFETCH(QString, expected);
        QFETCH(bool, modified);
        EditorHarness e(plainReshaping);
        if (path == "base editor") {
            // Without these shortcuts the key table no longer claims the undo and redo keys. The
            // table is set again afterwards, so that the editor takes over the change and leaves
            // the keys to the base editor.
            e.keys.table.actions.value("undoAct")->setShortcut(QKeySequence());
            e.keys.table.actions.value("redoAct")->setShortcut(QKeySequence());
            e->SetCmdConfig(&e.keys.table);
        }
        const QString original = "123456789012345678901234567890";
        setMarkedText(e.get(), original + "|");
        std::unique_ptr<TextEdit> other;
        if (path == "split view") {
            // The second view uses the first editor's highlighter and document. Being declared
            // later, it is destroyed first, while both still exist.
            other.reset(new TextEdit(e->GetHighlighter()));
            other->ShareDocument(e->document());
            // A new cursor stands at the start of the document, so the second view's cursor is on
            // the very line that gets reshaped.
            other->setTextCursor(QTextCursor(e->document()));
        }
        QVERIFY(!e->IsModified());
        // Switched on once the text is set: setting it is a change too,
        // which would be reshaped.
        e.settings->autoFormat = true;
        e.settings->byretcolum = 20;
        QTest::keyClicks(e.get(), "a");
        // The texts of the history, from the oldest.
        const QStringList texts = {original, original + "a", "1234567890123456789\n01234567890a"};
        QCOMPARE(e->toPlainText(), texts.last());
        if (path == "column mode") {
            e->SetColsMode(true);
            QVERIFY(e->IsColsMode());
        }
        const auto take = [&e, &path](bool again) {
            if (path == "key table" || path == "column mode") {
                QTest::keyClick(e.get(), again ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier);
            } else if (path == "base editor") {
                const QKeySequence::StandardKey standard = again ? QKeySequence::Redo : QKeySequence::Undo;
                // The standard keys differ between platforms, so the first binding of the running
                // one is used. It holds key and modifiers in one number, which the masks below
                // take apart for keyClick.
                const QKeySequence key = QKeySequence::keyBindings(standard).value(0);
                QVERIFY(!key.isEmpty());
                QTest::keyClick(e.get(), Qt::Key(key[0] & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(key[0] & Qt::KeyboardModifierMask));
            } else if (again) {
                e->Redo();
            } else {
                e->Undo();
            }
        };
        // at is the index of the text that should be showing, starting at the newest, 2. For undo,
        // undo, redo it goes 1, 0, 1 and ends at the typed but not yet reshaped text.
        int at = texts.size() - 1;
        for (const QString& step : steps) {
            const bool again = step == "redo";
            take(again);
            at += again ? 1 : -1;
            // An undo can bring back a line longer than the column while autoFormat is on.
            // Reshaping it at once would give another text and drop the redo steps, so text and
            // both history flags are checked after each step.
            QCOMPARE(e->toPlainText(), texts.at(at));
            QCOMPARE(e->document()->isUndoAvailable(), at > 0);
            QCOMPARE(e->document()->isRedoAvailable(), at < texts.size() - 1);
        }
        QCOMPARE(e->toPlainText(), expected);
        QCOMPARE(e->IsModified(), modified);
    }

    // With the mode on and the cursor on a line longer than the column,
    // what changes no character (a colour pass, a view attached, the fill
    // from a file) reshapes nothing and keeps the modified flag and the
    // redo step; a change of characters made in the view reshapes, a change
    // of the same length included.
    void automaticReshapingFollowsEditsOnly_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected");
        const QString text = "abcdefghijklmnopqrstuvwxyzabcd\nshort";
        QTest::newRow("a language set") << "language" << text;
        QTest::newRow("the language taken off") << "no language" << text;
        QTest::newRow("a find highlighted") << "find" << text;
        QTest::newRow("the lock on and off") << "lock" << text;
        QTest::newRow("a second view attached") << "view" << text;
        QTest::newRow("the document filled from its file") << "fill" << "x" + text;
        QTest::newRow("a character typed after the fill from the file")
            << "fill and type" << "xabcdefghijklmnopqr\nstuvwxyzabcd\nshort";
        QTest::newRow("a character typed") << "type" << "xabcdefghijklmnopqr\nstuvwxyzabcd\nshort";
        // Upper case changes three letters but not the length, so a test for changed characters
        // cannot go by length alone. The long line then splits into 19 and 11, and the short line
        // is not joined to it.
        QTest::newRow("a conversion of the same length") << "convert" << "ABCdefghijklmnopqrs\ntuvwxyzabcd\nshort";
        QTest::newRow("Backspace joining two lines") << "join" << "abcdefghijklmnopqrs\ntuvwxyzabcdshort";
    }

    void automaticReshapingFollowsEditsOnly()
    {
        QFETCH(QString, change);
        QFETCH(QString, expected);
        EditorHarness e(plainReshaping);
        installCLanguage(Settings::Instance());
        // Applied once more after the C language is installed, so that the reshaping settings have
        // the last word.
        plainReshaping(Settings::Instance());
        setMarkedText(e.get(), "abcdefghijklmnopqrstuvwxyzabcd\nshort|");
        // A redo step to keep.
        QTest::keyClicks(e.get(), "x");
        // Undoing the typed letter leaves a redo step and a clean modified flag. A change that
        // reshapes nothing must keep both, the fill excepted, which drops the redo step.
        e->Undo();
        QVERIFY(e->document()->isRedoAvailable());
        QVERIFY(!e->IsModified());
        // This puts the cursor on the 30-letter line, which is longer than the column of 20, so an
        // unwanted reshaping would show.
        e->moveCursor(QTextCursor::Start);
        // Highlighted, so that a colour pass goes over the document.
        if (change != "language")
            QVERIFY(e->SetLanguage("c", QString()));
        if (change == "convert" || change == "join") {
            QTextCursor c = e->textCursor();
            // Position 31 is the start of the second line, behind 30 letters and the break. For
            // the join both ends are 31, which selects nothing, so Backspace removes the break;
            // the conversion selects positions 0 to 3.
            c.setPosition(change == "convert" ? 0 : 31);
            c.setPosition(change == "convert" ? 3 : 31, QTextCursor::KeepAnchor);
            e->setTextCursor(c);
        }
        // Switched on after the preparation, so that the typing, the undo and the first colouring
        // above cannot set off a reshaping.
        e.settings->autoFormat = true;
        e.settings->byretcolum = 20;

        std::unique_ptr<TextEdit> other;
        if (change == "language") {
            QVERIFY(e->SetLanguage("c", QString()));
        } else if (change == "no language") {
            e->ClearLanguage();
        } else if (change == "find") {
            e->SetFindWord(FindPattern("short", FindOptions{}));
        } else if (change == "lock") {
            e->SetEditMode(EditMode::EditLock);
            e->SetEditMode(EditMode::Normal);
        } else if (change == "view") {
            other.reset(new TextEdit(e->GetHighlighter()));
            other->ShareDocument(e->document());
        } else if (change == "fill") {
            e->FillText("xabcdefghijklmnopqrstuvwxyzabcd\nshort");
        } else if (change == "fill and type") {
            e->FillText("abcdefghijklmnopqrstuvwxyzabcd\nshort");
            QTest::keyClicks(e.get(), "x");
        } else if (change == "type") {
            QTest::keyClicks(e.get(), "x");
        } else if (change == "convert") {
            e->CvtUpper();
        } else if (change == "join") {
            QTest::keyClick(e.get(), Qt::Key_Backspace);
        }
        QCOMPARE(e->toPlainText(), expected);
        const bool edited = change == "type" || change == "fill and type" || change == "convert" || change == "join";
        QCOMPARE(e->IsModified(), edited);
        // An edit by the user drops the redo step and sets the modified flag. The fill drops the
        // step as well but leaves the document unmodified, so it is named on its own.
        QCOMPARE(e->document()->isRedoAvailable(), !edited && change != "fill");
    }

    void typingAfterAnUndoReshapesAgain()
    {
        EditorHarness e(plainReshaping);
        setMarkedText(e.get(), "123456789012345678901234567890|");
        e.settings->autoFormat = true;
        e.settings->byretcolum = 20;
        QTest::keyClicks(e.get(), "a");
        e->Undo();
        QCOMPARE(e->toPlainText(), QString("123456789012345678901234567890a"));
        // The cursor is moved to the end explicitly, so the letter is added there wherever the
        // undo left it.
        QTextCursor end = e->textCursor();
        end.movePosition(QTextCursor::End);
        e->setTextCursor(end);
        QTest::keyClicks(e.get(), "b");
        QCOMPARE(markedText(e.get()), QString("1234567890123456789\n01234567890ab|"));
        QVERIFY(!e->document()->isRedoAvailable());
    }

    void cancelStopsAndKeepsTheText()
    {
        EditorHarness e(plainReshaping);
        QStringList lines;
        // Each of the 300 lines holds 30 full-width characters, 60 columns, so at width 20 a full
        // run makes three lines of ten out of it. The character changes from line to line.
        for (int i = 0; i < 300; ++i)
            lines << QString(30, QChar(0x3042 + i % 50));
        const QString original = lines.join('\n');
        setMarkedText(e.get(), original + "|");
        QSignalSpy messages(e.get(), &TextEdit::ShowStatusMessage);
        QSignalSpy end(e.get(), &TextEdit::SignalEndProcess);
        // The first progress report asks for the cancel from within the run itself, so the place
        // where it stops is the same each time and needs no timer.
        connect(e.get(), &TextEdit::SignalProgressValue, e.get(), &TextEdit::RequestCancel);
        e->ByReturn(20, false);
        QCOMPARE(end.count(), 1);
        // Only the first line was folded, once; nothing of the text is lost.
        QString folded = e->toPlainText();
        // One break was added to the 300 lines: the first line keeps ten characters and its other
        // twenty stand unfolded on the next. Comparing the texts without breaks shows that no
        // character went missing.
        QCOMPARE(e->blockCount(), 301);
        QCOMPARE(e->document()->firstBlock().text(), lines.first().left(10));
        QCOMPARE(folded.remove('\n'), QString(original).remove('\n'));
        QCOMPARE(messages.first().at(0).toString(), QString("1/300"));
        QCOMPARE(messages.first().at(1).toInt(), 2000);
        // The request does not outlive the run.
        disconnect(e.get(), &TextEdit::SignalProgressValue, e.get(), &TextEdit::RequestCancel);
        e->ByReturn(20, false);
        // The second run splits the twenty characters left from the first line as well, so each
        // original line ends as three, 900 in all. A cancel request still standing would have
        // stopped it early.
        QCOMPARE(e->blockCount(), 300 * 3);
    }

    void alignLineEndLeavesColumnMode()
    {
        EditorHarness e(plainReshaping);
        setMarkedText(e.get(), "[ab\nabcd]");
        QSignalSpy modes(e.get(), &TextEdit::ColsModeChange);
        e->AlignLineEnd();
        // The command goes into column mode and comes out again, one signal for each. Afterwards
        // neither the mode nor its object may remain.
        QCOMPARE(modes.count(), 2);
        QVERIFY(!e->IsColsMode());
        QVERIFY(!e->GetColsMode());
    }
};

QTEST_MAIN(TestTextEditReshape)
#include "tst_texteditreshape.moc"
