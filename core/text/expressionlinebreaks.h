#pragma once

// How the find core (FindPattern, its only user) reads the line breaks of a
// regular expression, and in the same walk what the matching engine must
// know of it (lookarounds, whether its compiled code may match it). A
// document is matched two ways: single lines (the
// highlight, the extraction view, grep and the line filters), where no line
// holds a line break, and the whole text with its lines joined by line
// feeds (the find and replace commands, for an expression that names a line
// break). The keyword bars give a typed backslash-n as U+2029.

#include <QString>

struct ExpressionLineBreaks {
    // The expression names a line break outside a character class: a
    // backslash-n, a line feed or U+2029, or an escape whose code is a line
    // feed ("\x0a", "\x{a}", "\012", "\o{12}", "\cJ", "\N{U+A}"), also in
    // quoted text ("\Q...\E"). Not in a comment ("(?#...)", or "#" to the
    // line end in extended mode), and not a line break in extended mode,
    // where it is white space, nor a class of characters that holds one
    // ("\s", "[^a]").
    bool held = false;
    // The reader cannot tell whether the expression names a line break: a
    // backslash and digits, which the engine reads as a backreference or as
    // an octal character by the number of capture groups before them, where
    // the reader cannot count them (after a branch reset "(?|", or an "n"
    // option setting).
    bool mayNameALineBreak = false;
    // For single lines: each such line break is the line end, "(?:$)", which
    // takes a quantifier after it as the line break did ("\n+" is "(?:$)+");
    // inside a class a line break character is backslash-n, which no line
    // holds. The name of a backtracking verb ("(*MARK:...)") stands for
    // itself.
    QString inLines;
    // For the whole text: U+2029 is a line feed, "^" in multi-line mode (on
    // unless "(?-m)" turns it off) also matches after a line feed that ends
    // the text, as it does at the start of the empty last line of a
    // document, and "\Z" matches at the text's end only.
    QString acrossLines;
    // The expression has a lookbehind, which may look at text before the
    // line before its match.
    bool looksBack = false;
    // The expression has a lookahead ("(?=", "(?!", a verb of one).
    bool looksAhead = false;
    // What the expression matches depends on the search as a whole, not on
    // each place it starts at alone: "(*COMMIT)" fails the whole search,
    // "\G" and "(*NOTEMPTY_ATSTART)" tell the place where the search
    // began. A search of part of a text that finds nothing then proves
    // nothing of the text after it.
    bool tiedToTheSearch = false;
    // The expression asserts the start or the end of the text ("\A", "\z",
    // "\Z", "^" and "$" where multi-line mode is off), which a line matched
    // on its own would take at its own ends.
    bool anchoredToTheText = false;
    // One of the two forms is not made entirely of the core that the
    // engine's compiled matching gets right (ExpressionShape says which): it
    // is matched by the engine's interpreter.
    bool interpreted = false;

    // The find and replace commands match the expression over the whole
    // text, as the engine walks it: it names a line break or may name one,
    // it is tied to its search, which a search of each line on its own
    // would start again at every line, or it is anchored to the text.
    bool overTheWholeText() const { return held || mayNameALineBreak || tiedToTheSearch || anchoredToTheText; }

    // A form of the expression (inLines or acrossLines, wrapped as the
    // caller needs) with what the engine must know before it: the
    // interpreter where it is to match, and no start-up optimisation for an
    // expression that looks ahead, as that optimisation skips matches of
    // some of them ("(?=b)x?b" finds one "b" of "bb").
    QString started(const QString& form) const;
};

ExpressionLineBreaks readLineBreaks(const QString& pattern);
