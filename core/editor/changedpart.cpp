#include "core/editor/changedpart.h"

#include <QTextCursor>
#include <QTextDocument>

namespace ChangedPart {

Difference Between(const QStringRef& before, const QString& after)
{
    const int shorter = qMin(before.size(), after.size());
    int head = 0;
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    // The common end may not reach into the common start (a run of repeated
    // characters would otherwise count twice).
    int tail = 0;
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    if (head > 0 && after.at(head - 1).isHighSurrogate())
        --head;
    if (tail > 0 && after.at(after.size() - tail).isLowSurrogate())
        --tail;
    return Difference{head, before.size() - tail, after.mid(head, after.size() - head - tail)};
}

namespace {

bool isBlank(QChar c)
{
    return c.isSpace();
}

// Each change costs the document a few microseconds of its own: a change of
// more runs (a whole file folded) is made as one edit, whose time does not
// grow with them.
const int MaxRuns = 1000;

}  // namespace

QVector<Difference> Differences(const QStringRef& before, const QString& after)
{
    QVector<Difference> runs;
    int i = 0;
    int j = 0;
    for (;;) {
        const int runStart = i;
        const int newStart = j;
        while (i < before.size() && isBlank(before.at(i)))
            ++i;
        while (j < after.size() && isBlank(after.at(j)))
            ++j;
        const QStringRef run = before.mid(runStart, i - runStart);
        const QStringRef newRun = after.midRef(newStart, j - newStart);
        if (run != newRun) {
            if (runs.size() == MaxRuns)
                break;
            const Difference inRun = Between(run, newRun.toString());
            runs.append({runStart + inRun.start, runStart + inRun.end, inRun.text});
        }
        if (i == before.size() && j == after.size())
            return runs;
        if (i == before.size() || j == after.size() || before.at(i) != after.at(j))
            break;
        ++i;
        ++j;
    }
    // Other characters changed too, or too many runs.
    return {Between(before, after)};
}

bool Replace(QTextDocument* document, int position, const QString& before, const QString& after)
{
    if (before == after)
        return false;
    const Difference part = Between(QStringRef(&before), after);
    QTextCursor edit(document);
    edit.beginEditBlock();
    edit.setPosition(position + part.start);
    edit.setPosition(position + part.end, QTextCursor::KeepAnchor);
    edit.insertText(part.text);
    edit.endEditBlock();
    return true;
}

}  // namespace ChangedPart
