// The rule of every history list written at close: this process's entries
// first, then the file's entries it never saw, within the list's length; an
// entry it read and dropped stays out.

#include "core/settings/historymerge.h"

#include <QtTest>

using HistoryMerge::Order;

class TestHistoryMerge : public QObject
{
    Q_OBJECT

private slots:
    void merge_data()
    {
        QTest::addColumn<QStringList>("mine");
        QTest::addColumn<QStringList>("seen");
        QTest::addColumn<QStringList>("onFile");
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("newestLast");
        QTest::addColumn<QStringList>("expected");

        using L = QStringList;
        QTest::newRow("others' entries after mine") << L{"m1", "m2"} << L{} << L{"o1", "o2"} << 10 << false
                                                    << L{"m1", "m2", "o1", "o2"};
        QTest::newRow("an entry both hold: mine, in my place")
            << L{"a", "m"} << L{} << L{"x", "a", "y"} << 10 << false << L{"a", "m", "x", "y"};
        QTest::newRow("others fill up to the limit") << L{"m1", "m2"} << L{} << L{"o1", "o2", "o3"} << 3 << false
                                                     << L{"m1", "m2", "o1"};
        QTest::newRow("mine kept whole past the limit") << L{"m1", "m2", "m3"} << L{} << L{"o1"} << 2 << false
                                                        << L{"m1", "m2", "m3"};
        QTest::newRow("an entry I read and dropped stays out")
            << L{"m"} << L{"m", "gone"} << L{"gone", "new"} << 10 << false << L{"m", "new"};
        QTest::newRow("the file emptied: mine alone") << L{"m"} << L{"m", "o"} << L{} << 10 << false << L{"m"};
        // Two processes that wrote one entry at once, or an entry the
        // file held twice: it comes in once, at its first place.
        QTest::newRow("an entry the file holds twice comes in once")
            << L{"m"} << L{} << L{"o", "x", "o"} << 10 << false << L{"m", "o", "x"};
        QTest::newRow("empty entries of the file skipped") << L{"m"} << L{} << L{"", "o"} << 10 << false
                                                           << L{"m", "o"};
        QTest::newRow("newest last: others before mine")
            << L{"m1", "m2"} << L{} << L{"o1", "o2"} << 10 << true << L{"o1", "o2", "m1", "m2"};
        QTest::newRow("newest last: the oldest of others leave first")
            << L{"m1", "m2"} << L{} << L{"o1", "o2", "o3"} << 3 << true << L{"o3", "m1", "m2"};
    }

    void merge()
    {
        QFETCH(QStringList, mine);
        QFETCH(QStringList, seen);
        QFETCH(QStringList, onFile);
        QFETCH(int, limit);
        QFETCH(bool, newestLast);
        QFETCH(QStringList, expected);
        HistoryMerge::Request request;
        request.mine = mine;
        request.seen = seen;
        request.onFile = onFile;
        request.limit = limit;
        request.order = newestLast ? Order::NewestLast : Order::NewestFirst;
        QCOMPARE(HistoryMerge::merge(request), expected);
    }

    void identityNamesTheEntry()
    {
        // Entries naming the same thing are one: mine wins with its details.
        HistoryMerge::Request request;
        request.mine = QStringList{"100kw"};
        request.onFile = QStringList{"001kw", "000other"};
        request.limit = 10;
        request.identity = [](const QString& entry) { return entry.mid(3); };
        QCOMPARE(HistoryMerge::merge(request), (QStringList{"100kw", "000other"}));
        // The same for entries of the file alone: a keyword stored twice
        // with other options is one entry, the first.
        request.mine.clear();
        request.onFile = QStringList{"001kw", "000other", "100kw"};
        QCOMPARE(HistoryMerge::merge(request), (QStringList{"001kw", "000other"}));
    }
};

QTEST_MAIN(TestHistoryMerge)
#include "tst_historymerge.moc"
