#include "core/syntax/highlightscanner.h"

#include <algorithm>
#include <climits>
#include <type_traits>

namespace {

bool isSurrogatePair(const QString& text, int i)
{
    return i + 1 < text.size() && text.at(i).isHighSurrogate() && text.at(i + 1).isLowSurrogate();
}

// The matches of a pattern on one line, asked for from ever later
// positions. A long line is searched window by window: one search of a
// backtracking pattern over a whole long line can take minutes. Windows
// start every half window, each with one character before and after it so
// that anchors and word boundaries see their neighbours, and a search starts
// in the window whose first half holds its position: a match up to half a
// window long is found exactly as on the whole line. The window's text is
// kept for the searches that start in it, so that a pattern matching at
// almost every position costs no copy of a window per match.
//
// Search(text, from, &length) gives the leftmost match in a text at or after
// a position and its length; -1 when there is none.
template <typename Search>
class WindowedSearch
{
public:
    WindowedSearch(const Search& search, const QString& text, const QDeadlineTimer& deadline, bool* timedOut)
        : m_search(search), m_text(text), m_deadline(deadline), m_timedOut(timedOut)
    {
    }

    // The leftmost match at or after a position and its length; -1 when
    // there is none or the deadline has passed (timedOut is set then).
    int find(int from, int* length)
    {
        constexpr int window = HighlightScanner::SearchWindow;
        constexpr int half = window / 2;
        const int n = m_text.length();
        *length = 0;
        if (from > n)
            return -1;
        if (n <= window + 2)
            return m_search(m_text, from, length);
        for (int a = from / half * half;; a += half) {
            if (m_deadline.hasExpired()) {
                *m_timedOut = true;
                return -1;
            }
            const int end = qMin(n, a + window);
            const bool atEnd = end == n;
            // The window and its neighbours, without cutting a character of
            // two code units in half.
            int sliceBegin = a > 0 ? a - 1 : 0;
            if (sliceBegin > 0 && isSurrogatePair(m_text, sliceBegin - 1))
                --sliceBegin;
            int sliceEnd = atEnd ? n : end + 1;
            if (sliceEnd < n && isSurrogatePair(m_text, sliceEnd - 1))
                ++sliceEnd;
            if (m_sliceStart != a) {
                m_slice = m_text.mid(sliceBegin, sliceEnd - sliceBegin);
                m_sliceStart = a;
            }
            const int windowEnd = end - sliceBegin;
            int len = 0;
            const int i = m_search(m_slice, qMax(from, a) - sliceBegin, &len);
            if (i >= 0) {
                // A match that runs into the window's end may go on past it:
                // the next window, which starts before it, looks again.
                const bool cut = !atEnd && i + len >= windowEnd;
                if (!cut || sliceBegin + i - a < half) {
                    *length = cut ? windowEnd - i : len;
                    return sliceBegin + i;
                }
            }
            if (atEnd)
                return -1;
        }
    }

private:
    Search m_search;
    const QString& m_text;
    const QDeadlineTimer& m_deadline;
    bool* m_timedOut;
    int m_sliceStart = -1;
    QString m_slice;
};

// The searches of the two kinds of rules.
struct RegExpSearch {
    QRegExp* pattern;
    int operator()(const QString& text, int from, int* length) const
    {
        const int i = pattern->indexIn(text, from, QRegExp::CaretAtZero);
        *length = i >= 0 ? pattern->matchedLength() : 0;
        return i;
    }
};

struct LiteralSearch {
    const QString* literal;
    int operator()(const QString& text, int from, int* length) const
    {
        const int i = text.indexOf(*literal, from);
        *length = i >= 0 ? literal->length() : 0;
        return i;
    }
};

struct FindPatternSearch {
    const FindPattern* pattern;
    bool* gaveUp;
    // The search goes on after an empty match at from: it takes no empty
    // one there, as every walk over a keyword's matches does.
    const bool* afterEmpty;
    int operator()(const QString& text, int from, int* length) const
    {
        FindMatch empty;
        empty.start = empty.end = from;
        const FindMatch m = *afterEmpty ? pattern->matchInLineAfter(text, empty) : pattern->matchInLine(text, from);
        *gaveUp = *gaveUp || m.overLimit;
        *length = m.isValid() ? m.end - m.start : 0;
        return m.start;
    }
};

// The matches of a pattern on one line, searched once from the start of the
// line (an empty match moves on by one character). The scanner asks for the
// first match at or after ever later positions; each answer comes from this
// one search instead of a search of the rest of the line per question,
// which a marker that matches the empty text would make quadratic.
class ForwardSearch
{
public:
    ForwardSearch(QRegExp* pattern, const QString& text, const QDeadlineTimer& deadline, bool* timedOut)
        : m_pattern(pattern), m_text(text), m_deadline(deadline), m_timedOut(timedOut)
    {
    }

    int find(int start)
    {
        if (!m_searched)
            searchLine();
        auto it = std::lower_bound(m_matches.cbegin(), m_matches.cend(), start,
            [](const QPair<int, int>& match, int position) { return match.first < position; });
        if (it == m_matches.cend()) {
            m_length = 0;
            return -1;
        }
        m_length = it->second;
        return it->first;
    }
    // Length of the match that find() returned last.
    int length() const { return m_length; }

private:
    void searchLine()
    {
        m_searched = true;
        if (m_pattern->isEmpty())
            return;
        WindowedSearch<RegExpSearch> search(RegExpSearch{m_pattern}, m_text, m_deadline, m_timedOut);
        int length = 0;
        int i = search.find(0, &length);
        while (i >= 0) {
            m_matches.append(qMakePair(i, length));
            i = search.find(i + qMax(1, length), &length);
        }
    }

    QRegExp* m_pattern;
    const QString& m_text;
    const QDeadlineTimer& m_deadline;
    bool* m_timedOut;
    bool m_searched = false;
    QVector<QPair<int, int>> m_matches;
    int m_length = 0;
};

// The first occurrence of a character at or after a position, kept the
// same way.
class CharSearch
{
public:
    CharSearch(QChar c, const QString& text) : m_char(c), m_text(text) {}

    int find(int start)
    {
        if (start >= m_from && (m_pos < 0 || m_pos >= start))
            return m_pos;
        m_from = start;
        m_pos = m_text.indexOf(m_char, start);
        return m_pos;
    }

private:
    QChar m_char;
    const QString& m_text;
    int m_from = INT_MAX;
    int m_pos = -1;
};

// The closing quote of a string whose text starts at `from`: the first
// quote character that is not preceded by a backslash; -1 if none.
int findStringEnd(const QString& text, int from, QChar quote)
{
    int p = from;
    while (p < text.length()) {
        p = text.indexOf(quote, p);
        if (p < 0)
            return -1;
        if (p == 0 || text.at(p - 1) != QLatin1Char('\\'))
            return p;
        ++p;
    }
    return -1;
}

// A word character as regular expressions see it at a word boundary.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('_');
}

// A plain word: word characters only.
bool isPlainWord(const QString& text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isWordChar);
}

// A literal pattern: no character of it has a meaning of its own in an
// expression.
bool isLiteral(const QString& pattern)
{
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}");
    return !pattern.isEmpty()
        && std::none_of(pattern.begin(), pattern.end(), [](QChar c) { return special.contains(c); });
}

// The word of a pattern that matches exactly one whole word: \b, word
// characters, \b, case-sensitive. Empty for any other pattern.
QString plainWord(const QRegExp& pattern)
{
    const QString text = pattern.pattern();
    if (pattern.caseSensitivity() != Qt::CaseSensitive
        || (pattern.patternSyntax() != QRegExp::RegExp && pattern.patternSyntax() != QRegExp::RegExp2)
        || text.length() < 5 || !text.startsWith("\\b") || !text.endsWith("\\b"))
        return QString();
    const QString word = text.mid(2, text.length() - 4);
    return isPlainWord(word) ? word : QString();
}

const QChar doubleQuote = QLatin1Char('"');
const QChar apostrophe = QLatin1Char('\'');

}  // namespace

struct HighlightScanner::Line {
    Line(HighlightScanner& scanner, const QString& t)
        : text(t),
          length(t.length()),
          deadline(scanner.m_deadline),
          singleLine(&scanner.m_singleLine, t, deadline, &result.timedOut),
          multiLineStart(&scanner.m_multiLineStart, t, deadline, &result.timedOut),
          multiLineEnd(&scanner.m_multiLineEnd, t, deadline, &result.timedOut),
          doubleQuotes(doubleQuote, t),
          apostrophes(apostrophe, t)
    {
    }

    void format(int start, int count, int slot)
    {
        const int stop = qMin(length, start + count);
        for (int i = qMax(0, start); i < stop; ++i)
            result.cells[i] = quint8(slot);
    }

    void recordComment(int start, int end)
    {
        result.hasCommentRange = true;
        result.commentStart = start;
        result.commentEnd = end;
    }

    // The next quoted string at or after a position: its opening quote q
    // and closing quote qe (-1 when unterminated). Double quotes are looked
    // for first; apostrophes only when the line has no double quote there
    // and the quote switch is off. False when there is no such string.
    bool nextString(int from, bool quoteSwitch, int* q, int* qe)
    {
        *q = doubleQuotes.find(from);
        if (*q >= 0) {
            *qe = findStringEnd(text, *q + 1, doubleQuote);
            return true;
        }
        if (quoteSwitch)
            return false;
        *q = apostrophes.find(from);
        if (*q < 0)
            return false;
        *qe = findStringEnd(text, *q + 1, apostrophe);
        return true;
    }

    const QString& text;
    const int length;
    Result result;
    const QDeadlineTimer deadline;
    ForwardSearch singleLine;
    ForwardSearch multiLineStart;
    ForwardSearch multiLineEnd;
    CharSearch doubleQuotes;
    CharSearch apostrophes;
};

void HighlightScanner::SetRule(const QString& name, const QRegExp& pattern, int slot)
{
    m_groupsValid = false;
    if (pattern.isEmpty()) {
        m_rules.remove(name);
        return;
    }
    m_rules.insert(name, Rule{pattern, nullptr, slot, QString(), false});
}

void HighlightScanner::SetRule(const QString& name, const FindPattern& pattern, int slot)
{
    m_groupsValid = false;
    if (!pattern.isValid()) {
        m_rules.remove(name);
        return;
    }
    m_rules.insert(name, Rule{QRegExp(), std::make_shared<const FindPattern>(pattern), slot, QString(), false});
}

bool HighlightScanner::SetTextRule(const QString& name, const QString& text, bool wholeWord, int slot)
{
    m_groupsValid = false;
    if (wholeWord ? !isPlainWord(text) : !isLiteral(text)) {
        m_rules.remove(name);
        return false;
    }
    m_rules.insert(name, Rule{QRegExp(), nullptr, slot, text, wholeWord});
    return true;
}

void HighlightScanner::RemoveRule(const QString& name)
{
    m_groupsValid = false;
    m_rules.remove(name);
}

void HighlightScanner::ClearRules()
{
    m_groupsValid = false;
    m_rules.clear();
}

void HighlightScanner::BuildGroups()
{
    m_groups.clear();
    for (auto it = m_rules.cbegin(); it != m_rules.cend(); ++it) {
        if (m_groups.isEmpty() || m_groups.last().slot != it->slot) {
            m_groups.append(Group());
            m_groups.last().slot = it->slot;
        }
        if (it->finder) {
            m_groups.last().finders.append(it->finder);
            continue;
        }
        if (!it->text.isEmpty() && !it->wholeWord) {
            m_groups.last().literals.append(it->text);
            continue;
        }
        const QString word = it->text.isEmpty() ? plainWord(it->pattern) : it->text;
        if (word.isEmpty())
            m_groups.last().patterns.append(it->pattern);
        else
            m_groups.last().words.insert(word);
    }
    m_groupsValid = true;
}

void HighlightScanner::SetSingleLineComment(const QString& pattern)
{
    m_singleLine = QRegExp(pattern);
    m_quoteSwitch = pattern.contains(apostrophe);
}

void HighlightScanner::SetMultiLineComment(const QString& start, const QString& end)
{
    m_multiLine = !start.isEmpty() && !end.isEmpty();
    m_multiLineStart = QRegExp(m_multiLine ? start : QString());
    m_multiLineEnd = QRegExp(m_multiLine ? end : QString());
}

void HighlightScanner::ClearComments()
{
    SetSingleLineComment(QString());
    SetMultiLineComment(QString(), QString());
}

HighlightScanner::Result HighlightScanner::Scan(const QString& text, int depth)
{
    Line line(*this, text);
    line.result.cells.fill(NoFormat, text.length());

    if (!m_multiLine) {
        ApplyRules(line, false);
        return line.result;
    }

    ApplyRules(line, true);

    // Comment markers count as consumed by at least one character, so that
    // a marker pattern matching the empty text cannot hold the loop still.
    int startLength = 0;
    int endLength = 0;
    int s = FindMultiLine(line, false, 0, &startLength);
    int endFrom = 0;
    if (depth == 0 && s >= 0)
        endFrom = s + qMax(1, startLength);
    int e = FindMultiLine(line, true, endFrom, &endLength);
    if (s >= 0 && e == -1)
        ++depth;
    else if (e >= 0 && s > e)
        s = -1;

    for (;;) {
        if (depth == 0 && s < 0)
            break;
        const int segStart = s < 0 ? 0 : s;
        e = FindMultiLine(line, true, endFrom, &endLength);
        if (e == -1) {
            line.result.inComment = true;
            line.format(segStart, text.length() - segStart, MultiLineCommentSlot);
            line.recordComment(segStart, text.length());
            break;
        }
        if (depth > 0)
            --depth;
        int length;
        if (depth == 0) {
            length = e + endLength - segStart;
        } else {
            line.result.inComment = true;
            length = text.length() - segStart;
        }
        if (length > 0) {
            line.format(segStart, length, MultiLineCommentSlot);
            line.recordComment(segStart, segStart + length);
        }
        s = e + qMax(1, endLength);
        endFrom = s;
        if (depth == 0) {
            s = FindMultiLine(line, false, s, &startLength);
            if (s < 0)
                break;
            ++depth;
            endFrom = s + qMax(1, startLength);
        }
    }
    line.result.depth = depth;
    return line.result;
}

void HighlightScanner::ApplyRules(Line& line, bool commentPass)
{
    const QString& text = line.text;
    if (!m_groupsValid)
        BuildGroups();

    // The words of the line (runs of word characters), found once.
    QVector<QPair<int, int>> words;
    bool wordsFound = false;

    for (Group& group : m_groups) {
        if (!group.words.isEmpty()) {
            if (!wordsFound) {
                wordsFound = true;
                int i = 0;
                while (i < text.length()) {
                    if (!isWordChar(text.at(i))) {
                        ++i;
                        continue;
                    }
                    int j = i + 1;
                    while (j < text.length() && isWordChar(text.at(j)))
                        ++j;
                    words.append(qMakePair(i, j - i));
                    i = j;
                }
            }
            for (const auto& word : words) {
                if (group.words.contains(QString::fromRawData(text.constData() + word.first, word.second)))
                    line.format(word.first, word.second, group.slot);
            }
        }
        // Formats every match of one search; false once the deadline passed.
        auto formatMatches = [&line, &text, &group](const auto& find) {
            if (line.deadline.hasExpired()) {
                line.result.timedOut = true;
                return false;
            }
            WindowedSearch<std::decay_t<decltype(find)>> search(find, text, line.deadline, &line.result.timedOut);
            int length = 0;
            int i = search.find(0, &length);
            while (i >= 0) {
                line.format(i, length, group.slot);
                if (i + length >= text.length())
                    break;
                // An empty match moves on by one character.
                i = search.find(i + qMax(1, length), &length);
            }
            return !line.result.timedOut;
        };
        for (QRegExp& pattern : group.patterns) {
            if (!formatMatches(RegExpSearch{&pattern}))
                return;
        }
        for (const QString& literal : group.literals) {
            if (!formatMatches(LiteralSearch{&literal}))
                return;
        }
        for (const auto& finder : group.finders) {
            if (line.deadline.hasExpired()) {
                line.result.timedOut = true;
                return;
            }
            bool afterEmpty = false;
            const FindPatternSearch find{finder.get(), &line.result.findWordGaveUp, &afterEmpty};
            WindowedSearch<FindPatternSearch> search(find, text, line.deadline, &line.result.timedOut);
            int length = 0;
            for (int i = search.find(0, &length); i >= 0;) {
                line.format(i, length, group.slot);
                // After an empty match, a longer one at the same place.
                afterEmpty = length == 0;
                i = search.find(i + length, &length);
            }
            if (line.result.timedOut)
                return;
        }
    }

    if (commentPass) {
        const int c = FindCommentStart(line, 0);
        if (c >= 0) {
            line.format(c, text.length() - c, SingleLineCommentSlot);
            line.recordComment(c, text.length());
        }
    }

    HighlightStrings(line, doubleQuote);
    if (!m_quoteSwitch)
        HighlightStrings(line, apostrophe);
}

void HighlightScanner::HighlightStrings(Line& line, QChar quote)
{
    const QString& text = line.text;
    int i = text.indexOf(quote);
    while (i >= 0) {
        // The length of the quote and the run of other characters after it.
        const int next = text.indexOf(quote, i + 1);
        int length = (next < 0 ? text.length() : next) - i;
        const quint8 slot = line.result.cells.at(i);
        if (slot != SingleLineCommentSlot && slot != MultiLineCommentSlot) {
            const int j = findStringEnd(text, i + 1, quote);
            if (j < 0)
                return;  // unterminated: this and the later strings stay plain
            length = j - i + 1;
            line.format(i, length, StringSlot);
            if (j + 1 >= text.length())
                return;
        }
        // The character right after a closing quote never opens a string.
        i = text.indexOf(quote, i + length + 1);
    }
}

int HighlightScanner::FindCommentStart(Line& line, int from)
{
    const int c = line.singleLine.find(from);
    if (c < 0)
        return -1;
    // Walk the strings from `from`; a marker inside one is no comment. The
    // walk can stop at the first string that opens at or after the marker.
    int a = from;
    while (a < line.length) {
        int q;
        int qe;
        if (!line.nextString(a, m_quoteSwitch, &q, &qe) || q >= c || qe < 0)
            break;
        if (c < qe)
            return -1;
        a = qe + 1;
    }
    return c;
}

int HighlightScanner::FindMultiLine(Line& line, bool end, int from, int* length)
{
    ForwardSearch& marker = end ? line.multiLineEnd : line.multiLineStart;
    for (;;) {
        const int m = marker.find(from);
        if (m < 0)
            return -1;
        // A single-line comment before the marker hides it.
        const int rawComment = line.singleLine.find(from);
        if (rawComment >= 0 && rawComment < m && FindCommentStart(line, from) >= 0)
            return -1;
        // A marker inside (or after) the first string: look again after it.
        int q;
        int qe;
        if (line.nextString(from, m_quoteSwitch, &q, &qe) && qe >= 0 && q < qe && q < m && m != qe) {
            from = qe + 1;
            continue;
        }
        *length = marker.length();
        return m;
    }
}
