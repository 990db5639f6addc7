/*
 * Refines a finished comparison so that blank runs of different length or mix can stand as equal.
 * RefineBlankDifferences walks the two lists in step, gathers the edits between paired Equals and
 * compares them again, first with DiffCollapsedBlanks and then with DiffPairedBlanks. Both take
 * the blank runs out into maps keyed by text position, run the engine on the simplified texts and
 * put the runs back through restoreRuns. The maps fit only the exact text they were made for, so
 * steps in between may move text between neighbouring diffs but not change it.
 */
#include "compare/engine/blankrefinement.h"

namespace {

// A line feed is not a blank, so a run never reaches across lines.
bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

int leadingBlanks(const QString& text)
{
    int i = 0;
    while (i < text.size() && isBlank(text.at(i)))
        ++i;
    return i;
}

// For a text of blanks only this is the whole length, as with leadingBlanks, so moving them
// empties the edit.
int trailingBlanks(const QString& text)
{
    int i = 0;
    while (i < text.size() && isBlank(text.at(text.size() - 1 - i)))
        ++i;
    return i;
}

// The run of edits of one list that stands right before position i; whether
// there is one, and its text.
bool editBefore(const QList<Diff>& list, int i, QString* text)
{
    // Walks back to the nearest Equal or the start of the list, so several edits in a row count as
    // one.
    int start = i;
    while (start > 0 && list.at(start - 1).operation != Diff::Equal)
        --start;
    text->clear();
    for (int k = start; k < i; ++k)
        *text += list.at(k).text;
    return start < i;
}

// Puts blank runs back into the diffs of a collapsed or common text: each map
// entry stands for count(entry) spaces at its position, which become
// run(entry). The entries are taken in order across the diffs; *ok false (and
// an empty list) when an entry's spaces would reach past the end of a diff.
template <typename Map, typename Count, typename Run>
QList<Diff> restoreRuns(const QList<Diff>& list, const Map& map, Count count, Run run, bool* ok)
{
    *ok = false;
    QList<Diff> out;
    out.reserve(list.size());
    auto entry = map.constBegin();
    // start and end are offsets in the joined text of all diffs, without the restored runs,
    // because the map keys count that way.
    int end = 0;
    for (const Diff& d : list) {
        const int start = end;
        end += d.text.size();
        QString text;
        int done = 0;  // characters of d.text used so far
        for (; entry != map.constEnd() && entry.key() < end; ++entry) {
            const int spaces = count(entry.value());
            // An entry at 5 with three spaces does not fit a diff that ends at 7, as only two of
            // its spaces lie inside.
            if (end - entry.key() < spaces)
                return QList<Diff>();
            const int index = entry.key() - start;
            text += QStringView(d.text).mid(done, index - done);
            text += run(entry.value());
            // Skips the placeholder spaces. With "a b" and a run of two tabs at 1, the text is now
            // "a" and the tabs, done is 2, and "b" follows after the loop.
            done = index + spaces;
        }
        // Each entry stands for at least one space, so zero means that no entry fell into this
        // diff and its text can be shared unchanged.
        if (done == 0)
            text = d.text;
        else
            text += QStringView(d.text).mid(done);
        out.append(Diff(d.operation, text));
    }
    *ok = true;
    return out;
}

void splitComparison(const QString& leftText, const QString& rightText, QDeadlineTimer deadline, QList<Diff>* l,
    QList<Diff>* r)
{
    DiffEngine engine;
    SplitDiffs(engine.Compare(leftText, rightText, deadline), l, r);
}

}  // namespace

QList<Diff> MoveEdgeBlanks(const QList<Diff>& list)
{
    // A copy, because trailing blanks are put into the following Equal before the loop reaches it.
    // "a ", an edit " b " and " c" become "a" with two spaces, "b", and two spaces with "c".
    QList<Diff> work = list;
    QList<Diff> out;
    out.reserve(work.size());
    for (int i = 0; i < work.size(); ++i) {
        Diff edit = work.at(i);
        if (edit.operation == Diff::Equal) {
            out.append(edit);
            continue;
        }
        // Read-only looks first: the equalities can be most of a file, and a
        // write would copy them.
        if (!out.isEmpty() && out.constLast().operation == Diff::Equal) {
            const QString& previous = out.constLast().text;
            const int lead = leadingBlanks(edit.text);
            if (lead > 0 && !previous.isEmpty() && isBlank(previous.at(previous.size() - 1))) {
                out.last().text += edit.text.leftRef(lead);
                edit.text.remove(0, lead);
            }
        }
        // Looks at what the first step left of the edit, so blanks already moved to the front are
        // not counted again.
        if (i + 1 < work.size() && work.at(i + 1).operation == Diff::Equal && !work.at(i + 1).text.isEmpty()) {
            const QChar first = work.at(i + 1).text.at(0);
            const int trail = trailingBlanks(edit.text);
            if (trail > 0 && (isBlank(first) || first == QLatin1Char('\n'))) {
                work[i + 1].text.prepend(edit.text.right(trail));
                edit.text.chop(trail);
            }
        }
        // Only edits are dropped. Every Equal stays an entry of its own, which keeps the pairing
        // by number with the other list.
        if (!edit.text.isEmpty())
            out.append(edit);
    }
    return out;
}

void RefineBlankDifferences(const QList<Diff>& left, const QList<Diff>& right, QList<Diff>* outLeft,
    QList<Diff>* outRight, QDeadlineTimer deadline)
{
    if (!outLeft || !outRight)
        return;
    outLeft->clear();
    outRight->clear();
    // Stands for an empty Equal behind the end of each list, so that edits after the last real
    // Equal are handled too. It is not written to the outputs. The two lists must hold the same
    // number of Equals for the walk to reach both ends.
    const Diff sentinel(Diff::Equal, QString());
    int i = 0;
    int j = 0;
    while (i <= left.size() && j <= right.size()) {
        const Diff& a = i < left.size() ? left.at(i) : sentinel;
        const Diff& b = j < right.size() ? right.at(j) : sentinel;
        if (a.operation == Diff::Equal && b.operation == Diff::Equal) {
            // The walk gathers nothing on its way; the edits are read backwards from the Equals it
            // has stopped at.
            QString deleted, inserted;
            const bool hasDelete = editBefore(left, i, &deleted);
            const bool hasInsert = editBefore(right, j, &inserted);
            if (hasDelete && hasInsert) {
                QList<Diff> v, w, o, p;
                DiffCollapsedBlanks(deleted, inserted, &v, &w, deadline);
                v = MoveEdgeBlanks(v);
                w = MoveEdgeBlanks(w);
                // A failed second pass may leave o or p partly filled, so the result falls back to
                // v and w, which still spell both texts.
                if (DiffPairedBlanks(v, w, &o, &p, deadline))
                    AppendSegmentPair(o, p, outLeft, outRight);
                else
                    AppendSegmentPair(v, w, outLeft, outRight);
            } else if (hasDelete) {
                outLeft->append(Diff(Diff::Delete, deleted));
            } else if (hasInsert) {
                outRight->append(Diff(Diff::Insert, inserted));
            }
            QList<Diff> l, r;
            if (i < left.size())
                l.append(a);
            if (j < right.size())
                r.append(b);
            AppendSegmentPair(l, r, outLeft, outRight);
            ++i;
            ++j;
        } else if (a.operation == Diff::Equal) {
            // The left list waits at its Equal while the right one moves on through its edits; the
            // branch below does the reverse, or moves both.
            ++j;
        } else {
            ++i;
            if (b.operation != Diff::Equal)
                ++j;
        }
    }
}

void DiffCollapsedBlanks(const QString& leftText, const QString& rightText, QList<Diff>* outLeft,
    QList<Diff>* outRight, QDeadlineTimer deadline)
{
    if (!outLeft || !outRight)
        return;
    outLeft->clear();
    outRight->clear();
    // Each side needs its own map, since the same collapsed space can stand for two spaces on the
    // left and a tab on the right.
    CollapsedRunMap mapL, mapR;
    const QString cl = CollapseBlankRuns(leftText, &mapL);
    const QString cr = CollapseBlankRuns(rightText, &mapR);
    QList<Diff> l, r;
    splitComparison(cl, cr, deadline, &l, &r);
    *outLeft = RestoreBlankRuns(l, mapL);
    *outRight = RestoreBlankRuns(r, mapR);
}

QString CollapseBlankRuns(const QString& text, CollapsedRunMap* map)
{
    QString out;
    out.reserve(text.size());
    int i = 0;
    while (i < text.size()) {
        if (!isBlank(text.at(i))) {
            out += text.at(i++);
            continue;
        }
        const int start = i;
        while (i < text.size() && isBlank(text.at(i)))
            ++i;
        // Stored before the space is appended, so the key is the position of that space: "a", a
        // space, a tab and "b" give "a b" with the run at 1. Runs of one character are stored too,
        // otherwise a single tab would come back as a space.
        if (map)
            map->insert(out.size(), text.mid(start, i - start));
        out += QLatin1Char(' ');
    }
    return out;
}

QList<Diff> RestoreBlankRuns(const QList<Diff>& list, const CollapsedRunMap& map)
{
    // Not checked, because an entry of one space cannot reach past the diff it starts in.
    bool ok = false;
    return restoreRuns(list, map, [](const QString&) { return 1; }, [](const QString& run) { return run; }, &ok);
}

bool DiffPairedBlanks(const QList<Diff>& left, const QList<Diff>& right, QList<Diff>* outLeft,
    QList<Diff>* outRight, QDeadlineTimer deadline)
{
    if (!outLeft || !outRight)
        return false;
    outLeft->clear();
    outRight->clear();
    const Diff sentinel(Diff::Equal, QString());
    QString leftText, rightText;
    PairedRunMap leftMap, rightMap;
    int j = 0;  // in left
    int i = 0;  // in right
    while (i <= right.size() && j <= left.size()) {
        const Diff& a = j < left.size() ? left.at(j) : sentinel;
        const Diff& b = i < right.size() ? right.at(i) : sentinel;
        if (a.operation == Diff::Equal && b.operation == Diff::Equal) {
            PairedRunMap mapA, mapB;
            bool ok = false;
            const QString common = PairBlankRuns(a.text, b.text, &mapA, &mapB, &ok);
            if (!ok)
                return false;
            // The keys count from the start of this segment and are shifted by the text gathered
            // so far, so this must come before common is appended. Key 3 after 10 characters
            // becomes 13. The two sides can have different shifts, as their edits differ in
            // length.
            for (auto it = mapA.constBegin(); it != mapA.constEnd(); ++it)
                leftMap.insert(it.key() + leftText.size(), it.value());
            for (auto it = mapB.constBegin(); it != mapB.constEnd(); ++it)
                rightMap.insert(it.key() + rightText.size(), it.value());
            leftText += common;
            rightText += common;
            ++j;
            ++i;
        } else if (a.operation == Diff::Equal) {
            // Edits go in as they are, without map entries, so their blanks are compared
            // literally.
            rightText += b.text;
            ++i;
        } else {
            leftText += a.text;
            ++j;
            if (b.operation != Diff::Equal) {
                rightText += b.text;
                ++i;
            }
        }
    }
    QList<Diff> l, r;
    splitComparison(leftText, rightText, deadline, &l, &r);
    // Has to happen before the runs are put back. It moves blanks between neighbouring diffs but
    // leaves the joined text alone, so the map positions still hold.
    l = MoveEdgeBlanks(l);
    r = MoveEdgeBlanks(r);
    bool ok = false;
    *outLeft = RestorePairedBlanks(l, leftMap, &ok);
    // When only the right side fails, outLeft is already filled, so the outputs count only if the
    // result is true.
    if (ok)
        *outRight = RestorePairedBlanks(r, rightMap, &ok);
    return ok;
}

QString PairBlankRuns(const QString& a, const QString& b, PairedRunMap* mapA, PairedRunMap* mapB, bool* ok)
{
    *ok = false;
    mapA->clear();
    mapB->clear();
    QString common;
    int i = 0;
    int j = 0;
    const auto fail = [&]() {
        mapA->clear();
        mapB->clear();
        return QString();
    };
    for (;;) {
        const bool doneA = i >= a.size();
        const bool doneB = j >= b.size();
        if (doneA && doneB) {
            *ok = true;
            return common;
        }
        if (doneA || doneB)
            return fail();
        const int startA = i;
        while (i < a.size() && isBlank(a.at(i)))
            ++i;
        const int startB = j;
        while (j < b.size() && isBlank(b.at(j)))
            ++j;
        const bool charA = i < a.size();
        const bool charB = j < b.size();
        // After the runs both texts must have the same character or both be at their end.
        if (charA != charB || (charA && a.at(i) != b.at(j)))
            return fail();
        const int lenA = i - startA;
        const int lenB = j - startB;
        // "a b" and "ab" fail here: a blank run can match a run of another length, but not a
        // missing one.
        if ((lenA == 0) != (lenB == 0))
            return fail();
        if (lenA > 0) {
            // The shorter run sets the number of spaces, while the maps keep each full run. Three
            // spaces against one tab give one space in common, with both runs stored under the
            // same key.
            const int count = qMin(lenA, lenB);
            mapA->insert(common.size(), PairedRun{count, a.mid(startA, lenA)});
            mapB->insert(common.size(), PairedRun{count, b.mid(startB, lenB)});
            common += QString(count, QLatin1Char(' '));
        }
        if (charA) {
            common += a.at(i);
            ++i;
            ++j;
        }
    }
}

QList<Diff> RestorePairedBlanks(const QList<Diff>& list, const PairedRunMap& map, bool* ok)
{
    return restoreRuns(list, map, [](const PairedRun& entry) { return entry.count; },
        [](const PairedRun& entry) { return entry.run; }, ok);
}

void AppendSegmentPair(const QList<Diff>& l, const QList<Diff>& r, QList<Diff>* outLeft, QList<Diff>* outRight)
{
    // Joining on one side only would take an Equal out of one list and shift its numbering against
    // the other, so both sides join or neither does.
    const bool join = !l.isEmpty() && !r.isEmpty() && !outLeft->isEmpty() && !outRight->isEmpty()
        && l.first().operation == Diff::Equal && r.first().operation == Diff::Equal
        && outLeft->last().operation == Diff::Equal && outRight->last().operation == Diff::Equal;
    if (!join) {
        *outLeft += l;
        *outRight += r;
        return;
    }
    if (!l.first().text.isEmpty())
        outLeft->last().text += l.first().text;
    if (!r.first().text.isEmpty())
        outRight->last().text += r.first().text;
    *outLeft += l.mid(1);
    *outRight += r.mid(1);
}
