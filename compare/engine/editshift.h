#pragma once

#include "compare/engine/diff.h"

// Visits, from left to right, every diff that stands between two Equals in
// the list as changed so far, and lets shift(previous, edit, next) move text
// between the three texts; it returns true when it changed them. An Equal
// left empty is removed, and the next diff visited is the one that then
// follows the visited diff. Lists of fewer than three diffs come back as
// they are.
template <typename Shift>
QList<Diff> ShiftBetweenEqualities(const QList<Diff>& diffs, Shift shift)
{
    if (diffs.size() < 3)
        return diffs;
    QList<Diff> work = diffs;
    QList<Diff> out;
    out.reserve(work.size());
    int c = 0;
    while (c < work.size()) {
        Diff current = work.at(c);
        const bool between = !out.isEmpty() && c + 1 < work.size() && out.last().operation == Diff::Equal
            && work.at(c + 1).operation == Diff::Equal;
        QString previous, next;
        if (between) {
            previous = out.last().text;
            next = work.at(c + 1).text;
        }
        if (!between || !shift(previous, current.text, next)) {
            out.append(current);
            ++c;
            continue;
        }
        if (previous.isEmpty())
            out.removeLast();
        else
            out.last().text = previous;
        out.append(current);
        if (next.isEmpty()) {
            c += 2;
        } else {
            work[c + 1].text = next;
            ++c;
        }
    }
    return out;
}
