#pragma once

// The find core: one keyword with its three options, turned into matches.
// Everything that matches a keyword goes through it, so that all agree on
// what a keyword matches: the find and replace commands search a document
// line by line, forward or backward, never wrapping around; the highlight,
// the extraction view, the grep searcher and the regular-expression replace
// match single lines.

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>

class QTextBlock;
class QTextDocument;

struct FindOptions {
    bool ignoreCase = true;
    bool wholeWord = false;
    bool regexp = false;
};

// One match: positions (in the document, or in the line that was matched),
// and in regular-expression mode the texts of every group of the
// expression (index 0 the whole match, a group that took no part empty).
struct FindMatch {
    int start = -1;
    int end = -1;
    QStringList captures;

    // The expression gave up on the text: the match engine's bound on the
    // work of one search was reached before it could tell (a runaway
    // expression such as "(a+)+$" on a long line).
    bool overLimit = false;

    bool isValid() const { return start >= 0; }
    bool isEmpty() const { return end == start; }
};

class FindPattern
{
public:
    // keyword is searched as given: the caller has applied the escape rules
    // it needs (KeywordEscape). A line break (U+2029) in a plain keyword
    // matches the end of one line and the start of the next. In regular-
    // expression mode the keyword is wrapped in "\b" for whole words, and a
    // backslash-n or a line break in it stands for the line end ("$"),
    // except inside a character class, where it is the line-break
    // character that no line holds ("[^\n]" any character of a line). This
    // is the one place that rule is kept.
    FindPattern(const QString& keyword, const FindOptions& options);

    // An empty keyword or an invalid expression finds nothing.
    bool isValid() const { return m_valid; }
    // The keyword as searched, for messages ("\b" and "$" included).
    QString searchedText() const { return m_searched; }
    // Regular-expression mode, and the keyword's line break became "$": an
    // empty replacement removes the line break after the match too.
    bool joinsLineOnEmptyReplacement() const { return m_lineEnd; }
    const FindOptions& options() const { return m_options; }

    // The first match in one line that begins at or after from; positions
    // are offsets in line. "^" and "$" match at the line's ends only, and
    // the text before from is seen by word boundaries and lookbehind. A
    // plain keyword with a line break never matches a single line.
    FindMatch matchInLine(const QString& line, int from) const;
    // The matches in one text for a caller that asks, again and again, for
    // the first match at or after a position that only moves forward (grep's
    // walk over a whole file). next(from) is matchInLine(text, from), but
    // the text is checked once: a check of the text from the position to its
    // end at every call made a long text with many matches quadratic.
    class Scan
    {
    public:
        FindMatch next(int from);

    private:
        friend class FindPattern;
        Scan(const FindPattern& pattern, const QString& text);

        const FindPattern& m_pattern;
        const QString& m_text;
        QRegularExpressionMatchIterator m_matches;
        QRegularExpressionMatch m_current;
    };
    // text must outlive the scan.
    Scan scan(const QString& text) const;

    // Where the next search of a line goes on after a match, so that a
    // walk over the matches of a line always ends: the match's end, or for
    // an empty match the next character.
    static int nextSearchStart(const FindMatch& match);

    // The first match that begins at or after from.
    FindMatch findForward(const QTextDocument* document, int from) const;
    // The last match that begins before before.
    FindMatch findBackward(const QTextDocument* document, int before) const;

    // The text that replaces a match: in regular-expression mode "$N"
    // (the longest group number that exists) and backslash-digit are the
    // groups of the match, expanded in one pass; in plain mode the text.
    QString replacementFor(const FindMatch& match, const QString& replacement) const;

    // A plain keyword with a line break: its matches cover several lines,
    // and matchInLine never finds one.
    bool spansLines() const { return !m_last.pattern().isEmpty(); }

private:
    FindMatch toFindMatch(const QRegularExpressionMatch& m) const;
    FindMatch matchLines(const QTextBlock& block, int offset, int limit) const;

    FindOptions m_options;
    QString m_searched;
    bool m_valid = false;
    bool m_lineEnd = false;
    // One expression for a single-line keyword; for a plain keyword with
    // line breaks the first part (at a line end), the whole middle lines and
    // the last part (at a line start).
    QRegularExpression m_expression;
    QRegularExpression m_last;
    QStringList m_middle;
};

// Expands "$N" and backslash-digit references of replacement with the
// groups (index 0 the whole match). "$10" is group 10 when it exists, else
// group 1 followed by "0"; a reference to a missing group stays as typed.
QString expandReplacement(const QString& replacement, const QStringList& groups);
