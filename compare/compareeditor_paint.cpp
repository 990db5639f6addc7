// Painting of the compare editor: the margin with the file's line numbers,
// the differences under the text and the white-space marks over it.

#include "compare/compareeditor.h"

#include "compare/comparepaint.h"
#include "compare/comparesettings.h"

#include <QPainter>
#include <QTextBlock>

// Walks down from the first visible block and takes each block's top from the bottom of the one
// before, so only the first needs moving by the content offset. The number comes from
// ShownLineNumber(), not from the block number, since the layout puts padding rows among the
// file's lines.
void CompareEditor::DiffLineNumberAreaPaintEvent(QPaintEvent* event)
{
    const CompareSettings* s = CompareSettings::Instance();
    if (!s->chk_linenumber)
        return;
    QPainter painter(lineNumberArea);
    painter.fillRect(event->rect(), s->color_lnumbackcolor);
    QFont font = s->ShownTextFont();
    // One point below the text font, but at least 1, as setPointSize() takes only sizes above
    // zero.
    font.setPointSize(qMax(1, font.pointSize() - 1));
    const int cursorBlock = textCursor().blockNumber();
    const int height = fontMetrics().height();
    QTextBlock block = firstVisibleBlock();
    int top = int(blockBoundingGeometry(block).translated(contentOffset()).top());
    int bottom = top + int(blockBoundingRect(block).height());
    while (block.isValid() && top <= event->rect().bottom()) {
        if (block.isVisible() && bottom >= event->rect().top()) {
            const int number = block.blockNumber();
            const int line = ShownLineNumber(block);
            // A result of 0 or less leaves the margin blank beside that row.
            const QString text = line > 0 ? QString::number(line) : QStringLiteral(" ");
            // A fresh copy for each row, so the bold of the cursor's row does not carry over to
            // the next.
            QFont f = font;
            f.setBold(number == cursorBlock);
            painter.setFont(f);
            painter.setPen(number == cursorBlock ? s->color_cursorcolor : s->color_lnumforecolor);
            painter.drawText(0, top, lineNumberArea->width() - 2, height, Qt::AlignRight, text);
        }
        block = block.next();
        top = bottom;
        bottom = top + int(blockBoundingRect(block).height());
    }
}

// The order of the three steps sets the layers. The first painter must be gone before the base
// class opens its own on the same viewport, hence the inner scope. Without a partner editor just
// the base class paints.
void CompareEditor::paintEvent(QPaintEvent* event)
{
    if (partnerEditor) {
        QPainter painter(viewport());
        paintDifferences(painter, event->rect());
    }
    QPlainTextEdit::paintEvent(event);
    if (partnerEditor) {
        QPainter painter(viewport());
        paintMarks(painter, event->rect());
    }
}

void CompareEditor::paintDifferences(QPainter& painter, const QRect& area)
{
    const CompareSettings* s = CompareSettings::Instance();
    const bool ownDiffs = !lineDiffs.isEmpty();
    const bool otherDiffs = partnerEditor->HasLineDiffs();
    if (!ownDiffs && !otherDiffs)
        return;
    const QPointF offset = contentOffset();
    const int width = viewport()->width();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF r = blockBoundingGeometry(block).translated(offset);
        if (r.top() > area.bottom())
            break;
        if (!block.isVisible())
            continue;
        const int number = block.blockNumber();
        const QList<LineDiff> own = ownDiffs ? LineDiffsAt(number) : QList<LineDiff>();
        // Rows are aligned by block number across the panes, so a row is tinted here even when
        // only the partner has ranges in it, say text opposite a padding row.
        const bool changed = !own.isEmpty() || (otherDiffs && !partnerEditor->LineDiffsAt(number).isEmpty());
        if (!changed)
            continue;
        // The row's background goes first; in the other order it would cover the ranges.
        painter.fillRect(QRectF(0, r.top(), width, r.height()), s->color_diffbackcolor);
        ComparePaint::fillRanges(painter, this, block, own, s->color_diffdeletecolor, s->color_diffinsertcolor);
    }
}

void CompareEditor::paintMarks(QPainter& painter, const QRect& area)
{
    const CompareSettings* s = CompareSettings::Instance();
    const QPointF offset = contentOffset();
    const int cursorBlock = textCursor().blockNumber();
    const int width = viewport()->width();
    ComparePaint::Marks marks(font(), s->color_forecolor, s->color_ctrlcolor, s->tab, s->zenspc);
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF r = blockBoundingGeometry(block).translated(offset);
        if (r.top() > area.bottom())
            break;
        if (!block.isVisible())
            continue;
        const bool last = !block.next().isValid();
        marks.paintBlock(painter, this, block, !last, last);
        if (block.blockNumber() == cursorBlock) {
            painter.save();
            painter.setPen(s->color_cursorcolor);
            // The last pixel row inside the block: top 40 and height 16 give a bottom of 56 and
            // the line at 55.
            const int y = int(r.bottom()) - 1;
            painter.drawLine(0, y, width, y);
            painter.restore();
        }
    }
}
