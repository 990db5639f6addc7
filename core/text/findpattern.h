#pragma once

// The find core: one keyword with its three options, turned into matches.
// Everything that matches a keyword goes through it, so that all agree on
// what a keyword matches: the find and replace commands search a document
// forward or backward, never wrapping around; the highlight, the extraction
// view, the grep searcher and the line filters match single lines.

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>

class QTextBlock;
class QTextDocument;

struct FindOptions {
    bool ignoreCase = true;
    bool wholeWord = false;
    bool regexp = false;

    bool operator==(const FindOptions& other) const
    {
        return ignoreCase == other.ignoreCase && wholeWord == other.wholeWord && regexp == other.regexp;
    }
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
    // expression such as "(a+)+$" on a long line). No match begins between
    // the search's start and searchedFrom (a position as start is), the
    // start of the line where the engine gave up.
    bool overLimit = false;
    int searchedFrom = -1;

    bool isValid() const { return start >= 0; }
    bool isEmpty() const { return end == start; }
    // The match shift characters further on: found in a part of a text
    // that begins there, or after an edit before it.
    FindMatch shiftedBy(int shift) const;
};

class FindPattern
{
public:
    // keyword is searched as given: the caller has applied the escape rules
    // it needs (KeywordEscape). A line break (U+2029) in a plain keyword
    // matches the end of one line and the start of the next. In regular-
    // expression mode the keyword is wrapped in "\b" for whole words. An
    // expression that names a line break, or is tied to its search
    // (ExpressionLineBreaks says which), is matched by the find and replace
    // commands over the whole text, lines joined by line feeds, as a text
    // holding them would be matched with "^" and "$" at every line's ends;
    // in single lines each such line break stands for the line end, with
    // its quantifier ("a\n+" matches as "a$", "a\n?" as "a").
    FindPattern(const QString& keyword, const FindOptions& options);

    // An empty keyword or an invalid expression finds nothing. An
    // expression is invalid where the engine refuses it in any of the forms
    // it is matched in (the whole text, single lines), "\C" included
    // (ExpressionRefusal).
    bool isValid() const { return m_valid; }
    // Why the expression is invalid, for the user: the engine's reason and
    // where in the keyword it found the fault. Empty for a valid pattern
    // and for an empty keyword.
    QString invalidReason() const { return m_invalidReason; }
    // The keyword as searched, for messages ("\b" included, a line break as
    // backslash-n).
    QString searchedText() const { return m_searched; }
    const FindOptions& options() const { return m_options; }

    // A keyword that the find and replace commands match over the whole
    // text: a plain keyword with a line break, or an expression that
    // ExpressionLineBreaks::overTheWholeText says so of.
    bool spansLines() const { return !m_acrossLines.pattern().isEmpty(); }

    // The first match in one line that begins at or after from; positions
    // are offsets in line. "^" and "$" match at the line's ends only, and
    // the text before from is seen by word boundaries and lookbehind. A
    // plain keyword with a line break never matches a single line.
    FindMatch matchInLine(const QString& line, int from) const;
    // The match after previous in a walk over a line's matches, as
    // Scan::after takes it.
    FindMatch matchInLineAfter(const QString& line, const FindMatch& previous) const;
    // The matches in one text for a caller that asks, again and again, for
    // the first match at or after a position that only moves forward (grep's
    // walk over a whole file). next(from) is matchInLine(text, from), but
    // the text is checked once: a check of the text from the position to its
    // end at every call made a long text with many matches quadratic.
    class Scan
    {
    public:
        FindMatch next(int from);
        // The match after previous in a walk over the line's matches: from
        // its end on, and after an empty match no empty one at that place
        // (a longer one there, else any further on), as Python's re walks.
        FindMatch after(const FindMatch& previous);

    private:
        friend class FindPattern;
        Scan(const FindPattern& pattern, const QString& text);

        const FindPattern& m_pattern;
        const QString& m_text;
        QString m_subject;  // m_text as the engine matches it
    };
    // text must outlive the scan.
    Scan scan(const QString& text) const;

    // A document's text, its lines joined by line feeds; positions are the
    // document's.
    static QString documentText(const QTextDocument* document);
    // The matches of a keyword that spans lines in a document's text, from
    // a position on, one after another, each at or after the end of the
    // one before: the matches that a replace of them all takes, those of
    // the engine's own walk over the whole text. The text is searched in
    // stretches of lines (an expression tied to its search in the rest of
    // the text at once); between two, stopped is asked (when given), and
    // true ends the walk there. A match that the engine gave up on also
    // ends it.
    class TextMatches
    {
    public:
        FindMatch next();

    private:
        friend class FindPattern;
        TextMatches(const FindPattern& pattern, const QString& text, int from, std::function<bool()> stopped);
        // A new search from m_resume in a stretch of at least length characters.
        void stretch(int length);

        const FindPattern& m_pattern;
        const QString& m_text;
        std::function<bool()> m_stopped;
        int m_resume = 0;     // where the next search starts
        int m_emptyAt = -1;   // an empty match was taken here: the next one there is longer
        int m_end = 0;        // the stretch searched is the text up to here
        bool m_done = true;
        QString m_subject;  // m_text as the engine matches it
    };
    // text must outlive the matches.
    TextMatches matchesInText(const QString& text, int from, std::function<bool()> stopped = {}) const;

    // The first match that begins at or after from.
    FindMatch findForward(const QTextDocument* document, int from) const;
    // The match that a walk over the document's matches takes after
    // previous (Scan::after's rule): the one a replace of them all takes
    // next.
    FindMatch findAfter(const QTextDocument* document, const FindMatch& previous) const;
    // The same in a document's text held as documentText gave it, positions
    // the same: a walk that goes on in the text as it was before edits.
    FindMatch findAfterInText(const QString& text, const FindMatch& previous) const;
    // The last match that begins before before, of those that a walk from
    // the start of its line (of the document, for a keyword that spans
    // lines) takes one after another.
    FindMatch findBackward(const QTextDocument* document, int before) const;

    // The text that replaces a match: in regular-expression mode "$N"
    // (the longest group number that exists) and backslash-digit are the
    // groups of the match, expanded in one pass; in plain mode the text.
    QString replacementFor(const FindMatch& match, const QString& replacement) const;

private:
    // What a search may take at its start: after an empty match there, no
    // empty one.
    enum class AtStart { AnyMatch, NotEmpty };
    // A match of a search from from in text (its groups taken from it).
    FindMatch toFindMatch(const QRegularExpressionMatch& m, int from, const QString& text) const;
    // A search over lines, from from in subject up to end, that the engine
    // gave up: placed at the start of the line where it gave up.
    static FindMatch gaveUpOverLines(const QRegularExpression& expression, const QString& subject, int from, int end);
    FindMatch matchLineFrom(const QString& line, int from, AtStart atStart) const;
    // The same in subject, text as the engine matches it (matchable).
    FindMatch matchInLines(const QString& subject, const QString& text, int from, AtStart atStart) const;
    FindMatch lastInBlock(const QTextBlock& block, int limit) const;
    FindMatch findFrom(const QTextDocument* document, int from, AtStart atStart) const;
    FindMatch findAcrossLines(const QTextDocument* document, int from) const;
    // A plain keyword that spans lines has no expression for single lines.
    bool matchesInLines() const { return m_expression.isValid() && !m_expression.pattern().isEmpty(); }

    FindOptions m_options;
    QString m_searched;
    bool m_valid = false;
    QString m_invalidReason;
    // The expression that matches single lines, and for a keyword that
    // spans lines the one that matches the whole text.
    QRegularExpression m_expression;
    QRegularExpression m_acrossLines;
    // The same, matching no empty text where the search starts: compiled
    // at their first use, as most walks meet no empty match.
    QRegularExpression m_notEmptyInLines;
    QRegularExpression m_notEmptyAcrossLines;
    // The expression has a lookbehind, which may look at text before the
    // line before its match.
    bool m_looksBack = false;
    // Its search is not the sum of searches of parts of the text
    // (ExpressionLineBreaks::tiedToTheSearch).
    bool m_tiedToTheSearch = false;
};

// Expands "$N" and backslash-digit references of replacement with the
// groups (index 0 the whole match). "$10" is group 10 when it exists, else
// group 1 followed by "0"; a reference to a missing group stays as typed.
QString expandReplacement(const QString& replacement, const QStringList& groups);
