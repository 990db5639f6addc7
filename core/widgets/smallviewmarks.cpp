/*
 * Turns block numbers of the main editor into pixel rectangles for the view, reading nothing but
 * the Rows values it is given.
 */
#include "core/widgets/smallviewmarks.h"

#include <QtMath>

namespace SmallViewMarks {

qreal RowTop(const Rows& rows, int block)
{
    return rows.firstTop + (block - rows.first) * rows.lineHeight;
}

QRect ColumnArea(const Rows& rows, int top, int last)
{
    if (top < 0 || last < top)
        return QRect();
    qreal y = RowTop(rows, top);
    qreal height = (last - top + 1) * rows.lineHeight;
    // With a top of -5 and two rows of 10, the height becomes 15 and the band starts at 0.
    if (y < 0) {
        height += y;
        y = 0;
    }
    if (height < 1)
        return QRect();
    return QRect(1, qFloor(y), rows.width - 1, qCeil(height));
}

QRect VisibleRange(const Rows& rows, int top, int count)
{
    if (top < 0 || top - rows.first <= 0 || count <= 0)
        return QRect();
    return QRect(1, qFloor(RowTop(rows, top)), rows.width - 1, qCeil(count * rows.lineHeight));
}

}  // namespace SmallViewMarks
