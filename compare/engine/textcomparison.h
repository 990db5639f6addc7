#pragma once

#include "compare/engine/alignedline.h"
#include "compare/engine/diffengine.h"
#include "compare/engine/linediff.h"

class DiffProgress;

// The comparison of two bodies as the compare window shows them: the engine,
// the semantic cleanup, the split into a left and a right list, the
// blank-insensitive refinement when asked for, and the line alignment.
struct TextComparison {
    QVector<AlignedLine> rows;
    // True when the time limit ran out and part of the texts was compared
    // coarsely (whole runs shown as deleted and inserted).
    bool coarse = false;
};

struct CompareOptions {
    bool whitespace = false;  // runs of spaces and tabs compare as equal
    // The characters of changed lines are not compared (a binary file's):
    // a changed run of lines is one range from its first to its last
    // difference.
    bool wholeLines = false;
    int timeLimitMs = DiffEngine::DefaultTimeLimitMs;
    DiffProgress* progress = nullptr;  // optional, not owned
};

TextComparison CompareTexts(const QString& leftBody, const QString& rightBody, const CompareOptions& options);

// The ranges of one row compared on its own, as after an edit of it: own is
// the line of the side kind (0 left, 1 right), other the other side's line
// of the row (empty for a padding row).
QList<LineDiff> CompareRowLine(const QString& own, const QString& other, qint32 kind, const CompareOptions& options);

// Every CR LF pair, every lone CR and every paragraph separator (U+2029)
// becomes a line feed, the only line end the comparison knows.
QString NormalizeLineBreaks(QString text);
