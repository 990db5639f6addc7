#pragma once

// Where the small view marks lines of the main editor: the lines the editor
// shows and the lines of its column-mode area. Rows are computed from block
// numbers alone: the view's rows all have one height (no wrapping).

#include <QRect>

namespace SmallViewMarks {

struct Rows {
    int first = 0;           // block number of the view's first visible row
    qreal firstTop = 0;      // top of that row in the viewport
    qreal lineHeight = 1;    // height of one row
    int width = 0;           // viewport width
};

// Top of the row of a block in the viewport.
qreal RowTop(const Rows& rows, int block);

// The band over the column-mode area from block top to block last (both
// included), cut at the viewport's top; null when nothing of it is below
// the top or top is negative (no area).
QRect ColumnArea(const Rows& rows, int top, int last);

// The band over the count lines that the main editor shows from block top
// on; null when that range starts at or above the view's first row (the
// editor is at the same place as the view) or top is negative.
QRect VisibleRange(const Rows& rows, int top, int count);

}  // namespace SmallViewMarks
