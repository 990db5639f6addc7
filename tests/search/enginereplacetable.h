#pragma once

// Spellings that Python's re reads otherwise than the matching engine, or
// not at all ("\12", "\G", "(*COMMIT)", "(?-m)"), in the columns of the
// Python table: each row was computed by the engine's own walk over the
// whole text in multi-line mode (pcre2test's global replace, and the first
// and last of its global matches), and is checked against it again
// (TestFindPattern::engineRowsAreTheEnginesWalk). An expression tied to its
// search, or anchored to the text's start or end, is matched over the whole
// text by the find and replace commands, with or without a line break.

#include "search/pythonreplacetable.h"

inline QVector<ReplaceRow> engineReplaceRows()
{
    return {
        // A backslash and two or more digits, not beginning with 8 or 9:
        // a backreference where that many groups open before it, else up
        // to three octal digits.
        {"octal line feed of two digits", "a\\12A", "@", "xa\nAy", 1, "x@y", "1-4", "1-4"},
        {"two digits after as many groups, a backreference", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)\\12", "@",
            "abcdefghijkll\nabcdefghijk\nl", 1, "@\nabcdefghijk\nl", "0-13", "0-13"},
        {"two digits before their group, an octal line feed", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)\\12(l)", "@",
            "abcdefghijk\nl abcdefghijkk", 1, "@ abcdefghijkk", "0-13", "0-13"},
        {"two digits after atomic groups, an octal line feed",
            "(?>a)(?>b)(?>c)(?>d)(?>e)(?>f)(?>g)(?>h)(?>i)(?>j)(?>k)(l)\\12", "@", "abcdefghijkl\nx", 1, "@x", "0-13",
            "0-13"},
        {"two octal digits and a digit", "b\\129", "@", "ab\n9", 1, "a@", "1-4", "1-4"},
        // Groups that the reader does not count: the whole text is walked.
        {"two digits after a branch reset", "(?|(a)|(b))(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)\\12", "@", "acdefghijkl\nx", 1,
            "@x", "0-12", "0-12"},
        {"two digits after the option that leaves plain groups uncaptured", "(?n)(a)(?<b>c)\\12", "@", "ac\nx", 1,
            "@x", "0-3", "0-3"},
        {"two digits after as many plain groups that the option leaves uncaptured",
            "(?n)(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)\\12", "@", "abcdefghijkl\nx", 1, "@x", "0-13", "0-13"},
        // Tied to the search, without a line break.
        {"the search's start, then a letter", "\\Ga", "@", "b\na", 0, "b\na", "", ""},
        {"the search's start, then word characters", "\\G\\w", "@", "ab\ncd", 2, "@@\ncd", "0-1", "1-2"},
        {"a verb that fails the search", "a(*COMMIT)b|c", "@", "ax\nc", 0, "ax\nc", "", ""},
        // With multi-line mode off, "^" is the start of the text.
        {"line start with multi-line mode off", "(?-m)^\\n", "@", "ab\n\nb", 0, "ab\n\nb", "", ""},
        {"line start with multi-line mode off in a group", "(?-m:^)\\n|b", "@", "ab\n\nb", 2, "a@\n\n@", "1-2", "4-5"},
        {"line start after the options are reset", "(?^)^\\n", "@", "ab\n\nb", 0, "ab\n\nb", "", ""},
        {"line start with multi-line mode off, at the text's start", "(?-m)^a\\n", "@", "a\na\nb", 1, "@a\nb", "0-2",
            "0-2"},
        // The text's own start and end, without a line break: a line on its
        // own would take its ends for the text's.
        {"the text's start, no line break", "\\Aa", "@", "a\na", 1, "@\na", "0-1", "0-1"},
        {"the text's end, no line break", "b\\z", "@", "ab\nb", 1, "ab\n@", "3-4", "3-4"},
        {"the text's end or a final line feed, no line break", "b\\Z", "@", "ab\nb", 1, "ab\n@", "3-4", "3-4"},
        {"line start with multi-line mode off, no line break", "(?-m)^a", "@", "a\na", 1, "@\na", "0-1", "0-1"},
        {"line end with multi-line mode off, no line break", "(?-m)a$", "@", "a\na", 1, "a\n@", "2-3", "2-3"},
        {"line start with multi-line mode off in a group, no line break", "(?-m:^b)|c", "@", "b\nb\nc", 2,
            "@\nb\n@", "0-1", "4-5"},
        {"line start with multi-line mode off and on again", "(?-m)(?m)^\\n", "@", "ab\n\nb", 1, "ab\n@b", "3-4",
            "3-4"},
    };
}
