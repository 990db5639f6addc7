#pragma once

// One table of keywords for every test that asks whether two ways of
// matching a keyword agree (find and highlight, the grep searcher and the
// find core). A row is a text, a keyword as the user types it, its options
// and the characters that the find command finds, written under the text:
// "F" for a character inside a match, "." for any other. Where an
// expression names a line break, the highlight and grep find it in single
// lines, as the line end, while the find command selects the line break
// too: selected is then what the find command selects (a selected line
// break an "F"), else empty.
//
// Options are letters: c case-sensitive (ignore case is on without it),
// w whole word, r regular expression.

#include <QString>
#include <QtTest>

namespace KeywordRows {

// The columns text, keyword, options, found and selected, and the rows. A
// text may have several lines; found has the same lines.
inline void addTable()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("found");
    QTest::addColumn<QString>("selected");

    auto row = [](const char* name, const QString& text, const QString& keyword, const QString& options,
                   const QString& found, const QString& selected = QString()) {
        QTest::newRow(name) << text << keyword << options << found << selected;
    };

    row("plain", "foo xfoo\nbar", "foo", "", "FFF..FFF\n...");
    row("matches next to each other", "abab ab", "ab", "", "FFFF.FF");
    row("plain dot is literal", "a.b axb", "a.b", "", "FFF....");
    row("plain bar is literal", "a|b a b", "a|b", "", "FFF....");
    row("plain brackets are literal", "f(x) fx", "f(x)", "", "FFFF...");
    row("ignore case", "FOO Foo", "foo", "", "FFF.FFF");
    row("case-sensitive", "FOO foo", "foo", "c", "....FFF");
    row("ignore case of full-width letters", "ＡＢＣ ａｂｃ", "ａｂｃ", "", "FFF.FFF");
    row("case of full-width letters", "ＡＢＣ ａｂｃ", "ａｂｃ", "c", "....FFF");
    row("Japanese keyword", "日本語の本と日本", "日本", "", "FF....FF");
    row("whole word", "foobar foo _foo", "foo", "w", ".......FFF.....");
    row("whole word, case-sensitive", "Foo foo", "foo", "wc", "....FFF");
    row("tab escape", "a\tb a b", "a\\tb", "", "FFF....");
    row("expression", "a1 b22 b", "b\\d+", "r", "...FFF..");
    row("expression ignoring case", "B22 b3", "b\\d", "r", "FF..FF");
    row("expression, case-sensitive", "B22 b3", "b\\d", "rc", "....FF");
    row("expression alternatives", "a b c", "a|c", "r", "F...F");
    row("expression whole word", "foo foobar", "fo+", "rw", "FFF.......");
    row("expression alternatives, whole word", "foox foo bar xbar", "foo|bar", "rw", ".....FFF.FFF.....");
    row("expression lookbehind", "ab cb", "(?<=a)b", "r", ".F...");
    row("expression lookahead", "ab ac", "a(?=c)", "r", "...F.");
    row("expression lazy repeat", "<a> <b>", "<.+?>", "r", "FFF.FFF");
    row("expression class", "x1y2", "[0-9]", "r", ".F.F");
    row("expression line start", "ab ab\nab", "^ab", "r", "FF...\nFF");
    row("expression line end", "ab ab\nab", "ab$", "r", "...FF\nFF");
    row("expression typed line end", "ab ab\nab x", "ab\\n", "r", "...FF\n....", "...FFF....");
    // Digits after a backslash: a backreference where as many groups open
    // before them, else up to three octal digits.
    row("expression of three octal digits", "aS\nb", "a\\123", "rc", "FF\n.");
    row("expression of twelve groups and a backreference after the option turned off", "abcdefghijkl\nabcdefghijkll",
        "(?-n)(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)(k)(l)\\12", "rc", "............\nFFFFFFFFFFFFF");
    row("expression tab escape", "a\tb", "a\\tb", "r", "FFF");
    row("expression word class", "日本 x", "\\w+", "r", "FF.F");
}

}  // namespace KeywordRows
