// The longest line a document may hold: where text going in between the
// head and tail of a line breaks it, and the limit's own boundary.

#include "core/text/linelimit.h"

#include <QtTest>

// LineLimit::Override puts another limit in force for as long as the object lives, so that most
// cases can be counted by hand. Only the default's own tests use SafeLength.
class TestLineLimit : public QObject
{
    Q_OBJECT

private slots:
    void fits_data()
    {
        // Head and tail are lengths already on the line. The head adds to the first piece of the
        // text and the tail to the last; without a break both add to the same piece.
        QTest::addColumn<int>("head");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tail");
        QTest::addColumn<bool>("fits");
        // The limit is 5.
        QTest::newRow("at the limit") << 0 << "abcde" << 0 << true;
        QTest::newRow("one over") << 0 << "abcdef" << 0 << false;
        // 1 + 2 + 2 is 5 and fits; the next row has 2 + 2 + 2, which is 6.
        QTest::newRow("head and tail at the limit") << 1 << "ab" << 2 << true;
        QTest::newRow("head and tail over") << 2 << "ab" << 2 << false;
        // The break makes two lines of 3 + 2 and 2 + 3, each just at the limit.
        QTest::newRow("a break splits the line") << 3 << "ab\ncd" << 3 << true;
        QTest::newRow("first piece too long") << 4 << "ab\ncd" << 0 << false;
        QTest::newRow("last piece too long") << 0 << "ab\ncd" << 4 << false;
        // The six characters in the middle touch neither head nor tail, so inner pieces must be
        // measured too.
        QTest::newRow("inner line too long") << 0 << "a\nabcdef\nb" << 0 << false;
        QTest::newRow("carriage return breaks") << 0 << "abcd\rabcd" << 0 << true;
        QTest::newRow("CR LF breaks once") << 0 << "abcd\r\nabcd" << 0 << true;
        QTest::newRow("paragraph separator breaks") << 0 << QString("abcd") + QChar(QChar::ParagraphSeparator) + "abcd" << 0
                                                    << true;
        // U+2028 stays in the line and counts as a character: 3 + 1 + 3 is 7.
        QTest::newRow("line separator does not") << 0 << QString("abc") + QChar(QChar::LineSeparator) + "abc" << 0 << false;
        QTest::newRow("nothing into a full line") << 5 << "" << 0 << true;
        QTest::newRow("one character into a full line") << 3 << "x" << 2 << false;
    }

    void fits()
    {
        QFETCH(int, head);
        QFETCH(QString, text);
        QFETCH(int, tail);
        QFETCH(bool, fits);
        const LineLimit::Override limit(5);
        QCOMPARE(LineLimit::fits(head, text, tail), fits);
    }

    // Pieces of a rebuilt text: a piece without a break goes on the line
    // before it, until the line is ended.
    void meterCarriesALineAcrossPieces()
    {
        const LineLimit::Override limit(5);
        LineLimit::Meter joined;
        joined.append("ab\ncd");
        // Goes on after "cd", making a line of 2 + 4, one over the limit.
        joined.append("efgh");
        QVERIFY(!joined.fits());
        LineLimit::Meter ended;
        ended.append("ab\ncd");
        // Without this the next piece would join "cd" as above; now the lines are 2 and 4 long.
        ended.endLine();
        ended.append("efgh");
        QVERIFY(ended.fits());
        LineLimit::Meter broken;
        broken.append("abcd");
        // The e fills the open line to 5, and the new line after the break is 5 long as well.
        broken.append("e\nfghij");
        QVERIFY(broken.fits());
    }

    void overrideEnds()
    {
        {
            // The inner block ends the override's life before the default is checked.
            const LineLimit::Override limit(3);
            QCOMPARE(LineLimit::maxLength(), 3);
        }
        QCOMPARE(LineLimit::maxLength(), LineLimit::SafeLength);
    }

    // The limit in force by default, at its boundary.
    void safeLengthBoundary()
    {
        QString text(LineLimit::SafeLength, QLatin1Char('x'));
        QVERIFY(LineLimit::fits(text));
        // The text alone is at the limit, so a tail of one character is enough to break it.
        QVERIFY(!LineLimit::fits(0, text, 1));
        text.append(QLatin1Char('x'));
        QVERIFY(!LineLimit::fits(text));
        // Replaces a character in the middle, so the text is still one longer than the limit but
        // each of its two lines is far below it.
        text[LineLimit::SafeLength / 2] = QLatin1Char('\n');
        QVERIFY(LineLimit::fits(text));
    }

    void messagesSayTheLimit()
    {
        // Seven digits, so that the messages must show two group separators.
        const LineLimit::Override limit(1234567);
        QVERIFY(LineLimit::editRefusal().contains(QStringLiteral("1,234,567 文字")));
        QVERIFY(LineLimit::loadRefusal("/tmp/a.txt").startsWith(QStringLiteral("/tmp/a.txt\n")));
        QVERIFY(LineLimit::loadRefusal("/tmp/a.txt").contains(QStringLiteral("1,234,567 文字")));
    }
};

QTEST_MAIN(TestLineLimit)
#include "tst_linelimit.moc"
