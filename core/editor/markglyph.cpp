/*
 * Finds the blanks of a laid-out line that are in view and draws marks in their place. visibleMark
 * picks a character the font can show, forEachBlankInView reports positions, and TabMark fits a
 * mark into the cell of its tab.
 */
#include "core/editor/markglyph.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// Blocks longer than this are read character by character, not copied.
const int kLongBlock = 2048;

}  // namespace

QChar visibleMark(int code, const QFontMetrics& metrics)
{
    const QChar mark(ushort(code & 0xFFFF));
    if (metrics.inFont(mark))
        return mark;
    ushort plain = 0;
    switch (mark.unicode()) {
    case 0xFFE9:
        plain = 0x2190;  // ←
        break;
    case 0xFFEA:
        plain = 0x2191;  // ↑
        break;
    case 0xFFEB:
        plain = 0x2192;  // →
        break;
    case 0xFFEC:
        plain = 0x2193;  // ↓
        break;
    default:
        return mark;
    }
    return metrics.inFont(QChar(plain)) ? QChar(plain) : mark;
}

void forEachBlankInView(const QTextBlock& block, const QTextLine& line, qreal left, int width, bool tabs,
    bool spaces, const std::function<void(int index, bool tab)>& found)
{
    if (!tabs && !spaces)
        return;
    const int length = block.length() - 1;
    // xToCursor takes layout coordinates, so the viewport's left edge is -left: with left -300 and
    // width 800 the visible span is 300 to 1100. It rounds to the nearest cursor position, so one
    // more character on each side keeps a blank that the edge cuts through.
    const int first = qMax(qMax(line.textStart(), line.xToCursor(-left) - 1), 0);
    const int last = qMin(qMin(line.textStart() + line.textLength(), length), line.xToCursor(width - left) + 1);
    const bool longBlock = length > kLongBlock;
    const QString text = longBlock ? QString() : block.text();
    const QTextDocument* doc = block.document();
    for (int i = first; i < last; ++i) {
        const QChar c = longBlock ? doc->characterAt(block.position() + i) : text.at(i);
        const bool tab = tabs && c == QLatin1Char('\t');
        if (tab || (spaces && c == QChar(0x3000)))
            found(i, tab);
    }
}

TabMark::TabMark(const QString& mark, const QFont& font, qreal inset)
    : m_mark(mark)
    , m_font(font)
    , m_width(QFontMetricsF(font).horizontalAdvance(mark))
    , m_inset(inset)
{
}

void TabMark::draw(QPainter& painter, const QRectF& cell, qreal baseline) const
{
    if (cell.width() <= 0 || m_width <= 0)
        return;
    painter.save();
    painter.setFont(m_font);
    // Intersecting keeps the painter's existing clip in force; save and restore undo this clip,
    // the font and the scaling together.
    painter.setClipRect(cell, Qt::IntersectClip);
    if (m_inset + m_width <= cell.width()) {
        painter.drawText(QPointF(cell.left() + m_inset, baseline), m_mark);
    } else if (m_width <= cell.width()) {
        painter.drawText(QPointF(cell.left(), baseline), m_mark);
    } else {
        // The origin moves to the cell first, so that scaling leaves the left edge in place. A
        // mark 12 wide in a cell 8 wide is drawn at 8/12 of its width and full height.
        painter.translate(cell.left(), baseline);
        painter.scale(cell.width() / m_width, 1);
        painter.drawText(QPointF(0, 0), m_mark);
    }
    painter.restore();
}
