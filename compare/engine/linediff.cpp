/*
 * Flattens one side's start-to-end range map into a list, tagging each range with kind.
 */
#include "compare/engine/linediff.h"

QList<LineDiff> LineDiffsOf(const AlignedLineSide& side, qint32 kind)
{
    QList<LineDiff> out;
    for (auto it = side.ranges.constBegin(); it != side.ranges.constEnd(); ++it) {
        out.append(LineDiff{kind, it.key(), it.value()});
    }
    return out;
}
