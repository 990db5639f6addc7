#include "compare/engine/linealignment.h"

#include <QStringBuilder>

#include <algorithm>

namespace {

// The lines of one side as they are made. Only the last line can still
// change (its text, ranges and padding); every earlier line is final and has
// already gone to its row, so the running position of a line (its index plus
// the padding rows before and at it) is kept as a sum instead of being
// summed again for every line.
class SideLines
{
public:
    SideLines(QVector<AlignedLine>* rows, AlignedLineSide AlignedLine::*side) : m_rows(rows), m_side(side) {}

    bool isEmpty() const { return m_count == 0; }
    AlignedLineSide& last() { return m_last; }

    // Running position of the last line.
    int position() const { return m_count - 1 + m_paddingSum + m_padding; }
    // Padding rows to put before the last line (set, not added).
    void setPadding(int rows) { m_padding = rows; }

    // The first piece of a text split at line feeds continues the last
    // line, when there is one; every other piece starts a new line.
    void appendPart(const QVector<QStringRef>& parts, int p)
    {
        if (p == 0 && !isEmpty()) {
            if (!parts.at(0).isEmpty())
                m_last.text = m_last.text % parts.at(0);
            return;
        }
        startLine(parts.at(p).toString());
    }

    // A new line whose text the other side already holds: one copy serves both.
    void appendSharedLine(const QString& text) { startLine(text); }

    // An edit: its first line gets the range from the edit's first column to
    // the line end (or the edit's end), each whole line inside it -1 -> -1,
    // and its last line the range from the line start to the edit's end.
    void appendEdit(const QString& text)
    {
        const QVector<QStringRef> parts = text.splitRef(QLatin1Char('\n'));
        for (int p = 0; p < parts.size(); ++p) {
            const int start = p == 0 ? m_last.text.size() : -1;
            appendPart(parts, p);
            const int end = p + 1 < parts.size() ? -1 : m_last.text.size();
            m_last.ranges.insert(start, end);
        }
    }

    // Puts the last line into its row; called once at the end.
    void finish()
    {
        if (!isEmpty())
            placeLast();
    }

private:
    void startLine(const QString& text)
    {
        if (!isEmpty())
            placeLast();
        m_last = AlignedLineSide();
        m_last.text = text;
        m_padding = 0;
        ++m_count;
    }

    void placeLast()
    {
        const int row = position();
        AlignedLineSide padding;
        padding.padding = 1;
        while (m_rows->size() <= row)
            m_rows->append(AlignedLine{padding, padding});
        (*m_rows)[row].*m_side = std::move(m_last);
        m_paddingSum += m_padding;
    }

    QVector<AlignedLine>* m_rows;
    AlignedLineSide AlignedLine::*m_side;
    AlignedLineSide m_last;
    int m_count = 0;       // lines so far
    int m_padding = 0;     // padding before the last line
    int m_paddingSum = 0;  // padding before the earlier lines
};

// Line feeds in the texts of a list. There are no more rows than lines on
// both sides together; reserving them up front keeps a growing vector from
// copying itself over and over.
int lineFeeds(const QList<Diff>& list)
{
    int count = 0;
    for (const Diff& d : list)
        count += int(std::count(d.text.constData(), d.text.constData() + d.text.size(), QLatin1Char('\n')));
    return count;
}

}  // namespace

QVector<AlignedLine> AlignLines(QList<Diff> left, QList<Diff> right)
{
    QVector<AlignedLine> rows;
    rows.reserve(lineFeeds(left) + lineFeeds(right) + 2);  // capacity never used costs no memory
    SideLines leftLines(&rows, &AlignedLine::left);
    SideLines rightLines(&rows, &AlignedLine::right);
    const Diff sentinel(Diff::Equal, QString());
    int n = 0;
    int i = 0;
    while (n <= left.size() && i <= right.size()) {
        // Each text is read once; dropping it from the list as it is taken
        // lets the rows reuse its memory.
        const Diff a = n < left.size() ? left.at(n) : sentinel;
        const Diff b = i < right.size() ? right.at(i) : sentinel;
        const bool equalPair = a.operation == Diff::Equal && b.operation == Diff::Equal;
        if (n < left.size() && (equalPair || a.operation != Diff::Equal))
            left[n].text.clear();
        if (i < right.size() && (equalPair || b.operation != Diff::Equal))
            right[i].text.clear();
        if (a.operation != Diff::Equal) {
            leftLines.appendEdit(a.text);
            ++n;
        }
        if (b.operation != Diff::Equal) {
            rightLines.appendEdit(b.text);
            ++i;
        }
        if (!equalPair)
            continue;
        const bool atEnd = n == left.size() && i == right.size();
        if (!(atEnd && (leftLines.isEmpty() || rightLines.isEmpty()))) {
            const QVector<QStringRef> partsL = a.text.splitRef(QLatin1Char('\n'));
            const QVector<QStringRef> partsR = b.text.splitRef(QLatin1Char('\n'));
            const int m = qMin(partsL.size(), partsR.size());
            for (int j = 0; j < m; ++j) {
                leftLines.appendPart(partsL, j);
                if (j > 0 && partsL.at(j) == partsR.at(j))
                    rightLines.appendSharedLine(leftLines.last().text);
                else
                    rightLines.appendPart(partsR, j);
                AlignedLineSide& l = leftLines.last();
                AlignedLineSide& r = rightLines.last();
                if (l.text != r.text)
                    continue;
                r.text = l.text;  // one copy of the text serves both sides
                l.ranges.clear();
                r.ranges.clear();
                const int posL = leftLines.position();
                const int posR = rightLines.position();
                if (posL > posR)
                    rightLines.setPadding(posL - posR);
                else if (posR > posL)
                    leftLines.setPadding(posR - posL);
            }
            // Paired equalities hold the same line feeds; should they not,
            // their remaining lines still reach the panes.
            for (int j = m; j < partsL.size(); ++j)
                leftLines.appendPart(partsL, j);
            for (int j = m; j < partsR.size(); ++j)
                rightLines.appendPart(partsR, j);
        }
        ++n;
        ++i;
    }
    leftLines.finish();
    rightLines.finish();
    // The empty line after a final line feed (or beside padding) is no row.
    if (!rows.isEmpty() && rows.last().left.text.isEmpty() && rows.last().right.text.isEmpty())
        rows.removeLast();
    return rows;
}
