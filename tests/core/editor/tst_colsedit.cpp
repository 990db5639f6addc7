// The per-line edits of column mode: lines are written joined by "/", the
// first one being the cursor's line.

#include "core/editor/colsedit.h"

#include <QtTest>

using ColsEdit::Editor;

namespace {

// Empty parts are kept, so an empty string is one empty line; a test line cannot itself hold a
// slash.
QStringList lines(const QString& joined)
{
    return joined.split(QLatin1Char('/'));
}

// Only the lines are joined; a test that cares about the cursor has to compare cursorShift itself.
QString joined(const ColsEdit::Result& r)
{
    return r.lines.join(QLatin1Char('/'));
}

}  // namespace

// An Editor is built from a column counted from 1, the tab width, the filling of short lines and,
// where given, the view whose rules apply. Its edits take the lines and return a Result with the
// new lines, and cursorShift for the cursor's line. The expected texts hold the exact blanks,
// since padding is part of the result.
class TestColsEdit : public QObject
{
    Q_OBJECT

private slots:
    void cover_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("reaches");
        QTest::newRow("first cell") << "abc" << 1 << 0 << true;
        // The line end takes the cell after the last character: in "abc" column 4 gives index 3
        // and is reached, while column 5 gives the same index but is not reached.
        QTest::newRow("line end counts as a cell") << "abc" << 4 << 3 << true;
        QTest::newRow("past the end") << "abc" << 5 << 3 << false;
        QTest::newRow("after a hiragana letter") << QString::fromUtf8("あb") << 3 << 1 << true;
        // The wide letter fills columns 2 and 3, so both map to its index 1.
        QTest::newRow("second cell of a wide character") << QString::fromUtf8("aあb") << 3 << 1 << true;
        // With a tab width of 4 the leading tab fills columns 1 to 4, so column 3 lies in
        // character 0 and column 5 is the x.
        QTest::newRow("inside a tab") << "\tx" << 3 << 0 << true;
        QTest::newRow("after a tab") << "\tx" << 5 << 1 << true;
        QTest::newRow("half-width kana is one cell") << QString::fromUtf8("ｱb") << 2 << 1 << true;
    }
    void cover()
    {
        QFETCH(int, index);
        QFETCH(bool, reaches);
        QFETCH(QString, line);
        QFETCH(int, column);
        const ColsEdit::Cover c = ColsEdit::CoverAt(line, column, 4);
        QCOMPARE(c.index, index);
        QCOMPARE(c.reaches, reaches);
    }

    void typing_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("fill");
        // The key travels through the table as an int and is cast back to Editor::Key in typing().
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("shift");
        const int text = int(Editor::Key::Text);
        const int back = int(Editor::Key::Backspace);
        const int del = int(Editor::Key::Delete);
        QTest::newRow("short line left alone") << "abcdef/ab" << 5 << false << text << false << "abcdxef/ab" << 1;
        // "ab" ends before column 5, so two blanks fill columns 3 and 4 and the x lands in column
        // 5, level with the line above.
        QTest::newRow("short line filled") << "abcdef/ab" << 5 << true << text << false << "abcdxef/ab  x" << 1;
        // Column 3 is the second cell of the wide letter. A character cannot be split, so the text
        // goes in before it.
        QTest::newRow("before a wide character") << QString::fromUtf8("abcd/aあb") << 3 << false << text << false
                                                  << QString::fromUtf8("abxcd/axあb") << 1;
        QTest::newRow("before a leading tab") << "abcd/\tb" << 3 << false << text << false << "abxcd/x\tb" << 1;
        QTest::newRow("overwrite") << "abc/xyz" << 2 << false << text << true << "axc/xxz" << 0;
        // At column 3 "abc" has a c to replace, but "xy" has only its line end there, so the x is
        // added.
        QTest::newRow("overwrite at the end appends") << "abc/xy" << 3 << false << text << true << "abx/xyx" << 0;
        QTest::newRow("backspace") << "abc/xyz" << 3 << false << back << false << "ac/xz" << -1;
        // Nothing stands before column 1, so no line changes and the cursor must not be shifted
        // either.
        QTest::newRow("backspace at column 1") << "abc/xyz" << 1 << false << back << false << "abc/xyz" << 0;
        QTest::newRow("delete") << "abc/xyz" << 2 << false << del << false << "ac/xz" << 0;
        QTest::newRow("delete at a line end") << "ab/xy" << 3 << false << del << false << "ab/xy" << 0;
    }
    void typing()
    {
        QFETCH(QString, after);
        QFETCH(int, shift);
        QFETCH(QString, before);
        QFETCH(int, column);
        QFETCH(bool, fill);
        QFETCH(int, key);
        QFETCH(bool, overwrite);
        const Editor e(column, 4, fill);
        const ColsEdit::Result r = e.Type(lines(before), Editor::Key(key), "x", overwrite);
        QCOMPARE(joined(r), after);
        QCOMPARE(r.cursorShift, shift);
    }

    void insertDropsLineBreaks()
    {
        const Editor e(2, 4, false);
        QCOMPARE(joined(e.Insert(lines("ab/cd"), "x\ny", false)), QString("axyb/cxyd"));
        // The first line is left to the input method.
        const ColsEdit::Result skipped = e.Insert(lines("ab/cd"), "x", true);
        // The first line comes back untouched, so the shift has to be 0 although the other line
        // grew.
        QCOMPARE(joined(skipped), QString("ab/cxd"));
        QCOMPARE(skipped.cursorShift, 0);
    }

    void serialNumbers_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("digits");
        QTest::addColumn<bool>("zero");
        QTest::addColumn<QString>("after");
        // The digits are a least width, and zero set to true turns the leading zeros into blanks:
        // 8 gives "08" here and " 8" in the next row.
        QTest::newRow("zero filled") << 8 << 2 << false << "08a/09b/10c";
        QTest::newRow("zero suppressed") << 8 << 2 << true << " 8a/ 9b/10c";
        // The sign counts towards the width: -5 in three places is "-05".
        QTest::newRow("negative") << -5 << 3 << false << "-05a/-04b/-03c";
        QTest::newRow("longer than the digits") << 99 << 1 << false << "99a/100b/101c";
    }
    void serialNumbers()
    {
        QFETCH(int, digits);
        QFETCH(bool, zero);
        QFETCH(QString, after);
        QFETCH(int, start);
        Editor::Numbers n;
        n.start = start;
        n.step = 1;
        n.digits = digits;
        n.zero = zero;
        QCOMPARE(joined(Editor(1, 4, false).InsertNumbers(lines("a/b/c"), n)), after);
    }

    void numbersSkipShortLinesWithoutUsingUpANumber()
    {
        Editor::Numbers n;
        n.start = 1;
        n.step = 1;
        // At column 3 "a" is too short and is passed over, while "xy" has its line end there and
        // takes the 2. The numbers run 1, 2, 3 over the lines written to.
        n.digits = 1;
        // Even with filling on.
        QCOMPARE(joined(Editor(3, 4, true).InsertNumbers(lines("abc/a/xy/pqr"), n)), QString("ab1c/a/xy2/pq3r"));
        // A step of 0 writes nothing at all, rather than the start number on both lines.
        n.step = 0;
        QCOMPARE(joined(Editor(1, 4, false).InsertNumbers(lines("a/b"), n)), QString("a/b"));
    }

    void additiveNumbers()
    {
        // In additive mode step is the width and digits the decimals. The number read at the
        // column plus addend is put in before the old text: 100 gives "  101.00", eight characters
        // wide. Leading blanks are skipped, so " 2.5" gives 3.50, while "x" and "-5" count as 0
        // and give 1.00.
        Editor::Numbers n;
        n.additive = true;
        n.addend = 1;
        n.step = 8;
        n.digits = 2;
        QCOMPARE(joined(Editor(1, 4, false).InsertNumbers(lines("100/x/-5/ 2.5"), n)),
            QString("  101.00100/    1.00x/    1.00-5/    3.50 2.5"));
    }

    void deleteToLineEdge()
    {
        // Side 0 removes what stands before column 3 and moves the cursor back by the two
        // characters lost; side 1 removes from the column to the line end. "q" does not reach the
        // column and stays.
        const Editor e(3, 4, false);
        const ColsEdit::Result start = e.DeleteToLineEdge(lines("abcd/xyz/q"), 0);
        QCOMPARE(joined(start), QString("cd/z/q"));
        QCOMPARE(start.cursorShift, -2);
        QCOMPARE(joined(e.DeleteToLineEdge(lines("abcd/xyz/q"), 1)), QString("ab/xy/q"));
    }

    void deleteWord_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("side");
        QTest::addColumn<QString>("after");
        QTest::newRow("word after the column") << "foo bar" << 5 << 1 << "foo ";
        QTest::newRow("word before the column") << "foo bar" << 4 << 0 << " bar";
        // A run of blanks is removed like a word, and the removal stops at the b.
        QTest::newRow("spaces after the column") << "a   b" << 2 << 1 << "ab";
        // The character just before column 4 is the underscore, which is no word character here,
        // so the ab beyond it is not reached.
        QTest::newRow("underscore before removes nothing") << "ab_cd" << 4 << 0 << "ab_cd";
        QTest::newRow("underscore ends the word") << "ab_cd" << 1 << 1 << "_cd";
        QTest::newRow("class change ends the word") << "abc(d" << 1 << 1 << "(d";
        // The long vowel mark must count as katakana, or the deletion would stop after the second
        // letter's place and leave part of the word.
        QTest::newRow("long vowel mark stays in katakana")
            << QString::fromUtf8("xカードy") << 2 << 1 << "xy";
        QTest::newRow("at the line end") << "ab" << 3 << 1 << "ab";
    }
    void deleteWord()
    {
        QFETCH(QString, after);
        QFETCH(int, column);
        QFETCH(int, side);
        QFETCH(QString, before);
        QCOMPARE(joined(Editor(column, 4, false).DeleteWord(lines(before), side)),
            after);
    }

    void align_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<QString>("after");
        // The = signs stand in columns 2 and 4, so two blanks go before the first. The second = of
        // the first line has no partner in the other line and gets no padding.
        QTest::newRow("repeat, short line first") << "a=b=c/aaa=b" << "=" << true << "a  =b=c/aaa=b";
        QTest::newRow("repeat, long line first") << "aaa=b/a=b=c" << "=" << true << "aaa=b/a  =b=c";
        QTest::newRow("first occurrence only") << "a=b=c/aaa=b" << "=" << false << "a  =b=c/aaa=b";
        // A line break as the text means the line ends: the lines are padded to the longest, four
        // cells.
        QTest::newRow("line ends") << "ab/abcd/a" << "\n" << false << "ab  /abcd/a   ";
        QTest::newRow("wide characters count two cells")
            << QString::fromUtf8("あ=1/abc=2") << "=" << false << QString::fromUtf8("あ =1/abc=2");
        QTest::newRow("no occurrence") << "ab/cd" << "=" << false << "ab/cd";
    }
    void align()
    {
        QFETCH(QString, after);
        QFETCH(QString, text);
        QFETCH(bool, repeat);
        QFETCH(QString, before);
        QCOMPARE(joined(Editor(1, 4, false).Align(lines(before), text, repeat)),
            after);
    }

    // In "a=b=c" the = in column 2 lies before column 3, so the one in column 4 is moved to column
    // 5, where "xyzw=1" has its own.
    void alignSkipsLinesBeforeTheColumn()
    {
        // Only occurrences from the column on count; a short line takes no part.
        QCOMPARE(joined(Editor(3, 4, false).Align(lines("a=b=c/x/xyzw=1"), "=", false)), QString("a=b =c/x/xyzw=1"));
    }

    void swap_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("centre");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("after");
        // The blanks around the centre belong to the parts and move with them: "key " and " value"
        // change places.
        QTest::newRow("around =") << "key = value" << "=" << "" << " value=key ";
        QTest::newRow("with an end string") << "a=b;c" << "=" << ";" << "b=a;c";
        // Without the end string in the line, the second part runs to the line end.
        QTest::newRow("end string missing") << "a=b" << "=" << ";" << "b=a";
        QTest::newRow("leading blanks stay") << "  a=b" << "=" << "" << "  b=a";
        QTest::newRow("no centre") << "abc" << "=" << "" << "abc";
        QTest::newRow("blank line") << "   " << "=" << "" << "   ";
    }
    void swap()
    {
        QFETCH(QString, after);
        QFETCH(QString, centre);
        QFETCH(QString, end);
        QFETCH(QString, before);
        QCOMPARE(joined(Editor(1, 4, false).Swap(lines(before), centre, end)),
            after);
    }

    // The rules of the extraction view against those of the whole area on
    // the same shown lines; "fill" is filling up short lines.
    void extractionView_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("fill");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("whole");
        QTest::addColumn<QString>("extraction");
        // The line too short for column 3 gets no number in either view, but in the extraction
        // view it uses up the 2, so "xyz" gets 3.
        QTest::newRow("serial numbers count short lines")
            << "serial" << 3 << false << "abc/a/xyz" << "ab1c/a/xy2z" << "ab1c/a/xy3z";
        QTest::newRow("serial numbers fill short lines when filling is on")
            << "serial" << 3 << true << "abc/a/xyz" << "ab1c/a/xy2z" << "ab1c/a 2/xy3z";
        QTest::newRow("additive numbers fill short lines when filling is on")
            << "additive" << 3 << true << "ab7/a" << "ab87/a" << "ab87/a 1";
        // The extraction view takes the underscore as part of the word and removes "foo_"; the
        // whole area stops at it at once.
        QTest::newRow("an underscore before the column is a word")
            << "word before" << 5 << false << "foo_bar/abc_de" << "foo_bar/abc_de" << "bar/de";
        QTest::newRow("the word before an underscore stays")
            << "word before" << 4 << false << "foo_bar" << "_bar" << "_bar";
        QTest::newRow("align at the first character of a text only")
            << "align" << 1 << false << "a=>b/aaa=>b/xx" << "a  =>b/aaa=>b/xx" << "a  =>b/aaa=>b/xx";
        // The whole area compares the => signs, both in column 4 already. The extraction view
        // looks for the = alone, finds it in column 2 of the first line and moves it to column 4.
        QTest::newRow("align finds =, not =>")
            << "align" << 1 << false << "a=b=>c/aaa=>b" << "a=b=>c/aaa=>b" << "a  =b=>c/aaa=>b";
        // "ab" ends before column 4, so the whole area leaves it out; the extraction view with
        // filling on pads it to six cells too.
        QTest::newRow("align at line ends fills short lines when filling is on")
            << "align end" << 4 << true << "abcdef/ab/abcd" << "abcdef/ab/abcd  " << "abcdef/ab    /abcd  ";
        QTest::newRow("swap ignores case in the view")
            << "swap" << 1 << false << "key X value/aXb" << "key X value/aXb" << " valueXkey /bXa";
        // The views differ on an empty part: the extraction view accepts nothing before the
        // centre, and the whole area, in the next row, nothing after it.
        QTest::newRow("swap: centre at the first character") << "swap" << 1 << false << "xa" << "xa" << "ax";
        QTest::newRow("swap: centre at the line end stays") << "swap" << 1 << false << "abx" << "xab" << "abx";
        const QString control(QChar(1));
        // The whole area leaves the control character in front as if it were a blank; in the
        // extraction view it belongs to the first part and moves with the a.
        QTest::newRow("swap: only blanks and tabs lead")
            << "swap" << 1 << false << control + "axb" << control + "bxa" << "bx" + control + "a";
    }

    void extractionView()
    {
        QFETCH(QString, operation);
        QFETCH(int, column);
        QFETCH(bool, fill);
        QFETCH(QString, before);
        QFETCH(QString, whole);
        QFETCH(QString, extraction);
        // Runs the same operation on the same lines under either view, so a difference comes from
        // the view alone. A name that matches no branch ends up in Swap, so a new operation needs
        // its own branch.
        const auto run = [&](Editor::View view) {
            const Editor e(column, 4, fill, view);
            Editor::Numbers serial;
            Editor::Numbers additive;
            additive.additive = true;
            additive.step = 1;
            additive.digits = 0;
            // The rows give serial numbers without their leading zeros. Every 0 is removed, so a
            // serial row must not contain one in its text or expect a number such as 10.
            if (operation == "serial")
                return joined(e.InsertNumbers(lines(before), serial)).remove(QLatin1Char('0'));
            if (operation == "additive")
                return joined(e.InsertNumbers(lines(before), additive));
            if (operation == "word before")
                return joined(e.DeleteWord(lines(before), 0));
            if (operation == "align")
                return joined(e.Align(lines(before), "=>", true));
            if (operation == "align end")
                return joined(e.Align(lines(before), "\n", false));
            return joined(e.Swap(lines(before), "x", QString()));
        };
        QCOMPARE(run(Editor::View::Whole), whole);
        QCOMPARE(run(Editor::View::Extraction), extraction);
    }

    void upperCase()
    {
        // Only the character at column 2 is changed, not the rest of the line, and "x" does not
        // reach it.
        QCOMPARE(joined(Editor(2, 4, false).UpperCase(lines("abc/x/xyz"))), QString("aBc/x/xYz"));
    }

    void append()
    {
        // Column 9 lies past both lines, yet the text goes directly to their ends with no filling.
        QCOMPARE(joined(Editor(9, 4, false).Append(lines("a/bc"), ";")), QString("a;/bc;"));
    }
};

QTEST_GUILESS_MAIN(TestColsEdit)
#include "tst_colsedit.moc"
