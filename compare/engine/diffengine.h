#pragma once

#include "compare/engine/diff.h"

#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class DiffProgress;

// Character-by-character comparison of two texts. Long texts are compared
// line by line first (one token per line), and only the changed runs of
// lines are compared character by character.
//
// Every result spells both texts exactly: its Delete and Equal texts
// concatenate to the left text, its Insert and Equal texts to the right text.
// When the deadline passes (or the progress channel asks to stop), the part
// not compared yet comes back as one Delete and one Insert, so the result is
// still exact, only coarser; stoppedEarly() then says so.
class DiffEngine
{
public:
    // Time a comparison may take before it settles for a coarse result.
    static constexpr int DefaultTimeLimitMs = 5000;

    // The progress channel is optional and not owned.
    explicit DiffEngine(DiffProgress* progress = nullptr);

    DiffEngine(const DiffEngine&) = delete;
    DiffEngine& operator=(const DiffEngine&) = delete;

    // Token size of the line pass: 2 = up to and including the next line
    // feed, 1 = a run of letters or one other character, 0 = no line pass.
    int granularity = 2;
    // Token size in force for the running comparison.
    int currentGranularity = 2;
    // False: the changed runs of the line pass stay whole, one Delete and
    // one Insert each, without their characters compared. For texts whose
    // characters mean nothing to a reader (a binary file's), whose
    // character comparison only costs time.
    bool refineChangedLines = true;
    // Time allowed to each call of the operations below; 0 or less: no limit.
    int timeLimitMs = DefaultTimeLimitMs;

    // The whole comparison: the core followed by the merge cleanup.
    QList<Diff> Compare(const QString& text1, const QString& text2);
    // The same with a deadline shared with other work of the caller.
    QList<Diff> Compare(const QString& text1, const QString& text2, QDeadlineTimer deadline);

    // The recursive core, before any cleanup.
    QList<Diff> DiffTexts(const QString& text1, const QString& text2);
    // The core for texts that share no prefix or suffix.
    QList<Diff> ComputeDiff(const QString& text1, const QString& text2);
    // Compares line tokens first, then each changed run by characters.
    QList<Diff> TokenDiff(const QString& text1, const QString& text2);
    // Myers' middle snake, searched from both ends; both texts non-empty.
    QList<Diff> Bisect(const QString& text1, const QString& text2);
    // The comparisons of the two halves cut at (x, y), one after the other.
    QList<Diff> BisectSplit(const QString& text1, const QString& text2, int x, int y);

    // The token strings of both texts, one code per token, with the token
    // texts (entry 0 is the empty string, codes start at 1). Codes are 32-bit,
    // so any number of different tokens keeps its own code.
    void TokensToChars(const QString& text1, const QString& text2, QVector<quint32>* tokens1,
        QVector<quint32>* tokens2, QStringList* tokenList) const;
    // Exclusive end of the token that starts at start, by currentGranularity.
    int TokenEnd(const QString& text, int start) const;

    // A deadline that far ahead; 0 or less: none.
    static QDeadlineTimer DeadlineAfter(int timeLimitMs);

    // True when the last operation stopped early (deadline or cancellation)
    // and returned a coarser result for part of the texts.
    bool stoppedEarly() const { return m_stopped; }

private:
    friend class DiffRunner;

    DiffProgress* m_progress = nullptr;
    bool m_stopped = false;
};
