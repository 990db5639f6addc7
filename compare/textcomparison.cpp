/*
 * Compares two texts and turns the differences into aligned rows: the engine's differences are
 * cleaned up, split by side, refined for blanks if whitespace is asked for, and then aligned.
 */
#include "compare/textcomparison.h"

#include "compare/blankrefinement.h"
#include "compare/linealignment.h"
#include "compare/semanticcleanup.h"

TextComparison CompareTexts(const QString& leftBody, const QString& rightBody, const CompareOptions& options)
{
    // The steps after the engine take time in proportion to the texts; a
    // fifth of the time limit is kept for them.
    const int limit = options.timeLimitMs;
    const QDeadlineTimer deadline = DiffEngine::DeadlineAfter(limit);
    // Both limits start now: of 1000 ms the engine may use 800, and the blank refinement may run
    // until the full 1000 are over.
    const QDeadlineTimer engineDeadline = DiffEngine::DeadlineAfter(limit - limit / 5);
    DiffEngine engine(options.progress);
    QList<Diff> left, right;
    SplitDiffs(SemanticCleanup(engine.Compare(leftBody, rightBody, engineDeadline)), &left, &right);
    TextComparison result;
    result.coarse = engine.stoppedEarly();
    if (options.whitespace) {
        QList<Diff> refinedLeft, refinedRight;
        RefineBlankDifferences(MoveEdgeBlanks(left), MoveEdgeBlanks(right), &refinedLeft, &refinedRight, deadline);
        left = std::move(refinedLeft);
        right = std::move(refinedRight);
        // A result is also coarse when the engine finished in time but the whole limit has passed
        // after the refinement.
        result.coarse = result.coarse || deadline.hasExpired();
    }
    result.rows = AlignLines(std::move(left), std::move(right));
    return result;
}

QString NormalizeLineBreaks(QString text)
{
    // Works on its own copy. A carriage return without a line feed after it stays in the text.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QChar(0x2029), QLatin1Char('\n'));
    return text;
}
