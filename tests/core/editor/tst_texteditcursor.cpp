/*
 * Checks where the editor's cursor is, where its moves take it and what it reports about them,
 * along with bookmarks and the copies handed to a small view. Most tests set up a text with
 * setMarkedText, where a bar is the cursor and brackets are the selection, run one operation and
 * compare with markedText. Signal spies and the window's message list catch the reports. The
 * small-view tests depend on time: copies after edits come from a delayed timer, so they wait for
 * a copy or let the delay pass to show that none comes.
 */
#include "common/editorfixture.h"

#include "core/editor/smallviewlink.h"
#include "core/editor/colsmode.h"

#include <QSignalSpy>
#include <QTimer>

// A small view that records what the editor hands it.
class FakeSmallView : public QObject, public SmallViewLink
{
    Q_OBJECT

public:
    // One entry for each hand-over, so the size tells how often the editor copied.
    QStringList copies;
    QList<QPair<int, int>> areas;
    void CopyText(QTextDocument* document) override { copies << document->toPlainText(); }
    QObject* ViewObject() override { return this; }

public slots:
    // Not an override: the editor reaches it as a slot of the object that ViewObject returns, so
    // its name and parameters must stay.
    void slotColsAreaChanged(int top, int bottom) { areas.append({top, bottom}); }
};

// Returns once a hand-over to the small view that is due by now would have
// come: a timer started now and longer than the editor's delay fires after
// the editor's own timer, however slowly the event loop turns.
static bool passTheLayoutCopyDelay()
{
    QTimer later;
    later.setSingleShot(true);
    // A coarse timer may fire a little early or late; a precise one keeps the margin over the
    // editor's delay.
    later.setTimerType(Qt::PreciseTimer);
    QSignalSpy fired(&later, &QTimer::timeout);
    later.start(2 * TextEdit::LayoutCopyDelayMs);
    // The minute is just an upper limit, since the wait ends when the timer fires. False means it
    // did not fire, so callers must check the result.
    return fired.wait(60000);
}

// Positions, moves, word moves, the word at the cursor, bookmarks and the
// reports of every cursor move.
class TestTextEditCursor : public QObject
{
    Q_OBJECT

private:
    using Editor = EditorHarness;

private slots:
    void lineColumn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        // Columns count from 1 and tab stops are four apart: "a" fills column 1, the tab runs to
        // column 4, and the cursor is at 5.
        QTest::newRow("after a tab") << "a\t|b" << 1 << 5;
        QTest::newRow("after a full-width character") << "x\nあ|" << 2 << 3;
        // Half-width katakana take one column each, while a full-width character takes two.
        QTest::newRow("after half-width katakana") << "ｱｲ|" << 1 << 3;
        QTest::newRow("line start") << "ab\n|cd" << 2 << 1;
        QTest::newRow("tab after a wide character") << "あ\t|" << 1 << 5;
        // The character is two QChars in the string but one wide character on screen, so the
        // column is 3.
        QTest::newRow("after a character above U+FFFF") << QString::fromUtf8("𠮷|x") << 1 << 3;
    }
    void lineColumn()
    {
        QFETCH(QString, text);
        QFETCH(int, line);
        QFETCH(int, column);
        Editor e;
        setMarkedText(e.get(), text);
        QCOMPARE(e->GetLineColumn().line, line);
        QCOMPARE(e->GetLineColumn().column, column);
        // Without wrapping the visual line is the document line, so both columns agree.
        QCOMPARE(e->GetDisplayColumn(), column);
    }

    void displayColumnCountsFromTheVisualLine()
    {
        Editor e;
        e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        // Wide enough for about eleven characters, so the nineteen of the text must wrap. The
        // editor is shown before the text is set, so that wrapping uses the real width.
        e->resize(QFontMetrics(e->document()->defaultFont()).horizontalAdvance("aaaa bbbb c") + 40, 300);
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        e->setPlainText("aaaa bbbb cccc dddd");
        QTextCursor c = e->textCursor();
        c.setPosition(12);  // on the second visual line
        e->setTextCursor(c);
        // LineStartPosition gets a cursor of its own, because it takes a pointer and may move it.
        QTextCursor start = c;
        const int lineStart = e->LineStartPosition(&start);
        // If nothing wrapped, the line start would be 0 and the two columns would be equal,
        // proving nothing.
        QVERIFY(lineStart > 0);
        QCOMPARE(e->GetLineColumn().column, 13);
        // If the second visual line starts at position 10, for example, position 12 is display
        // column 3, while the document column stays 13.
        QCOMPARE(e->GetDisplayColumn(), 12 - lineStart + 1);
    }

    void moveToLineColumn_data()
    {
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("columnOption");
        QTest::addColumn<QString>("expected");
        const QString t = "ab\ncd\nあいう\n\tx";
        // The wide character fills columns 1 and 2. Column 2 lies inside it, so the cursor stays
        // before it; column 3 is the first place after it.
        QTest::newRow("column 2 before a wide character") << 3 << 2 << true << "ab\ncd\n|あいう\n\tx";
        QTest::newRow("column 3 after it") << 3 << 3 << true << "ab\ncd\nあ|いう\n\tx";
        QTest::newRow("column beyond the line end") << 2 << 9 << true << "ab\ncd|\nあいう\n\tx";
        // The tab fills columns 1 to 4, so column 3 stops before it and column 5 is just behind
        // it.
        QTest::newRow("inside a tab stays before it") << 4 << 3 << true << "ab\ncd\nあいう\n|\tx";
        QTest::newRow("after the tab") << 4 << 5 << true << "ab\ncd\nあいう\n\t|x";
        // With the option off the column is ignored and the cursor goes to the line start.
        QTest::newRow("column option off") << 3 << 3 << false << "ab\ncd\n|あいう\n\tx";
        QTest::newRow("line beyond the end goes to the last line") << 40 << 1 << true << "ab\ncd\nあいう\n|\tx";
        QTest::newRow("line 0 goes to the start") << 0 << 2 << true << "a|b\ncd\nあいう\n\tx";
        QTest::newRow("both 0 moves nothing") << 0 << 0 << true << "ab\nc|d\nあいう\n\tx";
    }
    void moveToLineColumn()
    {
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(bool, columnOption);
        QFETCH(QString, expected);
        Editor e;
        e.settings->chk_column = columnOption;
        // The cursor starts inside a line, so that a call that moves nothing can be told from one
        // that goes to a line start.
        setMarkedText(e.get(), "ab\nc|d\nあいう\n\tx");
        e->MoveToLineColumn(line, column);
        QCOMPARE(markedText(e.get()), expected);
    }

    void jumpLineColumnRestoresCentring()
    {
        Editor e;
        e.settings->chk_scrollcenter = false;
        setMarkedText(e.get(), "|a\nb\nc");
        e->JumpLineColumn(3, 1);
        QCOMPARE(e->textCursor().blockNumber(), 2);
        // The jump must leave centring as the setting has it, here off.
        QVERIFY(!e->centerOnScroll());
    }

    void jumpCursor_data()
    {
        QTest::addColumn<int>("where");
        QTest::addColumn<QString>("expected");
        QTest::newRow("document start") << 1 << "|ab\ncd";
        QTest::newRow("document end") << 2 << "ab\ncd|";
        QTest::newRow("line start") << 3 << "ab\n|cd";
        QTest::newRow("line end") << 4 << "ab\ncd|";
        // Values 1 to 4 drop the selection; a value outside them must leave cursor and selection
        // alone.
        QTest::newRow("other value keeps the selection") << 7 << "ab\n[c]d";
    }
    void jumpCursor()
    {
        QFETCH(int, where);
        QFETCH(QString, expected);
        Editor e;
        setMarkedText(e.get(), "ab\n[c]d");
        e->JumpCursor(where);
        QCOMPARE(markedText(e.get()), expected);
    }

    void wordMoves_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("select");
        QTest::addColumn<QString>("expected");
        // A move to the right ends at the end of the word, not at the start of the next; the
        // blanks take a second move.
        QTest::newRow("right stops before blanks") << "|ab  cd" << true << false << "ab|  cd";
        QTest::newRow("right over blanks") << "ab|  cd" << true << false << "ab  |cd";
        QTest::newRow("right with selection") << "|abc def" << true << true << "[abc] def";
        // The move starts from the cursor, the end of the selection after "ab", and passes "c" up
        // to the hyphen.
        QTest::newRow("right drops an old selection") << "[ab]c-d" << true << false << "abc|-d";
        QTest::newRow("right at the line end stays") << "ab|\ncd" << true << false << "ab|\ncd";
        QTest::newRow("right from kanji to hiragana") << "|漢字かな" << true << false << "漢字|かな";
        QTest::newRow("left to the word start") << "ab  cd|" << false << false << "ab  |cd";
        QTest::newRow("left at the line start stays") << "ab\n|cd" << false << false << "ab\n|cd";
        // The long vowel mark belongs to the katakana run, so the move does not stop at it.
        QTest::newRow("left over katakana with long vowel") << "漢字カーソル|" << false << false << "漢字|カーソル";
    }
    void wordMoves()
    {
        QFETCH(QString, text);
        QFETCH(bool, right);
        QFETCH(bool, select);
        QFETCH(QString, expected);
        Editor e;
        setMarkedText(e.get(), text);
        if (right)
            e->WordRight(select);
        else
            e->WordLeft();
        QCOMPARE(markedText(e.get()), expected);
    }

    void cursorWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("underscoreEnds");
        QTest::addColumn<QString>("word");
        QTest::newRow("one run") << "|foo_bar baz" << 1 << false << "foo_bar";
        QTest::newRow("underscore ends") << "|foo_bar baz" << 1 << true << "foo";
        // The blank before the second word does not use up the count: 2 gives both words with the
        // blank between them.
        QTest::newRow("two runs") << "|foo_bar baz" << 2 << false << "foo_bar baz";
        // A selection is returned as it stands, even when it cuts through a word.
        QTest::newRow("selection wins") << "f[oo_b]ar" << 1 << false << "oo_b";
        QTest::newRow("end of the block") << "abc|\nx" << 1 << false << "";
    }
    void cursorWord()
    {
        QFETCH(QString, text);
        QFETCH(int, count);
        QFETCH(bool, underscoreEnds);
        QFETCH(QString, word);
        Editor e;
        setMarkedText(e.get(), text);
        // Must follow setMarkedText, because a cursor move sets the word count back to 0.
        e->SetWordCount(count);
        const QString before = markedText(e.get());
        QCOMPARE(e->GetCursorWord(underscoreEnds), word);
        // Reading the word must move neither the cursor nor the selection.
        QCOMPARE(markedText(e.get()), before);
    }

    void cursorMoveResetsTheWordCount()
    {
        Editor e;
        setMarkedText(e.get(), "|ab cd");
        e->SetWordCount(3);
        e->moveCursor(QTextCursor::Right);
        QCOMPARE(e->GetWordCount(), 0);
    }

    void bookmarks()
    {
        Editor e;
        QSignalSpy changed(e.get(), &TextEdit::SioriChanged);
        int line = -1;
        int column = -1;
        // The arguments are slot, line and column.
        e->SetSiori(1, 7, 5);
        QCOMPARE(changed.count(), 1);
        QVERIFY(e->GetSiori(1, line, column));
        QCOMPARE(line, 7);
        QCOMPARE(column, 5);
        e->SetSiori(2, 0, 3);  // line 0 sets nothing
        e->SetSiori(4, 9, 1);  // slot 4 is never set
        e->SetSiori(-1, 9, 1);
        QCOMPARE(changed.count(), 1);
        // A failed lookup returns false and also sets both outputs to 0, overwriting the 7 and 5
        // from before.
        QVERIFY(!e->GetSiori(4, line, column));
        QCOMPARE(line, 0);
        QCOMPARE(column, 0);
        QVERIFY(!e->GetSiori(12, line, column));
        QCOMPARE(e->FindSioriSlot(7), 1);
        QCOMPARE(e->FindSioriSlot(8), -1);
        e->SetSiori(0, 7, 1);
        QCOMPARE(e->FindSioriSlot(7), 0);
        e->SioriClear();
        // Two valid settings and the clearing make three signals; the three refused calls sent
        // none.
        QCOMPARE(changed.count(), 3);
        QVERIFY(!e->GetSiori(1, line, column));
        QCOMPARE(e->FindSioriSlot(7), -1);
    }

    void cursorInfoAndSelectionStatus()
    {
        Editor e;
        setMarkedText(e.get(), "ab\n\tあx|");
        QSignalSpy info(e.get(), &TextEdit::CursorInfo);
        QTextCursor c = e->textCursor();
        c.setPosition(4);  // before あ
        e->setTextCursor(c);
        QCOMPARE(info.count(), 1);
        QCOMPARE(info.last().at(0).toInt(), 2);
        QCOMPARE(info.last().at(1).toInt(), 5);
        QCOMPARE(info.last().at(2).value<QChar>(), QChar(0x3042));
        c.setPosition(0);
        // The five characters are a, b, the line break, the tab and あ, so line breaks count too.
        c.setPosition(5, QTextCursor::KeepAnchor);
        e->setTextCursor(c);
        QCOMPARE(e.window.messages.last(), QString("選択範囲=   5 文字|0"));
        // Position 6 is the document end, where no character follows and a null QChar is reported.
        c.setPosition(6);
        e->setTextCursor(c);
        QCOMPARE(info.last().at(2).value<QChar>(), QChar());
    }

    // Qt's select all moves the cursor to the end telling only that the
    // selection changed; a selection that changes where the cursor stands
    // is told too.
    void selectionChangesAreReported_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("select all by its key") << "key";
        QTest::newRow("select all") << "selectAll";
        QTest::newRow("anchor moved, cursor kept") << "anchor";
    }

    void selectionChangesAreReported()
    {
        QFETCH(QString, how);
        Editor e;
        setMarkedText(e.get(), how == "anchor" ? "ab\n[cd]" : "[ab]\ncd");
        // The cursor has to start away from the end, or select all would not move it. The spy is
        // made afterwards, so this move is not recorded.
        if (how != "anchor")
            e->moveCursor(QTextCursor::Start);
        QSignalSpy info(e.get(), &TextEdit::CursorInfo);
        if (how == "key") {
            QTest::keyClick(e.get(), Qt::Key_A, Qt::ControlModifier);
        } else if (how == "selectAll") {
            e->selectAll();
        } else {
            QTextCursor c = e->textCursor();
            c.setPosition(0);
            c.setPosition(5, QTextCursor::KeepAnchor);
            e->setTextCursor(c);
        }
        QCOMPARE(markedText(e.get()), QString("[ab\ncd]"));
        // In the anchor row the cursor stays at position 5, so just the selection message is
        // required there.
        if (how != "anchor") {
            QVERIFY(!info.isEmpty());
            QCOMPARE(info.last().at(0).toInt(), 2);
            QCOMPARE(info.last().at(1).toInt(), 3);
        }
        QCOMPARE(e.window.messages.last(), QString("選択範囲=   5 文字|0"));
    }

    // A deletion after the cursor leaves it where it stands, but another
    // character under it: the status bar tells that one.
    void deletionAfterTheCursorReportsTheCharacterUnderIt_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("after");
        QTest::newRow("the word after the cursor") << int(Qt::ControlModifier) << "ab| ef\ngh";
        QTest::newRow("the rest of the line") << int(Qt::ControlModifier | Qt::ShiftModifier) << "ab|\ngh";
    }

    void deletionAfterTheCursorReportsTheCharacterUnderIt()
    {
        QFETCH(int, modifiers);
        QFETCH(QString, after);
        Editor e;
        setMarkedText(e.get(), "ab|cd ef\ngh");
        QSignalSpy info(e.get(), &TextEdit::CursorInfo);
        QTest::keyClick(e.get(), Qt::Key_Delete, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(markedText(e.get()), after);
        QVERIFY(!info.isEmpty());
        // The expected character is the one behind the bar: a blank in the first row, a line break
        // in the second. The editor reports a line break as a null QChar.
        const QChar under = after.at(after.indexOf('|') + 1);
        QCOMPARE(info.last().at(2).value<QChar>(), under == '\n' ? QChar() : under);
    }

    void smallViewFollowsTheEditor()
    {
        Editor e;
        e->setPlainText("a\nb\nc");
        FakeSmallView view;
        e->SetLayoutEdit(&view);
        QSignalSpy position(e.get(), &TextEdit::CurrentPositionChanged);
        e->SetCursorPosition(-1);  // moves nothing, reports the range
        QCOMPARE(position.count(), 1);
        QCOMPARE(position.last().at(0).toInt(), 0);
        QCOMPARE(position.last().at(2).toInt(), e->textCursor().position());
        // The argument is a line counted from 1, so 3 is block 2, which starts at position 4.
        e->SetCursorPosition(3);
        QCOMPARE(e->textCursor().blockNumber(), 2);
        QCOMPARE(position.last().at(2).toInt(), 4);

        // Typing hands the text over once typing pauses, not at every key.
        e->SetModified(false);
        QTest::keyClicks(e.get(), "xyz");
        // Checked before the event loop has run long enough for the delay; the wait below then
        // lets the timer fire.
        QVERIFY(view.copies.isEmpty());
        QTRY_COMPARE(view.copies.size(), 1);
        QCOMPARE(view.copies.first(), QString("a\nb\nxyzc"));
        // A cursor move without a change hands over nothing.
        e->moveCursor(QTextCursor::Start);
        QVERIFY(passTheLayoutCopyDelay());
        QCOMPARE(view.copies.size(), 1);
        // The view's own refresh copies a modified document at once.
        e->NotifyLayoutEdit();
        QCOMPARE(view.copies.size(), 2);

        e->SetColsMode(true);
        e->SetColsMode(false);
        // The area is shown, then reported gone.
        QVERIFY(view.areas.size() >= 2);
        // The pair -1, -1 tells that there is no area any more, and it must be the last report
        // after column mode ends.
        QCOMPARE(view.areas.last(), (QPair<int, int>(-1, -1)));
        e->SetLayoutEdit(nullptr);
        // With the link taken away, even a direct request must copy nothing.
        e->NotifyLayoutEdit();
        QCOMPARE(view.copies.size(), 2);
    }

    // The first copy, made when the view opens, counts: a cursor move after
    // it hands nothing over again.
    void smallViewOpensWithOneCopy()
    {
        Editor e;
        e->setPlainText("a\nb\nc");
        FakeSmallView view;
        e->SetLayoutEdit(&view);
        // The text counts as changed after setPlainText, so this copy has to settle that, or the
        // cursor move below would hand it over again.
        e->CopyToLayoutEdit();
        QCOMPARE(view.copies, QStringList{"a\nb\nc"});
        e->moveCursor(QTextCursor::End);
        QVERIFY(passTheLayoutCopyDelay());
        QCOMPARE(view.copies.size(), 1);
    }

    // Paste and undo hand the text over once the edits pause, like typing;
    // an undo back to the saved text reaches the view too.
    void smallViewTakesPasteAndUndo()
    {
        Editor e;
        e->setPlainText("one");
        e->SetModified(false);
        FakeSmallView view;
        e->SetLayoutEdit(&view);
        e->NotifyLayoutEdit();
        // The first request hands the text over even though the document is marked unmodified.
        QCOMPARE(view.copies, QStringList{"one"});

        e->moveCursor(QTextCursor::End);
        QApplication::clipboard()->setText("X");
        e->Paste();
        e->Paste();
        // Two pastes in a row have copied nothing yet; the wait below must bring one copy for
        // both.
        QCOMPARE(view.copies.size(), 1);
        QTRY_COMPARE(view.copies.size(), 2);
        QCOMPARE(view.copies.last(), e->toPlainText());

        // Loops because the test does not rely on how many undo steps the two pastes make.
        while (e->document()->isUndoAvailable())
            e->Undo();
        QCOMPARE(e->toPlainText(), QString("one"));
        // The document counts as unmodified again, yet its text differs from the view's "oneXX".
        // The copy must therefore not depend on the modified flag.
        QVERIFY(!e->IsModified());
        QCOMPARE(view.copies.size(), 2);
        QTRY_COMPARE(view.copies.size(), 3);
        QCOMPARE(view.copies.last(), QString("one"));
        e->SetLayoutEdit(nullptr);
    }

    void moveToDisplayColumn_data()
    {
        QTest::addColumn<bool>("noPadding");
        QTest::addColumn<QString>("expected");
        // The cursor goes to the end of "abc", which is column 4, and six blanks bring it to
        // column 10.
        QTest::newRow("pads with spaces") << false << "abc      |\nx";
        QTest::newRow("stops at the line end") << true << "abc|\nx";
    }
    void moveToDisplayColumn()
    {
        QFETCH(bool, noPadding);
        QFETCH(QString, expected);
        Editor e;
        setMarkedText(e.get(), "a|bc\nx");
        QString text = e->toPlainText();
        QTextCursor c = e->textCursor();
        e->MoveToDisplayColumn(text, &c, 10, noPadding);
        // The method moves the cursor object it is given, so it has to be set on the editor before
        // the marks are read.
        e->setTextCursor(c);
        QCOMPARE(markedText(e.get()), expected);
        // The string passed in must get the same padding as the document, so that positions in the
        // two still match.
        QCOMPARE(text, e->toPlainText());
    }
};

QTEST_MAIN(TestTextEditCursor)
#include "tst_texteditcursor.moc"
