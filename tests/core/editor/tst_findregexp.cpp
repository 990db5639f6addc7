/*
 * Checks how a search keyword and its options become a QRegExp, and how line ends inside a pattern
 * become "$" anchors. Each check is a table of rows with a slot that QtTest runs once per row. One
 * table compares the built pattern text, and the next runs the built expression over a text and
 * compares where it first matches. The anchor table works on plain strings and also checks the
 * flag reporting whether anything was replaced.
 */
#include "core/editor/findregexp.h"

#include <QtTest>

class TestFindRegExp : public QObject
{
    Q_OBJECT

private slots:
    void pattern_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("word");
        QTest::addColumn<bool>("regexp");
        QTest::addColumn<QString>("pattern");
        // An empty keyword stays empty even with whole word on: no \b pair is put around nothing.
        QTest::newRow("empty keyword") << "" << true << true << "";
        QTest::newRow("bar escaped with regexp on") << "a|b" << false << true << "a\\|b";
        QTest::newRow("bar escaped, whole word") << "a|b" << true << true << "\\ba\\|b\\b";
        QTest::newRow("regexp on keeps the dot") << "a.b" << false << true << "a.b";
        QTest::newRow("regexp off escapes the dot") << "a.b" << false << false << "a\\.b";
        QTest::newRow("regexp off escapes a parenthesis") << "f(" << false << false << "f\\(";
        QTest::newRow("regexp off, whole word") << "a+b" << true << false << "\\ba\\+b\\b";
    }
    void pattern()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, word);
        QFETCH(bool, regexp);
        QFETCH(QString, pattern);
        const QRegExp rx = MakeFindRegExp(keyword, false, word, regexp);
        QCOMPARE(rx.pattern(), pattern);
        // The syntax stays RegExp even with regexp off. Literal search works by escaping, which
        // leaves \b usable around the keyword.
        QCOMPARE(rx.patternSyntax(), QRegExp::RegExp);
    }

    void matches_data()
    {
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<bool>("regexp");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("at");
        QTest::newRow("bar matches itself, not alternatives") << "a|b" << false << true << "xa|b" << 1;
        QTest::newRow("bar does not match a alone") << "a|b" << false << true << "xa" << -1;
        QTest::newRow("ignore case matches upper case") << "abc" << true << false << "ABC" << 0;
        QTest::newRow("case kept does not") << "abc" << false << false << "ABC" << -1;
        // "axb" at 0 must be passed over, so the first hit is "a.b" at 4. An unescaped dot would
        // give 0.
        QTest::newRow("literal dot is no wildcard") << "a.b" << false << false << "axb a.b" << 4;
        QTest::newRow("regexp dot is a wildcard") << "a.b" << false << true << "axb" << 0;
        QTest::newRow("literal parenthesis is found") << "(" << false << false << "f(x)" << 1;
    }
    void matches()
    {
        QFETCH(QString, keyword);
        QFETCH(bool, ignoreCase);
        QFETCH(bool, regexp);
        QFETCH(QString, text);
        QFETCH(int, at);
        const QRegExp rx = MakeFindRegExp(keyword, ignoreCase, false, regexp);
        // An invalid expression never matches, so without this check the rows expecting -1 could
        // pass for the wrong reason.
        QVERIFY(rx.isValid());
        QCOMPARE(rx.indexIn(text), at);
    }
    void lineEndsAsAnchors_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("alsoLineBreaks");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("changed");
        const QString paragraph(QChar(QChar::ParagraphSeparator));
        QTest::newRow("backslash n") << "a\\nb" << false << "a$b" << true;
        // The pattern holds two backslashes and an n. The first backslash escapes the second, so
        // the n is an ordinary letter. Looking merely for a backslash before an n would wrongly
        // give an anchor here.
        QTest::newRow("escaped backslash then n") << "a\\\\nb" << false << "a\\\\nb" << false;
        QTest::newRow("other escapes kept") << "\\d+\\." << true << "\\d+\\." << false;
        QTest::newRow("trailing backslash kept") << "a\\" << true << "a\\" << false;
        QTest::newRow("line breaks kept") << "a\nb" + paragraph + "c" << false << "a\nb" + paragraph + "c" << false;
        // Both a newline and a paragraph separator, which QTextDocument uses between blocks,
        // become "$" once alsoLineBreaks is set.
        QTest::newRow("line breaks as anchors") << "a\nb" + paragraph + "c" << true << "a$b$c" << true;
    }

    void lineEndsAsAnchors()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, alsoLineBreaks);
        QFETCH(QString, expected);
        QFETCH(bool, changed);
        bool replaced = false;
        QCOMPARE(LineEndsAsAnchors(pattern, alsoLineBreaks, &replaced), expected);
        QCOMPARE(replaced, changed);
    }

};

QTEST_GUILESS_MAIN(TestFindRegExp)
#include "tst_findregexp.moc"
