#pragma once

// The line scanner behind the syntax highlighter: applies the pattern rules,
// the single-line comment, quoted strings and nestable multi-line comments
// to one line of text and says which format each character gets. It knows
// nothing of documents, so it can be driven and tested on plain strings.

#include "core/text/findpattern.h"

#include <QDeadlineTimer>
#include <QMap>
#include <QRegExp>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

class HighlightScanner
{
public:
    // Format slots of a character. The first ten are fixed; rules may use
    // further slots for formats of their own.
    enum Slot : quint8 {
        NoFormat = 0,
        MultiLineCommentSlot,
        SingleLineCommentSlot,
        StringSlot,
        KeywordSlot,
        ReserveSlot,
        ValueSlot,
        GrepSlot,
        FindWord1Slot,
        FindWord2Slot,
        FirstCustomSlot
    };

    struct Result {
        QVector<quint8> cells;   // one slot per character
        bool inComment = false;  // the line's state is "inside a multi-line comment"
        int depth = 0;           // multi-line comments still open after the line
        bool hasCommentRange = false;
        int commentStart = 0;  // the last comment range formatted on the line,
        int commentEnd = 0;    // end exclusive
        bool timedOut = false;  // the deadline passed; the cells are incomplete
        // The expression of a find word gave up on the line: its matches
        // from there on are not marked.
        bool findWordGaveUp = false;
    };

    // Patterns are searched on a long line a window of this many characters
    // at a time, so that one search never costs more than a moment however
    // a pattern backtracks: a match up to half of it long is found exactly.
    static constexpr int SearchWindow = 1024;

    // Scan stops applying patterns once the deadline has passed and says so
    // in its result. Forever by default.
    void SetDeadline(QDeadlineTimer deadline) { m_deadline = deadline; }

    // Rules are applied in the order of their names (plain string order),
    // later rules overwriting earlier ones. A pattern with an empty text
    // removes the rule.
    void SetRule(const QString& name, const QRegExp& pattern, int slot);
    // A rule that marks the matches of a find keyword; an invalid pattern
    // (an empty keyword) removes the rule.
    void SetRule(const QString& name, const FindPattern& pattern, int slot);
    // A rule that marks a text without an expression of its own: with
    // wholeWord a plain word where it stands as a whole word, as the pattern
    // \bword\b does (a language of many thousand words costs one set entry
    // per word, not a compiled expression each); else every occurrence of a
    // text without special characters, as a pattern of that text does.
    // False, and the rule removed, when the text is no such word or literal:
    // it then needs an expression.
    bool SetTextRule(const QString& name, const QString& text, bool wholeWord, int slot);
    void RemoveRule(const QString& name);
    void ClearRules();
    QStringList RuleNames() const { return m_rules.keys(); }

    // The single-line comment pattern (empty: none). A pattern holding an
    // apostrophe turns the quote switch on: apostrophes then delimit no
    // strings.
    void SetSingleLineComment(const QString& pattern);
    // Both markers non-empty turn multi-line comments on; else off.
    void SetMultiLineComment(const QString& start, const QString& end);
    // No comment patterns, multi-line comments off, quote switch off.
    void ClearComments();

    bool MultiLineOn() const { return m_multiLine; }
    bool QuoteSwitch() const { return m_quoteSwitch; }

    // Scans one non-empty line that starts inside `depth` open multi-line
    // comments (ignored while multi-line comments are off).
    Result Scan(const QString& text, int depth);

private:
    // A rule matches with its expression, with its find pattern when it has
    // one, or with its text: as a whole word, or wherever it stands.
    struct Rule {
        QRegExp pattern;
        std::shared_ptr<const FindPattern> finder;
        int slot = NoFormat;
        QString text;
        bool wholeWord = false;
    };
    // Rules next to each other in the order of application that share a
    // slot: their order among themselves shows nowhere, so their plain
    // words (\bword\b) are looked up at once for each word of a line
    // instead of being searched for one by one.
    struct Group {
        int slot = NoFormat;
        QSet<QString> words;
        QVector<QRegExp> patterns;
        QVector<QString> literals;
        QVector<std::shared_ptr<const FindPattern>> finders;
    };
    struct Line;

    void BuildGroups();
    void ApplyRules(Line& line, bool commentPass);
    void HighlightStrings(Line& line, QChar quote);
    int FindCommentStart(Line& line, int from);
    int FindMultiLine(Line& line, bool end, int from, int* length);

    QMap<QString, Rule> m_rules;
    QVector<Group> m_groups;
    bool m_groupsValid = false;
    QRegExp m_singleLine;
    QRegExp m_multiLineStart;
    QRegExp m_multiLineEnd;
    bool m_quoteSwitch = false;
    bool m_multiLine = false;
    QDeadlineTimer m_deadline{QDeadlineTimer::Forever};
};
