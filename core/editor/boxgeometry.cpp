#include "core/editor/boxgeometry.h"

#include "core/text/displaycolumn.h"

namespace BoxGeometry {

Span RowSpan(const QString& line, int anchorColumn, int endColumn, int tabWidth)
{
    Span span;
    span.start = DisplayColumn::IndexAtColumn(line, 0, line.size(), anchorColumn, tabWidth);
    span.end = span.start;
    int column = DisplayColumn::At(line, 0, span.start, tabWidth);
    // At most one character per column of the box, and none once the
    // characters taken reach the corner's column.
    for (int i = anchorColumn; i < endColumn && span.end < line.size(); ++i) {
        if (column >= endColumn)
            break;
        const DisplayColumn::Step step = DisplayColumn::Next(line, span.end, line.size(), column, tabWidth);
        column = step.column;
        span.end = step.end;
    }
    return span;
}

int PaddingTo(const QString& line, int column, int tabWidth)
{
    const int reached = DisplayColumn::At(line, 0, line.size(), tabWidth);
    return qMax(0, column - reached);
}

}  // namespace BoxGeometry
