/*
 * Walks a document from a bracket to its partner, counting nested brackets of the same pair and
 * jumping over quoted text; other kinds of bracket on the way do not affect the result.
 * DocumentChars turns document positions into characters while holding one block's text, and the
 * index from BracketIndex decides both the direction and the partner.
 */
#include "core/editor/bracketmatch.h"

#include <QString>
#include <QTextBlock>
#include <QTextDocument>

namespace BracketMatch {

namespace {

// Closers first, then the openers in the same order: the partner of index i
// is i + 12 for a closer and i - 12 for an opener.
const QString& bracketString()
{
    // A new pair needs its closer and opener at matching places, the 12 in FindPartner raised, and
    // codes that pass the range test in BracketIndex.
    static const QString brackets = QStringLiteral("}])>」｝）＞』〕】》{[(<「｛（＜『〔【《");
    return brackets;
}

const QChar kQuote('"');
const QChar kBackslash('\\');

// Characters of a document by position, reading one block at a time. The
// position just after a block's text is its line break (U+2029).
class DocumentChars
{
public:
    // The length is read once and block text is kept between calls, so an instance serves a walk
    // during which the document does not change.
    explicit DocumentChars(const QTextDocument* document)
        : m_document(document), m_end(document->characterCount())
    {
    }

    bool valid(int pos) const { return pos >= 0 && pos < m_end; }

    QChar at(int pos)
    {
        // Outside the document the result is a null character, which equals no bracket, quote or
        // backslash, so callers can look one or two positions past an edge.
        if (!valid(pos))
            return QChar();
        seek(pos);
        const int i = pos - m_start;
        return i < m_text.size() ? m_text.at(i) : QChar(QChar::ParagraphSeparator);
    }

    const QTextBlock& blockOf(int pos)
    {
        seek(pos);
        return m_block;
    }

    int inBlock(int pos)
    {
        seek(pos);
        return pos - m_start;
    }

private:
    void seek(int pos)
    {
        // The position of the line break still counts as inside the block; single steps beyond it
        // go to the neighbouring block without a search of the document.
        if (m_block.isValid() && pos >= m_start && pos <= m_start + m_text.size())
            return;
        QTextBlock next;
        if (m_block.isValid() && pos == m_start + m_text.size() + 1)
            next = m_block.next();
        else if (m_block.isValid() && pos == m_start - 1)
            next = m_block.previous();
        if (!next.isValid())
            next = m_document->findBlock(pos);
        m_block = next;
        m_start = m_block.position();
        m_text = m_block.text();
    }

    const QTextDocument* m_document;
    int m_end;
    QTextBlock m_block;
    int m_start = 0;
    QString m_text;
};

int skipQuoted(DocumentChars& chars, int position, bool backward, bool* noClosingQuote)
{
    const int blockNumber = chars.blockOf(position).blockNumber();
    auto leaves = [&](int pos) { return !chars.valid(pos) || chars.blockOf(pos).blockNumber() != blockNumber; };
    int pos = position;
    *noClosingQuote = false;
    for (;;) {
        pos += backward ? -1 : 1;
        if (leaves(pos)) {
            *noClosingQuote = true;
            return position;
        }
        const QChar c = chars.at(pos);
        if (!backward) {
            const QChar n = chars.at(pos + 1);
            // In "a\"b" the forward walk from index 0 meets the backslash at 2, steps over the
            // quote at 3 and returns 6, just after the quote at 5.
            if (c == kBackslash && (n == kQuote || n == kBackslash)) {
                pos += 1;  // the loop steps over the escaped character
                continue;
            }
            if (c == kQuote)
                return pos + 1;  // a quote is never the last position of a block
            continue;
        }
        const QChar p1 = chars.at(pos - 1);
        const QChar p2 = chars.at(pos - 2);
        if (c == kQuote) {
            if (p1 == kBackslash && p2 != kBackslash) {
                pos -= 1;  // escaped quote
                continue;
            }
            // An opening quote at position 0 has nothing before it, so 0 itself is returned;
            // FindPartner finds no bracket there and its next step leaves the document.
            return qMax(pos - 1, 0);
        }
        if (c == kBackslash && p1 == kBackslash) {
            pos -= 1;
            continue;
        }
    }
}

}  // namespace

int BracketIndex(QChar c)
{
    const ushort u = c.unicode();
    // Quick rejection: every bracket is ASCII punctuation or in the CJK and
    // full-width ranges.
    if (u < 0x28 || (u > 0x7D && u < 0x3008) || (u > 0x3015 && u < 0xFF08) || u > 0xFF5D)
        return -1;
    return bracketString().indexOf(c);
}

int SkipQuotedText(const QTextDocument* document, int position, bool backward, bool* noClosingQuote)
{
    DocumentChars chars(document);
    bool dummy = false;
    return skipQuoted(chars, position, backward, noClosingQuote ? noClosingQuote : &dummy);
}

int FindPartner(const QTextDocument* document, int position, const CommentTest& inComment, int maxSteps)
{
    if (!document)
        return -1;
    DocumentChars chars(document);
    if (!chars.valid(position))
        return -1;
    const int start = BracketIndex(chars.at(position));
    if (start < 0)
        return -1;
    const bool backward = start < 12;
    const int partner = backward ? start + 12 : start - 12;
    // An empty inComment means that nothing counts as commented. Both arguments seek the same
    // position, so the block reference stays right whichever is evaluated first.
    auto commented = [&](int pos) { return inComment && inComment(chars.blockOf(pos), chars.inBlock(pos)); };

    int depth = 0;
    int pos = position;
    int steps = 0;
    for (;;) {
        const int e = BracketIndex(chars.at(pos));
        if (e >= 0 && !commented(pos)) {
            if (e == partner) {
                // The starting bracket itself raises depth to 1. From index 0 of (a(b)c) depth
                // reaches 2 at index 2, falls to 1 at 4, and 6 is returned.
                if (depth <= 1)
                    return pos;
                --depth;
            } else if (e == start) {
                ++depth;
            }
        }
        pos += backward ? -1 : 1;
        if (!chars.valid(pos))
            return -1;
        // Steps count passes of the loop, so a quoted text that is jumped over costs one step
        // whatever its length.
        if (maxSteps >= 0 && ++steps > maxSteps)
            return -1;
        if (chars.at(pos) == kQuote && !commented(pos)) {
            bool noClose = false;
            const int after = skipQuoted(chars, pos, backward, &noClose);
            // A quote without a partner on its line is passed like an ordinary character, and
            // brackets after it still count.
            if (!noClose)
                pos = after;
        }
    }
}

}  // namespace BracketMatch
