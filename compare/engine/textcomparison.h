#pragma once

#include "compare/engine/alignedline.h"
#include "compare/engine/diffengine.h"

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
    int timeLimitMs = DiffEngine::DefaultTimeLimitMs;
    DiffProgress* progress = nullptr;  // optional, not owned
};

TextComparison CompareTexts(const QString& leftBody, const QString& rightBody, const CompareOptions& options);

// Every CR LF pair, every lone CR and every paragraph separator (U+2029)
// becomes a line feed, the only line end the comparison knows.
QString NormalizeLineBreaks(QString text);
