/*
 * Rewrites an edit list so that it reads more naturally, while both texts stay the same.
 * SemanticCleanup runs the steps in a fixed order: eliminatedEqualities marks the Equals to give
 * up, these are rewritten as edits and merged, single edits slide to better boundaries, and
 * overlaps are extracted last. The elimination works on lengths alone, through one EqualityRecord
 * per Equal. The sliding tries out positions on a SlideView, which BoundaryScore rates at both
 * ends of the edit.
 */
#include "compare/engine/semanticcleanup.h"

#include "compare/engine/editshift.h"
#include "compare/engine/mergecleanup.h"
#include "compare/engine/sequencesearch.h"

#include <QStringBuilder>

#include <vector>

namespace {

// The totals collected between two Equals serve twice: as the after side of the earlier record and
// the before side of the later one. The extra round past the end closes the last record.
QList<EqualityRecord> equalityRecords(const QList<Diff>& diffs)
{
    QList<EqualityRecord> records;
    int deleted = 0;
    int inserted = 0;
    for (int i = 0; i <= diffs.size(); ++i) {
        const bool sentinel = i == diffs.size();
        const Diff::Operation op = sentinel ? Diff::Equal : diffs.at(i).operation;
        if (op == Diff::Delete) {
            deleted += diffs.at(i).text.size();
        } else if (op == Diff::Insert) {
            inserted += diffs.at(i).text.size();
        } else {
            if (!records.isEmpty()) {
                records.last().deletedAfter = deleted;
                records.last().insertedAfter = inserted;
            }
            if (!sentinel) {
                EqualityRecord r;
                r.index = i;
                r.length = diffs.at(i).text.size();
                r.deletedBefore = deleted;
                r.insertedBefore = inserted;
                records.append(r);
            }
            deleted = 0;
            inserted = 0;
        }
    }
    return records;
}

// The indexes of the equalities to give up. An eliminated equality counts as
// deleted and inserted text for its neighbours, and the previous one is
// judged again with its new totals.
std::vector<bool> eliminatedEqualities(const QList<Diff>& diffs)
{
    QList<EqualityRecord> records = equalityRecords(diffs);
    const int count = records.size();
    // The records as a linked list, so that removing one costs nothing.
    std::vector<int> prev(static_cast<size_t>(count));
    std::vector<int> next(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        // -1 marks either end of the chain.
        prev[size_t(i)] = i - 1;
        next[size_t(i)] = i + 1 < count ? i + 1 : -1;
    }
    std::vector<bool> eliminated(size_t(diffs.size()), false);
    int i = count > 0 ? 0 : -1;
    while (i >= 0) {
        const EqualityRecord& r = records.at(i);
        // The larger of the deleted and inserted lengths counts, not their sum, and both sides
        // must reach the Equal's length: length 3 with 5 deleted before and 4 inserted after is
        // swamped. With no edit on one side that maximum is 0, so nonempty text there is kept.
        const bool swamped = r.length <= qMax(r.deletedBefore, r.insertedBefore)
            && r.length <= qMax(r.deletedAfter, r.insertedAfter);
        if (!swamped) {
            i = next[size_t(i)];
            continue;
        }
        const int p = prev[size_t(i)];
        const int n = next[size_t(i)];
        if (p >= 0) {
            // The previous record's after totals already cover the edits up to this Equal. Adding
            // its length and the edits behind it extends them to the next surviving Equal: length
            // 3 with 5 deleted after adds 8.
            records[p].deletedAfter += r.length + r.deletedAfter;
            records[p].insertedAfter += r.length + r.insertedAfter;
            next[size_t(p)] = n;
        }
        if (n >= 0) {
            records[n].deletedBefore += r.length + r.deletedBefore;
            records[n].insertedBefore += r.length + r.insertedBefore;
            prev[size_t(n)] = p;
        }
        eliminated[size_t(r.index)] = true;
        // The previous Equal now has larger totals and may be swamped in turn, so the walk steps
        // back to it. It still ends, because each step back has removed a record.
        i = p >= 0 ? p : n;
    }
    return eliminated;
}

// The text of eq1 + edit + eq2 after the edit slid s characters to the
// right: eq1 + v[0, s), v[s, s + edit length), v[edit length + s, end) with
// v = edit + eq2. Only the few characters that the boundary score reads are
// copied, so sliding over a long equality costs its length, not its square.
class SlideView
{
public:
    SlideView(const QString& eq1, const QString& edit, const QString& eq2) : m_eq1(eq1), m_edit(edit), m_eq2(eq2)
    {
    }

    QChar at(int i) const { return i < m_edit.size() ? m_edit.at(i) : m_eq2.at(i - m_edit.size()); }

    // Whether the edit can slide one more character right from shift s.
    bool canSlide(int s) const
    {
        // A slide by one moves the edit's first character into eq1 and takes the first remaining
        // one of eq2, so the two must be equal. Edit "ab" before "ac" can slide once, to "ba"
        // before "c"; then "b" meets "c" and it stops.
        return !m_edit.isEmpty() && s < m_eq2.size() && at(s) == at(m_edit.size() + s);
    }

    int score(int s) const
    {
        // BoundaryScore looks back at most three characters ("\n\r\n") and ahead at most four
        // ("\r\n\r\n"), so longer pieces would not change the score.
        const int len = m_edit.size();
        // The last three characters of eq1 + v[0, s).
        QString eq1Tail;
        for (int i = qMax(0, s - 3); i < s; ++i)
            eq1Tail += at(i);
        if (s < 3)
            eq1Tail.prepend(QStringView(m_eq1).right(3 - s));
        const QString editHead = range(s, qMin(4, len));
        const QString editTail = range(s + qMax(0, len - 3), qMin(3, len));
        // Once the edit has slid over all of eq2 this is empty, and the boundary scores as a text
        // end.
        const QString eq2Head = range(len + s, qMin(4, m_eq2.size() - s));
        return BoundaryScore(eq1Tail, editHead) + BoundaryScore(editTail, eq2Head);
    }

    // The shift can exceed the edit's length when the text repeats; range then reads on into eq2.
    QString eq1After(int s) const { return m_eq1 % range(0, s); }
    QString editAfter(int s) const { return range(s, m_edit.size()); }
    QString eq2After(int s) const { return m_eq2.mid(s); }

private:
    // Cuts from v without building it. With edit "ab" and eq2 "acd", range(1, 2) straddles the
    // seam and joins "b" and "a".
    QString range(int start, int length) const
    {
        const int len = m_edit.size();
        if (start >= len)
            return m_eq2.mid(start - len, length);
        if (start + length <= len)
            return m_edit.mid(start, length);
        return m_edit.midRef(start) % m_eq2.leftRef(start + length - len);
    }

    // Only references are held, so the three strings must outlive the view and stay unchanged
    // while it is in use.
    const QString& m_eq1;
    const QString& m_edit;
    const QString& m_eq2;
};

}  // namespace

int BoundaryScore(QStringView one, QStringView two)
{
    if (one.isEmpty() || two.isEmpty())
        return 6;
    const QChar c1 = one.back();
    const QChar c2 = two.front();
    // The flags nest: a line break is also a blank, and a blank is also a non-alphanumeric. The
    // checks below therefore run from the highest score down, and the first match decides.
    const bool other1 = !c1.isLetterOrNumber();
    const bool other2 = !c2.isLetterOrNumber();
    const bool blank1 = other1 && c1.isSpace();
    const bool blank2 = other2 && c2.isSpace();
    const bool lineBreak1 = blank1 && c1.category() == QChar::Other_Control;
    const bool lineBreak2 = blank2 && c2.category() == QChar::Other_Control;
    // A blank line ends one ("\n\r?\n", also before a final line feed) or
    // starts two ("\r?\n\r?\n").
    const bool blankLine1 = lineBreak1 && (one.endsWith(QLatin1String("\n\n")) || one.endsWith(QLatin1String("\n\r\n")));
    const bool blankLine2 = lineBreak2
        && (two.startsWith(QLatin1String("\n\n")) || two.startsWith(QLatin1String("\n\r\n"))
            || two.startsWith(QLatin1String("\r\n\n")) || two.startsWith(QLatin1String("\r\n\r\n")));
    if (blankLine1 || blankLine2)
        return 5;
    if (lineBreak1 || lineBreak2)
        return 4;
    // A sentence end: ". " at the end, also before a final line feed.
    if (one.endsWith(QLatin1String(". ")) || one.endsWith(QLatin1String(". \n")))
        return 3;
    if (blank1 || blank2)
        return 2;
    if (other1 || other2)
        return 1;
    return 0;
}

QList<Diff> ShiftEditsToBoundaries(const QList<Diff>& diffs)
{
    return ShiftBetweenEqualities(diffs, [](QString& eq1, QString& edit, QString& eq2) {
        // As far left as the edit goes, then right one character at a time.
        QString left1 = eq1, leftEdit = edit, left2 = eq2;
        // The common suffix is how far the edit can move left, so shift common from there is the
        // original position. For "The c", "at c", "ame." it is 2, and the slide starts from "The",
        // " cat", " came.".
        const int common = CommonSuffixLength(eq1, edit);
        if (common > 0) {
            const QString moved = edit.right(common);
            left1.chop(common);
            leftEdit = moved % edit.leftRef(edit.size() - common);
            left2 = moved % eq2;
        }
        const SlideView view(left1, leftEdit, left2);
        int best = 0;
        int bestScore = view.score(0);
        for (int s = 0; view.canSlide(s); ++s) {
            const int score = view.score(s + 1);
            // Equal scores go to the later shift. In "The cat came." shifts 0 and 1 both score 4,
            // so shift 1 wins and the edit becomes "cat ".
            if (score >= bestScore) {
                best = s + 1;
                bestScore = score;
            }
        }
        if (best == common)  // back where it started
            return false;
        // The view reads the left1, leftEdit and left2 copies, so overwriting eq1 here does not
        // disturb the two results built after it.
        eq1 = view.eq1After(best);
        edit = view.editAfter(best);
        eq2 = view.eq2After(best);
        return true;
    });
}

QList<Diff> ExtractOverlaps(const QList<Diff>& diffs)
{
    QList<Diff> out;
    out.reserve(diffs.size());
    // Drops empty pieces, as when the overlap is the whole deletion or insertion.
    auto append = [&out](Diff::Operation op, const QString& text) {
        if (!text.isEmpty())
            out.append(Diff(op, text));
    };
    int i = 0;
    while (i < diffs.size()) {
        // Only a Delete directly before an Insert counts as a pair, the order in which
        // CleanupMerge leaves them; everything else is copied through.
        const bool pair = diffs.at(i).operation == Diff::Delete && i + 1 < diffs.size()
            && diffs.at(i + 1).operation == Diff::Insert;
        if (!pair) {
            out.append(diffs.at(i));
            ++i;
            continue;
        }
        const QString& del = diffs.at(i).text;
        const QString& ins = diffs.at(i + 1).text;
        const int o1 = OverlapLength(del.constData(), del.size(), ins.constData(), ins.size());
        const int o2 = OverlapLength(ins.constData(), ins.size(), del.constData(), del.size());
        // Delete "abxxx" and Insert "xxxdef" overlap by 3, more than 5 / 2 = 2, and become Delete
        // "ab", Equal "xxx", Insert "def".
        if (o1 >= o2 && (o1 > del.size() / 2 || o1 > ins.size() / 2)) {
            append(Diff::Delete, del.left(del.size() - o1));
            append(Diff::Equal, ins.left(o1));
            append(Diff::Insert, ins.mid(o1));
        } else if (o1 < o2 && (o2 > del.size() / 2 || o2 > ins.size() / 2)) {
            // Here the insertion's end meets the deletion's start, so the Insert has to come
            // first: Delete "xxxab" and Insert "cxxx" give Insert "c", Equal "xxx", Delete "ab".
            append(Diff::Insert, ins.left(ins.size() - o2));
            append(Diff::Equal, del.left(o2));
            append(Diff::Delete, del.mid(o2));
        } else {
            out.append(diffs.at(i));
            out.append(diffs.at(i + 1));
        }
        i += 2;
    }
    return out;
}

QList<Diff> SemanticCleanup(const QList<Diff>& diffs)
{
    const std::vector<bool> eliminated = eliminatedEqualities(diffs);
    QList<Diff> rebuilt;
    rebuilt.reserve(diffs.size());
    for (int i = 0; i < diffs.size(); ++i) {
        if (eliminated[size_t(i)]) {
            // An Equal belongs to both texts, so giving it up takes a Delete and an Insert of the
            // same text; with only one of them a text would lose it.
            rebuilt.append(Diff(Diff::Delete, diffs.at(i).text));
            rebuilt.append(Diff(Diff::Insert, diffs.at(i).text));
        } else {
            rebuilt.append(diffs.at(i));
        }
    }
    // The inner merge joins the given-up Equals with the edits around them before any edit is
    // slid. The outer one tidies up after the slides and restores the Delete, Insert order that
    // ExtractOverlaps looks for.
    return ExtractOverlaps(CleanupMerge(ShiftEditsToBoundaries(CleanupMerge(rebuilt))));
}
