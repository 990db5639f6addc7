#pragma once

#include "compare/engine/diff.h"
#include "compare/engine/diffengine.h"

#include <QDeadlineTimer>
#include <QMap>

// Comparison that treats runs of spaces and tabs as equal whatever their
// length and mix. It works on the left list (Delete and Equal diffs) and the
// right list (Insert and Equal diffs) of a comparison; the k-th Equal of one
// list belongs with the k-th Equal of the other. Afterwards paired Equals may
// differ in their blank runs, never in anything else, and both lists still
// spell their texts exactly.
//
// The sub-comparisons share the deadline; past it they settle for coarser,
// still exact results.

// Position of a single space in a collapsed text -> the blank run it stands for.
using CollapsedRunMap = QMap<int, QString>;

// One blank run of a common text: count spaces in the common text stand for
// this side's run.
struct PairedRun {
    int count = 0;
    QString run;
};
using PairedRunMap = QMap<int, PairedRun>;

// Moves the leading blanks of each edit to the end of an Equal before it that
// ends with a blank, and its trailing blanks to the front of an Equal after
// it that starts with a space, a tab or a line feed; drops emptied edits.
QList<Diff> MoveEdgeBlanks(const QList<Diff>& list);

// Compares again every Delete and Insert that stand between the same two
// Equals, blank-insensitively. Does nothing when an output is missing.
void RefineBlankDifferences(const QList<Diff>& left, const QList<Diff>& right, QList<Diff>* outLeft,
    QList<Diff>* outRight, QDeadlineTimer deadline = QDeadlineTimer(DiffEngine::DefaultTimeLimitMs));

// Compares two texts with each blank run collapsed to one space, and gives
// the two lists with the runs put back.
void DiffCollapsedBlanks(const QString& leftText, const QString& rightText, QList<Diff>* outLeft,
    QList<Diff>* outRight, QDeadlineTimer deadline = QDeadlineTimer(DiffEngine::DefaultTimeLimitMs));

QString CollapseBlankRuns(const QString& text, CollapsedRunMap* map);
QList<Diff> RestoreBlankRuns(const QList<Diff>& list, const CollapsedRunMap& map);

// Compares the two lists again with paired Equals brought to a common form,
// so that blank runs of different length can stand as equal. False when an
// output is missing, when two paired Equals differ in more than blank runs,
// or when the new comparison would split a paired run.
bool DiffPairedBlanks(const QList<Diff>& left, const QList<Diff>& right, QList<Diff>* outLeft,
    QList<Diff>* outRight, QDeadlineTimer deadline = QDeadlineTimer(DiffEngine::DefaultTimeLimitMs));

// The common form of two texts that differ only in their blank runs, with
// each side's runs; *ok false (and an empty text) when they differ otherwise
// or a run stands on one side only.
QString PairBlankRuns(const QString& a, const QString& b, PairedRunMap* mapA, PairedRunMap* mapB, bool* ok);

// Puts the runs back; *ok false (and an empty list) when a run would straddle
// two diffs.
QList<Diff> RestorePairedBlanks(const QList<Diff>& list, const PairedRunMap& map, bool* ok);

// Appends l to outLeft and r to outRight, joining a leading Equal to an Equal
// at the end when all four allow it on both sides.
void AppendSegmentPair(const QList<Diff>& l, const QList<Diff>& r, QList<Diff>* outLeft, QList<Diff>* outRight);
