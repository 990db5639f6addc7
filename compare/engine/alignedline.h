#pragma once

#include <QMap>
#include <QString>
#include <QVector>

// One side of a row of the two compare panes.
struct AlignedLineSide {
    // The line without its line feed; empty for a padding line.
    QString text;
    // Changed parts: start column -> exclusive end column, -1 for the line
    // start or the line end. An empty range marks a deleted or inserted
    // line break.
    QMap<int, int> ranges;
    // 1 when the text has no line at this row, 0 for a real line.
    int padding = 0;
};
Q_DECLARE_TYPEINFO(AlignedLineSide, Q_MOVABLE_TYPE);

// One row of the two panes.
struct AlignedLine {
    AlignedLineSide left;
    AlignedLineSide right;
};
Q_DECLARE_TYPEINFO(AlignedLine, Q_MOVABLE_TYPE);
