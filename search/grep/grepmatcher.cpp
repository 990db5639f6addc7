#include "search/grep/grepmatcher.h"

#include "core/text/displaycolumn.h"

#include <algorithm>
#include <charconv>

namespace {

// Characters that no other character equals when case is ignored: kana,
// kanji and CJK symbols, half-width katakana, ASCII digits and symbols.
bool isCaseless(QChar c)
{
    const ushort u = c.unicode();
    return (u < 0x80 && !c.isLetter()) || (u >= 0x3000 && u <= 0x9FFF)
        || (u >= 0xFF61 && u <= 0xFF9F);
}

// Calls hit(lineNumber, start, end, pos) for each line of data (lines end at
// "\n") that holds an occurrence, with the line's bounds and its first
// occurrence; find(from) gives the next occurrence at or after from, -1 when
// there is none. Only the lines with an occurrence are looked at.
template <typename Unit, typename Find, typename Hit>
void forEachLineWithOccurrence(const Unit* data, int size, Find find, Hit hit)
{
    int lineNumber = 1;
    int counted = 0;    // line breaks before this offset are in lineNumber
    int from = 0;       // always a line start
    while (from < size) {
        const int pos = find(from);
        if (pos < 0)
            return;
        int start = pos;
        while (start > from && data[start - 1] != Unit('\n'))
            --start;
        const int end = int(std::find(data + pos, data + size, Unit('\n')) - data);
        lineNumber += int(std::count(data + counted, data + start, Unit('\n')));
        counted = start;
        hit(lineNumber, start, end, pos);
        from = end + 1;
    }
}

constexpr int kNumberWidth = 5;

// n in decimal, padded with blanks on the left to kNumberWidth places.
void appendRightAligned(QString* s, int n)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    const int length = int(end - digits);
    for (int i = length; i < kNumberWidth; ++i)
        s->append(QLatin1Char(' '));
    s->append(QLatin1String(digits, length));
}

}  // namespace

GrepMatcher::GrepMatcher(const QString& keyword, bool ignoreCase, bool word, bool regexp,
                         int tabWidth)
    : m_pattern(keyword, FindOptions{ignoreCase, word, regexp})
    , m_wholeText(!regexp && !keyword.contains(QLatin1Char('\n')))
    , m_tabWidth(qMax(1, tabWidth))
{
    // As bytes, a plain keyword matches exactly where it matches as text
    // when case counts or when no character of it has a case.
    if (m_wholeText && m_pattern.isValid()
        && (!ignoreCase || std::all_of(keyword.begin(), keyword.end(), isCaseless))) {
        m_keywordUtf8 = keyword.toUtf8();
        m_byteMatcher.setPattern(m_keywordUtf8);
    }
}

QString GrepMatcher::hitLine(int lineNumber, int column, QStringView line)
{
    // Built in one allocation: a search formats tens of thousands of these,
    // and growing the string line by line cost more than finding the hits.
    QString s;
    s.reserve(2 * (kNumberWidth + 2) + int(line.size()));
    s.append(QLatin1String("  "));
    appendRightAligned(&s, lineNumber);
    s.append(QLatin1Char(':'));
    appendRightAligned(&s, column);
    s.append(QLatin1Char(':'));
    s.append(line.data(), int(line.size()));
    return s;
}

GrepHits GrepMatcher::hitLines(const QString& text) const
{
    GrepHits hits;
    if (!m_pattern.isValid())
        return hits;
    const int size = text.size();
    if (m_wholeText) {
        FindPattern::Scan matches = m_pattern.scan(text);
        forEachLineWithOccurrence(
            reinterpret_cast<const ushort*>(text.constData()), size,
            [&](int from) { return matches.next(from).start; },
            [&](int lineNumber, int start, int end, int pos) {
                const QStringView line = QStringView(text).mid(start, end - start);
                hits.lines.append(hitLine(lineNumber, DisplayColumn::At(text, start, pos, m_tabWidth), line));
            });
        return hits;
    }
    int lineNumber = 0;
    int start = 0;
    while (start <= size) {
        int end = text.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = size;
        ++lineNumber;
        if (end > start) {
            const QString line = text.mid(start, end - start);
            const FindMatch match = m_pattern.matchInLine(line, 0);
            if (match.overLimit) {
                hits.gaveUpLine = lineNumber;
                break;
            }
            if (match.isValid())
                hits.lines.append(hitLine(lineNumber, DisplayColumn::At(line, 0, match.start, m_tabWidth), line));
        }
        start = end + 1;
    }
    return hits;
}

GrepHits GrepMatcher::hitLinesUtf8(const char* data, int size) const
{
    if (m_keywordUtf8.isEmpty())
        return hitLines(QString::fromUtf8(data, size));
    // A plain keyword: the engine never gives up on it.
    GrepHits hits;
    forEachLineWithOccurrence(
        data, size, [&](int from) { return m_byteMatcher.indexIn(data, size, from); },
        [&](int lineNumber, int start, int end, int) {
            // The bytes hold the keyword; whether it is a whole word there,
            // and its first match, the line's text tells.
            const QString line = QString::fromUtf8(data + start, end - start);
            const FindMatch match = m_pattern.matchInLine(line, 0);
            if (match.isValid())
                hits.lines.append(hitLine(lineNumber, DisplayColumn::At(line, 0, match.start, m_tabWidth), line));
        });
    return hits;
}
