/*
 * Tests how single characters are measured and sorted into classes. NextColumn() turns a character
 * and its column into the column behind it, and CellWidth() gives the width alone under one of
 * three rules. CharClass() returns a number from 0 to 7 that for a few dash-like characters
 * depends on a context, the class of the character before. Most rows sit on both sides of a range
 * limit, so moving a limit by one code breaks a row. The tests share no state and can run in any
 * order.
 */
#include "core/text/chartype.h"

#include <QtTest>

class TestCharType : public QObject
{
    Q_OBJECT

private slots:
    // Columns count from 1, so with width 4 the tab stops are 1, 5, 9 and so on. A tab goes to the
    // next stop after its column: at column 10 with width 8, one full stop is passed and the
    // result is 2 * 8 + 1 = 17.
    void nextColumn_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("tabWidth");
        QTest::addColumn<int>("expected");

        QTest::newRow("tab w4 at 1") << 9 << 1 << 4 << 5;
        QTest::newRow("tab w4 at 3") << 9 << 3 << 4 << 5;
        // The last column before a stop, where the tab moves on by just one. In the next row the
        // tab already stands on a stop and moves on by the full width.
        QTest::newRow("tab w4 at 4") << 9 << 4 << 4 << 5;
        QTest::newRow("tab w4 at 5") << 9 << 5 << 4 << 9;
        QTest::newRow("tab w8 at 1") << 9 << 1 << 8 << 9;
        QTest::newRow("tab w8 at 8") << 9 << 8 << 8 << 9;
        QTest::newRow("tab w8 at 10") << 9 << 10 << 8 << 17;
        QTest::newRow("tab w1 at 7") << 9 << 7 << 1 << 8;
        QTest::newRow("tab w3 at 2") << 9 << 2 << 3 << 4;
        // Tab widths below 1 are treated as 1, so a tab still moves on by one column, from 6 to 7.
        QTest::newRow("tab width 0 counts as 1") << 9 << 6 << 0 << 7;
        QTest::newRow("tab negative width counts as 1") << 9 << 6 << -4 << 7;
        QTest::newRow("ascii letter") << int('a') << 1 << 4 << 2;
        QTest::newRow("space") << int(' ') << 7 << 4 << 8;
        // Control characters other than the tab take one column like a letter; a line feed does
        // not reset the column.
        QTest::newRow("control LF") << 0x0A << 3 << 4 << 4;
        QTest::newRow("DEL 0x7F") << 0x7F << 1 << 4 << 2;
        // From 0x80 on a character takes two columns unless it is one of the exceptions tested
        // below, so even an accented Latin letter counts as wide.
        QTest::newRow("0x80 first wide code") << 0x80 << 1 << 4 << 3;
        QTest::newRow("Latin-1 e acute") << 0xE9 << 1 << 4 << 3;
        QTest::newRow("hiragana a") << 0x3042 << 1 << 4 << 3;
        QTest::newRow("kanji") << 0x6F22 << 5 << 4 << 7;
        QTest::newRow("ideographic space") << 0x3000 << 1 << 4 << 3;
        // A single one-column code between two-column neighbours, which the next two rows check.
        QTest::newRow("open box U+2423") << 0x2423 << 1 << 4 << 2;
        QTest::newRow("U+2422 next to it") << 0x2422 << 1 << 4 << 3;
        QTest::newRow("U+2424 next to it") << 0x2424 << 1 << 4 << 3;
        // The half-width range runs from U+FF66 to U+FF9F here, and the rows for U+FF65 and U+FFA0
        // fix both of its ends.
        QTest::newRow("half-width wo U+FF66") << 0xFF66 << 1 << 4 << 2;
        QTest::newRow("half-width a U+FF71") << 0xFF71 << 1 << 4 << 2;
        QTest::newRow("half-width semi-voiced U+FF9F") << 0xFF9F << 1 << 4 << 2;
        QTest::newRow("U+FF65 before the range") << 0xFF65 << 1 << 4 << 3;
        QTest::newRow("U+FFA0 after the range") << 0xFFA0 << 1 << 4 << 3;
        QTest::newRow("full-width A U+FF21") << 0xFF21 << 1 << 4 << 3;
        // The code is a full code point and not a UTF-16 unit, and it takes two columns: 3 to 5.
        QTest::newRow("code point past BMP") << 0x20B9F << 3 << 4 << 5;
    }

    void nextColumn()
    {
        QFETCH(int, code);
        QFETCH(int, column);
        QFETCH(int, tabWidth);
        QFETCH(int, expected);
        QCOMPARE(CharType::NextColumn(code, column, tabWidth), expected);
    }

    // The three rules differ only on U+2423 and U+FF66.
    void cellWidth_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("display");
        QTest::addColumn<int>("halfKana");
        QTest::addColumn<int>("keyColumns");
        // The width of a tab is 1 under each rule, as its real extent depends on the column and is
        // worked out by NextColumn() alone.
        QTest::newRow("tab") << 0x09 << 1 << 1 << 1;
        QTest::newRow("DEL 0x7F") << 0x7F << 1 << 1 << 1;
        QTest::newRow("0x80") << 0x80 << 2 << 2 << 2;
        QTest::newRow("hiragana a") << 0x3042 << 2 << 2 << 2;
        // Narrow under the Display rule only; the other two count it as 2.
        QTest::newRow("open box U+2423") << 0x2423 << 1 << 2 << 2;
        QTest::newRow("U+FF65 before the kana") << 0xFF65 << 2 << 2 << 2;
        // Narrow under Display and HalfKana but wide under KeyColumns, whose narrow kana start one
        // code later, at U+FF67.
        QTest::newRow("half-width wo U+FF66") << 0xFF66 << 1 << 1 << 2;
        QTest::newRow("half-width small a U+FF67") << 0xFF67 << 1 << 1 << 1;
        QTest::newRow("half-width semi-voiced U+FF9F") << 0xFF9F << 1 << 1 << 1;
        QTest::newRow("U+FFA0 after the kana") << 0xFFA0 << 2 << 2 << 2;
        // A high surrogate alone already has the width of the whole character it begins: 0x20B9F
        // is the pair D842 DF9F in UTF-16.
        QTest::newRow("high surrogate unit") << 0xD842 << 2 << 2 << 2;
        QTest::newRow("code point past BMP") << 0x20B9F << 2 << 2 << 2;
    }

    void cellWidth()
    {
        QFETCH(int, code);
        QFETCH(int, display);
        QFETCH(int, halfKana);
        QFETCH(int, keyColumns);
        QCOMPARE(CharType::CellWidth(code, CharType::WidthRule::Display), display);
        QCOMPARE(CharType::CellWidth(code, CharType::WidthRule::HalfKana), halfKana);
        QCOMPARE(CharType::CellWidth(code, CharType::WidthRule::KeyColumns), keyColumns);
    }

    // A line walked character by character ends where a viewer shows it.
    void nextColumnWalksALine()
    {
        const QString line = QString::fromUtf8("a\tあｱ\t␣x");
        // Each result is fed in as the next start column, because the extent of a tab depends on
        // where it stands. The first tab moves from 2 to 5, the second only from 8 to 9.
        int column = 1;
        for (QChar c : line)
            column = CharType::NextColumn(c.unicode(), column, 4);
        // a:1->2, tab->5, あ->7, ｱ->8, tab->9, ␣->10, x->11
        QCOMPARE(column, 11);
    }

    // The context column holds the class of the preceding character, with 0 also used for the
    // start of a text. Classes are 0 for Latin letters and digits, 1 hiragana, 2 katakana, 3
    // half-width katakana, 4 other characters, 5 full-width symbols, 6 ASCII symbols and 7 control
    // characters.
    void charClass_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<int>("context");
        QTest::addColumn<int>("expected");

        QTest::newRow("NUL") << QString(QChar(0)) << 0 << 7;
        QTest::newRow("tab") << QString("\t") << 0 << 7;
        QTest::newRow("U+001F") << QString(QChar(0x1F)) << 0 << 7;
        QTest::newRow("space") << QString(" ") << 0 << 0;
        QTest::newRow("letter") << QString("a") << 0 << 0;
        QTest::newRow("digit") << QString("7") << 4 << 0;
        QTest::newRow("underscore") << QString("_") << 0 << 0;
        // Underscore, grave accent and DEL count as class 0, although one might expect 6 for the
        // first two and 7 for the last.
        QTest::newRow("grave accent") << QString("`") << 0 << 0;
        QTest::newRow("DEL") << QString(QChar(0x7F)) << 0 << 0;
        QTest::newRow("hiragana first") << QString(QChar(0x3041)) << 0 << 1;
        QTest::newRow("hiragana last") << QString(QChar(0x3093)) << 0 << 1;
        // The hiragana class ends at U+3093, so the voiced u behind it falls into class 4. The
        // katakana class ends in the same way at U+30F3.
        QTest::newRow("U+3094 past hiragana") << QString(QChar(0x3094)) << 0 << 4;
        QTest::newRow("katakana first") << QString(QChar(0x30A1)) << 0 << 2;
        QTest::newRow("katakana last") << QString(QChar(0x30F3)) << 0 << 2;
        QTest::newRow("U+30F4 past katakana") << QString(QChar(0x30F4)) << 0 << 4;
        QTest::newRow("half-width katakana first") << QString(QChar(0xFF67)) << 0 << 3;
        QTest::newRow("half-width katakana last") << QString(QChar(0xFF9F)) << 0 << 3;
        // Half-width wo is outside the half-width class, which starts at U+FF67, even though the
        // Display width rule counts it as narrow.
        QTest::newRow("half-width wo U+FF66") << QString(QChar(0xFF66)) << 0 << 4;
        QTest::newRow("kanji") << QString::fromUtf8("漢") << 0 << 4;
        QTest::newRow("Latin-1 letter") << QString::fromUtf8("é") << 0 << 4;
        // Class 5 does not take in all Japanese punctuation: this comma is in class 4, while the
        // ideographic space next to it is in class 5.
        QTest::newRow("ideographic comma U+3001") << QString(QChar(0x3001)) << 0 << 4;
        QTest::newRow("ideographic space") << QString(QChar(0x3000)) << 0 << 5;
        QTest::newRow("full-width tilde") << QString::fromUtf8("～") << 0 << 5;
        QTest::newRow("full-width low line") << QString::fromUtf8("＿") << 0 << 5;
        QTest::newRow("full-width yen") << QString::fromUtf8("￥") << 0 << 5;
        QTest::newRow("right double quote") << QString::fromUtf8("”") << 0 << 5;
        QTest::newRow("right single quote") << QString::fromUtf8("’") << 0 << 5;
        QTest::newRow("full-width equals") << QString::fromUtf8("＝") << 1 << 5;
        QTest::newRow("full-width A is other") << QString::fromUtf8("Ａ") << 0 << 4;
        QTest::newRow("tilde") << QString("~") << 0 << 6;
        QTest::newRow("backslash") << QString("\\") << 0 << 6;
        QTest::newRow("double quote") << QString("\"") << 0 << 6;
        QTest::newRow("equals") << QString("=") << 3 << 6;
        // The prolonged sound mark takes over the class of hiragana or katakana before it, so a
        // word containing one is not split. After anything else tested here, half-width katakana
        // included, it is a symbol of class 5.
        QTest::newRow("U+30FC after hiragana") << QString(QChar(0x30FC)) << 1 << 1;
        QTest::newRow("U+30FC after katakana") << QString(QChar(0x30FC)) << 2 << 2;
        QTest::newRow("U+30FC after Latin") << QString(QChar(0x30FC)) << 0 << 5;
        QTest::newRow("U+30FC after half-width kana") << QString(QChar(0x30FC)) << 3 << 5;
        QTest::newRow("U+30FC first") << QString(QChar(0x30FC)) << 0 << 5;
        // The full-width hyphen follows the same rule as the prolonged sound mark.
        QTest::newRow("U+FF0D after hiragana") << QString(QChar(0xFF0D)) << 1 << 1;
        QTest::newRow("U+FF0D after katakana") << QString(QChar(0xFF0D)) << 2 << 2;
        QTest::newRow("U+FF0D after kanji") << QString(QChar(0xFF0D)) << 4 << 5;
        // The ASCII hyphen joins half-width katakana only; after full-width katakana or at the
        // start it stays an ASCII symbol.
        QTest::newRow("hyphen after half-width kana") << QString("-") << 3 << 3;
        QTest::newRow("hyphen after katakana") << QString("-") << 2 << 6;
        QTest::newRow("hyphen first") << QString("-") << 0 << 6;
    }

    void charClass()
    {
        QFETCH(QString, character);
        QFETCH(int, context);
        QFETCH(int, expected);
        QCOMPARE(CharType::CharClass(character.at(0), context), expected);
    }

    // All 29 ASCII symbols are class 6 and nothing else of U+0021..U+007E
    // but "-" (context-dependent) is.
    void asciiSymbolsAreExactlyTheListed()
    {
        const QString symbols = "~!@#$%^&*()+{}|:\"<>?,./;'[]\\=";
        // Guards the list itself against a lost or extra character; the escaped quote and
        // backslash count as one each.
        QCOMPARE(symbols.size(), 29);
        for (ushort u = 0x21; u < 0x7F; ++u) {
            const QChar c(u);
            // Of the 94 codes in the loop, 30 must be class 6: the listed ones and the hyphen,
            // which is a symbol because the context is 0. The other 64 are the letters, the
            // digits, the underscore and the grave accent.
            const int expected = symbols.contains(c) || c == '-' ? 6 : 0;
            // The message names the code, such as "U+0060", as the loop would otherwise not show
            // which character failed.
            QVERIFY2(CharType::CharClass(c, 0) == expected, qPrintable(QString("U+%1").arg(u, 4, 16, QChar('0'))));
        }
    }

    // The accepted range is narrower than ASCII: it includes the space and "z" (0x7A) but ends
    // before the left brace (0x7B).
    void isAsciiChar_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("expected");
        QTest::newRow("U+001F") << 0x1F << false;
        QTest::newRow("space") << 0x20 << true;
        QTest::newRow("z") << 0x7A << true;
        QTest::newRow("left brace") << 0x7B << false;
        QTest::newRow("DEL") << 0x7F << false;
        QTest::newRow("hiragana") << 0x3042 << false;
    }

    void isAsciiChar()
    {
        QFETCH(int, code);
        QFETCH(bool, expected);
        QCOMPARE(CharType::IsAsciiChar(QChar(code)), expected);
    }
};

QTEST_GUILESS_MAIN(TestCharType)
#include "tst_chartype.moc"
