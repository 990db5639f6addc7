/*
 * Checks two kinds of calculation on a line of text: where a run of like characters ends, and
 * which display column belongs to a string index, in both directions. Indexes count UTF-16 units
 * from 0, and columns count cells from 1. The tables hold the cases, and the slot named like each
 * table makes one call per row.
 */
#include "core/text/displaycolumn.h"
#include "core/editor/wordrun.h"

#include <QtTest>

// Word runs and display columns within one line.
class TestWordRun : public QObject
{
    Q_OBJECT

private slots:
    void rightStop_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("expected");
        QTest::newRow("word stops before blanks") << "ab  cd" << 0 << 2;
        QTest::newRow("blanks stop before the next word") << "ab  cd" << 2 << 4;
        QTest::newRow("underscore ends a word") << "foo_bar" << 0 << 3;
        // Started on the underscore itself, the run goes on through bar to the blank at 7,
        // although the row above stops in front of the same underscore.
        QTest::newRow("from the underscore on") << "foo_bar baz" << 3 << 7;
        QTest::newRow("hiragana then kanji") << "ひらがな漢字" << 0 << 4;
        QTest::newRow("long vowel mark stays with katakana") << "カーソル移動" << 0 << 4;
        // The mark has no class of its own: it joins the katakana run in the row above, but ends a
        // latin one at 1.
        QTest::newRow("long vowel mark after latin is a symbol") << "aー" << 0 << 1;
        QTest::newRow("ascii symbol run") << "a+=b" << 1 << 3;
        // The hyphen does not split half-width katakana, so the run ends only at the latin letter
        // at 3.
        QTest::newRow("half-width katakana with hyphen") << "ｶ-ﾀa" << 0 << 3;
        QTest::newRow("at the end stays") << "abc" << 3 << 3;
        QTest::newRow("full-width symbols") << "（）あ" << 0 << 2;
    }
    void rightStop()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, expected);
        QCOMPARE(WordRun::RightStop(text, from, text.size()), expected);
    }

    void rightStopKeepsToTheLine()
    {
        // The letters run on to 6, but the line end passed as 4 has to win.
        QCOMPARE(WordRun::RightStop(QStringLiteral("abcdef"), 1, 4), 4);
    }

    void leftStop_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("expected");
        // The run looked at lies before the index: from 6, the end of the text, cd is crossed back
        // to its start at 4.
        QTest::newRow("word start") << "ab  cd" << 6 << 4;
        QTest::newRow("blanks back to the word") << "ab  cd" << 4 << 2;
        QTest::newRow("katakana run with long vowel") << "漢字カーソル" << 6 << 2;
        QTest::newRow("at the start stays") << "abc" << 0 << 0;
        // Going left, the stop is behind the underscore, at the b, so the underscore is not taken
        // along.
        QTest::newRow("underscore ends") << "foo_bar" << 7 << 4;
    }
    void leftStop()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, expected);
        QCOMPARE(WordRun::LeftStop(text, from, 0), expected);
    }

    void cursorWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("runs");
        QTest::addColumn<bool>("underscoreEnds");
        QTest::addColumn<QString>("word");
        // Here the underscore belongs to the word unless the option is set, whereas RightStop
        // stops at it in the same text.
        QTest::newRow("one run takes the underscore") << "foo_bar baz" << 1 << false << "foo_bar";
        QTest::newRow("underscore ends with the option") << "foo_bar baz" << 1 << true << "foo";
        // The blank is passed without being counted as a run: foo_bar is the first, baz the
        // second.
        QTest::newRow("two runs go through the blank") << "foo_bar baz" << 2 << false << "foo_bar baz";
        QTest::newRow("class change ends a run") << "漢字かな" << 1 << false << "漢字";
        QTest::newRow("two runs of two classes") << "漢字かなabc" << 2 << false << "漢字かな";
        QTest::newRow("counter 0 acts as one run") << "abc def" << 0 << false << "abc";
        QTest::newRow("blank at the cursor gives nothing") << " abc" << 1 << false << "";
    }
    void cursorWord()
    {
        QFETCH(QString, text);
        QFETCH(int, runs);
        QFETCH(bool, underscoreEnds);
        QFETCH(QString, word);
        // The search starts at 0, so the returned end index is also the length of the word, and 0
        // gives an empty one.
        QCOMPARE(text.left(WordRun::CursorWordEnd(text, 0, runs, underscoreEnds)), word);
    }

    void cursorWordStops()
    {
        int asked = 0;
        // The callback returns true at its fourth call. The result 3 shows that it is asked before
        // each character is passed and that the characters passed by then still count.
        QCOMPARE(WordRun::CursorWordEnd(QStringLiteral("abcdef"), 0, 1, false, [&] { return ++asked > 3; }), 3);
    }

    void displayColumn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tabWidth");
        QTest::addColumn<int>("column");
        // The result is the column after the text: a fills column 1, the tab runs from 2 to the
        // next stop at 5, b fills 5, which leaves 6.
        QTest::newRow("letter, tab, letter") << "a\tb" << 4 << 6;
        QTest::newRow("before b after a tab") << "a\t" << 4 << 5;
        QTest::newRow("full-width character") << "あ" << 4 << 3;
        QTest::newRow("half-width katakana") << "ｱ" << 4 << 2;
        QTest::newRow("open box counts one cell") << "\u2423" << 4 << 2;
        QTest::newRow("tab width 8") << "abc\t" << 8 << 9;
        // The wide character fills columns 1 and 2, so the tab starts at 3 and fills just two
        // cells.
        QTest::newRow("wide then tab") << "あ\t" << 4 << 5;
        QTest::newRow("empty") << "" << 4 << 1;
        // The character takes two UTF-16 units but is measured once, with two cells. Measuring
        // each half as a wide character would give 5.
        QTest::newRow("character above U+FFFF is one wide character") << QString::fromUtf8("𠮷") << 4 << 3;
        QTest::newRow("emoji then tab") << QString::fromUtf8("😀\t") << 4 << 5;
        QTest::newRow("two pairs then a letter") << QString::fromUtf8("𠮷😀x") << 4 << 6;
        QTest::newRow("lone high surrogate is one wide character") << QString(QChar(0xD842)) << 4 << 3;
    }
    void displayColumn()
    {
        QFETCH(QString, text);
        QFETCH(int, tabWidth);
        QFETCH(int, column);
        QCOMPARE(DisplayColumn::At(text, 0, text.size(), tabWidth), column);
    }

    void indexAtColumn_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("index");
        // A column inside a character gives the index of that character: the first one covers
        // columns 1 and 2.
        QTest::newRow("column 2 before a wide character") << "あい" << 2 << 0;
        QTest::newRow("column 3 after it") << "あい" << 3 << 1;
        // With stops every 4 columns the tab covers 1 to 4, so column 5 is the first to give index
        // 1.
        QTest::newRow("tab is not passed") << "\tx" << 3 << 0;
        QTest::newRow("after the tab") << "\tx" << 5 << 1;
        // A column past the text is held at its length.
        QTest::newRow("beyond the end") << "ab" << 10 << 2;
        QTest::newRow("column 1") << "ab" << 1 << 0;
        // Index 1 would fall between the two surrogates, and text cut there would hold half a
        // character.
        QTest::newRow("pair is not split at its second cell") << QString::fromUtf8("𠮷x") << 2 << 0;
        QTest::newRow("column 3 after the pair") << QString::fromUtf8("𠮷x") << 3 << 2;
        QTest::newRow("after the letter that follows a pair") << QString::fromUtf8("𠮷x") << 4 << 3;
        QTest::newRow("second cell of a pair after a letter") << QString::fromUtf8("a😀b") << 3 << 1;
    }
    void indexAtColumn()
    {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(int, index);
        QCOMPARE(DisplayColumn::IndexAtColumn(text, 0, text.size(), column, 4), index);
    }

    void leadingIndent_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("indent");
        QTest::newRow("all of the indent before the column") << "    word" << 9 << "    ";
        QTest::newRow("spaces starting at columns 1 to 3") << "        x" << 3 << "   ";
        // The tabs start at columns 1 and 5. The second is taken because its start is not beyond
        // column 5, even though it reaches to 8.
        QTest::newRow("a tab counts by its start column") << "\t\tx" << 5 << "\t\t";
        QTest::newRow("no indent") << "word" << 5 << "";
        QTest::newRow("column 1 takes one") << "  x" << 1 << " ";
    }
    void leadingIndent()
    {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, indent);
        QCOMPARE(DisplayColumn::LeadingIndent(line, column, 4), indent);
    }
};

QTEST_GUILESS_MAIN(TestWordRun)
#include "tst_wordrun.moc"
