#pragma once

#include "compare/engine/alignedline.h"

#include <QList>

// One changed range inside one line of a compare pane.
struct LineDiff {
    qint32 kind = 0;    // 0: the range lies in the left text, 1: in the right text
    qint32 start = 0;   // first character, -1 = from the line start
    qint32 end = 0;     // one past the last character, -1 = to the line end

    bool operator==(const LineDiff& o) const { return kind == o.kind && start == o.start && end == o.end; }
};
Q_DECLARE_TYPEINFO(LineDiff, Q_PRIMITIVE_TYPE);

// The ranges of one side of a row as the pane marks them, in ascending order
// of their start, ranges that run to the line end included on both sides, so
// that a line that exists only on the left is marked like one that exists
// only on the right.
QList<LineDiff> LineDiffsOf(const AlignedLineSide& side, qint32 kind);
