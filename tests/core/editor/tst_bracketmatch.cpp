/*
 * Looks for the bracket that belongs to the one at a position, forwards from an opener and
 * backwards from a closer, and steps over quoted text. Positions count from 0 through the whole
 * document, with one for each line break, and -1 means no partner. The caller says what is a
 * comment through a function, which the partner test builds from the ranges of its row.
 */
#include "core/editor/bracketmatch.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using Ranges = QMap<int, QPair<int, int>>;  // block number -> comment range
// QtTest keeps the values of a column in a QVariant, which needs the type declared. The alias is
// needed as well: the commas in the full type would split the macro's argument.
Q_DECLARE_METATYPE(Ranges)

class TestBracketMatch : public QObject
{
    Q_OBJECT

private slots:
    void partner_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<Ranges>("comments");
        QTest::addColumn<int>("expected");
        const Ranges none;
        QTest::newRow("outer pair") << "(a(b)c)" << 0 << none << 6;
        QTest::newRow("inner pair") << "(a(b)c)" << 2 << none << 4;
        QTest::newRow("closer searches backwards") << "(a(b)c)" << 6 << none << 0;
        QTest::newRow("inner closer") << "(a(b)c)" << 4 << none << 2;
        QTest::newRow("other pairs are not counted") << "(「a」)" << 0 << none << 4;
        QTest::newRow("full-width pair") << "「a「b」」" << 0 << none << 5;
        QTest::newRow("quoted closer is skipped") << "( \")\" )" << 0 << none << 6;
        QTest::newRow("quoted opener skipped backwards") << "( \"(\" )" << 6 << none << 0;
        // The quote at 4 is escaped, so the string runs on to the quote at 6 and hides the closer
        // at 5; the partner is the one at 8.
        QTest::newRow("escaped quote inside a string") << "(\"a\\\")\" )" << 0 << none << 8;
        // The two backslashes at 2 and 3 make one escaped backslash, so the quote at 4 does end
        // the string and the closer at 5 counts.
        QTest::newRow("escaped backslash ends before the quote") << "(\"\\\\\")" << 0 << none << 5;
        QTest::newRow("unclosed quote is an ordinary character") << "(\"a)" << 0 << none << 3;
        // The closer at 6 lies within the comment range 3 to 10 and is passed over, which leaves
        // the one at 11.
        QTest::newRow("bracket in a comment neither counts nor ends")
            << "(a /* ) */ )" << 0 << Ranges{{0, {3, 10}}} << 11;
        QTest::newRow("comment range start is outside") << "(a) " << 2 << Ranges{{0, {2, 4}}} << 0;
        QTest::newRow("across lines") << "{\n  x\n}" << 0 << none << 6;
        QTest::newRow("across lines backwards") << "{\n  x\n}" << 6 << none << 0;
        QTest::newRow("no partner") << "(a" << 0 << none << -1;
        QTest::newRow("no partner for the outer of two") << "((a)" << 0 << none << -1;
        QTest::newRow("no partner backwards") << "a)" << 1 << none << -1;
        QTest::newRow("not on a bracket") << "a(b)" << 0 << none << -1;
        QTest::newRow("after the last character") << "(a)" << 3 << none << -1;
    }
    void partner()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(Ranges, comments);
        QFETCH(int, expected);
        QTextDocument document(text);
        const auto inComment = [&](const QTextBlock& block, int p) {
            if (!comments.contains(block.blockNumber()))
                return false;
            const QPair<int, int> range = comments.value(block.blockNumber());
            // Both ends are outside: with the range 2 to 4, a bracket at 2 still counts as code.
            return range.first < p && p < range.second;
        };
        QCOMPARE(BracketMatch::FindPartner(&document, position, inComment), expected);
    }

    void reachBoundsTheWalk()
    {
        // The closer is at 1001, after the opener and 1000 letters. A reach of 10 ends the search
        // before it, while 5000 and the default get there. Passing nullptr means that nothing is a
        // comment.
        QTextDocument document(QStringLiteral("(") + QString(1000, 'x') + QStringLiteral(")"));
        QCOMPARE(BracketMatch::FindPartner(&document, 0, nullptr, 10), -1);
        QCOMPARE(BracketMatch::FindPartner(&document, 0, nullptr, 5000), 1001);
        QCOMPARE(BracketMatch::FindPartner(&document, 0, nullptr), 1001);
    }

    void skipQuotedText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("noClose");
        // The closing quote is at 3, so the walk goes on at 4. Backwards it goes on at the
        // character before the opening quote.
        QTest::newRow("forwards after the closing quote") << "\"ab\"c" << 0 << false << 4 << false;
        QTest::newRow("backwards before the opening quote") << "x\"ab\"" << 4 << true << 0 << false;
        // A string does not go past its line, so the quote at 4 cannot close this one. The
        // position comes back unchanged and the flag tells the caller why.
        QTest::newRow("no closing quote on the line") << "\"ab\ncd\"" << 0 << false << 0 << true;
        QTest::newRow("escaped quote backwards") << "x\"a\\\"b\"" << 6 << true << 0 << false;
    }
    void skipQuotedText()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(bool, backward);
        QFETCH(int, expected);
        QFETCH(bool, noClose);
        QTextDocument document(text);
        bool noClosingQuote = false;
        QCOMPARE(BracketMatch::SkipQuotedText(&document, position, backward, &noClosingQuote), expected);
        QCOMPARE(noClosingQuote, noClose);
    }
};

// QTextDocument belongs to Qt GUI and its fonts need a GUI application object, so the main
// function without a GUI would not do here.
QTEST_MAIN(TestBracketMatch)
#include "tst_bracketmatch.moc"
