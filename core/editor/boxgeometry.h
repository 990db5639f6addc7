#pragma once

// Rows and columns of a rectangular (box) selection on the lines of a text,
// by display columns (wide characters two cells, tabs to the next stop).

#include <QString>

namespace BoxGeometry {

// Indices [start, end) into a line's text.
struct Span {
    int start = 0;
    int end = 0;
    int length() const { return end - start; }
};

// The part of a line that a box from anchorColumn to endColumn covers: from
// the position of anchorColumn (where a character straddles it, from that
// character) up to and including the first character that ends at or beyond
// endColumn (a character that straddles endColumn is inside). Empty when the
// line ends before anchorColumn or the box has no width.
Span RowSpan(const QString& line, int anchorColumn, int endColumn, int tabWidth);

// The spaces to append to a line so that its end reaches `column`; 0 when
// the line already reaches it.
int PaddingTo(const QString& line, int column, int tabWidth);

}  // namespace BoxGeometry
