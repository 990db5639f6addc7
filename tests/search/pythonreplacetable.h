/*
 * Builds find-and-replace cases as plain data, with the input in the first columns and the
 * expected outcome in the last. The rows are made anew on each call, so tests share no state
 * through them. The engine's table fills the same struct for spellings that Python cannot judge,
 * and the find bar test joins both lists into one set of data rows. That test reads only the name,
 * expression, replacement and text, since it compares repeated replace one with replace all.
 */
#pragma once

// Expressions of the find core checked against Python's re. Where an
// expression names a line break, the find and replace commands match it
// over the whole text (the rows without one, in single lines): replacing
// gives what Python's re.subn(expression, replacement, text, flags=re.M)
// gives, which computed every row (held here as literals); find next from
// the start and find previous from the end select the first and the last
// match of re.finditer ("start-end" in UTF-16 code units, empty for none). The
// replacement is typed into the replace bar, or into the regular-expression
// replace dialog.

#include <QString>
#include <QVector>

// Filled by position, so the order of the fields is the order of the columns here and in
// engineReplaceRows(). Most fields are strings: two of them swapped in a row would still compile
// and only show as a failing test.
struct ReplaceRow {
    // Becomes the tag of the test's data row, by which a failure is traced back to its line here.
    // As both tables are joined in one test, a name should be unique across them.
    const char* name;
    // Held as typed into the bar, after C++ has taken its own escapes: "b\\n" arrives as b, a
    // backslash and n, while "b\n" holds a real line feed. Both spellings have a row, and both
    // must find the same matches.
    QString expression;
    // Escapes and references are expanded: "\\n" puts in a line break, "\\2\\1" swaps two groups
    // and "$1" names a group as well. A group that took no part in the match gives nothing, so
    // "<\\1>" turns ",b" into ",<>".
    QString replacement;
    // A line feed at the end leaves an empty last line, which is searched too: "^" matches "a\n"
    // at 0 and at 2.
    QString text;
    // Empty matches count as well: "x*" on "a" matches nothing at 0 and nothing at 1, which makes
    // 2 and gives "-a-". With 0 the result equals the text.
    int count;
    // What a replacement puts in is not searched again: four line feeds in a row, replaced in
    // pairs by one, leave two and not one.
    QString result;
    // Counted in the text before any replacement, with the end exclusive. A character beyond the
    // basic plane takes two units: in "a😀\nb😀\n😀" the first one and its line feed are "1-4". "0-0"
    // is an empty match at the start, unlike the empty string, which is no match at all.
    QString first;
    // The last match of a walk from the start, which need not be the one nearest to the end. For
    // "[\\n]\\n" in "a\n\n\nb" the walk takes 1-3 and has a single line feed left, so the last is
    // "1-3" too, although 2-4 would match on its own.
    QString last;
};

inline QVector<ReplaceRow> pythonReplaceRows()
{
    // The separator that QTextDocument keeps between its blocks, here inside an expression, where
    // it has to act as a line feed. So it ends a comment in extended mode, is skipped there as
    // white space, and matches a line break elsewhere. The texts of those rows still use "\n".
    const QString paragraph(QChar(QChar::ParagraphSeparator));
    // The lines of the single-line tests of the find core.
    const QString lines("ab\n\na b]\ncost $5\na\\nb\nend\\\n[x] b\nesc\x1b");
    // Rows on the shared lines depend on its exact length: a character added to it moves the spans
    // behind it. It also holds a backslash followed by the letter n at 18, which "\\n" must not
    // match; the seven real line feeds are at 2, 3, 8, 16, 21, 26 and 32.
    return {
        {"empty lines removed", "^\\n", "", "a\n\n\n\n\nb\n", 4, "a\nb\n", "2-3", "5-6"},
        {"empty lines as lines that end at once", "^$\\n", "", "a\n\n\n\n\nb\n", 4, "a\nb\n", "2-3", "5-6"},
        {"blank runs removed", "^\\s*\\n", "", "a\n\n \n\t\n\nb\n", 1, "a\nb\n", "2-8", "2-8"},
        {"two line breaks to one", "\\n\\n", "\\n", "one\ntwo\n\nthree\n\n\n\nfour\n", 3, "one\ntwo\nthree\n\nfour\n", "7-9", "16-18"},
        {"two line breaks, no blank line", "\\n\\n", "\\n", "one\ntwo\nthree\n", 0, "one\ntwo\nthree\n", "", ""},
        {"line breaks, one or more", "c\\n+", "C", "abc\n\n\nd c\nc", 2, "abCd Cc", "2-6", "8-10"},
        {"line breaks, any number", "c\\n*", "C", "abc\n\n\nd c\nc", 3, "abCd CC", "2-6", "10-11"},
        {"a line break or none", "c\\n?", "C", "abc\n\n\nd c\nc", 3, "abC\n\nd CC", "2-4", "10-11"},
        {"a line break once", "\\n{1}", "+", "abc\n\nd", 2, "abc++d", "3-4", "4-5"},
        {"line break looked behind", "(?<=\\n)f", "F", "f\nfa\nff\n", 2, "f\nFa\nFf\n", "2-3", "5-6"},
        {"hexadecimal line feed", "b\\x0a", "", "ab\nb\ncb", 2, "acb", "1-3", "3-5"},
        {"braced hexadecimal line feed", "b\\x{0a}", "", "ab\nb\ncb", 2, "acb", "1-3", "3-5"},
        {"octal line feed", "b\\012", "", "ab\nb\ncb", 2, "acb", "1-3", "3-5"},
        {"braced octal line feed", "b\\o{12}", "", "ab\nb\ncb", 2, "acb", "1-3", "3-5"},
        {"control line feed", "b\\cJ", "", "ab\nb\ncb", 2, "acb", "1-3", "3-5"},
        {"line feed by its code point", "b\\N{U+000A}", "", "ab\nb\ncb", 2, "acb", "1-3", "3-5"},
        {"letter and its line break joined", "x\\n", "J", "ax\nbx\nc", 2, "aJbJc", "1-3", "4-6"},
        {"comment to the line end in extended mode", "(?x)c # note\\n", "", "c\nac\n", 2, "\na\n", "0-1", "3-4"},
        {"line break ending a comment in extended mode", "(?x)c # note" + paragraph + "\\n", "J", "c\nac\n", 2, "JaJ", "0-2", "3-5"},
        {"white space line break in extended mode", "(?x)a" + paragraph + "b", "J", "ab\na\nb", 1, "J\na\nb", "0-2", "0-2"},
        {"extended mode in a group only", "(?x: a )" + paragraph + "b", "J", "a\nb a\nb", 2, "J J", "0-3", "4-7"},
        {"groups and their references", "(\\w)\\n(\\w)", "\\2\\1", "ab\ncd\n\nef", 1, "acbd\n\nef", "1-4", "1-4"},
        {"line start after the last line break", "^\\n?", "-", "a\n\nb\n", 4, "-a\n--b\n-", "0-0", "5-5"},
        {"line end before a line break", "$\\n", ";", "a\nb\n", 2, "a;b;", "1-2", "3-4"},
        {"line break looked behind, replaced", "(?<=\\n)\\n", "-", "a\n\n\n\nb", 3, "a\n---b", "2-3", "4-5"},
        // A lookbehind that reaches into the text an earlier match replaces
        // sees the text as it was.
        {"line breaks looked behind, two back", "(?<!\\n\\n)\\n", "#", "a\n\n\n\n", 2, "a##\n\n", "1-2", "2-3"},
        {"whole text anchors", "\\Aa\\n|\\n\\z", "", "a\na\nb\n", 2, "a\nb", "0-2", "5-6"},
        {"text end, not before the last line break", "\\n\\Z", "E", "x\n\n", 1, "x\nE", "2-3", "2-3"},
        {"text end in a line", "b\\Z|\\n\\n", "E", "ab\n\nb", 2, "abEE", "2-4", "4-5"},
        {"class of a line break beside a line break", "[\\n]\\n", "=", "a\n\n\nb", 1, "a=\nb", "1-3", "1-3"},
        {"nested class look-alike before a line break", "[[:a]\\n:]|b\\n", "=", "ab\na\n:]\nb\n[\n:]", 4, "a==\n==", "1-3", "10-14"},
        {"a character beyond the basic plane and its line break", "😀\\n", "😁\\n", "a😀\nb😀\n😀", 2, "a😁\nb😁\n😀", "1-4", "5-8"},
        {"expression ending in a line break, no final break", "b\\n", "", "ab", 0, "ab", "", ""},
        {"expression ending in a line break, last line without one", "b\\n", "", "ab\nb", 1, "ab", "1-3", "1-3"},
        {"line end after a letter", "b\\n", "#", lines, 3, "a#\na b]\ncost $5\na\\n#end\\\n[x] #esc\x1b", "1-3", "31-33"},
        {"line feed after a letter", "b\n", "#", lines, 3, "a#\na b]\ncost $5\na\\n#end\\\n[x] #esc\x1b", "1-3", "31-33"},
        {"paragraph separator after a letter", "b" + paragraph, "#", lines, 3, "a#\na b]\ncost $5\na\\n#end\\\n[x] #esc\x1b", "1-3", "31-33"},
        {"line end alone", "\\n", "#", lines, 7, "ab##a b]#cost $5#a\\nb#end\\#[x] b#esc\x1b", "2-3", "32-33"},
        {"line end at the start", "\\nb", "#", lines, 0, "ab\n\na b]\ncost $5\na\\nb\nend\\\n[x] b\nesc\x1b", "", ""},
        {"line end in a group", "(\\s*b\\n)", "#", lines, 3, "a#\na b]\ncost $5\na\\n#end\\\n[x]#esc\x1b", "1-3", "30-33"},
        {"line end after an alternative", "5|\\n", "#", lines, 8, "ab##a b]#cost $##a\\nb#end\\#[x] b#esc\x1b", "2-3", "32-33"},
        {"escaped backslash, then line end", "\\\\\\n", "#", lines, 1, "ab\n\na b]\ncost $5\na\\nb\nend#[x] b\nesc\x1b", "25-27", "25-27"},
        {"class of a backslash, then line end", "[\\\\]\\n", "#", lines, 1, "ab\n\na b]\ncost $5\na\\nb\nend#[x] b\nesc\x1b", "25-27", "25-27"},
        {"comment holding a bracket", "(?#[)b\\n", "#", lines, 3, "a#\na b]\ncost $5\na\\n#end\\\n[x] #esc\x1b", "1-3", "31-33"},
        {"control character of a bracket", "\\c[\\n", "#", lines, 0, "ab\n\na b]\ncost $5\na\\nb\nend\\\n[x] b\nesc\x1b", "", ""},
        {"lookahead at the start, then a line break", "(?=\\n).*?\\n", "X", "a\n\n\n", 3, "aXXX", "1-2", "3-4"},
        {"negative lookahead at the start, then a line break", "(?!a)\\w\\n", "X", "ab\nba\n", 1, "aXba\n", "1-3", "1-3"},
        // Matched in single lines, as no line break is named.
        {"lookahead at the start of a line's expression", "(?=b)x?b", "X", "bb", 2, "XX", "0-1", "1-2"},
        {"word start after a replaced letter", "\\bb", "-", "ab bb b", 2, "ab -b -", "3-4", "6-7"},
        {"letter looked behind, replaced", "(?<=a)a", "b", "aaaa\naa", 4, "abbb\nab", "1-2", "6-7"},
        {"letters looked behind, two back", "(?<!a.)a", "#", "aaa", 2, "##a", "0-1", "1-2"},
        {"letters looked behind, two back, on two lines", "(?<!a.)a", "#", "aaa\naaa", 4, "##a\n##a", "0-1", "5-6"},
        {"letter looked behind from its end", "a(?<!aa.)", "#", "aaa", 2, "##a", "0-1", "1-2"},
        {"word characters looked behind, two back", "(?<!a.)\\w", "#", "aaa", 2, "##a", "0-1", "1-2"},
        {"letter looked behind, replaced by the one it looks for", "(?<!b.)[ab]", "b", "aaa", 3, "bbb", "0-1", "2-3"},
        // Shapes that the matching engine's compiled code gets wrong.
        {"lazy quantifier in an atomic group", "(?>x+?)b", "#", "xxb\n", 1, "x#\n", "1-3", "1-3"},
        {"lazy quantifier of any character in an atomic group", "(?>.+?),", "#", ",x,", 1, ",#", "1-3", "1-3"},
        {"lazy alternative in an atomic group", "(?>a+?|b)c", "#", "aac bc", 2, "a# #", "1-3", "4-6"},
        {"possessive group, capture of a failed attempt", "(,)*+x|b", "<\\1>", ",b", 1, ",<>", "1-2", "1-2"},
        {"possessive group of a letter, capture of a failed attempt", "(x)*+y|b", "<\\1>", "xb", 1, "x<>", "1-2", "1-2"},
        {"empty alternative before a run", "(?:.|)a*x", "#", "x ax", 2, "##", "0-1", "1-4"},
        {"atomic group with an empty alternative", "(?>.+|).", "#", "ax", 0, "ax", "", ""},
        {"empty alternative before a run and a line break", "(?:.|)a*x\\n", "#", "x\nax\n", 2, "##", "0-2", "2-5"},
        {"empty alternative before a line end, empty lines", "(?:a|)$", "#", "a\n\nb\n", 5, "##\n#\nb#\n#", "0-1", "5-5"},
        {"empty alternative before a line break, empty lines", "(?:a|)\\n", "#", "a\n\nb\n", 3, "##b#", "0-2", "4-5"},
        {"atomic group of alternatives after a failed attempt", "(?>[0-9]+|[0-9a-f]+)h", "#", "12ah\n", 1, "12#\n", "2-4", "2-4"},
        {"atomic group of a run or an optional letter", "(?>x+|a?)x", "#", "xx", 0, "xx", "", ""},
        {"atomic group of digits or blanks", "(?>\\d+|\\s*)\\d", "#", "12 3", 1, "12#", "2-4", "2-4"},
        {"lazy class in an atomic group", "(?>[x]+?)b", "#", "xxb\n", 1, "x#\n", "1-3", "1-3"},
        {"possessive count of a group of a lazy run", "(?:(?:x+?)){1,2}+b", "#", "xxxb", 1, "x#", "1-4", "1-4"},
        {"alternative of the text's start before a run", "(?:.|\\A)a*x", "#", "x", 1, "#", "0-1", "0-1"},
        {"alternative repeated no times before a run", "(?:.|b{0,0})a*x", "#", "x", 1, "#", "0-1", "0-1"},
        {"alternative repeated no times, lazily, before a run", "(?:.|b{0}?)a*x", "#", "x", 1, "#", "0-1", "0-1"},
        {"empty group as an alternative before a run", "(?:.|())a*x", "#", "x", 1, "#", "0-1", "0-1"},
        {"atomic run of line breaks over empty lines", "(?>\\n+|b)\\n?b", "#", "a\n\n\nb\n", 1, "a#\n", "1-5", "1-5"},
        {"atomic run of line breaks before a line end, empty matches", "(?>\\n*)$", "#", "a\n\n\nb\n", 2, "a\n\n\nb##", "5-6", "6-6"},
        {"lazy line breaks in an atomic group, empty lines", "(?>\\n*?)$", "#", "a\n\n\nb", 4, "a#\n#\n#\nb#", "1-1", "5-5"},
        // Empty matches: after one, no empty one at the same place but a
        // longer one there; the very end of the text is searched too.
        {"empty or a line break, lazy", "\\n??", "X", "a\nb", 5, "XaXXXbX", "0-0", "3-3"},
        {"anything of a letter at the text's end", "x*", "-", "a", 2, "-a-", "0-0", "1-1"},
        {"line start before and after the last line break", "^", "X", "a\n", 2, "Xa\nX", "0-0", "2-2"},
        {"empty last line", "^$", "E", "a\n", 1, "a\nE", "2-2", "2-2"},
        {"empty last line after a group with multi-line mode off", "(?-m:q)|^$", "E", "a\n", 1, "a\nE", "2-2", "2-2"},
        {"empty document, line break or nothing", "\\n|", "X", "", 1, "X", "0-0", "0-0"},
        {"empty document, nothing", "x*", "-", "", 1, "-", "0-0", "0-0"},
        {"anything of a letter around a character beyond the basic plane", "x*", "-", "𠮷", 2, "-𠮷-", "0-0", "2-2"},
        {"anything of a letter around a kana", "x*", "-", "あ", 2, "-あ-", "0-0", "1-1"},
        {"a letter or nothing, lazy", "a??", "-", "aa", 5, "-----", "0-0", "2-2"},
        {"a letter or nothing, lazy, over lines", "a??", "-", "aa\na", 8, "-----\n---", "0-0", "4-4"},
        {"a letter or nothing, lazy, with a line break", "a??\\n?", "-", "a\na", 5, "-----", "0-0", "3-3"},
        {"letters or nothing around others", "b*", "-", "abc\nbb", 6, "-a--c-\n--", "0-0", "6-6"},
        {"nothing, or a letter, as alternatives", "|a", "-", "aa\nba", 9, "-----\n-b---", "0-0", "5-5"},
        {"a letter, or nothing", "a|", "-", "ab\nb", 5, "--b-\n-b-", "0-1", "4-4"},
        {"lookahead, or a letter", "(?=a)|a", "-", "aa", 4, "----", "0-0", "1-2"},
        {"line ends", "$", "E", "a\nb\n", 3, "aE\nbE\nE", "1-1", "4-4"},
        {"line breaks, any number", "\\n*", "-", "a\n\nb", 4, "-a--b-", "0-0", "4-4"},
        {"line breaks, any number, at the text's end", "\\n*", "-", "a\n", 3, "-a--", "0-0", "2-2"},
        {"line end or a line break", "$|\\n", "E", "a\n\nb", 5, "aEEEEbE", "1-1", "4-4"},
        {"any character or nothing, lazy", ".??", "-", "ab\n", 6, "-----\n-", "0-0", "3-3"},
        {"letters from a line start, possibly none", "^a*", "-", "aab\nb\n", 3, "-b\n-b\n-", "0-2", "6-6"},
        {"word boundaries", "\\b", "|", "ab cd\ne", 6, "|ab| |cd|\n|e|", "0-0", "7-7"},
        {"groups of letters or nothing", "(a)?", "[$1]", "ab\na", 5, "[a][]b[]\n[a][]", "0-1", "4-4"},
    };
}
