#include "core/text/findpattern.h"

#include <QTextBlock>
#include <QTextDocument>

#include <climits>

namespace {

const QChar LineBreak(QChar::ParagraphSeparator);

QRegularExpression::PatternOptions patternOptions(bool ignoreCase)
{
    QRegularExpression::PatternOptions o = QRegularExpression::UseUnicodePropertiesOption;
    if (ignoreCase)
        o |= QRegularExpression::CaseInsensitiveOption;
    return o;
}

// A plain keyword matched literally, as a whole word when asked.
QString literalPattern(const QString& keyword, bool wholeWord)
{
    const QString b = QStringLiteral("\\b");
    const QString escaped = QRegularExpression::escape(keyword);
    return wholeWord ? b + escaped + b : escaped;
}

bool isLineBreak(QChar c)
{
    return c == LineBreak || c == QLatin1Char('\n');
}

// A POSIX class ("[:alpha:]") opening at the "[" at i inside a character
// class: the index of its closing "]", or -1 when it is none and the "["
// stands for itself. It is read as the expression engine reads it.
int posixClassEnd(const QString& pattern, int i)
{
    if (i + 1 >= pattern.size())
        return -1;
    const QChar terminator = pattern.at(i + 1);
    if (terminator != QLatin1Char(':') && terminator != QLatin1Char('.') && terminator != QLatin1Char('='))
        return -1;
    for (int j = i + 2; j + 1 < pattern.size(); ++j) {
        const QChar c = pattern.at(j);
        const QChar next = pattern.at(j + 1);
        if (c == QLatin1Char('\\') && (next == QLatin1Char(']') || next == QLatin1Char('\\')))
            ++j;
        else if ((c == QLatin1Char('[') && next == terminator) || c == QLatin1Char(']'))
            return -1;
        else if (c == terminator && next == QLatin1Char(']'))
            return j + 1;
    }
    return -1;
}

struct LineEnds {
    QString pattern;
    bool replaced = false;  // the expression has a line end
};

// A document is searched line by line, so a line end of an expression (a
// backslash-n or a line-break character) becomes "$", which matches where
// a line ends. Only outside a character class: inside one a line break
// keeps its meaning, a character that no line holds ("[^\n]" is any
// character of a line, "[\n]" none), and is written as backslash-n. Escaped
// characters, quoted text ("\Q...\E") and comments ("(?#...)") are taken
// as the expression engine takes them.
LineEnds lineEndsAsAnchors(const QString& pattern)
{
    LineEnds out;
    out.pattern.reserve(pattern.size());
    QString& k = out.pattern;
    const int n = pattern.size();
    bool inClass = false;
    bool quoted = false;
    for (int i = 0; i < n; ++i) {
        const QChar c = pattern.at(i);
        const QChar next = i + 1 < n ? pattern.at(i + 1) : QChar();
        if (quoted) {
            // Everything up to "\E" stands for itself.
            if (c == QLatin1Char('\\') && next == QLatin1Char('E')) {
                quoted = false;
                k += c;
                k += next;
                ++i;
            } else {
                k += c;
            }
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < n) {
            ++i;
            if (next == QLatin1Char('n')) {
                k += inClass ? QStringLiteral("\\n") : QStringLiteral("$");
                out.replaced = out.replaced || !inClass;
                continue;
            }
            k += c;
            k += next;
            quoted = next == QLatin1Char('Q');
            // "\c" takes the character after it as its own ("\c[").
            if (next == QLatin1Char('c') && i + 1 < n)
                k += pattern.at(++i);
            continue;
        }
        if (isLineBreak(c)) {
            k += inClass ? QStringLiteral("\\n") : QStringLiteral("$");
            out.replaced = out.replaced || !inClass;
            continue;
        }
        if (inClass) {
            const int posixEnd = c == QLatin1Char('[') ? posixClassEnd(pattern, i) : -1;
            if (posixEnd >= 0) {
                k += pattern.midRef(i, posixEnd + 1 - i);
                i = posixEnd;
                continue;
            }
            inClass = c != QLatin1Char(']');
            k += c;
            continue;
        }
        if (c == QLatin1Char('[')) {
            // A "]" first in the class, after a "^" or not, is one of its
            // characters.
            inClass = true;
            k += c;
            if (next == QLatin1Char('^'))
                k += pattern.at(++i);
            if (i + 1 < n && pattern.at(i + 1) == QLatin1Char(']'))
                k += pattern.at(++i);
            continue;
        }
        if (c == QLatin1Char('(') && next == QLatin1Char('?') && i + 2 < n && pattern.at(i + 2) == QLatin1Char('#')) {
            const int close = pattern.indexOf(QLatin1Char(')'), i + 3);
            const int last = close < 0 ? n - 1 : close;
            k += pattern.midRef(i, last + 1 - i);
            i = last;
            continue;
        }
        k += c;
    }
    return out;
}

}  // namespace

FindPattern::FindPattern(const QString& keyword, const FindOptions& options)
    : m_options(options)
{
    if (keyword.isEmpty())
        return;
    const auto po = patternOptions(options.ignoreCase);
    if (options.regexp) {
        const LineEnds lineEnds = lineEndsAsAnchors(keyword);
        const QString& k = lineEnds.pattern;
        m_lineEnd = lineEnds.replaced;
        // Shown as the user wrote it; searched with the word boundaries
        // around all of it, alternatives included ("foo|bar").
        m_searched = options.wholeWord ? QLatin1String("\\b") + k + QLatin1String("\\b") : k;
        m_expression = QRegularExpression(
            options.wholeWord ? QLatin1String("\\b(?:") + k + QLatin1String(")\\b") : k, po);
    } else {
        m_searched = keyword;
        const QStringList parts = keyword.split(LineBreak);
        if (parts.size() == 1) {
            m_expression = QRegularExpression(literalPattern(keyword, options.wholeWord), po);
        } else {
            const QString first = parts.first();
            const QString last = parts.last();
            const QString b = QStringLiteral("\\b");
            m_expression = QRegularExpression(
                (options.wholeWord && !first.isEmpty() ? b : QString()) + QRegularExpression::escape(first) + "$", po);
            m_last = QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(last)
                    + (options.wholeWord && !last.isEmpty() ? b : QString()),
                po);
            m_middle = parts.mid(1, parts.size() - 2);
        }
    }
    m_expression.optimize();
    m_valid = m_expression.isValid() && (m_middle.isEmpty() || m_last.isValid());
}

FindMatch FindPattern::matchInLine(const QString& line, int from) const
{
    FindMatch found;
    if (!m_valid || spansLines() || from > line.size())
        return found;
    from = qMax(0, from);
    // A search cannot start between the two halves of a surrogate pair.
    if (from > 0 && from < line.size() && line.at(from).isLowSurrogate() && line.at(from - 1).isHighSurrogate())
        ++from;
    return toFindMatch(m_expression.match(line, from));
}

FindMatch FindPattern::toFindMatch(const QRegularExpressionMatch& m) const
{
    FindMatch found;
    // An invalid match of a valid expression is the engine giving up.
    found.overLimit = !m.isValid() && m_expression.isValid();
    if (!m.hasMatch())
        return found;
    found.start = m.capturedStart();
    found.end = m.capturedEnd();
    if (m_options.regexp) {
        // Every group of the expression, also those after the last one
        // that took part, so that a reference to one of them is empty.
        found.captures = m.capturedTexts();
        while (found.captures.size() <= m_expression.captureCount())
            found.captures.append(QString());
    }
    return found;
}

FindPattern::Scan FindPattern::scan(const QString& text) const
{
    return Scan(*this, text);
}

FindPattern::Scan::Scan(const FindPattern& pattern, const QString& text)
    : m_pattern(pattern)
    , m_text(text)
{
    if (!pattern.m_valid || pattern.spansLines())
        return;
    // The iterator checks the text at its first match only.
    m_matches = pattern.m_expression.globalMatch(text);
    if (m_matches.hasNext())
        m_current = m_matches.next();
}

FindMatch FindPattern::Scan::next(int from)
{
    while (m_current.hasMatch() && m_current.capturedStart() < from) {
        // A match reaching past from may cover one that starts there.
        if (m_current.capturedEnd() > from)
            return m_pattern.matchInLine(m_text, from);
        m_current = m_matches.hasNext() ? m_matches.next() : QRegularExpressionMatch();
    }
    return m_pattern.toFindMatch(m_current);
}

int FindPattern::nextSearchStart(const FindMatch& match)
{
    return match.isEmpty() ? match.end + 1 : match.end;
}

// A match whose first line is block, beginning at or after offset and
// before limit in that line.
FindMatch FindPattern::matchLines(const QTextBlock& block, int offset, int limit) const
{
    const QString text = block.text();
    if (!spansLines()) {
        // One line: the first match from offset, or the last before limit,
        // walked with one scan of the line.
        FindMatch found;
        if (limit == INT_MAX) {
            found = matchInLine(text, offset);
        } else {
            Scan matches = scan(text);
            for (FindMatch m = matches.next(offset); m.isValid() && m.start < limit;
                 m = matches.next(nextSearchStart(m)))
                found = m;
        }
        if (found.isValid()) {
            found.start += block.position();
            found.end += block.position();
        }
        return found;
    }

    // Several lines: the first part ends this line, the middle parts are
    // whole lines, the last part starts the line after them.
    FindMatch found;
    const QRegularExpressionMatch m = m_expression.match(text, offset);
    if (!m.hasMatch() || m.capturedStart() >= limit)
        return found;
    const Qt::CaseSensitivity cs = m_options.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QTextBlock next = block.next();
    for (const QString& part : m_middle) {
        if (!next.isValid() || next.text().compare(part, cs) != 0)
            return found;
        next = next.next();
    }
    if (!next.isValid())
        return found;
    const QRegularExpressionMatch tail = m_last.match(next.text());
    if (!tail.hasMatch())
        return found;
    found.start = block.position() + m.capturedStart();
    found.end = next.position() + tail.capturedEnd();
    return found;
}

FindMatch FindPattern::findForward(const QTextDocument* document, int from) const
{
    if (!m_valid || !document)
        return FindMatch();
    from = qMax(0, from);
    QTextBlock block = document->findBlock(from);
    if (!block.isValid())
        return FindMatch();
    int offset = from - block.position();
    for (; block.isValid(); block = block.next()) {
        const FindMatch m = matchLines(block, offset, INT_MAX);
        if (m.isValid())
            return m;
        offset = 0;
    }
    return FindMatch();
}

FindMatch FindPattern::findBackward(const QTextDocument* document, int before) const
{
    if (!m_valid || !document || before <= 0)
        return FindMatch();
    QTextBlock block = document->findBlock(before);
    if (!block.isValid())
        block = document->lastBlock();
    int limit = before - block.position();
    for (; block.isValid(); block = block.previous()) {
        const FindMatch m = matchLines(block, 0, limit);
        if (m.isValid())
            return m;
        limit = block.previous().isValid() ? block.previous().length() : 0;
    }
    return FindMatch();
}

QString FindPattern::replacementFor(const FindMatch& match, const QString& replacement) const
{
    if (!m_options.regexp)
        return replacement;
    return expandReplacement(replacement, match.captures);
}

QString expandReplacement(const QString& replacement, const QStringList& groups)
{
    const int last = groups.size() - 1;
    QString out;
    out.reserve(replacement.size());
    for (int i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        const bool digitNext = i + 1 < replacement.size() && replacement.at(i + 1).isDigit();
        if (c == QLatin1Char('$') && digitNext) {
            int digits = 0;
            while (i + 1 + digits < replacement.size() && replacement.at(i + 1 + digits).isDigit())
                ++digits;
            // The longest number that names a group.
            int taken = 0;
            int group = 0;
            for (int n = digits; n > 0; --n) {
                bool ok = false;
                const int g = replacement.mid(i + 1, n).toInt(&ok);
                if (ok && g >= 1 && g <= last) {
                    taken = n;
                    group = g;
                    break;
                }
            }
            if (taken > 0) {
                out += groups.at(group);
                i += taken;
                continue;
            }
        } else if (c == QLatin1Char('\\') && digitNext) {
            const int g = replacement.at(i + 1).digitValue();
            if (g >= 1 && g <= last) {
                out += groups.at(g);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}
