#pragma once

#include "compare/engine/diff.h"

// Working record of the elimination step: one per Equal of the list, with
// the lengths of the edits on either side of it.
struct EqualityRecord {
    int index = 0;           // position of the Equal in the list
    int length = 0;          // length of its text
    int deletedBefore = 0;   // Delete text since the previous Equal
    int insertedBefore = 0;  // Insert text since the previous Equal
    int deletedAfter = 0;    // Delete text up to the next Equal
    int insertedAfter = 0;   // Insert text up to the next Equal
};

// Makes a comparison easier to read: gives up short equalities swamped by
// the changes around them, slides single edits to natural boundaries and
// pulls large overlaps of a deletion and its insertion out as equal text.
// Both texts stay spelt exactly.
QList<Diff> SemanticCleanup(const QList<Diff>& diffs);

// Slides each edit between two Equals to the position with the best
// boundary scores on both of its ends (the rightmost of equal scores).
QList<Diff> ShiftEditsToBoundaries(const QList<Diff>& diffs);

// Score of the boundary between the end of one and the start of two:
// 6 at a text end, 5 at a blank line, 4 at a line break, 3 after ". ",
// 2 at a blank, 1 at other non-alphanumerics, 0 inside a word.
int BoundaryScore(QStringView one, QStringView two);

// Turns a Delete followed by an Insert whose texts overlap by more than half
// of either into an edit, the overlap as an Equal, and the other edit.
QList<Diff> ExtractOverlaps(const QList<Diff>& diffs);
