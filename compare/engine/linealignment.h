#pragma once

#include "compare/engine/alignedline.h"
#include "compare/engine/diff.h"

// Turns the left list (Delete and Equal diffs) and the right list (Insert and
// Equal diffs) of a comparison into rows for the side-by-side panes: equal
// lines share a row, padding lines fill the side that is behind, and every
// line carries its changed ranges. No line of either text is left out except
// the empty line after a final line feed on both sides.
//
// The k-th Equal of the left list belongs with the k-th Equal of the right
// list. The lists are taken by value and emptied as they are read, so that a
// caller that moves them in has their memory reused for the rows.
QVector<AlignedLine> AlignLines(QList<Diff> left, QList<Diff> right);
