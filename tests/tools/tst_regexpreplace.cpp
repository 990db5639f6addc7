// The regular-expression replace over a document: captures, line ends and
// line breaks, empty matches, one undo step.

#include "tools/regexpreplace.h"
#include "common/invalidexpressions.h"
#include "core/text/linelimit.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

// Apply edits a QTextDocument in place and reports the number of replacements, a reason for an
// invalid expression, or that a line would get too long. The tests therefore look at the document
// as well as the result: its text, its undo steps and a cursor held during the edit. A refused
// replace must leave the text and the undo steps exactly as they were.
class TestRegexpReplace : public QObject
{
    Q_OBJECT

private slots:
    void apply_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("count");
        QTest::newRow("dollar capture") << "x<b>y" << "<(\\w+)>" << "[$1]" << false << "x[b]y" << 1;
        QTest::newRow("backslash capture") << "xaby" << "a(b)" << "[\\1]" << false << "x[b]y" << 1;
        // The replacement is a backslash and a "t", two characters, which Apply turns into one
        // tab.
        QTest::newRow("tab in the replacement") << "a,b" << "," << "\\t" << false << "a\tb" << 1;
        QTest::newRow("line feed in the replacement") << "a,b" << "," << "\\n" << false << "a\nb" << 1;
        // A document holds its lines as separate blocks, so matching a break means joining two
        // blocks. Three lines have two breaks, hence the count.
        QTest::newRow("join every line") << "a\nb\nc" << "\\n" << "" << false << "abc" << 2;
        QTest::newRow("line break with a replacement") << "a\nb" << "\\n" << ";" << false << "a;b" << 1;
        QTest::newRow("empty match at each line end") << "ab\ncd" << "$" << "." << false << "ab.\ncd." << 2;
        // Nothing matches "x", so the pattern matches empty at positions 0, 1, 2 and 3, the last
        // one being the end of the line.
        QTest::newRow("empty matches between letters") << "abc" << "x*" << "-" << false << "-a-b-c-" << 4;
        QTest::newRow("case-sensitive") << "aAa" << "a" << "b" << false << "bAb" << 2;
        QTest::newRow("ignore case") << "aAa" << "a" << "b" << true << "bbb" << 3;
        // After the first "a" is replaced, the second must not count as a new line start.
        QTest::newRow("caret only at the line start") << "aa\naa" << "^a" << "b" << false << "ba\nba" << 2;
        QTest::newRow("invalid pattern") << "a(b" << "a(" << "x" << false << "a(b" << 0;
        QTest::newRow("captures of the match in its line") << "ab ab" << "(\\w)b" << "$1$1" << false << "aa aa" << 2;
        // Ten groups exist, so $10 is the tenth, "j", and the unmatched "k" stays behind it. In
        // the next row there is one group, so the same text means $1 followed by a "0".
        QTest::newRow("group ten") << "abcdefghijk" << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)" << "$10" << false << "jk" << 1;
        QTest::newRow("dollar one then a digit") << "ab" << "(a)" << "$10" << false << "a0b" << 1;
        // The match is made with the text before it in view; cut out on its own, the "b" would
        // have no "a" to look back at.
        QTest::newRow("lookbehind, as the find commands match") << "ab cb" << "(?<=a)b" << "X" << false << "aX cb" << 1;
        QTest::newRow("empty matches before a letter") << "abab\naxa" << "(?=a)" << "-" << false << "-ab-ab\n-ax-a" << 4;
        QTest::newRow("empty matches after a letter") << "abab\naxa" << "(?<=a)" << "-" << false << "a-ba-b\na-xa-" << 4;
        // The first match is "a", where group 2 is unset and gives an empty string. The second is
        // "b", where it is set.
        QTest::newRow("group that took no part") << "ab" << "(a)|(b)" << "[$2]" << false << "[][b]" << 2;
    }
    void apply()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(bool, ignoreCase);
        QFETCH(QString, expected);
        QFETCH(int, count);
        QTextDocument document(text);
        QCOMPARE(RegexpReplace::Apply(&document, pattern, replacement, ignoreCase).count, count);
        QCOMPARE(document.toPlainText(), expected);
    }

    void invalidExpressionChangesNothing_data()
    {
        InvalidExpressions::addTable();
    }

    // Nothing is replaced, and the reason is the one the find and replace
    // commands give.
    void invalidExpressionChangesNothing()
    {
        QFETCH(QString, expression);
        QFETCH(QString, said);
        const QString text("(a ab b\n,x\nz-a\\");
        QTextDocument document(text);
        // Comparing the number of steps also catches an edit that changes no text but leaves an
        // empty undo step.
        const int steps = document.availableUndoSteps();
        const RegexpReplace::Result result = RegexpReplace::Apply(&document, expression, "X", false);
        QCOMPARE(result.invalidReason, said);
        QCOMPARE(result.count, 0);
        QCOMPARE(document.toPlainText(), text);
        QCOMPARE(document.availableUndoSteps(), steps);
    }

    // A replace that would make a line longer than a document may hold
    // changes nothing at all.
    void lineLimit_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");  // empty: refused
        // The limit is 6.
        QTest::newRow("grows up to the limit") << "abc\nab" << "b" << "xxxx" << "axxxxc\naxxxx";
        // "abcd" would become "axxxxcd", seven characters. The first line would fit with five, but
        // it is left alone too.
        QTest::newRow("grows over") << "ab\nabcd" << "b" << "xxxx" << "";
        QTest::newRow("joined up to the limit") << "ab\ncd\nef" << "\n" << "" << "abcdef";
        QTest::newRow("joined over") << "ab\ncd\nefg" << "\n" << "" << "";
        // The second line has no match of its own, yet its four characters join the three before
        // it and make seven.
        QTest::newRow("joined into an unchanged line") << "abc;\ndefg" << ";\n" << "" << "";
        // The results are 4 and 4. The break between "d" and "efg;" stays, so the two joins must
        // not be added up.
        QTest::newRow("joined lines apart") << "abc;\nd\nefg;\nh" << ";\n" << "" << "abcd\nefgh";
        // The text has seven characters before the replace, over the limit already. Only the lines
        // that result are measured, and these have three each.
        QTest::newRow("broken by the replacement") << "abc abc" << " " << "\n" << "abc\nabc";
    }

    void lineLimit()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        const LineLimit::Override limit(6);
        QTextDocument document;
        // setPlainText clears the undo history, so an undo step found later can only come from
        // Apply.
        document.setPlainText(text);
        const RegexpReplace::Result result = RegexpReplace::Apply(&document, pattern, replacement, false);
        QCOMPARE(result.lineTooLong, expected.isEmpty());
        QCOMPARE(document.toPlainText(), expected.isEmpty() ? text : expected);
        QCOMPARE(document.isUndoAvailable(), !expected.isEmpty());
    }

    void oneUndoStep()
    {
        QTextDocument document("a1\nb2\nc3");
        QCOMPARE(RegexpReplace::Apply(&document, "\\d", "#", false).count, 3);
        QCOMPARE(document.toPlainText(), QString("a#\nb#\nc#"));
        // One undo takes back three replacements in three different lines, so they have to be
        // grouped in one edit block.
        document.undo();
        QCOMPARE(document.toPlainText(), QString("a1\nb2\nc3"));
    }

    void cursorMovesAlongWithTheEdits()
    {
        QTextDocument document("xx\nyy|");
        QTextCursor kept(&document);
        // Each "x" grows by two characters, which moves the cursor from 5 to 9, still before "|".
        // Setting the whole text anew would lose that place.
        kept.setPosition(5);  // before "|"
        RegexpReplace::Apply(&document, "x", "abc", false);
        QCOMPARE(document.toPlainText().mid(kept.position(), 1), QString("|"));
    }
};

QTEST_GUILESS_MAIN(TestRegexpReplace)
#include "tst_regexpreplace.moc"
