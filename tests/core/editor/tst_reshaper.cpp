/*
 * Runs Reshaper on small texts and compares the folded lines, mostly table by table. A row names
 * its rules as a comma-separated string, which options() turns into a ReshapeOptions; lines()
 * splits the input for Run, and the result is joined again for the comparison. Later tests cover
 * what travels with the text: marker positions, cancelling and progress reports. The last one runs
 * many widths with no expected layout and checks only that folding ends and keeps the non-blank
 * characters.
 */
#include "core/editor/reshaper.h"

#include <QtTest>

namespace {

// Options from a list of switches: "rules", "blocktop", "format", "kinsoku",
// "merge", "alphabet", "alphaspc", "zen" (U+3000 fills). Patterns and
// character sets are the settings' defaults.
ReshapeOptions options(int width, const QString& switches)
{
    // Whole names are compared, and an empty string gives an empty list, which leaves each switch
    // off.
    const QStringList on = switches.split(QLatin1Char(','), Qt::SkipEmptyParts);
    ReshapeOptions o;
    o.width = width;
    o.tabWidth = 4;
    o.rules = on.contains("rules");
    // The fill also decides whether U+3000 counts as a blank at the head of a line; a plain space
    // fill makes it text.
    o.fill = on.contains("zen") ? QChar(0x3000) : QChar(' ');
    o.blockTop = on.contains("blocktop");
    o.format = on.contains("format");
    // An item head is one or more groups of digits each closed by a stop or bracket ("1." or
    // "1.2."), a single ・ or ※, or a run of letters or katakana closed the same way ("Fig.").
    o.lineTopChar = QString::fromUtf8("([０-９0-9]+[．\\.）\\)]){1,}|[・※]|[ア-ンA-Za-z]+[．\\.）\\)]");
    o.kinsoku = on.contains("kinsoku");
    // Taken character by character, not as an expression: the square brackets belong to the set,
    // as the row with "abcde[f" shows.
    o.kinsokuChars = QStringLiteral("[、。．，.,]");
    o.lineMerge = on.contains("merge");
    o.lineEndChar = QStringLiteral("[」』。？！]");
    o.kinsokuTop = o.lineTopChar;
    o.alphabet = on.contains("alphabet");
    o.alphaSpace = on.contains("alphaspc");
    return o;
}

QStringList lines(const QString& text)
{
    // Empty parts are kept, so an empty line stays an element of the list.
    return text.split(QLatin1Char('\n'));
}

// Reduces a text to what folding must not touch. Line breaks, indents and spaces put in or dropped
// by the rules vanish, so the text before and after can be compared directly.
QString nonBlank(const QStringList& text)
{
    QString out;
    for (const QString& line : text) {
        for (const QChar c : line) {
            if (c != ' ' && c != '\t' && c != QChar(0x3000))
                out += c;
        }
    }
    return out;
}

}  // namespace

class TestReshaper : public QObject
{
    Q_OBJECT

private slots:
    void fold_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        // Widths and display columns
        QTest::newRow("width 10 keeps 9 letters") << 10 << "" << "abcdefghijklmno" << "abcdefghi\njklmno";
        // The cut falls before a character that would start in the last column. With width 10,
        // counting from 0, the tenth letter starts in column 9 and moves down, while the fifth
        // wide character starts in 8 and fills the line to the end.
        QTest::newRow("wide characters up to the width") << 10 << "" << "あいうえおかきくけこ" << "あいうえお\nかきくけこ";
        // The tab covers columns 0 to 3 and "a" takes 4; "b" would start in 5, the last column of
        // width 6.
        QTest::newRow("tab to the next stop") << 6 << "" << "\tabcdef" << "\ta\nbcdef";
        QTest::newRow("short lines stay") << 10 << "" << "abc\ndef" << "abc\ndef";
        QTest::newRow("width 0 folds nothing") << 0 << "" << "abcdefghijklmno" << "abcdefghijklmno";
        // A line takes its first character whatever the width, or folding would never get past it.
        QTest::newRow("width 1 ends, one character a line") << 1 << "" << "abc" << "a\nb\nc";
        QTest::newRow("width 1 with every rule ends")
            << 1 << "rules,kinsoku,alphabet,format,merge,alphaspc" << "ab、c" << "a\nb\n、\nc";
        QTest::newRow("half-width katakana take one column") << 4 << "" << "ｱｲｳｴｵ" << "ｱｲｳ\nｴｵ";
        // U+20BB7 (a surrogate pair) is one wide character of two columns.
        QTest::newRow("a character above U+FFFF is one wide character")
            << 10 << "" << QString::fromUtf8("あ\xF0\xA0\xAE\xB7いうえおかき") << QString::fromUtf8("あ\xF0\xA0\xAE\xB7いうえ\nおかき");
        // Four wide characters fill the 8 columns and the comma would start the next line. The
        // character taken along is the whole pair; moving back by one code unit would split it.
        QTest::newRow("kinsoku never cuts a surrogate pair")
            << 8 << "rules,kinsoku" << QString::fromUtf8("あいう\xF0\xA0\xAE\xB7、お") << QString::fromUtf8("あいう\n\xF0\xA0\xAE\xB7、お");

        // Kinsoku
        QTest::newRow("kinsoku takes the character before the comma along")
            << 8 << "rules,kinsoku" << "あいうえ、お" << "あいう\nえ、お";
        // The five letters fill columns 0 to 4, so the break falls before "["; that is in the set,
        // and "e" goes down with it.
        QTest::newRow("kinsoku square bracket of the default set")
            << 6 << "rules,kinsoku" << "abcde[f" << "abcd\ne[f";
        QTest::newRow("kinsoku off lets the comma start a line") << 8 << "rules" << "あいうえ、お" << "あいうえ\n、お";
        QTest::newRow("kinsoku closing bracket of the sentence ends")
            << 8 << "rules,kinsoku" << "あいうえ」お" << "あいう\nえ」お";
        // Taking "a" along would leave the first line empty, so the comma is allowed to start a
        // line here.
        QTest::newRow("kinsoku at the line start keeps the scan's break")
            << 2 << "rules,kinsoku" << "a、b" << "a\n、\nb";

        // Latin runs
        QTest::newRow("alphabet moves the break to the word's first letter")
            << 10 << "rules,alphabet" << "漢字のword test" << "漢字の\nword test";
        // The word begins the line, so moving the break to its first letter would make no
        // progress.
        QTest::newRow("alphabet word longer than the width is cut at the width")
            << 5 << "rules,alphabet" << "abcdefgh" << "abcd\nefgh";
        QTest::newRow("alphabet off cuts the word") << 10 << "rules" << "漢字のword test" << "漢字のwor\nd test";
        // The space falls in column 5, exactly at the break, and would otherwise indent the next
        // line.
        QTest::newRow("space at the break is dropped") << 6 << "rules" << "abcde fgh" << "abcde\nfgh";
        QTest::newRow("without rules the space stays") << 6 << "" << "abcde fgh" << "abcde\n fgh";
        // The space sits past the last allowed column, but nothing follows it, so it stays where
        // it is and causes no break.
        QTest::newRow("a trailing space at the width adds no empty line")
            << 6 << "rules" << "abcde \nxyz" << "abcde \nxyz";

        // Spaces between Latin and wide text
        QTest::newRow("alphaspc spaces a word between kanji") << 40 << "rules,alphaspc" << "漢字abc漢字" << "漢字 abc 漢字";
        // A space goes in before "a" only: the comma after "c" is wide but is no text to be set
        // apart.
        QTest::newRow("alphaspc none before the ideographic comma")
            << 40 << "rules,alphaspc" << "漢字abc、です" << "漢字 abc、です";
        QTest::newRow("alphaspc none next to half-width katakana")
            << 40 << "rules,alphaspc" << "ｱabcｲ" << "ｱabcｲ";
        QTest::newRow("alphaspc digits") << 40 << "rules,alphaspc" << "第3章" << "第 3 章";
        // Spaces go only between two neighbours on one line, so the outer ends of the Latin words
        // get none.
        QTest::newRow("alphaspc at the line start and end")
            << 40 << "rules,alphaspc" << "abc漢\n字def" << "abc 漢\n字 def";
        QTest::newRow("alphaspc needs the rules") << 40 << "alphaspc" << "漢字abc漢字" << "漢字abc漢字";

        // Indents
        QTest::newRow("blocktop indents the first line with two spaces")
            << 40 << "blocktop" << "本文です\n次の行" << "  本文です\n次の行";
        QTest::newRow("blocktop with the ideographic fill") << 40 << "blocktop,zen" << "本文です" << "　本文です";
        // The single space is filled up to the two-column indent, not added to it.
        QTest::newRow("blocktop one space becomes the indent") << 40 << "blocktop" << " 本文" << "  本文";
        // One U+3000 is already two columns wide, so nothing is added.
        QTest::newRow("blocktop keeps an indent of two columns")
            << 40 << "blocktop,zen" << "　本文です" << "　本文です";
        QTest::newRow("blocktop leaves an empty first line") << 40 << "blocktop" << "\n本文" << "\n本文";
        // Four blanks and four wide characters make 12 columns. The following lines start with two
        // blanks, which leaves ten columns for five characters.
        QTest::newRow("format continuation two columns shorter")
            << 12 << "rules,format,blocktop" << "    あいうえおかきくけこ" << "    あいうえ\n  おかきくけ\n  こ";
        // The head "1." is two columns wide, so the second line gets two blanks to stand under the
        // text. The third gets only the continuation, which is empty because the paragraph indent
        // is just two columns.
        QTest::newRow("format hanging indent after an item head")
            << 14 << "rules,format,blocktop" << "1.あいうえおかきくけこさしすせそ"
            << "  1.あいうえお\n  かきくけこさ\nしすせそ";
        // Here the continuation is the line's own blanks, a tab of four columns, which leaves room
        // for two wide characters in width 8.
        QTest::newRow("format without blocktop keeps the blanks")
            << 8 << "rules,format" << "\tあいうえ" << "\tあい\n\tうえ";

        // Line merge
        QTest::newRow("merge joins the next line") << 10 << "rules,merge" << "あいうえおかき\nくけこ" << "あいうえお\nかきくけこ";
        // What is left after the break, "かき。", ends in a character of lineEndChar, so the next
        // line is not joined.
        QTest::newRow("merge stops at a sentence end")
            << 10 << "rules,merge" << "あいうえおかき。\nくけこ" << "あいうえお\nかき。\nくけこ";
        QTest::newRow("merge stops at an item head") << 10 << "rules,merge" << "あいうえおかき\n・くけこ" << "あいうえお\nかき\n・くけこ";
        // "Fig." would match as a head, but only a match at the start of the next line counts.
        QTest::newRow("merge: a head inside the next line does not stop it")
            << 20 << "rules,merge" << "あいうえおかきくけこさ\nしFig.す" << "あいうえおかきくけこ\nさしFig.す";
        QTest::newRow("merge trims the joined line's head")
            << 10 << "rules,merge" << "あいうえおかき\n  くけこ" << "あいうえお\nかきくけこ";
        // The first line fits and is never folded, so no remainder asks for the next line.
        QTest::newRow("merge needs a break") << 10 << "rules,merge" << "あいう\nくけこ" << "あいう\nくけこ";
        QTest::newRow("merge off keeps the lines") << 10 << "rules" << "あいうえおかき\nくけこ" << "あいうえお\nかき\nくけこ";
        // The remainder "かき" plus the next line makes ten wide characters, which are cut again
        // after five.
        QTest::newRow("merge folds the joined line again")
            << 10 << "rules,merge" << "あいうえおかき\nくけこさしすせそ" << "あいうえお\nかきくけこ\nさしすせそ";
    }

    void fold()
    {
        QFETCH(int, width);
        QFETCH(QString, switches);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const Reshaper reshaper(options(width, switches));
        // The second argument is autoFirst, which has a test of its own.
        const ReshapeResult result = reshaper.Run(lines(input), false);
        QCOMPARE(result.lines.join('\n'), expected);
        QVERIFY(!result.cancelled);
    }

    // A character above U+FFFF folds as any other wide character does: each
    // row also holds for its text with あ in place of every such character.
    void charactersAboveTheBmpFoldAsWideCharacters_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        const QString text = QString::fromUtf8("ab😀cdefghijklmnopqrstuvwxyz");
        // Two blanks and "ab" take four columns, and the emoji starts in column 4 and fills width
        // 6. The lines of plain letters hold only five.
        const QString folded = QString::fromUtf8("  ab😀\ncdefg\nhijkl\nmnopq\nrstuv\nwxyz");
        QTest::newRow("emoji at the column, rules off") << 6 << "blocktop" << text << folded;
        QTest::newRow("emoji at the column, rules on") << 6 << "rules,blocktop" << text << folded;
        QTest::newRow("emoji at the column, every rule")
            << 6 << "rules,blocktop,format,kinsoku,merge,alphabet" << text << folded;
        QTest::newRow("one emoji a line") << 2 << "" << QString::fromUtf8("😀😀😀") << QString::fromUtf8("😀\n😀\n😀");
        QTest::newRow("one U+20BB7 a line")
            << 2 << "" << QString::fromUtf8("𠮷𠮷𠮷") << QString::fromUtf8("𠮷\n𠮷\n𠮷");
        QTest::newRow("emoji after a letter without the paragraph indent")
            << 3 << "" << QString::fromUtf8("a😀bcdefghij") << QString::fromUtf8("a😀\nbc\nde\nfg\nhi\nj");
    }

    void charactersAboveTheBmpFoldAsWideCharacters()
    {
        QFETCH(int, width);
        QFETCH(QString, switches);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const Reshaper reshaper(options(width, switches));
        QCOMPARE(reshaper.Run(lines(input), false).lines.join('\n'), expected);
        // Swaps each surrogate pair for one wide character of a single code unit. The columns are
        // the same, so the breaks must be too; a fold that measured code units would differ
        // between the two runs.
        const auto inBmp = [](QString text) {
            for (const QString& pair : {QString::fromUtf8("😀"), QString::fromUtf8("𠮷")})
                text.replace(pair, QString::fromUtf8("あ"));
            return text;
        };
        QCOMPARE(reshaper.Run(lines(inBmp(input)), false).lines.join('\n'), inBmp(expected));
    }

    // The indent of a continued line (continuation and the blanks of an
    // item head) is put in only where a character still fits behind it;
    // folding the result again changes nothing.
    void indentsThatLeaveNoRoomAreLeftOut_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("lineTop");  // empty: the default
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // The whole line matches as a head of 15 columns, far more than width 3, so the lines are
        // cut with no hanging indent.
        QTest::newRow("head wider than the column")
            << 3 << "rules,format" << "" << "abcdefghijklmn." << "ab\ncd\nef\ngh\nij\nkl\nmn\n.";
        QTest::newRow("head wider than the column, paragraph indent")
            << 6 << "rules,format,blocktop" << "" << "abcdefghijklmn." << "  abc\ndefgh\nijklm\nn.";
        // Four blanks for "abc." would put the next letter in column 4, the last of width 5, where
        // no letter may start.
        QTest::newRow("head that ends one column before the width")
            << 5 << "rules,format" << "" << "abc.defghij" << "abc.\ndefg\nhij";
        // The continuation alone would leave room; with the head it leaves
        // none after the first break, and some after the second.
        QTest::newRow("continuation and head together too wide")
            << 8 << "rules,format,blocktop" << "" << "      ab.cdefghijk" << "      a\nb.cdefg\n      h\n    ijk";
        QTest::newRow("a pattern that takes the whole line")
            << 4 << "rules,format" << "(.*)" << "abcdefgh" << "abc\ndef\ngh";
        QTest::newRow("a pattern that takes the whole line, wide characters")
            << 6 << "rules,format,blocktop" << "(.*)" << "あいうえおかきくけ" << "  あい\nうえお\nかきく\nけ";
    }

    void indentsThatLeaveNoRoomAreLeftOut()
    {
        QFETCH(int, width);
        QFETCH(QString, switches);
        QFETCH(QString, lineTop);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        ReshapeOptions o = options(width, switches);
        if (!lineTop.isEmpty())
            o.lineTopChar = lineTop;
        const Reshaper reshaper(o);
        const QStringList folded = reshaper.Run(lines(input), false).lines;
        QCOMPARE(folded.join('\n'), expected);
        // Feeds the folded lines back in: they already fit, so a second run must neither cut nor
        // indent them further.
        QCOMPARE(reshaper.Run(folded, false).lines.join('\n'), expected);
    }

    // A long line under such a head keeps its size: no blanks are added.
    void longLinesUnderAHeadWiderThanTheColumn_data()
    {
        QTest::addColumn<QString>("lineTop");  // empty: the default
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("lineCount");
        // The first line holds the indent and 75 letters, the others 77 each: 926 remaining
        // characters need 13 more lines, 14 in all.
        QTest::newRow("a word of letters with a full stop") << "" << QString(1000, 'a') + "." << 14;
        // After the indent 38 wide characters fit, then 39 a line: the remaining 962 need 25 more,
        // 26 in all.
        QTest::newRow("a pattern that takes the whole line") << "(.*)" << QString(1000, QChar(0x3042)) << 26;
    }

    void longLinesUnderAHeadWiderThanTheColumn()
    {
        QFETCH(QString, lineTop);
        QFETCH(QString, input);
        QFETCH(int, lineCount);
        ReshapeOptions o = options(78, "rules,format,blocktop");
        if (!lineTop.isEmpty())
            o.lineTopChar = lineTop;
        const QStringList folded = Reshaper(o).Run({input}, false).lines;
        QCOMPARE(folded.size(), lineCount);
        // The paragraph indent and the line breaks are all that is added.
        QCOMPARE(folded.join('\n').size(), input.size() + 2 + lineCount - 1);
    }

    void autoFirst_data()
    {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // The first line was not folded, so without autoFirst it would stay short, as in the fold
        // row "merge needs a break".
        QTest::newRow("a short first line takes up the next")
            << "rules,merge" << "あい\nうえおかきくけ" << "あいうえお\nかきくけ";
        QTest::newRow("without merge the short first line stays")
            << "rules" << "あい\nうえおかきくけ" << "あい\nうえおかき\nくけ";
        QTest::newRow("a full first line is folded as usual")
            << "rules,merge" << "あいうえおか\nき" << "あいうえお\nかき";
        // Nine letters are all that width 10 takes, so this line is full and takes up nothing.
        QTest::newRow("a first line that ends at the width stays")
            << "rules,merge" << "abcdefghi\nxyz" << "abcdefghi\nxyz";
    }

    void autoFirst()
    {
        QFETCH(QString, switches);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const Reshaper reshaper(options(10, switches));
        QCOMPARE(reshaper.Run(lines(input), true).lines.join('\n'), expected);
    }

    void continuationIndent_data()
    {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("continuation");
        // The column counts from 1 and is where the text starts. With blocktop the continuation is
        // the indent less two columns, here nothing.
        QTest::newRow("two spaces") << "blocktop" << "  本文" << 3 << "";
        QTest::newRow("four spaces") << "blocktop" << "    本文" << 5 << "  ";
        QTest::newRow("one ideographic space") << "blocktop,zen" << "　本文" << 3 << "";
        QTest::newRow("two ideographic spaces") << "blocktop,zen" << "　　本文" << 5 << "　";
        QTest::newRow("space then ideographic space") << "blocktop,zen" << " 　本文" << 4 << " ";
        // Two tabs reach 8 columns and the target is 6: the second tab would overshoot it, so one
        // tab and two spaces are used.
        QTest::newRow("tabs fill to the target with spaces") << "blocktop" << "\t\t本文" << 9 << "\t  ";
        QTest::newRow("ideographic space is text with the space fill") << "blocktop" << "　本文" << 1 << "";
        // There is no text to indent under, so the column is one past the three blanks and the
        // continuation is empty.
        QTest::newRow("blank line") << "blocktop" << "   " << 4 << "";
        QTest::newRow("without blocktop the blanks") << "" << "\t 本文" << 6 << "\t ";
    }

    void continuationIndent()
    {
        QFETCH(QString, switches);
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(QString, continuation);
        const Reshaper::Head head = Reshaper(options(40, switches)).HeadIndent(line);
        QCOMPARE(head.column, column);
        QCOMPARE(head.continuation, continuation);
    }

    // Returns an index into the string, not a display column, and -1 if the string is empty or all
    // blanks. Space and tab are blanks with a space fill; U+3000 becomes one when it is the fill.
    void firstNonBlankIndex()
    {
        QCOMPARE(Reshaper::FirstNonBlankIndex(" \tx", ' '), 2);
        QCOMPARE(Reshaper::FirstNonBlankIndex("　x", ' '), 0);
        QCOMPARE(Reshaper::FirstNonBlankIndex("　x", QChar(0x3000)), 1);
        QCOMPARE(Reshaper::FirstNonBlankIndex("  ", ' '), -1);
        QCOMPARE(Reshaper::FirstNonBlankIndex("", ' '), -1);
    }

    void badExpressionsMatchNothing()
    {
        ReshapeOptions o = options(10, "rules,merge,format");
        // An unclosed bracket makes each expression invalid. Neither "。" nor "1." then stops the
        // merge, so the remainder and the next line become one; with the default patterns the same
        // text stays apart.
        o.lineEndChar = "[";
        o.kinsokuTop = "(";
        o.lineTopChar = "(";
        QCOMPARE(Reshaper(o).Run(lines("あいうえおか。\n1.く"), false).lines.join('\n'), QString("あいうえお\nか。1.く"));
        QCOMPARE(Reshaper(options(10, "rules,merge,format")).Run(lines("あいうえおか。\n1.く"), false).lines.join('\n'),
            QString("あいうえお\nか。\n1.く"));
    }

    // The sentence-end test of a very long line looks at its end only, and
    // again after every join.
    void longLineMerge()
    {
        const Reshaper reshaper(options(10, "rules,merge"));
        const QString longLine(5000, QChar(0x3042));
        const QStringList ended = reshaper.Run({longLine + QString::fromUtf8("。"), "いい"}, false).lines;
        QCOMPARE(ended.last(), QString("いい"));
        // 5000 characters make 1000 full lines; "。" and the unjoined "いい" add one each.
        QCOMPARE(ended.size(), 5000 / 5 + 2);
        const QStringList joined = reshaper.Run({longLine, QString::fromUtf8("いい。"), "うう"}, false).lines;
        // The line without a sentence end takes up "いい。" and then ends in one, so "うう" must stay
        // apart: again 1000 lines and two more.
        QCOMPARE(joined.size(), 5000 / 5 + 2);
        QCOMPARE(joined.at(joined.size() - 2), QString::fromUtf8("いい。"));
        QCOMPARE(joined.last(), QString("うう"));
    }

    void markers_data()
    {
        QTest::addColumn<QString>("switches");
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("marker");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("moved");
        // Markers are offsets into the lines joined by line breaks, each break counting as one
        // character. The break put in before "j" moves the end from 12 to 13.
        QTest::newRow("at the end of a folded line") << "" << "abcdefghijkl" << 12 << "abcdefghi\njkl" << 13;
        // Offset 9 is both the end of the first line and the place of "j"; the marker stays with
        // "j".
        QTest::newRow("at the break goes to the next line") << "" << "abcdefghijkl" << 9 << "abcdefghi\njkl" << 10;
        QTest::newRow("before the break stays") << "" << "abcdefghijkl" << 4 << "abcdefghi\njkl" << 4;
        QTest::newRow("in a later line moves by the breaks") << "" << "abcdefghijkl\nxy" << 14 << "abcdefghi\njkl\nxy" << 15;
        // The space under the marker is gone, so the marker moves on to the "j" that followed it.
        QTest::newRow("on a dropped space") << "rules" << "abcdefghi jk" << 9 << "abcdefghi\njk" << 10;
        QTest::newRow("behind the paragraph indent") << "blocktop" << "ab" << 0 << "  ab" << 2;
        // Offset 11 is "け", behind the old line break and two blanks. The join drops those three
        // characters and the new break adds one, so it moves to 9.
        QTest::newRow("in a joined line") << "rules,merge" << "あいうえおかき\n  くけこ" << 11 << "あいうえお\nかきくけこ" << 9;
        QTest::newRow("behind an inserted space") << "rules,alphaspc" << "漢abc" << 1 << "漢 abc" << 2;
    }

    void markers()
    {
        QFETCH(QString, switches);
        QFETCH(QString, input);
        QFETCH(int, marker);
        QFETCH(QString, expected);
        QFETCH(int, moved);
        const ReshapeResult result = Reshaper(options(10, switches)).Run(lines(input), false, {marker});
        QCOMPARE(result.lines.join('\n'), expected);
        QCOMPARE(result.markers, QVector<int>{moved});
    }

    void cancelKeepsTheRestUnchanged()
    {
        int asked = 0;
        // The callback allows the first pass and refuses the second, so one cut is made and the
        // rest is passed through unfolded. The marker at 20, in the second input line, still moves
        // by that one break to 21.
        const ReshapeResult result = Reshaper(options(5, "")).Run(
            lines("aaaaaaaaaaaa\nbbbbbbbbbbbb"), false, {20}, [&asked] { return ++asked < 2; });
        QVERIFY(result.cancelled);
        QCOMPARE(result.lines.join('\n'), QString("aaaa\naaaaaaaa\nbbbbbbbbbbbb"));
        QCOMPARE(result.markers, QVector<int>{21});
    }

    void progressCountsTheLinesTakenUp()
    {
        QStringList text;
        for (int i = 0; i < 250; ++i)
            text << QString(30, QChar(0x3042));
        QVector<QPair<int, int>> reports;
        Reshaper(options(20, "")).Run(text, false, {}, nullptr, [&reports](int done, int total) {
            reports.append({done, total});
        });
        // 250 lines broken in three make 750 passes: a report every 100.
        QCOMPARE(reports.size(), 8);
        for (int i = 0; i < reports.size(); ++i) {
            // The total counts input lines, not passes, so the lines done may not exceed 250
            // although folding takes 750 passes.
            QCOMPARE(reports.at(i).second, 250);
            QVERIFY(reports.at(i).first <= 250);
            if (i > 0)
                QVERIFY(reports.at(i).first >= reports.at(i - 1).first);
        }
    }

    // Every combination of rules on small widths ends and loses no
    // character of the text.
    void endsAndKeepsTheText_data()
    {
        QTest::addColumn<QString>("switches");
        QTest::newRow("plain") << "";
        QTest::newRow("all rules") << "rules,blocktop,format,kinsoku,merge,alphabet,alphaspc";
        QTest::newRow("all rules with the ideographic fill") << "rules,blocktop,format,kinsoku,merge,alphabet,alphaspc,zen";
    }

    void endsAndKeepsTheText()
    {
        QFETCH(QString, switches);
        // Brings together heads behind different blanks, Latin words next to wide text, closing
        // brackets, an empty line and a last line of blanks only.
        const QStringList text = lines(QString::fromUtf8(
            "　1.これはtestの文、です。\n\t・Englishの単語longwordがある。\n  ※ abc def、ghi.\n\n"
            "日本語」『かぎ』2. 次\n   "));
        // The narrowest widths leave no room for indents or for whole words, which is where a rule
        // that moves a break back could stop making progress.
        for (int width = 1; width <= 14; ++width) {
            for (const bool autoFirst : {false, true}) {
                const ReshapeResult result = Reshaper(options(width, switches)).Run(text, autoFirst);
                QCOMPARE(nonBlank(result.lines), nonBlank(text));
            }
        }
    }
};

// Folding works on strings alone, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestReshaper)
#include "tst_reshaper.moc"
