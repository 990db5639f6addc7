#include "compare/engine/textcomparison.h"

#include "compare/engine/blankrefinement.h"
#include "compare/engine/linealignment.h"
#include "compare/engine/semanticcleanup.h"

TextComparison CompareTexts(const QString& leftBody, const QString& rightBody, const CompareOptions& options)
{
    // The comparisons share four fifths of the time limit; the cleanup and
    // the alignment take time in proportion to the texts and get the rest.
    const int limit = options.timeLimitMs;
    const QDeadlineTimer deadline = DiffEngine::DeadlineAfter(limit - limit / 5);
    DiffEngine engine(options.progress);
    engine.refineChangedLines = !options.wholeLines;
    QList<Diff> left, right;
    SplitDiffs(SemanticCleanup(engine.Compare(leftBody, rightBody, deadline)), &left, &right);
    TextComparison result;
    result.coarse = engine.stoppedEarly();
    if (options.whitespace && !options.wholeLines) {
        QList<Diff> refinedLeft, refinedRight;
        RefineBlankDifferences(MoveEdgeBlanks(left), MoveEdgeBlanks(right), &refinedLeft, &refinedRight, deadline);
        left = std::move(refinedLeft);
        right = std::move(refinedRight);
        // Refinements compared after the deadline were compared coarsely.
        result.coarse = result.coarse || deadline.hasExpired();
    }
    result.rows = AlignLines(std::move(left), std::move(right));
    return result;
}

QList<LineDiff> CompareRowLine(const QString& own, const QString& other, qint32 kind, const CompareOptions& options)
{
    const bool left = kind == 0;
    const TextComparison comparison = CompareTexts(left ? own : other, left ? other : own, options);
    // The line may share a row with the other one or stand in a row of its
    // own; rows without it add nothing.
    QList<LineDiff> ranges;
    for (const AlignedLine& row : comparison.rows) {
        const AlignedLineSide& side = left ? row.left : row.right;
        if (!side.padding)
            ranges += LineDiffsOf(side, kind);
    }
    return ranges;
}

QString NormalizeLineBreaks(QString text)
{
    // Most texts have neither; looking costs less than a replace that finds nothing.
    if (text.contains(QLatin1Char('\r'))) {
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        // A lone CR ends a line too (old Mac files).
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    if (text.contains(QChar(0x2029)))
        text.replace(QChar(0x2029), QLatin1Char('\n'));
    return text;
}
