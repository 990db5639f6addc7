/*
 * Runs the text editor with only the lines that match a pattern on show, and checks that hidden
 * lines come through editing, undo, copying and dragging unchanged. A typical test loads marked
 * text into a harness, calls Extraction, selects a range, acts on it, then compares the whole text
 * with the expected one, hidden lines included. The largest table sends many kinds of edit through
 * one dispatcher, so a further way of editing needs an enum value, a case in the dispatcher and at
 * least one row. Selections are made after Extraction, because it moves the cursor itself.
 * Settings, paste buffers and the clipboard are shared by the whole process, so tests set what
 * they depend on.
 */
#include "common/dropelsewhere.h"
#include "common/editorfixture.h"
#include "core/editor/processbuffers.h"
#include "core/text/findpattern.h"

#include <QDropEvent>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>

#include <memory>

namespace {

// "+" for a shown line, "-" for a hidden one.
QString visibility(const TextEdit* editor)
{
    // There is one mark per block, empty blocks included, so the length of the result is the
    // number of lines: "key\n\nkey" filtered by "key" gives "+-+".
    QString marks;
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next())
        marks += block.isVisible() ? '+' : '-';
    return marks;
}

// Collects the hidden texts in document order. Comparing the list from before an edit with the one
// from after it catches a changed hidden line, a hidden line that became visible and a shown line
// that became hidden.
QStringList hiddenLines(const TextEdit* editor)
{
    QStringList hidden;
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            hidden << block.text();
    }
    return hidden;
}

// The anchor goes to from and the cursor to to. Equal values give a bare cursor without a
// selection, which the rows with from == to rely on. Positions count a line break as one
// character.
void select(TextEdit* editor, int from, int to)
{
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    editor->setTextCursor(cursor);
}


// The ways an edit reaches the view over its selection (or at its cursor).
enum class EditPath {
    Typing,
    Backspace,
    Delete,
    Return,
    Tab,
    CtrlSlash,
    ShiftDelete,
    CtrlShiftDelete,
    CtrlBackspace,
    InputMethodCommit,
    InputMethodPreedit,
    InputMethodReplace,
    BaseCut,
    Drop,
    Upper,
    FullWidth,
    TabsToSpaces,
    SpacesToTabs,
    Fold,
    BlockReshape,
    TypingReshaped,
    InsertKeyword,
    SelectPaste,
    LineCut,
    LineCopy,
};

// Delivers one event synchronously, so the object on the stack lives long enough. An empty commit
// with a preedit is a composition still in progress; replaceLength is the number of characters the
// commit takes out, with an offset of 0.
void sendInputMethod(TextEdit* editor, const QString& preedit, const QString& commit, int replaceLength = 0)
{
    QInputMethodEvent event(preedit, {});
    event.setCommitString(commit, 0, replaceLength);
    QApplication::sendEvent(editor, &event);
}

// The viewport point of the character at position (its left half).
QPoint pointAt(const TextEdit* editor, int position)
{
    // cursorRect is in viewport coordinates and lies at the left edge of the character. Two pixels
    // further right stays in its left half, so a hit test there comes back to this position and
    // not to the next one.
    QTextCursor c(editor->document());
    c.setPosition(position);
    const QRect r = editor->cursorRect(c);
    return QPoint(r.left() + 2, r.center().y());
}

// Acts on the selection or cursor that the editor already has, so the caller must set it first.
// Only the drop uses at, to find the point where it lands.
void run(TextEdit* editor, EditPath path, int at)
{
    switch (path) {
    case EditPath::Typing:
        QTest::keyClicks(editor, "Q");
        break;
    case EditPath::Backspace:
        QTest::keyClick(editor, Qt::Key_Backspace);
        break;
    case EditPath::Delete:
        QTest::keyClick(editor, Qt::Key_Delete);
        break;
    case EditPath::Return:
        QTest::keyClick(editor, Qt::Key_Return);
        break;
    case EditPath::Tab:
        QTest::keyClick(editor, Qt::Key_Tab);
        break;
    case EditPath::CtrlSlash:
        QTest::keyClick(editor, Qt::Key_Slash, Qt::ControlModifier);
        break;
    case EditPath::ShiftDelete:
        QTest::keyClick(editor, Qt::Key_Delete, Qt::ShiftModifier);
        break;
    case EditPath::CtrlShiftDelete:
        QTest::keyClick(editor, Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
        break;
    case EditPath::CtrlBackspace:
        QTest::keyClick(editor, Qt::Key_Backspace, Qt::ControlModifier);
        break;
    case EditPath::InputMethodCommit:
        sendInputMethod(editor, QString(), QStringLiteral("漢"));
        break;
    case EditPath::InputMethodPreedit:
        sendInputMethod(editor, QStringLiteral("か"), QString());
        break;
    case EditPath::InputMethodReplace:
        // The commit replaces the two characters after the selection's
        // start as well.
        sendInputMethod(editor, QString(), QStringLiteral("漢"), 2);
        break;
    // The handler is called directly instead of through sendEvent, so event filters and event() do
    // not see this key.
    case EditPath::BaseCut: {
        // The plain-text widget's own cut key, as a script hands it on.
        QKeyEvent cut(QEvent::KeyPress, Qt::Key_X, Qt::ControlModifier);
        editor->BaseKeyPressEvent(&cut);
        break;
    }
    case EditPath::Drop: {
        QMimeData data;
        data.setText(QStringLiteral("dropped"));
        // Both events go to the viewport, because pointAt answers in viewport coordinates. They
        // only point to the mime data, which therefore has to outlive the drop.
        QDragEnterEvent enter(pointAt(editor, at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(editor->viewport(), &enter);
        QDropEvent drop(pointAt(editor, at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(editor->viewport(), &drop);
        break;
    }
    case EditPath::Upper:
        editor->CvtUpper();
        break;
    case EditPath::FullWidth:
        editor->CvtHanToZen();
        break;
    case EditPath::TabsToSpaces:
        editor->TabToSpc();
        break;
    case EditPath::SpacesToTabs:
        editor->SpcToTab();
        break;
    case EditPath::Fold:
        editor->ByReturn(6, false);
        break;
    case EditPath::BlockReshape:
        editor->ByReturnAuto(6, false);
        break;
    // The reshaping switch and the width must be set before the key arrives, since the reshaping
    // happens while the key is handled. The switch goes off again right after it, so it applies to
    // this one key.
    case EditPath::TypingReshaped: {
        Settings* s = Settings::Instance();
        s->autoFormat = true;
        s->byretcolum = 6;
        QTest::keyClicks(editor, "Q");
        s->autoFormat = false;
        break;
    }
    case EditPath::InsertKeyword:
        editor->InsertString(QStringLiteral("W"));
        break;
    case EditPath::SelectPaste: {
        // The push gives the menu an entry to offer; constFirst must not be called on an empty
        // list. The caller owns the menu, hence the unique_ptr.
        ProcessBuffers::Instance()->StackBufPush(QStringLiteral("S"));
        const std::unique_ptr<QMenu> menu(editor->BuildSelectPasteMenu());
        menu->actions().constFirst()->trigger();
        break;
    }
    case EditPath::LineCut:
        // The argument tells the two apart: false cuts the line, true only copies it.
        editor->LineCopyCut(false);
        break;
    case EditPath::LineCopy:
        editor->LineCopyCut(true);
        break;
    }
}

}  // namespace

// Needed so that EditPath can be a column type for addColumn and QFETCH. The macro specialises a
// Qt template, so it has to stand at global scope, outside the unnamed namespace that holds the
// enum.
Q_DECLARE_METATYPE(EditPath)

// The extraction view: hiding and showing lines, the undo history across
// it, and the copy and cut of its visible lines.
class TestTextEditExtract : public QObject
{
    Q_OBJECT

private slots:
    void extraction_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("cursor");
        QTest::newRow("keyword only in the first line") << "key one\ntwo\nthree|" << "key" << "+--" << 0;
        // The "|" marks the cursor and is not part of the text. It starts at 1, in a line that
        // gets hidden, and must end at 4, where "key two" begins.
        QTest::newRow("cursor to the first line shown") << "o|ne\nkey two\nthree\nkey" << "key" << "-+-+" << 4;
        QTest::newRow("empty lines hide too") << "key\n\nkey" << "key" << "+-+" << 0;
    }

    void extraction()
    {
        QFETCH(QString, text);
        QFETCH(QString, keyword);
        QFETCH(QString, shown);
        QFETCH(int, cursor);
        EditorHarness e;
        setMarkedText(e.get(), text);
        // The spy is created after the text is set, so it counts only the cursor moves that the
        // extraction makes.
        QSignalSpy moved(e.get(), &QPlainTextEdit::cursorPositionChanged);
        QVERIFY(e->Extraction(FindPattern(keyword, FindOptions{})));
        QVERIFY(e->IsExtractionView());
        QCOMPARE(visibility(e.get()), shown);
        QCOMPARE(e->GetCursorPosition(), cursor);
        QVERIFY(!moved.isEmpty());
        QVERIFY(!e->IsModified());
        e->UnExtraction();
        QVERIFY(!e->IsExtractionView());
        // Leaving the view must show each line again. As visibility gives one mark per line, the
        // expected string is as long as the filtered one, with "+" throughout.
        QCOMPARE(visibility(e.get()), QString(shown.size(), '+'));
    }

    // A keyword found in no line would leave a view with nothing to show,
    // in which typing still edits hidden text: the view stays as it was.
    void keywordFoundNowhereChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("keyword");
        QTest::newRow("no line holds it") << "one\ntwo|\nthree" << "key";
        QTest::newRow("one empty line") << "|" << "key";
        // The text does contain "a(" literally, so a plain search would succeed. The row fails to
        // match only because the keyword is taken as an expression, and its bracket is never
        // closed.
        QTest::newRow("invalid expression") << "a(b\nc|" << "a(";
    }

    void keywordFoundNowhereChangesNothing()
    {
        QFETCH(QString, text);
        QFETCH(QString, keyword);
        EditorHarness e;
        setMarkedText(e.get(), text);
        const QString before = visibility(e.get());
        // The third option is on only for a keyword with a bracket, which makes the "a(" row an
        // expression and leaves the other rows plain searches.
        QVERIFY(!e->Extraction(FindPattern(keyword, FindOptions{true, false, keyword.contains('(')})));
        QVERIFY(!e->IsExtractionView());
        QCOMPARE(visibility(e.get()), before);
        // The marked text includes the cursor mark, so this also proves that a failed extraction
        // did not move the cursor.
        QCOMPARE(markedText(e.get()), text);
    }

    void leavingKeepsTheTextTheModifiedFlagAndTheUndoHistory()
    {
        EditorHarness e;
        setMarkedText(e.get(), "key one\ntwo\nkey three|");
        // This step is made before the view and the "Y" below inside it. They lie at different
        // places in the text, so they stay two undo steps.
        QTest::keyClicks(e.get(), "X");
        e->Extraction(FindPattern("key", FindOptions{}));
        QCOMPARE(visibility(e.get()), QString("+-+"));
        QTextCursor cursor = e->textCursor();
        cursor.setPosition(3);
        e->setTextCursor(cursor);
        QTest::keyClicks(e.get(), "Y");
        e->UnExtraction();
        QCOMPARE(e->toPlainText(), QString("keyY one\ntwo\nkey threeX"));
        QVERIFY(e->IsModified());
        QCOMPARE(e->GetCursorPosition(), 4);
        // The first undo takes back "Y" and the second "X". An undo step added by entering or
        // leaving the view would come in between and break this order.
        e->Undo();
        QCOMPARE(e->toPlainText(), QString("key one\ntwo\nkey threeX"));
        e->Undo();
        QCOMPARE(e->toPlainText(), QString("key one\ntwo\nkey three"));
        QVERIFY(!e->IsModified());
    }

    void unmodifiedDocumentStaysUnmodified()
    {
        EditorHarness e;
        setMarkedText(e.get(), "key\nother");
        e->Extraction(FindPattern("key", FindOptions{}));
        e->UnExtraction();
        QVERIFY(!e->IsModified());
        // Hiding and showing lines must leave no step in the history; otherwise the user's first
        // undo would appear to do nothing.
        QVERIFY(!e->document()->isUndoAvailable());
    }

    void progressEveryFewHundredBlocks()
    {
        EditorHarness e;
        QStringList lines;
        for (int i = 0; i < 2000; ++i)
            lines << (i % 7 == 0 ? QString("key %1").arg(i) : QString("line %1").arg(i));
        setMarkedText(e.get(), lines.join('\n'));
        QSignalSpy progress(e.get(), &TextEdit::SignalProgressValue);
        QSignalSpy begin(e.get(), &TextEdit::SignalBeingProcess);
        QSignalSpy end(e.get(), &TextEdit::SignalEndProcess);
        e->Extraction(FindPattern("key", FindOptions{}));
        // 2000 lines give four progress signals, ending at 100, between a single begin and a
        // single end. A change to the reporting interval changes this count.
        QCOMPARE(progress.count(), 4);
        QCOMPARE(progress.last().at(0).toInt(), 100);
        QCOMPARE(begin.count(), 1);
        QCOMPARE(end.count(), 1);
        QCOMPARE(visibility(e.get()).count('+'), 286);
    }

    void extractionLeavesColumnMode()
    {
        EditorHarness e;
        setMarkedText(e.get(), "key\nother");
        e->SetColsMode(true);
        e->Extraction(FindPattern("key", FindOptions{}));
        QVERIFY(!e->IsColsMode());
    }

    void copyVisibleLines_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("copied");
        // "key1\nhide\nkey2\nhide\nkey3": starts 0, 5, 10, 15, 20.
        QTest::newRow("whole lines") << 0 << 24 << "key1\nkey2\nkey3\n";
        // From 2 leaves "y1" of the first line, and 22 is two characters into the last, giving
        // "ke". The copied text ends in a line break even where the selection stops inside a line.
        QTest::newRow("part of the first and the last line") << 2 << 22 << "y1\nkey2\nke\n";
        // Position 20 is the start of "key3". None of its characters are selected, so it must not
        // add an empty line to the copy.
        QTest::newRow("ending at the start of a line leaves it out") << 0 << 20 << "key1\nkey2\n";
        QTest::newRow("inside one line") << 11 << 13 << "ey\n";
    }

    void copyVisibleLines()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, copied);
        EditorHarness e;
        setMarkedText(e.get(), "key1\nhide\nkey2\nhide\nkey3");
        e->Extraction(FindPattern("key", FindOptions{}));
        select(e.get(), from, to);
        // The clipboard belongs to the whole process, and the text must be the same after the copy
        // as before it.
        e->Copy();
        QCOMPARE(QApplication::clipboard()->text(), copied);
        QCOMPARE(e->toPlainText(), QString("key1\nhide\nkey2\nhide\nkey3"));
    }

    void cutVisibleLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("cut");
        // 0 to 15 covers both visible lines with their line breaks, so these lines vanish
        // completely. The two "hide" lines move up next to each other, and neither may take over
        // the visible state of a removed line.
        QTest::newRow("whole visible lines go, hidden ones stay hidden")
            << "key1\nhide\nkey2\nhide\nkey3" << 0 << 15 << "hide\nhide\nkey3" << "--+" << "key1\nkey2\n";
        // The selection holds "y1" with its line break and "ke". The break has to stay: without it
        // the rest of the first line would run into the hidden line and give "kehide".
        QTest::newRow("parts of lines are cut without joining lines")
            << "key1\nhide\nkey2" << 2 << 12 << "ke\nhide\ny2" << "+-+" << "y1\nke\n";
        QTest::newRow("a whole line below a visible one")
            << "key1\nkey2\nhide" << 5 << 10 << "key1\nhide" << "+-" << "key2\n";
        // 10 to 14 is the text of "key2" up to the end of the document, with no line break
        // selected. The line therefore stays as an empty one and is still shown, although it no
        // longer contains the keyword.
        QTest::newRow("a line's text without its line break leaves the line, empty")
            << "key1\nhide\nkey2" << 10 << 14 << "key1\nhide\n" << "+-+" << "key2\n";
    }

    void cutVisibleLines()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, left);
        QFETCH(QString, shown);
        QFETCH(QString, cut);
        EditorHarness e;
        setMarkedText(e.get(), text);
        e->Extraction(FindPattern("key", FindOptions{}));
        select(e.get(), from, to);
        e->Cut();
        QCOMPARE(e->toPlainText(), left);
        QCOMPARE(visibility(e.get()), shown);
        QCOMPARE(QApplication::clipboard()->text(), cut);
        // A single undo must bring everything back, so a cut that removes several separate
        // stretches has to be one undo step.
        e->Undo();
        QCOMPARE(e->toPlainText(), text);
    }

    void deleteOverASelectionCutsWithoutTheClipboard()
    {
        EditorHarness e;
        setMarkedText(e.get(), "key1\nhide\nkey2");
        e->Extraction(FindPattern("key", FindOptions{}));
        // The clipboard gets a known text first, so a Delete that wrote to it would be noticed. Of
        // 0 to 12, the whole first line goes and "ke" of the last one, leaving "hide" and "y2".
        QApplication::clipboard()->setText("kept");
        select(e.get(), 0, 12);
        QTest::keyClick(e.get(), Qt::Key_Delete);
        QCOMPARE(e->toPlainText(), QString("hide\ny2"));
        QCOMPARE(QApplication::clipboard()->text(), QString("kept"));
    }

    // No key, input-method, mouse or drop path changes a hidden line: over
    // a selection that spans hidden lines, what the view shows selected goes
    // as with Delete and typed text goes in where it was; a deletion at the
    // cursor that would reach a hidden line, a cut and a paste do nothing.
    // A conversion changes the shown parts of its selection, or the shown
    // lines of the whole text; reshaping reshapes each stretch of shown
    // lines on its own, and its paragraph ends at a hidden line. An
    // inserted keyword goes in as typed text, select paste pastes nothing,
    // and a hidden line is neither line-cut nor line-copied.
    void noEditChangesAHiddenLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<EditPath>("path");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("left");
        // "key1\nhide a\nkey2\nhide b\nkey3": starts 0, 5, 12, 17, 24.
        const QString text = "key1\nhide a\nkey2\nhide b\nkey3";
        // Positions 2 to 14 are "y1", the hidden "hide a" and "ke". Only the two shown parts go,
        // and "Q" lands where the selection began.
        QTest::newRow("typing") << text << EditPath::Typing << 2 << 14 << "keQ\nhide a\ny2\nhide b\nkey3";
        QTest::newRow("Backspace") << text << EditPath::Backspace << 2 << 14 << "ke\nhide a\ny2\nhide b\nkey3";
        QTest::newRow("Delete") << text << EditPath::Delete << 2 << 14 << "ke\nhide a\ny2\nhide b\nkey3";
        // The shown parts go first, then the line is split after "ke". This gives an empty line
        // above "hide a", which must itself be a shown line, or the list of hidden lines would
        // grow.
        QTest::newRow("Return") << text << EditPath::Return << 2 << 14 << "ke\n\nhide a\ny2\nhide b\nkey3";
        // The end at 26 lies inside "key3", so three shown lines are touched. The indent goes to
        // the start of each, not to the place where the selection starts.
        QTest::newRow("Tab indents the visible lines only")
            << text << EditPath::Tab << 2 << 26 << "\tkey1\nhide a\n\tkey2\nhide b\n\tkey3";
        QTest::newRow("Ctrl+/ comments the visible lines only")
            << text << EditPath::CtrlSlash << 2 << 26 << "//key1\nhide a\n//key2\nhide b\n//key3";
        QTest::newRow("Shift+Delete as Delete")
            << text << EditPath::ShiftDelete << 2 << 14 << "ke\nhide a\ny2\nhide b\nkey3";
        QTest::newRow("input method commit")
            << text << EditPath::InputMethodCommit << 2 << 14 << "ke漢\nhide a\ny2\nhide b\nkey3";
        // Composition text is not part of the document, so only the removal of the selected parts
        // appears in the expected text.
        QTest::newRow("input method composition")
            << text << EditPath::InputMethodPreedit << 2 << 14 << "ke\nhide a\ny2\nhide b\nkey3";
        // The selection starts at 4, the end of "key1". The two characters to be replaced are the
        // line break and the "h" of "hide a", so the whole commit is refused and even the selected
        // shown text stays.
        QTest::newRow("input method commit replacing more than the selection")
            << text << EditPath::InputMethodReplace << 4 << 14 << text;
        QTest::newRow("drop pastes nothing") << text << EditPath::Drop << 2 << 14 << text;
        QTest::newRow("the base editor's cut key cuts nothing") << text << EditPath::BaseCut << 2 << 14 << text;
        // The character before 12 is the line break that ends "hide a". Deleting it would join
        // "key2" to the hidden line. The next row is the same case from the other side, with the
        // break after "key1".
        QTest::newRow("Backspace at a line start below a hidden line") << text << EditPath::Backspace << 12 << 12 << text;
        QTest::newRow("Delete at a line end above a hidden line") << text << EditPath::Delete << 4 << 4 << text;
        // Unlike plain Delete, this key changes nothing here, even with shown text selected.
        QTest::newRow("Ctrl+Shift+Delete to the line end") << text << EditPath::CtrlShiftDelete << 2 << 14 << text;
        QTest::newRow("Ctrl+Backspace at a line start below a hidden line")
            << text << EditPath::CtrlBackspace << 12 << 12 << text;
        QTest::newRow("drop without a selection") << text << EditPath::Drop << 14 << 14 << text;
        // 6 to 9 lies wholly inside "hide a". No shown place exists for the typed letter, so it is
        // dropped rather than put into the hidden line.
        QTest::newRow("typing over a selection with no visible part") << text << EditPath::Typing << 6 << 9 << text;
        QTest::newRow("upper case of the shown parts")
            << text << EditPath::Upper << 2 << 14 << "keY1\nhide a\nKEy2\nhide b\nkey3";
        QTest::newRow("upper case of the whole text selected")
            << text << EditPath::Upper << 0 << 28 << "KEY1\nhide a\nKEY2\nhide b\nKEY3";
        QTest::newRow("full width of the shown parts")
            << text << EditPath::FullWidth << 2 << 14 << "ke\uff591\nhide a\n\uff4b\uff45y2\nhide b\nkey3";
        QTest::newRow("upper case of a selection with no visible part") << text << EditPath::Upper << 6 << 9 << text;
        // The first two lines are both shown, so a convertible stretch runs across a line break
        // here, followed by a hidden line and another stretch.
        QTest::newRow("upper case of shown lines one under the other")
            << "key1\nkey2\nhide\nkey3" << EditPath::Upper << 0 << 19 << "KEY1\nKEY2\nhide\nKEY3";
        // Tab width 4: the first line's tab takes one cell, the third line's
        // spaces four.
        const QString blanks = "key\t1\nhide\ta\nkeys    2\nhide    b\nkey3";
        // With no selection (0 to 0) the conversion takes the whole text. The tab after "key"
        // fills column 3 up to the stop at 4, hence one space; the tab in the hidden line stays.
        QTest::newRow("TAB to SPACE on the shown lines")
            << blanks << EditPath::TabsToSpaces << 0 << 0 << "key 1\nhide\ta\nkeys    2\nhide    b\nkey3";
        QTest::newRow("SPACE to TAB on the shown lines")
            << blanks << EditPath::SpacesToTabs << 0 << 0 << "key\t1\nhide\ta\nkeys\t2\nhide    b\nkey3";
        // Width 6: a character at the sixth column begins the next line.
        // "key1 aa bb\nhide a b c\nkey2 cc\nkey3 dd ee\nhide f g h": starts
        // 0, 11, 22, 30, 41.
        const QString prose = "key1 aa bb\nhide a b c\nkey2 cc\nkey3 dd ee\nhide f g h";
        QTest::newRow("fold the whole text: its shown lines")
            << prose << EditPath::Fold << 0 << 0 << "key1 \naa bb\nhide a b c\nkey2 \ncc\nkey3 \ndd ee\nhide f g h";
        // Position 3 is inside the first line and 25 inside "key2 cc". Both lines are folded as a
        // whole, while "key3 dd ee" lies beyond the selection and keeps its length.
        QTest::newRow("fold a selection: its shown lines")
            << prose << EditPath::Fold << 3 << 25 << "key1 \naa bb\nhide a b c\nkey2 \ncc\nkey3 dd ee\nhide f g h";
        // The cursor is in the first line. Its paragraph would normally run on, but "hide a b c"
        // stops it, so "key2 cc" is not drawn in.
        QTest::newRow("block reshaping: the paragraph ends at a hidden line")
            << prose << EditPath::BlockReshape << 2 << 2 << "key1 \naa bb\nhide a b c\nkey2 cc\nkey3 dd ee\nhide f g h";
        // "Q" makes the line "key1 aa bbQ". Five characters fit on a line, so it breaks into "key1
        // ", "aa bb" and "Q".
        QTest::newRow("reshaping while typing: the paragraph ends at a hidden line")
            << prose << EditPath::TypingReshaped << 10 << 10
            << "key1 \naa bb\nQ\nhide a b c\nkey2 cc\nkey3 dd ee\nhide f g h";
        QTest::newRow("a keyword inserted over a selection goes in as typed")
            << text << EditPath::InsertKeyword << 2 << 14 << "keW\nhide a\ny2\nhide b\nkey3";
        // Position 7 is inside "hide a". The cursor can be put there by code although the line is
        // not visible, so the insertion has to check this itself.
        QTest::newRow("a keyword inserted in a hidden line goes nowhere")
            << text << EditPath::InsertKeyword << 7 << 7 << text;
        QTest::newRow("select paste pastes nothing") << text << EditPath::SelectPaste << 2 << 14 << text;
        QTest::newRow("line cut of a hidden line") << text << EditPath::LineCut << 7 << 7 << text;
        QTest::newRow("line copy of a hidden line") << text << EditPath::LineCopy << 7 << 7 << text;
    }

    void noEditChangesAHiddenLine()
    {
        QFETCH(QString, text);
        QFETCH(EditPath, path);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, left);
        EditorHarness e;
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        e.settings->chk_lfformat = false;
        e.settings->tabcolm = 4;
        e.settings->chk_blocktop = false;
        setMarkedText(e.get(), text);
        QVERIFY(e->Extraction(FindPattern("key", FindOptions{})));
        // Taken after the extraction and before the edit, so it holds just the lines that the edit
        // has to leave alone.
        const QStringList hidden = hiddenLines(e.get());
        // This must come after Extraction, which moves the cursor and would undo the selection.
        select(e.get(), from, to);
        run(e.get(), path, from);
        QCOMPARE(e->toPlainText(), left);
        // The text alone would not show a hidden line that became visible, so the hidden lines are
        // compared too.
        QCOMPARE(hiddenLines(e.get()), hidden);
    }

    // Undo and redo take no step that would change a hidden line (one made
    // before the view): the step stays in the history, for the view's end.
    // Steps made in the view are taken.
    void historyStepsSpareHiddenLines_data()
    {
        QTest::addColumn<bool>("redo");
        QTest::newRow("undo") << false;
        QTest::newRow("redo") << true;
    }

    void historyStepsSpareHiddenLines()
    {
        QFETCH(bool, redo);
        EditorHarness e;
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        setMarkedText(e.get(), "key1\n|hide a\nkey2\nhide b\nkey3");
        // "Z" goes into "hide a" before the view exists, so this history step belongs to a line
        // that is about to be hidden. For redo it is taken back at once and waits as a step to
        // redo.
        QTest::keyClicks(e.get(), "Z");
        if (redo)
            QTest::keyClick(e.get(), Qt::Key_Z, Qt::ControlModifier);
        const QString before = e->toPlainText();
        QVERIFY(e->Extraction(FindPattern("key", FindOptions{})));
        // Done for undo only, because typing would throw away the steps that can be redone, and
        // with them the one under test.
        if (!redo) {
            // "key2" starts at 13.
            select(e.get(), 13, 13);
            QTest::keyClicks(e.get(), "Y");
            // This undo takes back "Y", a step made inside the view, and so is allowed. The next
            // step in line is then the "Z" in the hidden line.
            QTest::keyClick(e.get(), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(e->toPlainText(), before);
        }
        const QStringList hidden = hiddenLines(e.get());
        QTest::keyClick(e.get(), redo ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e->toPlainText(), before);
        QCOMPARE(hiddenLines(e.get()), hidden);
        // Exactly one message is expected: the refused step reports itself, and the allowed undo
        // of "Y" before it must not have done so.
        QCOMPARE(e.window.messages, QStringList{"隠れている行が変わるため、該当行抽出中は実行できません|5000"});
        // The refused step must still be in the history, so the same key works once the view has
        // ended.
        e->UnExtraction();
        QTest::keyClick(e.get(), redo ? Qt::Key_Y : Qt::Key_Z, Qt::ControlModifier);
        const QString after = redo ? "key1\nZhide a\nkey2\nhide b\nkey3" : "key1\nhide a\nkey2\nhide b\nkey3";
        QCOMPARE(e->toPlainText(), after);
    }

    // A drag of the selection carries what Ctrl+C carries: the visible
    // lines, and the selection stays.
    void aDragCarriesTheVisibleLines()
    {
        EditorHarness e;
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        setMarkedText(e.get(), "key1\nhide a\nkey2\nhide b\nkey3");
        e->Extraction(FindPattern("key", FindOptions{}));
        select(e.get(), 2, 14);
        e->Copy();
        const QString copied = QApplication::clipboard()->text();
        QCOMPARE(copied, QString("y1\nke\n"));
        // The target has to exist before the drag starts, as it records the text dropped on it.
        DropElsewhere target;
        // Position 3 is inside the selection from 2 to 14. A press there starts a drag; a press
        // outside it would begin a new selection.
        dragOutOfTheTop(e.get(), pointAt(e.get(), 3));
        QCOMPARE(target.texts, QStringList{copied});
        // The text must be complete after the drag: the source loses neither the dragged parts nor
        // the hidden line between them.
        QCOMPARE(e->toPlainText(), QString("key1\nhide a\nkey2\nhide b\nkey3"));
    }
};

// The class with Q_OBJECT is defined in a source file, so its moc output has to be included after
// it.
QTEST_MAIN(TestTextEditExtract)
#include "tst_texteditextract.moc"
