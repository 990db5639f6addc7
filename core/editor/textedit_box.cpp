// Box (rectangular) selection: the box by display columns, its keys, and
// its copy, cut and paste through the process's box clipboard.

#include "core/editor/textedit.h"

#include "core/editor/boxgeometry.h"
#include "core/text/displaycolumn.h"
#include "core/text/linelimit.h"
#include "core/settings/keytext.h"
#include "core/editor/processbuffers.h"
#include "core/settings/settings.h"

#include <QApplication>
#include <QClipboard>
#include <QHash>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

#include <optional>

namespace {

const QString kCopyAct = QStringLiteral("copyAct");
const QString kCutAct = QStringLiteral("cutAct");

struct VisualLine {
    int start = 0;
    QString text;
    bool endsBlock = true;  // the line ends where its block ends
};

// The visual line at a position (with wrapping off, its block).
VisualLine visualLineAt(QTextDocument* document, int position)
{
    QTextCursor cursor(document);
    cursor.setPosition(position);
    cursor.movePosition(QTextCursor::StartOfLine);
    VisualLine line;
    line.start = cursor.position();
    cursor.movePosition(QTextCursor::EndOfLine);
    const QTextBlock block = cursor.block();
    line.text = block.text().mid(line.start - block.position(), cursor.position() - line.start);
    line.endsBlock = cursor.atBlockEnd();
    return line;
}

// The visual line below the one starting at lineStart; false at the last.
bool nextVisualLine(QTextDocument* document, int lineStart, VisualLine& line)
{
    QTextCursor cursor(document);
    cursor.setPosition(lineStart);
    if (!cursor.movePosition(QTextCursor::Down))
        return false;
    line = visualLineAt(document, cursor.position());
    return line.start > lineStart;
}

// Where the box's moving corner stands for a cursor moved up or down to
// position: there, unless the cursor stands left of the anchor column
// because a tab or a wide character reaches over that column (the move
// keeps the cursor's x, which falls inside it). That character is then in
// the box, and the corner lies after it. Nothing when the line ends before
// the anchor column.
std::optional<int> boxCornerAt(QTextDocument* document, int position, int anchorColumn, int tab)
{
    const VisualLine line = visualLineAt(document, position);
    if (DisplayColumn::At(line.text, 0, position - line.start, tab) >= anchorColumn)
        return position;
    int index = DisplayColumn::IndexAtColumn(line.text, 0, line.text.size(), anchorColumn, tab);
    const int column = DisplayColumn::At(line.text, 0, index, tab);
    if (column < anchorColumn) {
        if (index >= line.text.size())
            return std::nullopt;
        index = DisplayColumn::Next(line.text, index, line.text.size(), column, tab).end;
    }
    return line.start + index;
}

}  // namespace

void TextEdit::SetBoxselMode(bool on)
{
    boxselMode = on;
    boxAnchorPos = 0;
    boxEndPos = 0;
    boxAnchorColumn = 0;
    boxEndColumn = 0;
}

void TextEdit::BoxselStart()
{
    boxAnchorPos = boxEndPos = textCursor().position();
    boxAnchorColumn = boxEndColumn = GetDisplayColumn();
}

void TextEdit::ClearBoxselArea()
{
    setExtraSelections(QList<QTextEdit::ExtraSelection>());
}

QVector<TextEdit::BoxRow> TextEdit::BoxRows() const
{
    QVector<BoxRow> rows;
    QTextDocument* doc = document();
    if (boxAnchorPos >= doc->characterCount() - 1)
        return rows;
    const int tab = Settings::Instance()->tabcolm;
    VisualLine line = visualLineAt(doc, boxAnchorPos);
    // The column of the anchor in its line decides where each row starts.
    const int column = DisplayColumn::At(line.text, 0, boxAnchorPos - line.start, tab);
    while (!cancelRequested) {
        // The anchor's line always gives a row; the lines below belong to
        // the box while their position at the anchor column comes before
        // the moving corner. A short line is not lengthened: its row is
        // empty.
        if (!rows.isEmpty()
            && line.start + DisplayColumn::IndexAtColumn(line.text, 0, line.text.size(), column, tab) >= boxEndPos)
            break;
        const BoxGeometry::Span span = BoxGeometry::RowSpan(line.text, boxAnchorColumn, boxEndColumn, tab);
        rows.append({line.start, line.text, span.start, span.end});
        if (!nextVisualLine(doc, line.start, line))
            break;
    }
    return rows;
}

void TextEdit::UpdateBoxselArea()
{
    if (!boxselMode)
        return;
    QTextCharFormat format;
    format.setBackground(Settings::Instance()->color_boxcolor);
    QList<QTextEdit::ExtraSelection> selections;
    for (const BoxRow& row : BoxRows()) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(document());
        selection.cursor.setPosition(row.lineStart + row.start);
        selection.cursor.setPosition(row.lineStart + row.end, QTextCursor::KeepAnchor);
        selection.format = format;
        selections.append(selection);
    }
    setExtraSelections(selections);
}

void TextEdit::BoxKeyPress(QKeyEvent* event)
{
    if (isReadOnly() || IsEditLocked())
        return;
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    QTextDocument* doc = document();
    const int tab = Settings::Instance()->tabcolm;
    const bool control = event->modifiers() & Qt::ControlModifier;
    // The moving corner goes where the cursor went, unless that would put
    // it left of the anchor column.
    const auto takeStep = [this](const QTextCursor& moved) {
        const int column = GetCursorDisplayColumn(moved);
        if (column <= 0 || column < boxAnchorColumn)
            return false;
        boxEndColumn = column;
        boxEndPos = moved.position();
        setTextCursor(moved);
        return true;
    };
    switch (event->key()) {
    case Qt::Key_Escape:
        ProcessBuffers::Instance()->BoxBufClear();
        ClearBoxselArea();
        emit BoxselMode(false);
        break;
    case Qt::Key_Left:
        if (cursor.atBlockStart())
            break;
        if (control) {
            WordLeft();
            cursor = textCursor();
        } else {
            cursor.movePosition(QTextCursor::Left);
        }
        if (!takeStep(cursor))
            boxEndColumn = boxAnchorColumn;
        break;
    case Qt::Key_Up:
        cursor.movePosition(QTextCursor::Up);
        if (cursor.position() < boxAnchorPos) {
            boxEndPos = boxAnchorPos;
            boxEndColumn = boxAnchorColumn;
        } else {
            boxEndPos = boxCornerAt(doc, cursor.position(), boxAnchorColumn, tab).value_or(cursor.position());
            setTextCursor(cursor);
        }
        break;
    case Qt::Key_Right:
        if (control) {
            WordRight(false);
            cursor = textCursor();
        } else {
            cursor.movePosition(QTextCursor::Right);
        }
        takeStep(cursor);
        break;
    case Qt::Key_Down:
        cursor.movePosition(QTextCursor::Down);
        if (takeStep(cursor))
            break;
        // Left of the anchor column inside a character over it: the corner
        // goes down with its column, as it goes up.
        if (const std::optional<int> corner = boxCornerAt(doc, cursor.position(), boxAnchorColumn, tab)) {
            boxEndPos = *corner;
            setTextCursor(cursor);
        }
        break;
    default: {
        // No typing in box mode: only the copy and cut keys act.
        const QString keyText = keyEventToText(event);
        if (!keyText.isEmpty() && keyText == CachedShortcut(kCopyAct))
            BoxCopyCut(false);
        else if (!keyText.isEmpty() && keyText == CachedShortcut(kCutAct))
            BoxCopyCut(true);
        break;
    }
    }
    UpdateBoxselArea();
}

void TextEdit::BoxCopyCut(bool cut)
{
    ClearBoxselArea();
    ProcessBuffers* buffers = ProcessBuffers::Instance();
    buffers->BoxBufClear();
    const QVector<BoxRow> rows = BoxRows();
    QString collected;
    for (const BoxRow& row : rows) {
        const QString text = row.text.mid(row.start, row.end - row.start);
        buffers->BoxBufAppend(text);
        collected += text + QLatin1Char('\n');
    }
    if (cut && !isReadOnly() && !IsEditLocked()) {
        // From the last row up, so that the positions of the rows above
        // stay right; one undo step.
        QTextCursor edit(document());
        edit.beginEditBlock();
        for (int i = rows.size() - 1; i >= 0; --i) {
            const BoxRow& row = rows.at(i);
            if (row.end == row.start)
                continue;
            edit.setPosition(row.lineStart + row.start);
            edit.setPosition(row.lineStart + row.end, QTextCursor::KeepAnchor);
            edit.removeSelectedText();
            boxEndPos -= row.end - row.start;
        }
        edit.endEditBlock();
    }
    QTextCursor cursor = textCursor();
    cursor.setPosition(qMin(boxAnchorPos, document()->characterCount() - 1));
    setTextCursor(cursor);
    emit BoxselMode(false);
    QApplication::clipboard()->setText(collected, QClipboard::Clipboard);
}

void TextEdit::BoxPaste()
{
    const ProcessBuffers* buffers = ProcessBuffers::Instance();
    const int rowCount = buffers->BoxBufCount();
    if (rowCount == 0)
        return;
    QTextDocument* doc = document();
    const int tab = Settings::Instance()->tabcolm;
    const int origin = textCursor().position();
    const int column = GetDisplayColumn();

    // The lines the rows go to are found first: inside the edit block the
    // layout, which knows the visual lines, is not up to date.
    QVector<VisualLine> targets{visualLineAt(doc, origin)};
    VisualLine below;
    while (targets.size() < rowCount && nextVisualLine(doc, targets.last().start, below))
        targets.append(below);
    const bool lastLineReached = !nextVisualLine(doc, targets.last().start, below);

    // Where on each target line its row goes, and the spaces it needs there.
    struct Insertion {
        int position;
        QString text;
    };
    QVector<Insertion> insertions;
    bool endsDocument = false;
    for (int i = 0; i < targets.size(); ++i) {
        const VisualLine& line = targets.at(i);
        const int padding = line.endsBlock ? BoxGeometry::PaddingTo(line.text, column, tab) : 0;
        const int index =
            padding > 0 ? line.text.size() : DisplayColumn::IndexAtColumn(line.text, 0, line.text.size(), column, tab);
        const int position = line.start + index;
        insertions.append({position, QString(padding, QLatin1Char(' ')) + buffers->BoxBufAt(i)});
        endsDocument = position == doc->characterCount() - 1;
    }
    // A row inserted at the very end of the document is followed by a line
    // break. Rows beyond the last line go to new lines at the end, each
    // padded to the column (and so followed by a line break as well).
    if (lastLineReached && endsDocument)
        insertions.last().text += QLatin1Char('\n');
    QString tail;
    if (rowCount > targets.size() && !endsDocument)
        tail += QLatin1Char('\n');
    for (int i = targets.size(); i < rowCount; ++i)
        tail += QString(column - 1, QLatin1Char(' ')) + buffers->BoxBufAt(i) + QLatin1Char('\n');

    // Rows that would make a line longer than the limit are refused whole
    // (the rows of wrapped lines go into one line together).
    QHash<int, qint64> grown;
    for (const Insertion& insertion : insertions)
        grown[doc->findBlock(insertion.position).blockNumber()] += insertion.text.size();
    bool fits = LineLimit::fits(tail);
    for (auto it = grown.cbegin(); fits && it != grown.cend(); ++it)
        fits = doc->findBlockByNumber(it.key()).length() - 1 + it.value() <= LineLimit::maxLength();
    if (!fits) {
        TellLineTooLong();
        return;
    }

    QTextCursor edit(doc);
    edit.beginEditBlock();
    if (!tail.isEmpty()) {
        edit.movePosition(QTextCursor::End);
        edit.insertText(tail);
    }
    for (int i = insertions.size() - 1; i >= 0; --i) {
        edit.setPosition(insertions.at(i).position);
        edit.insertText(insertions.at(i).text);
    }
    edit.endEditBlock();

    QTextCursor cursor = textCursor();
    cursor.setPosition(origin);
    setTextCursor(cursor);
    QApplication::clipboard()->clear(QClipboard::Clipboard);
}
