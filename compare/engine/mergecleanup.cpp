/*
 * Normalises an edit list while both texts stay as they are. mergePass gathers the edits between
 * two Equals, factors out what they share and writes them back as Delete then Insert;
 * ShiftSingleEdits then slides an edit over a neighbouring Equal. A slide can put edits side by
 * side that only another merge joins, so CleanupMerge alternates the two until a slide no longer
 * shortens the list.
 */
#include "compare/engine/mergecleanup.h"

#include "compare/engine/editshift.h"

#include <QStringBuilder>

namespace {

// Appends an equality, joining it to an equality already at the end. Texts
// are joined into exactly sized strings: equalities can be most of a file.
void appendEqual(QList<Diff>& out, const QString& text)
{
    if (!out.isEmpty() && out.last().operation == Diff::Equal) {
        if (!text.isEmpty())
            out.last().text = out.last().text % text;
    }
    else if (!text.isEmpty())
        out.append(Diff(Diff::Equal, text));
}

QList<Diff> mergePass(const QList<Diff>& diffs)
{
    QList<Diff> out;
    QString deleted;
    QString inserted;
    // The extra round past the end acts as an empty Equal and flushes edits still pending.
    for (int i = 0; i <= diffs.size(); ++i) {
        const bool sentinel = i == diffs.size();
        const Diff d = sentinel ? Diff(Diff::Equal, QString()) : diffs.at(i);
        if (d.operation == Diff::Delete) {
            deleted += d.text;
            continue;
        }
        if (d.operation == Diff::Insert) {
            inserted += d.text;
            continue;
        }
        if (deleted.isEmpty() && inserted.isEmpty()) {
            appendEqual(out, d.text);
            continue;
        }
        // An empty equality between edits separates nothing.
        if (!sentinel && d.text.isEmpty())
            continue;
        QString equal = d.text;
        // Delete "abXd" and Insert "abYd" before Equal "e" become Equal "ab", Delete "X", Insert
        // "Y", Equal "de". The prefix is removed before the suffix is measured, so no character
        // counts for both.
        const int p = CommonPrefixLength(inserted, deleted);
        if (p > 0) {
            appendEqual(out, deleted.left(p));
            deleted.remove(0, p);
            inserted.remove(0, p);
        }
        const int s = CommonSuffixLength(inserted, deleted);
        if (s > 0) {
            equal = deleted.rightRef(s) % equal;
            deleted.chop(s);
            inserted.chop(s);
        }
        if (!deleted.isEmpty())
            out.append(Diff(Diff::Delete, deleted));
        if (!inserted.isEmpty())
            out.append(Diff(Diff::Insert, inserted));
        // When both edits cancelled out, the equality joins the one before.
        appendEqual(out, equal);
        deleted.clear();
        inserted.clear();
    }
    return out;
}

}  // namespace

QList<Diff> CleanupMerge(const QList<Diff>& diffs)
{
    QList<Diff> current = diffs;
    for (;;) {
        const QList<Diff> first = mergePass(current);
        QList<Diff> second = ShiftSingleEdits(first);
        if (second.size() == first.size())
            return second;
        current = second;
    }
}

QList<Diff> ShiftSingleEdits(const QList<Diff>& diffs)
{
    return ShiftBetweenEqualities(diffs, [](QString& previous, QString& edit, QString& next) {
        // With "b", edit "ab" and "c", the edit becomes "ba" and next "bc": still "babc" with the
        // edit and "bc" without it.
        if (edit.endsWith(previous)) {
            edit = previous % edit.leftRef(edit.size() - previous.size());
            next = previous % next;
            previous.clear();
            return true;
        }
        if (edit.startsWith(next)) {
            previous = previous % next;
            edit = edit.midRef(next.size()) % next;
            next.clear();
            return true;
        }
        return false;
    });
}
