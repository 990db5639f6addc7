#include "core/text/findpattern.h"

#include "core/text/expressionlinebreaks.h"
#include "core/text/expressionrefusal.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QVector>

namespace {

const QChar LineBreak(QChar::ParagraphSeparator);
// The characters that a walk over the matches of a text searches before it
// may be stopped, when no match is found in them.
const int StretchLength = 4096;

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

// A search of text from from, moved past the low half of a surrogate pair
// that it would start inside.
int searchStart(const QString& text, int from)
{
    if (from > 0 && from < text.size() && text.at(from).isLowSurrogate() && text.at(from - 1).isHighSurrogate())
        return from + 1;
    return from;
}

// The engine refuses a text that is not valid UTF-16, which a document may
// hold (a lone surrogate read from a broken file). Such a text is matched as
// a copy with each lone surrogate read as U+FFFD, one code unit for one, so
// that every position stays; the groups are taken from the text itself.
QString matchable(const QString& text)
{
    if (text.isValidUtf16())
        return text;
    QString copy = text;
    for (int i = 0; i < copy.size(); ++i) {
        if (copy.at(i).isHighSurrogate() && i + 1 < copy.size() && copy.at(i + 1).isLowSurrogate())
            ++i;
        else if (copy.at(i).isSurrogate())
            copy[i] = QChar::ReplacementCharacter;
    }
    return copy;
}

// A matchable text needs no check of the engine's own.
const QRegularExpression::MatchOptions Checked = QRegularExpression::DontCheckSubjectStringMatchOption;

// What a backward search takes before limit: a match that begins there, or
// a search that the engine gave up there (a match it could have found may
// begin before limit). A search given up at or after limit cannot change
// the match before it.
bool takenBefore(const FindMatch& match, int limit)
{
    return match.overLimit ? match.searchedFrom < limit : match.isValid() && match.start < limit;
}

// The same expression matching no empty text where its search starts.
QRegularExpression notEmptyAtStart(const QRegularExpression& expression)
{
    return QRegularExpression(
        QLatin1String("(*NOTEMPTY_ATSTART)") + expression.pattern(), expression.patternOptions());
}

// The message of an invalid expression: the keyword's own fault where it
// has one, as the user typed it; else the fault of the form it was matched
// in (a line break read as a line end), without a place.
QString invalidExpression(const QString& keyword, const ExpressionRefusal& ofTheForm)
{
    const ExpressionRefusal typed = refusalOf(QRegularExpression(keyword));
    if (typed.refused) {
        return QStringLiteral("正規表現が正しくありません（%1文字目: %2）").arg(typed.offset + 1).arg(typed.reason);
    }
    return QStringLiteral("正規表現が正しくありません（%1）").arg(ofTheForm.reason);
}

QString wordBounded(const QString& pattern, bool wholeWord)
{
    // Around all of it, alternatives included ("foo|bar").
    return wholeWord ? QLatin1String("\\b(?:") + pattern + QLatin1String(")\\b") : pattern;
}

}  // namespace

FindMatch FindMatch::shiftedBy(int shift) const
{
    FindMatch moved = *this;
    if (moved.isValid()) {
        moved.start += shift;
        moved.end += shift;
    }
    if (moved.searchedFrom >= 0)
        moved.searchedFrom += shift;
    return moved;
}

FindPattern::FindPattern(const QString& keyword, const FindOptions& options)
    : m_options(options)
{
    if (keyword.isEmpty())
        return;
    const auto po = patternOptions(options.ignoreCase);
    const QString b = QStringLiteral("\\b");
    if (options.regexp) {
        const ExpressionLineBreaks read = readLineBreaks(keyword);
        // Shown as matched: a line break as backslash-n where the whole
        // text is matched, else as the line end.
        QString shown = read.overTheWholeText() ? keyword : read.inLines;
        shown.replace(LineBreak, QLatin1String("\\n")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
        m_searched = options.wholeWord ? b + shown + b : shown;
        m_expression = QRegularExpression(
            read.started(wordBounded(read.inLines, options.wholeWord)), po);
        if (read.overTheWholeText()) {
            m_acrossLines = QRegularExpression(
                read.started(wordBounded(read.acrossLines, options.wholeWord)),
                po | QRegularExpression::MultilineOption);
            m_looksBack = read.looksBack;
            m_tiedToTheSearch = read.tiedToTheSearch;
        }
    } else {
        m_searched = keyword;
        const QStringList parts = keyword.split(LineBreak);
        if (parts.size() == 1) {
            m_expression = QRegularExpression(literalPattern(keyword, options.wholeWord), po);
        } else {
            // Word boundaries where the keyword has a word to bound.
            QStringList escaped;
            for (const QString& part : parts)
                escaped << QRegularExpression::escape(part);
            const bool first = options.wholeWord && !parts.first().isEmpty();
            const bool last = options.wholeWord && !parts.last().isEmpty();
            m_acrossLines = QRegularExpression(
                (first ? b : QString()) + escaped.join(QLatin1String("\\n")) + (last ? b : QString()), po);
        }
    }
    if (matchesInLines())
        m_notEmptyInLines = notEmptyAtStart(m_expression);
    if (spansLines()) {
        m_notEmptyAcrossLines = notEmptyAtStart(m_acrossLines);
        m_acrossLines.optimize();
    } else {
        m_expression.optimize();
    }
    // Valid only where every form is: a keyword that the find commands
    // match over the whole text is also matched in single lines (the
    // highlight, grep), which would find nothing without a word.
    ExpressionRefusal refusal;
    if (spansLines())
        refusal = refusalOf(m_acrossLines);
    if (!refusal.refused)
        refusal = refusalOf(m_expression);
    m_valid = !refusal.refused;
    if (refusal.refused)
        m_invalidReason = invalidExpression(keyword, refusal);
}

FindMatch FindPattern::matchInLine(const QString& line, int from) const
{
    return matchLineFrom(line, from, AtStart::AnyMatch);
}

FindMatch FindPattern::matchInLineAfter(const QString& line, const FindMatch& previous) const
{
    return matchLineFrom(line, previous.end, previous.isEmpty() ? AtStart::NotEmpty : AtStart::AnyMatch);
}

FindMatch FindPattern::matchLineFrom(const QString& line, int from, AtStart atStart) const
{
    if (!m_valid || !matchesInLines() || from > line.size())
        return FindMatch();
    return matchInLines(matchable(line), line, from, atStart);
}

FindMatch FindPattern::matchInLines(const QString& subject, const QString& text, int from, AtStart atStart) const
{
    int start = searchStart(text, qMax(0, from));
    if (atStart == AtStart::NotEmpty) {
        // A longer match where the empty one was, else the first match
        // after it, as the engine's own walk over matches takes them: a verb
        // that fails the whole search ("(*COMMIT)") fails it at that place
        // only, as over the whole text.
        const QRegularExpressionMatch longer = m_notEmptyInLines.match(
            subject, start, QRegularExpression::NormalMatch, Checked | QRegularExpression::AnchoredMatchOption);
        if (longer.hasMatch() || !longer.isValid() || start >= text.size())
            return toFindMatch(longer, start, text);
        start = searchStart(text, start + 1);
    }
    return toFindMatch(m_expression.match(subject, start, QRegularExpression::NormalMatch, Checked), start, text);
}

FindMatch FindPattern::toFindMatch(const QRegularExpressionMatch& m, int from, const QString& text) const
{
    FindMatch found;
    const QRegularExpression& expression = m.regularExpression();
    // Every text is matched valid (matchable): an invalid match of a valid
    // expression is the engine giving up.
    found.overLimit = !m.isValid() && expression.isValid();
    if (found.overLimit)
        found.searchedFrom = from;
    if (!m.hasMatch())
        return found;
    found.start = m.capturedStart();
    found.end = m.capturedEnd();
    if (m_options.regexp) {
        // Every group of the expression, also those after the last one
        // that took part, so that a reference to one of them is empty.
        for (int group = 0; group <= expression.captureCount(); ++group) {
            const int at = m.capturedStart(group);
            found.captures.append(at < 0 ? QString() : text.mid(at, m.capturedLength(group)));
        }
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
    , m_subject(matchable(text))
{
}

FindMatch FindPattern::Scan::next(int from)
{
    if (!m_pattern.m_valid || !m_pattern.matchesInLines() || from > m_text.size())
        return FindMatch();
    return m_pattern.matchInLines(m_subject, m_text, from, AtStart::AnyMatch);
}

FindMatch FindPattern::Scan::after(const FindMatch& previous)
{
    if (!previous.isEmpty())
        return next(previous.end);
    if (!m_pattern.m_valid || !m_pattern.matchesInLines() || previous.end > m_text.size())
        return FindMatch();
    return m_pattern.matchInLines(m_subject, m_text, previous.end, AtStart::NotEmpty);
}

QString FindPattern::documentText(const QTextDocument* document)
{
    // Every paragraph separator of the raw text ends a line.
    QString text = document->toRawText();
    text.replace(LineBreak, QLatin1Char('\n'));
    return text;
}

FindPattern::TextMatches FindPattern::matchesInText(const QString& text, int from, std::function<bool()> stopped) const
{
    return TextMatches(*this, text, from, std::move(stopped));
}

FindPattern::TextMatches::TextMatches(
    const FindPattern& pattern, const QString& text, int from, std::function<bool()> stopped)
    : m_pattern(pattern)
    , m_text(text)
    , m_stopped(std::move(stopped))
{
    if (!pattern.m_valid || !pattern.spansLines() || from > text.size())
        return;
    m_resume = searchStart(text, qMax(0, from));
    m_done = false;
    m_subject = matchable(text);
    stretch(StretchLength);
}

void FindPattern::TextMatches::stretch(int length)
{
    // A stretch without a match proves that no later start matches only
    // where each start is tried on its own: an expression tied to its
    // search is matched in the rest of the text at once, as the engine
    // walks it.
    if (m_pattern.m_tiedToTheSearch) {
        m_end = m_text.size();
        return;
    }
    // Whole lines: a stretch ends before a line feed, or with the text.
    const qint64 wanted = qint64(m_resume) + length;
    const int lineEnd = wanted >= m_text.size() ? -1 : m_text.indexOf(QLatin1Char('\n'), int(wanted));
    m_end = lineEnd < 0 ? m_text.size() : lineEnd;
}

// The stretch is the text up to its end, so that lookbehinds see all that
// is before a match. Matched as text that goes on, a match that the text
// after the stretch could change comes back partial and is sought again in
// a longer stretch; one that begins at the stretch's very end is sought
// again in the next.
FindMatch FindPattern::TextMatches::next()
{
    while (!m_done) {
        const bool whole = m_end == m_text.size();
        if (m_resume > m_end) {
            if (whole)
                break;
            stretch(StretchLength);
            continue;
        }
        const QStringRef searched(&m_subject, 0, m_end);
        const auto type = whole ? QRegularExpression::NormalMatch : QRegularExpression::PartialPreferFirstMatch;
        // After an empty match, a longer one at the same place, as the
        // engine's own walk over matches takes it.
        const bool afterEmpty = m_emptyAt == m_resume;
        const QRegularExpressionMatch m = afterEmpty
            ? m_pattern.m_notEmptyAcrossLines.match(searched, m_resume, type, Checked | QRegularExpression::AnchoredMatchOption)
            : m_pattern.m_acrossLines.match(searched, m_resume, type, Checked);
        if (m.hasPartialMatch()) {
            stretch(2 * (m_end - m_resume) + StretchLength);
            continue;
        }
        if (!m.isValid()) {
            m_done = true;
            return gaveUpOverLines(m.regularExpression(), m_subject, m_resume, m_end);
        }
        if (m.hasMatch() && (whole || m.capturedStart() < m_end)) {
            m_resume = m.capturedEnd();
            m_emptyAt = m.capturedLength() == 0 ? m_resume : -1;
            return m_pattern.toFindMatch(m, m_resume, m_text);
        }
        if (afterEmpty) {
            m_emptyAt = -1;
            m_resume = searchStart(m_text, m_resume + 1);
            continue;
        }
        if (whole || (m_stopped && m_stopped()))
            break;
        m_resume = m_end;
        stretch(StretchLength);
    }
    m_done = true;
    return FindMatch();
}

// The engine does not say where it gave up. The text up to the end of
// each line, its line break included, is searched again, halving the lines
// each time: the first line whose end makes the search give up is where it
// ran out.
FindMatch FindPattern::gaveUpOverLines(
    const QRegularExpression& expression, const QString& subject, int from, int end)
{
    QVector<int> ends;
    for (int i = subject.indexOf(QLatin1Char('\n'), from); i >= 0 && i < end;
         i = subject.indexOf(QLatin1Char('\n'), i + 1))
        ends.append(i);
    ends.append(end);
    int low = 0;
    int high = ends.size() - 1;
    while (low < high) {
        const int middle = (low + high) / 2;
        const QStringRef part(&subject, 0, qMin(end, ends.at(middle) + 1));
        if (expression.match(part, from, QRegularExpression::NormalMatch, Checked).isValid())
            low = middle + 1;
        else
            high = middle;
    }
    FindMatch gaveUp;
    gaveUp.overLimit = true;
    gaveUp.searchedFrom = low == 0 ? from : ends.at(low - 1) + 1;
    return gaveUp;
}

// The last match in one line that begins before limit in that line, walked
// with one scan of the line.
FindMatch FindPattern::lastInBlock(const QTextBlock& block, int limit) const
{
    const QString text = block.text();
    FindMatch found;
    Scan matches = scan(text);
    for (FindMatch m = matches.next(0); takenBefore(m, limit); m = matches.after(m)) {
        found = m;
        if (m.overLimit)
            break;
    }
    return found.shiftedBy(block.position());
}

FindMatch FindPattern::findForward(const QTextDocument* document, int from) const
{
    return findFrom(document, from, AtStart::AnyMatch);
}

FindMatch FindPattern::findAfter(const QTextDocument* document, const FindMatch& previous) const
{
    if (!previous.isValid())
        return FindMatch();
    // After an empty match over the whole text: its walk's rule, in the
    // text that walk takes.
    if (previous.isEmpty() && spansLines() && document)
        return findAfterInText(documentText(document), previous);
    return findFrom(document, previous.end, previous.isEmpty() ? AtStart::NotEmpty : AtStart::AnyMatch);
}

FindMatch FindPattern::findAfterInText(const QString& text, const FindMatch& previous) const
{
    if (!m_valid || !previous.isValid() || previous.end > text.size())
        return FindMatch();
    if (spansLines()) {
        TextMatches matches(*this, text, previous.end, {});
        if (previous.isEmpty())
            matches.m_emptyAt = previous.end;
        return matches.next();
    }
    AtStart atStart = previous.isEmpty() ? AtStart::NotEmpty : AtStart::AnyMatch;
    int lineStart = previous.end == 0 ? 0 : text.lastIndexOf(QLatin1Char('\n'), previous.end - 1) + 1;
    for (int offset = previous.end - lineStart;; offset = 0) {
        const int lineFeed = text.indexOf(QLatin1Char('\n'), lineStart);
        const int lineEnd = lineFeed < 0 ? text.size() : lineFeed;
        const FindMatch m = matchLineFrom(text.mid(lineStart, lineEnd - lineStart), offset, atStart).shiftedBy(lineStart);
        if (m.isValid() || m.overLimit || lineFeed < 0)
            return m;
        lineStart = lineFeed + 1;
        // The rule holds at the start of the search only.
        atStart = AtStart::AnyMatch;
    }
}

FindMatch FindPattern::findFrom(const QTextDocument* document, int from, AtStart atStart) const
{
    if (!m_valid || !document)
        return FindMatch();
    from = qMax(0, from);
    // A search after an empty match over the whole text is findAfter's.
    if (spansLines())
        return findAcrossLines(document, from);
    QTextBlock block = document->findBlock(from);
    if (!block.isValid())
        return FindMatch();
    int offset = from - block.position();
    for (; block.isValid(); block = block.next()) {
        const FindMatch m = matchLineFrom(block.text(), offset, atStart).shiftedBy(block.position());
        if (m.isValid() || m.overLimit)
            return m;
        offset = 0;
        // The rule holds at the start of the search only.
        atStart = AtStart::AnyMatch;
    }
    return FindMatch();
}

// A keyword that spans lines is matched in a window of whole lines from
// the line before from's on, grown while a match in it could change with
// the text after it (the expression engine says so when it reaches the
// window's end): a find costs the text up to its match, not the whole
// document. An expression that looks back further, or one tied to its
// search (a window without a match proves nothing of the lines after it),
// is matched in the whole text.
FindMatch FindPattern::findAcrossLines(const QTextDocument* document, int from) const
{
    if (m_looksBack || m_tiedToTheSearch) {
        const QString text = documentText(document);
        if (from > text.size())
            return FindMatch();
        const int start = searchStart(text, from);
        const QString subject = matchable(text);
        const QRegularExpression& expression = m_acrossLines;
        const QRegularExpressionMatch m = expression.match(subject, start, QRegularExpression::NormalMatch, Checked);
        return m.isValid() ? toFindMatch(m, start, text) : gaveUpOverLines(expression, subject, start, subject.size());
    }
    QTextBlock first = document->findBlock(from);
    if (!first.isValid())
        return FindMatch();
    if (first.previous().isValid())
        first = first.previous();
    for (int lines = 64;; lines *= 2) {
        QString window;
        QTextBlock after = first;
        for (int n = 0; after.isValid() && n < lines; ++n, after = after.next()) {
            window += after.text();
            if (after.next().isValid())
                window += QLatin1Char('\n');
        }
        const bool toTheEnd = !after.isValid();
        const int start = searchStart(window, from - first.position());
        const QString subject = matchable(window);
        const QRegularExpression& expression = m_acrossLines;
        const QRegularExpressionMatch m = expression.match(subject, start,
            toTheEnd ? QRegularExpression::NormalMatch : QRegularExpression::PartialPreferFirstMatch, Checked);
        if (m.hasPartialMatch())
            continue;
        if (!m.isValid())
            return gaveUpOverLines(expression, subject, start, subject.size()).shiftedBy(first.position());
        if (m.hasMatch() || toTheEnd)
            return toFindMatch(m, start, window).shiftedBy(first.position());
        // No match begins in the window: on after it, with its last line.
        from = after.position();
        first = after.previous();
    }
}

FindMatch FindPattern::findBackward(const QTextDocument* document, int before) const
{
    if (!m_valid || !document || before <= 0)
        return FindMatch();
    if (spansLines()) {
        const QString text = documentText(document);
        FindMatch found;
        TextMatches matches = matchesInText(text, 0);
        for (FindMatch m = matches.next(); takenBefore(m, before); m = matches.next()) {
            found = m;
            if (m.overLimit)
                break;
        }
        return found;
    }
    QTextBlock block = document->findBlock(before);
    if (!block.isValid())
        block = document->lastBlock();
    int limit = before - block.position();
    for (; block.isValid(); block = block.previous()) {
        const FindMatch m = lastInBlock(block, limit);
        if (m.isValid() || m.overLimit)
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
