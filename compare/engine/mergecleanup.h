#pragma once

#include "compare/engine/diff.h"

// Merges neighbouring edits, pulls the common start and end of a deletion and
// its insertion out as equal text and slides single edits over a whole
// neighbouring equality where that shortens the list; repeats until nothing
// shortens. The result holds no empty diff and no two adjacent Equals, and
// between two Equals at most one Delete followed by at most one Insert.
QList<Diff> CleanupMerge(const QList<Diff>& diffs);

// Moves an edit that lies between two Equals over the whole previous Equal
// (when the edit ends with it) or over the whole next Equal (when it starts
// with it), which removes that Equal.
QList<Diff> ShiftSingleEdits(const QList<Diff>& diffs);
