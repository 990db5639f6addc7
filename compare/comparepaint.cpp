/*
 * Paints changed ranges and whitespace marks onto a plain text view, at places taken from the
 * view's own cursor rectangles, so that wrapping, tab stops and scrolling need no arithmetic here.
 * fillRanges belongs before the text is drawn and Marks after it. Both walk a block character by
 * character and, in an unwrapped view, stop past the right edge.
 */
#include "compare/comparepaint.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace ComparePaint {

namespace {

// Measures from the cursor before the character to the one after it: lefts of 40 and 48 on one row
// give a width of 8. index must be below the block's length, since its character is read for the
// fallback.
QRect cellAt(const QPlainTextEdit* view, const QTextBlock& block, int index)
{
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + index);
    const QRect left = view->cursorRect(cursor);
    cursor.setPosition(block.position() + index + 1);
    const QRect right = view->cursorRect(cursor);
    // The next character may start a new visual line.
    const int width = right.top() == left.top() && right.left() > left.left()
        ? right.left() - left.left()
        : view->fontMetrics().horizontalAdvance(block.text().at(index));
    return QRect(left.left(), left.top(), width, left.height());
}

// The font of the marks: two points below the text's.
QFont markFont(const QFont& font)
{
    QFont small(font);
    // A font sized in pixels reports -1 points, and setPointSize needs more than 0: 14 gives 12,
    // -1 gives 1.
    small.setPointSize(qMax(1, font.pointSize() - 2));
    return small;
}

}  // namespace

void fillRanges(QPainter& painter, const QPlainTextEdit* view, const QTextBlock& block, const QList<LineDiff>& ranges,
    const QColor& deleteColour, const QColor& insertColour)
{
    if (ranges.isEmpty())
        return;
    const QString text = block.text();
    const int width = view->viewport()->width();
    const int height = view->viewport()->height();
    for (int i = 0; i < text.size(); ++i) {
        const LineDiff* hit = nullptr;
        for (const LineDiff& d : ranges) {
            if (inRange(d, i)) {
                hit = &d;
                break;
            }
        }
        // Cells are measured only for characters in a range: with start 2 and end 5 these are 2, 3
        // and 4.
        if (!hit)
            continue;
        const QRect cell = cellAt(view, block, i);
        if (cell.top() >= height)
            break;
        // NoWrap is 0, so this holds for unwrapped views only; in a wrapped one, later characters
        // return to the left edge.
        if (cell.left() > width && !view->lineWrapMode())
            break;
        // Overlapping ranges are painted in list order, so an opaque later colour covers an
        // earlier one.
        for (const LineDiff& d : ranges) {
            if (inRange(d, i))
                painter.fillRect(cell, d.kind == 1 ? deleteColour : insertColour);
        }
    }
}

Marks::Marks(const QFont& font, const QColor& foreColour, const QColor& ctrlColour, bool tab, bool zenspc)
    : m_font(font)
    , m_small(markFont(font))
    // U+FFEB, or its plain arrow where the font has no glyph for it.
    , m_tabMarks(QString(visibleMark(0xFFEB, QFontMetrics(m_small))), m_small, 6)
    , m_fore(foreColour)
    , m_ctrl(ctrlColour)
    , m_tab(tab)
    , m_zenspc(zenspc)
{
    const QFontMetrics metrics(font);
    m_lift = qMax(metrics.descent() - 1, 0);
    m_tabLift = metrics.height() / 5;
}

void Marks::paintBlock(QPainter& painter, const QPlainTextEdit* view, const QTextBlock& block, bool lineEnd,
    bool endOfFile)
{
    const QString text = block.text();
    const int width = view->viewport()->width();
    QTextCursor cursor(block);
    for (int i = 0; i < text.size(); ++i) {
        const ushort u = text.at(i).unicode();
        const bool tab = m_tab && u == '\t';
        const bool zen = m_zenspc && u == 0x3000;
        if (!tab && !zen)
            continue;
        cursor.setPosition(block.position() + i);
        const QRect r = view->cursorRect(cursor);
        if (r.left() > width && !view->lineWrapMode())
            break;
        if (tab) {
            painter.setPen(m_fore);
            m_tabMarks.draw(painter, cellAt(view, block, i), r.bottom() - m_tabLift);
        } else {
            painter.setFont(m_font);
            painter.setPen(m_ctrl);
            painter.drawText(r.left() + 4, r.bottom() - m_lift, QString(QChar(0x25A1)));
        }
    }
    if (!lineEnd && !endOfFile)
        return;
    // The position after the last character, which in an empty block is its start. The mark is
    // drawn there even if the loop stopped early, and endOfFile picks the glyph when both flags
    // are set.
    cursor.setPosition(block.position() + text.size());
    const QRect e = view->cursorRect(cursor);
    painter.setFont(m_small);
    painter.setPen(m_fore);
    painter.drawText(e.left(), e.bottom() - m_lift, QString(QChar(endOfFile ? 0x2190 : 0x2193)));
}

}  // namespace ComparePaint
