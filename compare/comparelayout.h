#pragma once

// The content of the two compare panes for one compare run: each file cut
// at its start line into a head (shown above, unmarked) and a body (compared),
// the bodies compared and aligned into rows, and for each pane its text,
// padding rows and changed ranges. Rows start at block headRows in both
// panes; each pane ends with one empty block.

#include "compare/engine/linediff.h"
#include "compare/engine/textcomparison.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

// A file cut at its 0-based start line. Line breaks are LF only.
struct SplitText {
    QString head;       // the lines before the start line, each ending in LF
    QString body;       // the lines from it, the last one without LF
    int startLine = 0;  // the start line actually used (at most the line count)
};

// Cuts text (any line breaks) at startLine; a start line past the last line
// takes the whole text as body; a negative one counts as 0.
SplitText SplitAtStartLine(const QString& text, int startLine);

struct PaneLayout {
    QString text;                         // every block ending in LF
    QSet<int> padding;                    // blocks that are no line of the file
    int headLines = 0;                    // lines of the file above the start line
    QMap<int, QList<LineDiff>> lineDiffs; // block -> changed ranges
};

struct CompareLayout {
    PaneLayout left, right;
    int headRows = 0;  // m: blocks above the first row in both panes
    int rows = 0;
    bool coarse = false;  // the time limit ran out; part compared coarsely
};

// Lines of a body as the progress counts them (parts split at LF).
int CountBodyLines(const QString& body);

CompareLayout LayoutComparison(const SplitText& left, const SplitText& right, const CompareOptions& options);
