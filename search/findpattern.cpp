/*
 * Compiles a keyword and its options into regular expressions and looks for them in a
 * QTextDocument one line (block) at a time. The constructor settles the form: one expression for a
 * single line, or a first part, whole middle lines and a last part for a plain keyword with line
 * breaks. findForward and findBackward walk the blocks and pass matchLines the part of the line
 * where a match may start; it turns offsets in the line into document positions. An expression's
 * captured groups travel in the FindMatch until expandReplacement puts them into the replacement
 * text.
 */
#include "search/findpattern.h"

#include "core/editor/findregexp.h"

#include <QTextBlock>
#include <QTextDocument>

#include <climits>

namespace {

const QChar LineBreak(QChar::ParagraphSeparator);

QRegularExpression::PatternOptions patternOptions(bool ignoreCase)
{
    // Without this option \b and \w know ASCII letters alone, and a whole-word search would see
    // word boundaries inside accented or Japanese words.
    QRegularExpression::PatternOptions o = QRegularExpression::UseUnicodePropertiesOption;
    if (ignoreCase)
        o |= QRegularExpression::CaseInsensitiveOption;
    return o;
}

}  // namespace

FindPattern::FindPattern(const QString& keyword, const FindOptions& options)
    : m_options(options)
{
    if (keyword.isEmpty())
        return;
    const auto po = patternOptions(options.ignoreCase);
    if (options.regexp) {
        QString k = keyword;
        if (options.wholeWord)
            k = QLatin1String("\\b") + k + QLatin1String("\\b");
        k = LineEndsAsAnchors(k, true, &m_lineEnd);
        // The text kept is the expression as rewritten above, not as typed.
        m_searched = k;
        m_expression = QRegularExpression(k, po);
    } else {
        m_searched = keyword;
        const QStringList parts = keyword.split(LineBreak);
        if (parts.size() == 1) {
            // The same literal pattern as the highlighting and the
            // extraction view use.
            m_expression = QRegularExpression(MakeFindPattern(keyword, options.wholeWord, false), po);
        } else {
            // For "ab", "cd", "ef" on three lines this gives ab$ here, "cd" in m_middle and ^ef in
            // m_last. Whole word puts \b at the outer ends only, and not beside an empty part,
            // where it would demand a word character at the line's edge.
            const QString first = parts.first();
            const QString last = parts.last();
            const QString b = QStringLiteral("\\b");
            m_expression = QRegularExpression(
                (options.wholeWord && !first.isEmpty() ? b : QString()) + QRegularExpression::escape(first) + "$", po);
            // The ^ keeps this pattern from being empty even when the keyword ends with a line
            // break; matchLines tells the two forms apart by that.
            m_last = QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(last)
                    + (options.wholeWord && !last.isEmpty() ? b : QString()),
                po);
            m_middle = parts.mid(1, parts.size() - 2);
        }
    }
    m_expression.optimize();
    m_valid = m_expression.isValid() && (m_middle.isEmpty() || m_last.isValid());
}

// A match whose first line is blockNumber, beginning at or after offset and
// before limit in that line.
FindMatch FindPattern::matchLines(const QTextDocument* document, int blockNumber, int offset, int limit) const
{
    FindMatch found;
    const QTextBlock block = document->findBlockByNumber(blockNumber);
    const QString text = block.text();
    if (m_last.pattern().isEmpty()) {
        // One line: the first match from offset, or the last before limit.
        if (limit == INT_MAX) {
            // The offset is passed rather than the text cut, so ^ and lookbehinds still see the
            // real start of the line.
            const QRegularExpressionMatch m = m_expression.match(text, offset);
            if (!m.hasMatch())
                return found;
            found.start = block.position() + m.capturedStart();
            found.end = block.position() + m.capturedEnd();
            if (m_options.regexp)
                found.captures = m.capturedTexts();
            return found;
        }
        QRegularExpressionMatch best;
        // Matches come from left to right without overlapping, and the last one kept wins. For
        // "aa" in "aaaa" they start at 0 and 2: limit 3 gives 2, limit 2 gives 0.
        auto it = m_expression.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            // Only the start is compared, so a match may reach past the limit.
            if (m.capturedStart() >= limit)
                break;
            best = m;
        }
        if (!best.hasMatch())
            return found;
        found.start = block.position() + best.capturedStart();
        found.end = block.position() + best.capturedEnd();
        if (m_options.regexp)
            found.captures = best.capturedTexts();
        return found;
    }

    // Several lines: the first part ends this line, the middle parts are
    // whole lines, the last part starts the line after them.
    const QRegularExpressionMatch m = m_expression.match(text, offset);
    if (!m.hasMatch() || m.capturedStart() >= limit)
        return found;
    const Qt::CaseSensitivity cs = m_options.ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QTextBlock next = block.next();
    for (const QString& part : m_middle) {
        // A middle line must equal its part as a whole, and the document must not end first.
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
    // The end is counted from the last line. For "ab", "cd" with "xxab" at 100 and "cdyy" at 105,
    // the match runs from 102 to 107.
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
        const FindMatch m = matchLines(document, block.blockNumber(), offset, INT_MAX);
        if (m.isValid())
            return m;
        // The offset holds for the first line alone; later lines are searched from their start.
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
    // At the very start of a line the limit is 0, so nothing there qualifies and the search moves
    // to the line before.
    int limit = before - block.position();
    for (; block.isValid(); block = block.previous()) {
        const FindMatch m = matchLines(document, block.blockNumber(), 0, limit);
        if (m.isValid())
            return m;
        // length() counts the line's separator: "abc" gives 4, which admits an empty match at 3,
        // the end of the line.
        limit = block.previous().isValid() ? block.previous().length() : 0;
    }
    return FindMatch();
}

QString FindPattern::replacementFor(const FindMatch& match, const QString& replacement) const
{
    // With a plain keyword, "$1" is inserted as it stands.
    if (!m_options.regexp)
        return replacement;
    return expandReplacement(replacement, match.captures);
}

QString expandReplacement(const QString& replacement, const QStringList& groups)
{
    // groups[0] is the whole match, so references run from 1 to last; an empty list gives -1 and
    // leaves each reference as text.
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
            // With three groups, "$12" fails as 12, then succeeds as 1, giving group 1 followed by
            // "2".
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
            // The backslash form takes one digit, so "\12" is group 1 and "2" however many groups
            // there are.
            const int g = replacement.at(i + 1).digitValue();
            if (g >= 1 && g <= last) {
                out += groups.at(g);
                ++i;
                continue;
            }
        }
        // A reference to no group, "$0" included, is copied character by character.
        out += c;
    }
    return out;
}
