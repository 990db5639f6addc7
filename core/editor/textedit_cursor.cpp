// Positions as line and display column, moves, word moves and the word at
// the cursor, bookmarks, the reaction to cursor moves and the link to the
// small view.

#include "core/editor/textedit.h"

#include "core/text/chartype.h"
#include "core/text/displaycolumn.h"
#include "core/editor/editorwindow.h"
#include "core/editor/linenumberarea.h"
#include "core/settings/settings.h"
#include "core/editor/smallviewlink.h"
#include "core/editor/wordrun.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Translates between document positions and display columns, in which a tab may fill several
// columns, and moves the cursor by line, column or word. It also keeps the bookmarks and reacts to
// cursor moves. SlotCursorPositionChanged is the centre of that reaction: it stores the line,
// column, position and block that later calls compare with, reports them and repaints the lines
// concerned. The small view gets its scroll data at once, while its text is copied either directly
// or after a pause, depending on layoutTextStale and layoutCopyTimer.
int tabWidth()
{
    return Settings::Instance()->tabcolm;
}

}  // namespace

// ---- Position queries ----

int TextEdit::GetDisplayColumn() const
{
    return GetCursorDisplayColumn(textCursor());
}

// The cursor comes by value because LineStartPosition moves it. Its position is therefore read
// first, and the column counts from the start of the visual line, not of the block.
int TextEdit::GetCursorDisplayColumn(QTextCursor cursor) const
{
    const QTextBlock block = cursor.block();
    const int position = cursor.position();
    const int lineStart = LineStartPosition(&cursor);
    return DisplayColumn::At(block.text(), lineStart - block.position(), position - block.position(), tabWidth());
}

// Unlike GetDisplayColumn, this measures from the start of the block, so wrapping does not change
// the result. Lines count from 1.
LineColumn TextEdit::GetLineColumn() const
{
    const QTextCursor cursor = textCursor();
    return LineColumn{cursor.blockNumber() + 1,
        DisplayColumn::At(cursor.block().text(), 0, cursor.positionInBlock(), tabWidth())};
}

int TextEdit::DisplayColumnAt(const QString& text, int from, int to) const
{
    return DisplayColumn::At(text, from, to, tabWidth());
}

// Moves the caller's cursor to the start of its visual line and drops its selection, so callers
// that still need the old place pass a copy or save the position.
int TextEdit::LineStartPosition(QTextCursor* cursor) const
{
    cursor->movePosition(QTextCursor::StartOfLine);
    return cursor->position();
}

// ---- Moves ----

void TextEdit::MoveToLineColumn(int line, int column)
{
    if (line == 0 && column == 0)
        return;
    QTextBlock block = document()->findBlockByNumber(line - 1);
    if (!block.isValid()) {
        // A line beyond the end goes to the last line, one before the
        // first to the start.
        block = line > 1 ? document()->lastBlock() : document()->firstBlock();
    }
    QTextCursor cursor(block);
    setTextCursor(cursor);
    ensureCursorVisible();
    // The column counts just when the setting is on; otherwise the cursor stays at the start of
    // the line.
    if (Settings::Instance()->chk_column && column > 0) {
        const QString text = block.text();
        const int index = DisplayColumn::IndexAtColumn(text, 0, text.size(), column, tabWidth());
        cursor.setPosition(block.position() + index);
        setTextCursor(cursor);
    }
}

void TextEdit::JumpLineColumn(int line, int column)
{
    setCenterOnScroll(true);
    MoveToLineColumn(line, column);
    ensureCursorVisible();
    // Centring is forced for the jump alone, then goes back to what the setting says.
    setCenterOnScroll(Settings::Instance()->chk_scrollcenter);
}

void TextEdit::SetCursorPosition(int lineno)
{
    if (lineno >= 0)
        JumpLineColumn(lineno, 0);
    SetScrollPosition(0);
}

// Codes 1 to 4 pick the target, and another code changes nothing. Cases 3 and 4 work on the visual
// line. The move drops the selection.
void TextEdit::JumpCursor(int where)
{
    QTextCursor::MoveOperation operation;
    switch (where) {
    case 1:
        operation = QTextCursor::Start;
        break;
    case 2:
        operation = QTextCursor::End;
        break;
    case 3:
        operation = QTextCursor::StartOfLine;
        break;
    case 4:
        operation = QTextCursor::EndOfLine;
        break;
    default:
        return;
    }
    QTextCursor cursor = textCursor();
    cursor.movePosition(operation, QTextCursor::MoveAnchor);
    setTextCursor(cursor);
}

void TextEdit::WordRight(bool select)
{
    QTextCursor cursor = textCursor();
    // Setting the position drops the old selection, so with select the new one starts at the
    // cursor; a second call does not extend the first.
    cursor.setPosition(cursor.position());
    if (!cursor.atBlockEnd()) {
        const QTextBlock block = cursor.block();
        // A copy finds the end of the visual line, which WordRun takes as an offset in the block.
        QTextCursor lineEnd = cursor;
        lineEnd.movePosition(QTextCursor::EndOfLine);
        const int stop = WordRun::RightStop(
            block.text(), cursor.positionInBlock(), lineEnd.position() - block.position());
        cursor.setPosition(block.position() + stop, select ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    }
    setTextCursor(cursor);
}

void TextEdit::WordLeft()
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(cursor.position());
    if (!cursor.atBlockStart()) {
        const QTextBlock block = cursor.block();
        QTextCursor lineStart = cursor;
        LineStartPosition(&lineStart);
        const int stop = WordRun::LeftStop(
            block.text(), cursor.positionInBlock(), lineStart.position() - block.position());
        cursor.setPosition(block.position() + stop);
    }
    setTextCursor(cursor);
}

// Walks from the start of the visual line to the given column, counted from 1. If a and b take one
// column each, column 5 on a line "ab" reaches c = 3 at its end, and two spaces are inserted
// unless noPadding is set.
void TextEdit::MoveToDisplayColumn(QString& text, QTextCursor* cursor, int column, bool noPadding)
{
    if (column <= 0)
        return;
    LineStartPosition(cursor);
    int c = 1;
    while (c < column) {
        if (cursor->atBlockEnd()) {
            if (noPadding)
                break;
            // The caller's copy of the text follows the inserted space.
            const int position = cursor->position();
            // The position is read before this, since the insertion moves the cursor. It is a
            // document position used as an index into text, so text has to match the document from
            // its start.
            cursor->insertText(QStringLiteral(" "));
            if (position <= text.size())
                text.insert(position, QLatin1Char(' '));
            ++c;
            continue;
        }
        const int next = CharType::NextColumn(document()->characterAt(cursor->position()).unicode(), c, tabWidth());
        // A wide character or tab that would pass the column is not entered: with c = 1, next = 9
        // and column = 5 the cursor stays in front of it.
        if (next > column)
            break;
        cursor->movePosition(QTextCursor::NextCharacter);
        c = next;
    }
}

// ---- Words ----

QString TextEdit::GetCursorWord(bool underscoreEnds)
{
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return cursor.selectedText();
    // A cancel left from an earlier process would otherwise end this search at once. The word runs
    // from the cursor on; letters before the cursor are not included.
    cancelRequested = false;
    const QString text = cursor.block().text();
    const int from = cursor.positionInBlock();
    const int end = WordRun::CursorWordEnd(text, from, getwordCount, underscoreEnds, [this] { return cancelRequested; });
    return text.mid(from, end - from);
}

// ---- Bookmarks ----

void TextEdit::SetSiori(int slot, int line, int column)
{
    if (line == 0 || slot < 0 || slot > 3)
        return;
    siori[slot].line = line;
    siori[slot].column = column;
    emit SioriChanged();
}

bool TextEdit::GetSiori(int slot, int& line, int& column) const
{
    if (slot < 0 || slot > 9) {
        line = 0;
        column = 0;
        return false;
    }
    // A negative stored line reads as 0 and so counts as not set.
    line = qMax(siori[slot].line, 0);
    column = siori[slot].column;
    return line != 0;
}

void TextEdit::SioriClear()
{
    for (Siori& slot : siori)
        slot = Siori();
    emit SioriChanged();
}

int TextEdit::FindSioriSlot(int line) const
{
    for (int slot = 0; slot < 4; ++slot) {
        if (siori[slot].line == line)
            return slot;
    }
    return -1;
}

// ---- Cursor moves ----

void TextEdit::ResumeUpdates()
{
    // Updates go on first, because the slot returns early while they are off. Calling it then
    // catches up with moves made in the meantime.
    setUpdatesEnabled(true);
    SlotCursorPositionChanged();
}

void TextEdit::SlotCursorPositionChanged()
{
    getwordCount = 0;
    if (!updatesEnabled() || colsModeOn)
        return;
    HighlightBrackets();
    const QTextCursor cursor = textCursor();
    const QTextBlock block = cursor.block();
    const QString text = block.text();
    const int inBlock = cursor.positionInBlock();
    cursorLine = block.blockNumber() + 1;
    // Counted from the start of the block, as in GetLineColumn.
    cursorColumn = DisplayColumn::At(text, 0, inBlock, tabWidth());
    lastCursorPosition = cursor.position();
    // At the end of a line there is no character to report, so a null QChar is sent.
    emit CursorInfo(cursorLine, cursorColumn, inBlock < text.size() ? text.at(inBlock) : QChar());
    ShowSelectionSize(cursor);
    // The old block number has to be used here before the next line overwrites it.
    UpdateCursorLineArea(lastCursorBlock, block.blockNumber());
    lastCursorBlock = block.blockNumber();
    ScheduleLayoutCopy();
}

void TextEdit::SlotSelectionChanged()
{
    // A move reports its cursor first and its selection after it.
    const QTextCursor cursor = textCursor();
    // A different position means the cursor slot has not recorded this move, for example because
    // updates were off, so the full reaction runs.
    if (cursor.position() != lastCursorPosition)
        SlotCursorPositionChanged();
    else if (updatesEnabled() && !colsModeOn)
        ShowSelectionSize(cursor);
}

void TextEdit::ShowSelectionSize(const QTextCursor& cursor)
{
    // Selections hold one character per position, a line break included.
    if (cursor.hasSelection()) {
        // Selecting "ab", the line break and "cd" gives 5.
        ShowWindowMessage(
            QStringLiteral("選択範囲= %1 文字").arg(cursor.selectionEnd() - cursor.selectionStart(), 3), 0);
    }
}

void TextEdit::UpdateCursorLineArea(int oldBlock, int newBlock)
{
    // The cursor line is marked by an underline and by its bold number; only
    // the two lines concerned are painted again.
    const Settings* s = Settings::Instance();
    const bool numbers = s->chk_linenumber && lineNumberArea;
    if (!s->cursorback && !numbers)
        return;
    for (const int number : {oldBlock, newBlock}) {
        const QTextBlock block = document()->findBlockByNumber(number);
        if (!block.isValid() || !block.isVisible())
            continue;
        // The geometry is in content coordinates; contentOffset brings it to the viewport.
        // Rounding outward covers fractional edges.
        const QRect rect = blockBoundingGeometry(block).translated(contentOffset()).toAlignedRect();
        if (!rect.intersects(viewport()->rect()))
            continue;
        if (s->cursorback)
            viewport()->update(0, rect.top(), viewport()->width(), rect.height());
        if (numbers)
            lineNumberArea->update(0, rect.top(), lineNumberArea->width(), rect.height());
    }
}

// ---- Small view ----

void TextEdit::SetScrollPosition(int value)
{
    // The value is ignored: the position sent comes from the view itself. A viewport 600 high with
    // lines of 20 reports 30 visible lines.
    Q_UNUSED(value);
    if (!layoutEdit)
        return;
    const int lineHeight = QFontMetrics(Settings::Instance()->font_text).height();
    const int visible = lineHeight > 0 ? viewport()->height() / lineHeight : 0;
    emit CurrentPositionChanged(firstVisibleBlock().blockNumber(), visible, textCursor().position());
}

void TextEdit::NotifyLayoutEdit()
{
    if (!layoutEdit)
        return;
    if (document()->isModified() || layoutTextStale)
        CopyToLayoutEdit();
    SetScrollPosition(0);
}

void TextEdit::ScheduleLayoutCopy()
{
    // Copying a large text takes a while, so edits (typing, paste, cut,
    // undo) hand it over once they pause. Any change counts, also an undo
    // back to the saved text or a reload, which leave the document
    // unmodified.
    if (!layoutEdit)
        return;
    // Starting a running timer again puts off its timeout, so a series of edits leads to one copy.
    if (layoutTextStale)
        layoutCopyTimer.start();
    SetScrollPosition(0);
}

void TextEdit::CopyToLayoutEdit()
{
    // A copy made directly replaces the pending one, so the timer must not repeat it.
    layoutCopyTimer.stop();
    layoutTextStale = false;
    if (layoutEdit)
        layoutEdit->CopyText(document());
}
