/*
 * Drives box selection through real key presses and checks the highlighted rows, the text and the
 * buffers. A test sets the text with its cursor mark, switches the mode on so that the cursor
 * becomes the anchor, and then draws with the arrow keys. Copy and cut put the rows in the box
 * buffer of ProcessBuffers, from which a paste in this or another editor takes them. That buffer,
 * the clipboard and the settings are shared by the editors of the process, so the order of set-up
 * matters.
 */
#include "common/editorfixture.h"

#include "core/text/displaycolumn.h"

#include <QSignalSpy>

namespace {

// An editor whose box-selection signal is answered as the window does:
// switching on starts the box at the cursor, switching off clears it.
struct BoxEditor : EditorHarness {
    // The prepare function is handed on to the harness so that a test can change settings such as
    // the tab width.
    explicit BoxEditor(const std::function<void(Settings*)>& prepare = nullptr)
        : EditorHarness(prepare)
    {
        QObject::connect(edit.get(), &TextEdit::BoxselMode, edit.get(), [this](bool on) { Switch(on); });
    }
    // The mode is set before the box is started, and the area is updated last because it is drawn
    // from the anchor that BoxselStart takes at the cursor.
    void Switch(bool on)
    {
        edit->SetBoxselMode(on);
        if (on) {
            edit->BoxselStart();
            edit->UpdateBoxselArea();
        } else {
            edit->ClearBoxselArea();
        }
    }
    // Presses the keys of a plan: R right, L left, U up, D down.
    void Keys(const QString& plan, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (const QChar key : plan) {
            // A letter other than R, L or U counts as Down, so a typing slip in a plan is not
            // reported.
            const Qt::Key code = key == 'R' ? Qt::Key_Right : key == 'L' ? Qt::Key_Left : key == 'U' ? Qt::Key_Up : Qt::Key_Down;
            QTest::keyClick(edit.get(), code, modifiers);
        }
    }
    // The display columns of the highlighted rows, top to bottom: the
    // first column of each and the column after it.
    QStringList RowColumns() const
    {
        QStringList columns;
        // Each highlighted row is one extra selection. Positions are made relative to the block
        // that holds the cursor, which is right only while a selection stays within one line.
        for (const QTextEdit::ExtraSelection& selection : edit->extraSelections()) {
            const QTextCursor& c = selection.cursor;
            const QString line = c.block().text();
            const int start = c.selectionStart() - c.block().position();
            const int end = c.selectionEnd() - c.block().position();
            const int tab = Settings::Instance()->tabcolm;
            // Columns count from 1 here: c in "abcdef" has index 2 and gives "3-4". The tab width
            // is read from the shared settings, so it must be the one the editor drew with.
            columns << QStringLiteral("%1-%2").arg(DisplayColumn::At(line, 0, start, tab)).arg(DisplayColumn::At(line, 0, end, tab));
        }
        return columns;
    }
    // The highlighted rows, top to bottom.
    QStringList Highlighted() const
    {
        // A row without width gives an empty string rather than no entry, so a box of no width
        // still shows up as one empty row.
        QStringList rows;
        for (const QTextEdit::ExtraSelection& selection : edit->extraSelections())
            rows << selection.cursor.selectedText();
        return rows;
    }
    static QStringList BoxBuffer()
    {
        QStringList rows;
        for (int i = 0; i < ProcessBuffers::Instance()->BoxBufCount(); ++i)
            rows << ProcessBuffers::Instance()->BoxBufAt(i);
        return rows;
    }
};

}  // namespace

// Box selection: drawing with the keys, copy, cut and paste.
class TestTextEditBox : public QObject
{
    Q_OBJECT

private slots:
    void drawing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("three Rights and one Down") << "ab|cdef\nabcdef" << "RRRD" << QStringList{"cde", "cde"};
        // The anchor is at index 3 and "ab" ends at 2, before it, so Down adds no row and the box
        // stays on its first line.
        QTest::newRow("Down onto a short line is refused") << "abc|def\nab\nabcdef" << "RD" << QStringList{"d"};
        QTest::newRow("Up above the anchor shrinks the box to its anchor")
            << "abcdef\nab|cdef" << "RU" << QStringList{""};
        // Two Lefts take back the two Rights and the third passes the anchor. The box falls back
        // to a single empty row, although Down had added a second one.
        QTest::newRow("Left past the anchor column leaves no width")
            << "ab|cdef\nabcdef" << "RRDLLL" << QStringList{""};
        // Here "ab" ends exactly at the anchor column, which is enough for Down to pass: the line
        // joins as an empty row and the next one is full again.
        QTest::newRow("a line ending at the anchor column gives an empty row")
            << "ab|cdef\nab\nabcdef" << "RRRDD" << QStringList{"cde", "", "cde"};
        QTest::newRow("wide characters on the anchor line") << "ab|cあd" << "RR" << QStringList{"cあ"};
        // The box covers cells 3 to 5. In the second line the tab fills cells 2 to 4 and b is cell
        // 5, so the tab is taken whole though it starts left of the anchor.
        QTest::newRow("tab inside the box") << "ab|cdefgh\na\tbcdefg" << "RRRD" << QStringList{"cde", "\tb"};
        // The first Right takes c; the second would wrap to the start of the next line, left of
        // the anchor, and changes nothing.
        QTest::newRow("Right at the line end goes nowhere left of the anchor")
            << "ab|c\nabcdef" << "RR" << QStringList{"c"};
    }

    void drawing()
    {
        QFETCH(QString, text);
        QFETCH(QString, keys);
        QFETCH(QStringList, rows);
        BoxEditor e;
        setMarkedText(e.get(), text);
        e.Switch(true);
        e.Keys(keys);
        QCOMPARE(e.Highlighted(), rows);
        // Drawing never touches the text.
        QCOMPARE(e->toPlainText(), QString(text).remove('|'));
        QVERIFY(!e->IsModified());
        // This also relies on setMarkedText leaving no undo step of its own.
        QVERIFY(!e->document()->isUndoAvailable());
    }

    // Shift with the arrows, as the keys are usually pressed. A Down whose
    // column falls inside a tab or a wide character reaching over the anchor
    // column lands left of it: that character is in the box, and the box
    // grows by the line, as it does going up. A line ending before the
    // anchor column still stops it.
    void downAndUpOverTabsAndWideCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tabWidth");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("columns");

        const QString tabbed = "ab|cdefghij\na\tX\nabcdefghij";
        // With stops every 8 cells the tab fills cells 2 to 8, hence "2-9" with the column after
        // it. The box itself stays at 3-4, as the third row shows.
        QTest::newRow("tab, Down") << tabbed << 8 << "RDD" << QStringList{"c", "\t", "c"}
                                   << QStringList{"3-4", "2-9", "3-4"};
        QTest::newRow("tab, Down and Up") << tabbed << 8 << "RDDU" << QStringList{"c", "\t"}
                                          << QStringList{"3-4", "2-9"};
        const QString wide = "a|bcdef\nあいう\nabcdef";
        // The box has no width while it goes down and gets it from the final Right. The first wide
        // character fills cells 1 and 2 and the box covers cell 2, so it is taken whole as "1-3".
        QTest::newRow("wide character, Down") << wide << 4 << "DDR" << QStringList{"b", "あ", "b"}
                                              << QStringList{"2-3", "1-3", "2-3"};
        QTest::newRow("wide character, Down and Up") << wide << 4 << "DDUR" << QStringList{"b", "あ"}
                                                     << QStringList{"2-3", "1-3"};
        // Half-width katakana take one cell each, so the third character lies exactly under c.
        const QString kana = QString::fromUtf8("ab|cdef\nｱｲｳｴｵ\nabcdef");
        QTest::newRow("half-width katakana, Down") << kana << 4 << "RDD" << QStringList{"c", QString::fromUtf8("ｳ"), "c"}
                                                   << QStringList{"3-4", "3-4", "3-4"};
        QTest::newRow("half-width katakana, Down and Up")
            << kana << 4 << "RDDU" << QStringList{"c", QString::fromUtf8("ｳ")} << QStringList{"3-4", "3-4"};
        const QString shortLine = "abc|def\nab\nabcdef";
        // Both Downs are stopped by "ab", which ends before the anchor, so the long third line is
        // not reached either.
        QTest::newRow("short line, Down") << shortLine << 4 << "RDD" << QStringList{"d"} << QStringList{"4-5"};
        QTest::newRow("short line, Down and Up") << shortLine << 4 << "RDDU" << QStringList{"d"} << QStringList{"4-5"};
    }

    void downAndUpOverTabsAndWideCharacters()
    {
        QFETCH(QString, text);
        QFETCH(int, tabWidth);
        QFETCH(QString, keys);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, columns);
        BoxEditor e([tabWidth](Settings* s) { s->tabcolm = tabWidth; });
        setMarkedText(e.get(), text);
        e.Switch(true);
        e.Keys(keys, Qt::ShiftModifier);
        QCOMPARE(e.Highlighted(), rows);
        // The texts alone would not show where a row begins; the columns tell a tab taken from
        // cell 2 from one taken at the anchor in cell 3.
        QCOMPARE(e.RowColumns(), columns);
        QCOMPARE(e->toPlainText(), QString(text).remove('|'));
    }

    void copyFillsBothClipboardsAndEndsTheMode()
    {
        BoxEditor e;
        setMarkedText(e.get(), "ab|cdef\nabcdef");
        e.Switch(true);
        e.Keys("RRRD");
        QTest::keyClick(e.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(BoxEditor::BoxBuffer(), (QStringList{"cde", "cde"}));
        // The box buffer holds bare rows, while the clipboard text ends each row with a line feed,
        // the last one too.
        QCOMPARE(QApplication::clipboard()->text(), QString("cde\ncde\n"));
        QVERIFY(!e->IsBoxselMode());
        QVERIFY(e->extraSelections().isEmpty());
        // The cursor is back at the anchor, not where the drawing ended.
        QCOMPARE(markedText(e.get()), QString("ab|cdef\nabcdef"));
    }

    // The copy and cut commands of the menus and tool bars take the box as
    // its keys do.
    void copyAndCutCommandsTakeTheBox()
    {
        BoxEditor e;
        setMarkedText(e.get(), "ab|cdef\nabcdef\nxyz");
        e.Switch(true);
        e.Keys("RRRD");
        e->Copy();
        QCOMPARE(BoxEditor::BoxBuffer(), (QStringList{"cde", "cde"}));
        QCOMPARE(QApplication::clipboard()->text(), QString("cde\ncde\n"));
        QVERIFY(!e->IsBoxselMode());
        QCOMPARE(e->toPlainText(), QString("abcdef\nabcdef\nxyz"));

        // The same editor starts over with a new box. Its rows replace those of the copy above
        // instead of being added to them.
        setMarkedText(e.get(), "ab|cdef\nabcdef\nxyz");
        e.Switch(true);
        e.Keys("RD");
        e->Cut();
        QCOMPARE(e->toPlainText(), QString("abdef\nabdef\nxyz"));
        QCOMPARE(BoxEditor::BoxBuffer(), (QStringList{"c", "c"}));
        QVERIFY(!e->IsBoxselMode());
    }

    void copyOfRowsWithEmptyLine()
    {
        BoxEditor e;
        setMarkedText(e.get(), "ab|cdef\nab\nabcdef");
        e.Switch(true);
        e.Keys("RRRDD");
        // With false the rows are only copied, and the empty one keeps its place as an empty line
        // on the clipboard.
        e->BoxCopyCut(false);
        QCOMPARE(BoxEditor::BoxBuffer(), (QStringList{"cde", "", "cde"}));
        QCOMPARE(QApplication::clipboard()->text(), QString("cde\n\ncde\n"));
    }

    void cutRemovesTheRowsInOneUndoStep()
    {
        BoxEditor e;
        setMarkedText(e.get(), "ab|cdef\nabcdef\nxyz");
        e.Switch(true);
        e.Keys("RRRD");
        QTest::keyClick(e.get(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(markedText(e.get()), QString("ab|f\nabf\nxyz"));
        QCOMPARE(BoxEditor::BoxBuffer(), (QStringList{"cde", "cde"}));
        QVERIFY(!e->IsBoxselMode());
        // One undo must bring back both rows; a separate step for each line would leave one of
        // them cut.
        e->Undo();
        QCOMPARE(e->toPlainText(), QString("abcdef\nabcdef\nxyz"));
    }

    void typingDoesNothingAndEscapeEnds()
    {
        BoxEditor e;
        // A row left over from earlier stands in the shared buffer, so the check at the end shows
        // that it does not outlive the mode.
        ProcessBuffers::Instance()->BoxBufAppend("old");
        setMarkedText(e.get(), "ab|cdef");
        e.Switch(true);
        QTest::keyClicks(e.get(), "xy");
        QTest::keyClick(e.get(), Qt::Key_Return);
        QCOMPARE(e->toPlainText(), QString("abcdef"));
        QVERIFY(e->IsBoxselMode());
        QTest::keyClick(e.get(), Qt::Key_Escape);
        QVERIFY(!e->IsBoxselMode());
        QVERIFY(!ProcessBuffers::Instance()->BoxBufHasLines());
        QVERIFY(e->extraSelections().isEmpty());
    }

    void editLockedEditorIgnoresTheBoxKeys()
    {
        BoxEditor e;
        setMarkedText(e.get(), "ab|cdef");
        e.Switch(true);
        // The lock comes after the box has started, and the key goes straight to BoxKeyPress, so
        // it is this method that must refuse it: the box stays without width and the cursor at 2.
        e->SetEditMode(EditMode::EditLock);
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        e->BoxKeyPress(&right);
        QCOMPARE(e.Highlighted(), QStringList{""});
        QCOMPARE(e->GetCursorPosition(), 2);
    }

    void paste_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("expected");
        // The rows go in at column 4. The line "ab" is only two cells long and gets two spaces
        // first; the cursor stays in front of the first row.
        QTest::newRow("a short line is padded before its row")
            << "abcd|efg\nab\nabcdefg" << QStringList{"xy", "xy", "xy"} << "abcd|xyefg\nab  xy\nabcdxyefg";
        // Missing lines are added and padded to the column, and each added line ends with a break,
        // so the text gains an empty last line.
        QTest::newRow("rows past the end of the document add lines")
            << "ab|" << QStringList{"x", "y", "z"} << "ab|x\n  y\n  z\n";
        // The rest of the line, "bc", stays behind the first row and does not move down with the
        // added ones.
        QTest::newRow("from the middle of the last line the rest go to new lines")
            << "a|bc" << QStringList{"x", "y"} << "a|xbc\n y\n";
        // An empty row uses up its line: "cd" stays as it was and "3" goes to the line below it.
        QTest::newRow("empty rows keep their lines") << "a|b\ncd\nef" << QStringList{"1", "", "3"} << "a|1b\ncd\ne3f";
        QTest::newRow("tab before the column") << "abcd|e\n\tx" << QStringList{"1", "2"} << "abcd|1e\n\t2x";
        // Column 3 falls in the middle of the second wide character, which fills cells 2 and 3.
        // The row goes in before that character, without padding.
        QTest::newRow("wide character across the column") << "abc|d\nあい" << QStringList{"1", "2"} << "abc|1d\nあ2い";
    }

    void paste()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, rows);
        QFETCH(QString, expected);
        BoxEditor e;
        setMarkedText(e.get(), text);
        for (const QString& row : rows)
            ProcessBuffers::Instance()->BoxBufAppend(row);
        // Some text must be on the clipboard first, or the check below that the paste empties it
        // would prove nothing.
        QApplication::clipboard()->setText("rows");
        e->BoxPaste();
        QCOMPARE(markedText(e.get()), expected);
        QVERIFY(QApplication::clipboard()->text().isEmpty());
        e->Undo();
        QCOMPARE(e->toPlainText(), QString(text).remove('|'));
    }

    void boxCopiedInOneEditorPastesAsABoxInAnother_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three rows of six columns at column 3")
            << "|abcdefgh\nijklmnop\nqrstuvwx" << "12|34\n5678\n9012"
            << "12|abcdef34\n56ijklmn78\n90qrstuv12";
        // Six Rights take six characters, not six cells: a, the tab up to stop 4 and then b to e,
        // which makes a row eight cells wide.
        QTest::newRow("rows holding tabs")
            << "|a\tbcdefg\nh\tijklmn\no\tpqrstu" << "12|34\n5678\n9012"
            << "12|a\tbcde34\n56h\tijkl78\n90o\tpqrs12";
    }

    void boxCopiedInOneEditorPastesAsABoxInAnother()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, expected);
        // Both editors first: a new harness empties the process's buffers.
        BoxEditor from;
        BoxEditor to;
        Settings::Instance()->tabcolm = 4;
        setMarkedText(from.get(), source);
        from.Switch(true);
        from.Keys("RRRRRRDD");
        QTest::keyClick(from.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(BoxEditor::BoxBuffer().size(), 3);

        // Another tab's editor, its cursor at column 3.
        setMarkedText(to.get(), target);
        QTest::keyClick(to.get(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(markedText(to.get()), expected);
    }

    void pasteCommandRepeatsTheBoxPaste()
    {
        BoxEditor e;
        setMarkedText(e.get(), "ab|cdef\nabcdef\n\n");
        e.Switch(true);
        e.Keys("RD");
        QTest::keyClick(e.get(), Qt::Key_C, Qt::ControlModifier);
        QTextCursor cursor = e->textCursor();
        // Both pastes below insert at position 0, since a box paste leaves the cursor before its
        // first row. The second therefore puts its c in front of the first one's.
        cursor.setPosition(0);
        e->setTextCursor(cursor);
        // The clipboard holds the rows as plain text as well; as plain text they would have gone
        // in as whole lines, not one in front of each line.
        e->Paste();
        QCOMPARE(e->toPlainText(), QString("cabcdef\ncabcdef\n\n"));
        // The clipboard is empty now: the next paste takes the rows again.
        e->Paste();
        QCOMPARE(e->toPlainText(), QString("ccabcdef\nccabcdef\n\n"));
        // Another program's text ends the box rows.
        QApplication::clipboard()->setText("T");
        e->Paste();
        QCOMPARE(e->toPlainText(), QString("Tccabcdef\nccabcdef\n\n"));
        QVERIFY(!ProcessBuffers::Instance()->BoxBufHasLines());
    }
};

QTEST_MAIN(TestTextEditBox)
#include "tst_texteditbox.moc"
