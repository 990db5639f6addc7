/*
 * Shows a text wrapped and read-only, with its changed ranges coloured and marks drawn over it.
 * ShowLine stores the ranges and sets the text; paintEvent then paints in layers: range colours,
 * the base class's text, marks. The mouse handlers pass a press to both selectionDrag and the base
 * class, but a move or release that selectionDrag takes goes no further.
 */
#include "compare/comparelineeditor.h"

#include "compare/comparecolumns.h"
#include "core/editor/celldocumentlayout.h"
#include "compare/comparepaint.h"
#include "compare/comparesettings.h"
#include "core/syntax/highlighter.h"

#include <QPainter>
#include <QTextBlock>

CompareLineEditor::CompareLineEditor(QWidget* parent)
    : QPlainTextEdit(parent)
    , highlighter(new Highlighter(CellDocumentLayout::Install(this, CompareColumns::Rule)))
{
    const CompareSettings* s = CompareSettings::Instance();
    const QFont shown = s->ShownTextFont();
    setFont(shown);
    setWordWrapMode(QTextOption::WordWrap);
    setReadOnly(true);
    // Follows setReadOnly, which resets these flags itself; the other way round, selecting by
    // keyboard would be lost.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTabStopDistance(QFontMetricsF(shown).horizontalAdvance(QLatin1Char(' ')) * s->tabcolm);
}

void CompareLineEditor::ShowLine(const QString& text, const QList<LineDiff>& ranges)
{
    difflist = ranges;
    setPlainText(text);
}

void CompareLineEditor::mousePressEvent(QMouseEvent* event)
{
    // Taken first, because the base class's press handling moves the cursor and can drop the
    // selection a drag would carry.
    const QTextCursor before = textCursor();
    QPlainTextEdit::mousePressEvent(event);
    selectionDrag.Pressed(event, before);
}

void CompareLineEditor::mouseMoveEvent(QMouseEvent* event)
{
    if (!selectionDrag.TakesMove(event))
        QPlainTextEdit::mouseMoveEvent(event);
}

void CompareLineEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (!selectionDrag.TakesRelease(event))
        QPlainTextEdit::mouseReleaseEvent(event);
}

void CompareLineEditor::paintEvent(QPaintEvent* event)
{
    const CompareSettings* s = CompareSettings::Instance();
    const QPointF offset = contentOffset();
    const int height = viewport()->height();
    // This painter ends with its block, before the base class opens its own: a device takes one
    // active painter at a time. Painted after the text, the colours would cover it.
    if (!difflist.isEmpty()) {
        QPainter painter(viewport());
        for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
            if (blockBoundingGeometry(block).translated(offset).top() >= height)
                break;
            ComparePaint::fillRanges(painter, this, block, difflist, s->color_diffdeletecolor,
                s->color_diffinsertcolor);
        }
    }
    QPlainTextEdit::paintEvent(event);
    QPainter painter(viewport());
    ComparePaint::Marks marks(font(), s->color_forecolor, s->color_ctrlcolor, s->tab, s->zenspc);
    const int cursorBlock = textCursor().blockNumber();
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF r = blockBoundingGeometry(block).translated(offset);
        if (r.top() >= height)
            break;
        const bool last = !block.next().isValid();
        // A line shown here is the document's only block: no line-end mark
        // unless the user split it.
        marks.paintBlock(painter, this, block, !last, false);
        // With a single block, last is true, so the cursor line is drawn only in a text of several
        // blocks, and not under the final one.
        if (!last && block.blockNumber() == cursorBlock) {
            painter.save();
            painter.setPen(s->color_cursorcolor);
            const int y = int(r.bottom()) - 1;
            painter.drawLine(0, y, viewport()->width(), y);
            painter.restore();
        }
    }
}
