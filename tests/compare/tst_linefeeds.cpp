#include "compare/engine/linefeeds.h"

#include <QString>
#include <QtTest>

class TestLineFeeds : public QObject
{
    Q_OBJECT

private slots:
    // The scan looks at eight units at a time: line feeds at the edges of
    // those blocks, and texts that end inside one.
    void findAndCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QString() << 0 << 0 << 0;
        QTest::newRow("none, short") << QStringLiteral("abc") << 0 << 3 << 0;
        QTest::newRow("none, two blocks and a rest") << QString(19, 'x') << 0 << 19 << 0;
        QTest::newRow("first unit") << QStringLiteral("\nabcdefghij") << 0 << 0 << 1;
        QTest::newRow("last unit of a block") << QStringLiteral("abcdefg\nxyz") << 0 << 7 << 1;
        QTest::newRow("first unit of the second block") << QStringLiteral("abcdefgh\nxyz") << 0 << 8 << 1;
        QTest::newRow("in the rest after a block") << QStringLiteral("abcdefghij\n") << 0 << 10 << 1;
        QTest::newRow("from past a line feed") << QStringLiteral("ab\ncdefghijklmn\nop") << 3 << 15 << 2;
        QTest::newRow("from on a line feed") << QStringLiteral("ab\ncd") << 2 << 2 << 1;
        QTest::newRow("from at the end") << QStringLiteral("ab\n") << 3 << 3 << 1;
        QTest::newRow("line feeds only") << QString(21, '\n') << 0 << 0 << 21;
        // A unit whose low byte is a line feed's is no line feed.
        QTest::newRow("look-alike units") << (QString(QChar(0x010A)) + QChar(0x0A0A) + "ab\n" + QChar(0x300A))
                                          << 0 << 4 << 1;
        // The same inside whole blocks, where the scan compares units
        // eight at a time.
        QTest::newRow("look-alike units before a line feed in a block")
            << QString(QChar(0x0A0A)).repeated(7) + "\n" + QString(QChar(0x010A)).repeated(9) << 0 << 7 << 1;
        QTest::newRow("look-alike units filling a block before the line feed")
            << QString(QChar(0x010A)).repeated(9) + "\n" + QString(QChar(0x0A0A)).repeated(7) << 0 << 9 << 1;
        // The blocks start at from, past a line feed of the same eight
        // units, and the hit lies inside the second one.
        QTest::newRow("from inside a block, hit in a later block")
            << "x\nx" + QString(QChar(0x0A0A)).repeated(10) + "\n" + QString(8, 'y') << 3 << 13 << 2;
        QTest::newRow("Japanese lines") << QString::fromUtf8("日本語の行\n二行目のテキストです\n三") << 0 << 5 << 2;
    }

    void findAndCount()
    {
        QFETCH(QString, text);
        QFETCH(int, from);
        QFETCH(int, first);
        QFETCH(int, count);
        const auto* units = reinterpret_cast<const ushort*>(text.constData());
        QCOMPARE(LineFeeds::Find(units, from, text.size()), first);
        QCOMPARE(LineFeeds::Count(units, text.size()), count);
    }
};

QTEST_GUILESS_MAIN(TestLineFeeds)
#include "tst_linefeeds.moc"
