#include "compare/engine/linealignment.h"

#include "compare/engine/linefeeds.h"

#include <QStringBuilder>

namespace {

// The pieces of a text cut at its line feeds, empty ones included, one at a
// time: a text of n line feeds has n + 1 pieces.
class LinePieces
{
public:
    explicit LinePieces(const QString& text)
        : m_text(reinterpret_cast<const ushort*>(text.constData())), m_length(text.size())
    {
    }

    // The next piece; false when there is none left.
    bool next(QStringView* piece)
    {
        if (m_start > m_length)
            return false;
        const int end = LineFeeds::Find(m_text, m_start, m_length);
        *piece = QStringView(m_text + m_start, end - m_start);
        m_start = end + 1;
        return true;
    }

private:
    const ushort* m_text;
    int m_length;
    int m_start = 0;
};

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
    void appendPiece(QStringView piece, bool first)
    {
        if (first && !isEmpty()) {
            if (!piece.isEmpty())
                m_last.text = m_last.text % piece;
            return;
        }
        startLine(piece.toString());
    }

    // A new line whose text the other side already holds: one copy serves both.
    void appendSharedLine(const QString& text) { startLine(text); }

    // An edit: its first line gets the range from the edit's first column to
    // the line end (or the edit's end), each whole line inside it -1 -> -1,
    // and its last line the range from the line start to the edit's end.
    void appendEdit(const QString& text)
    {
        LinePieces pieces(text);
        QStringView piece;
        bool more = pieces.next(&piece);
        for (bool first = true; more; first = false) {
            const int start = first ? m_last.text.size() : -1;
            appendPiece(piece, first);
            more = pieces.next(&piece);
            const int end = more ? -1 : m_last.text.size();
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
    void startLine(QString text)
    {
        if (!isEmpty())
            placeLast();
        m_last = AlignedLineSide();
        m_last.text = std::move(text);
        m_padding = 0;
        ++m_count;
    }

    void placeLast()
    {
        const int row = position();
        // Rows that neither side has reached yet are padding on both.
        const int from = m_rows->size();
        if (from <= row) {
            m_rows->resize(row + 1);
            for (int r = from; r <= row; ++r) {
                AlignedLine& added = (*m_rows)[r];
                added.left.padding = added.right.padding = 1;
            }
        }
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
        count += LineFeeds::Count(reinterpret_cast<const ushort*>(d.text.constData()), d.text.size());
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
            LinePieces piecesL(a.text);
            LinePieces piecesR(b.text);
            QStringView pieceL, pieceR;
            bool moreL = piecesL.next(&pieceL);
            bool moreR = piecesR.next(&pieceR);
            for (bool first = true; moreL && moreR; first = false) {
                leftLines.appendPiece(pieceL, first);
                const bool shared = !first && pieceL == pieceR;
                if (shared)
                    rightLines.appendSharedLine(leftLines.last().text);
                else
                    rightLines.appendPiece(pieceR, first);
                moreL = piecesL.next(&pieceL);
                moreR = piecesR.next(&pieceR);
                AlignedLineSide& l = leftLines.last();
                AlignedLineSide& r = rightLines.last();
                if (!shared) {
                    if (l.text != r.text)
                        continue;
                    r.text = l.text;  // one copy of the text serves both sides
                }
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
            for (; moreL; moreL = piecesL.next(&pieceL))
                leftLines.appendPiece(pieceL, false);
            for (; moreR; moreR = piecesR.next(&pieceR))
                rightLines.appendPiece(pieceR, false);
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
