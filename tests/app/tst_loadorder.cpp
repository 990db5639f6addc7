// Completions of new-tab loads are handed on in the order the loads started.

#include "app/loadorder.h"

#include <QtTest>

class TestLoadOrder : public QObject
{
    Q_OBJECT

private slots:
    void handsOnInStartOrder_data()
    {
        QTest::addColumn<QList<int>>("finishOrder");  // indexes of the started loads
        QTest::newRow("in order") << QList<int>{0, 1, 2, 3};
        QTest::newRow("the first last") << QList<int>{1, 2, 3, 0};
        QTest::newRow("reversed") << QList<int>{3, 2, 1, 0};
        QTest::newRow("mixed") << QList<int>{2, 0, 3, 1};
    }

    void handsOnInStartOrder()
    {
        QFETCH(QList<int>, finishOrder);
        LoadOrder order;
        QList<quint64> tickets;
        for (int i = 0; i < finishOrder.size(); ++i)
            tickets << order.start();
        QList<int> filled;
        for (int index : finishOrder)
            order.finish(tickets.at(index), [&filled, index] { filled << index; });
        QCOMPARE(filled, (QList<int>{0, 1, 2, 3}));
        QCOMPARE(order.waiting(), 0);
    }

    void heldUntilTheEarlierLoadIsDone()
    {
        LoadOrder order;
        const quint64 first = order.start();
        const quint64 second = order.start();
        bool secondFilled = false;
        order.finish(second, [&] { secondFilled = true; });
        QVERIFY(!secondFilled);
        QCOMPARE(order.waiting(), 2);
        order.finish(first, [] {});
        QVERIFY(secondFilled);
    }

    // A fill that shows a message box runs an event loop in which later
    // loads complete: they wait for it and follow in order.
    void completionsDuringAFillFollowIt()
    {
        LoadOrder order;
        const quint64 a = order.start();
        const quint64 b = order.start();
        const quint64 c = order.start();
        QStringList filled;
        order.finish(a, [&] {
            order.finish(c, [&] { filled << "c"; });
            order.finish(b, [&] { filled << "b"; });
            filled << "a";
        });
        QCOMPARE(filled, (QStringList{"a", "b", "c"}));
    }

    // A step after a set of loads (the workgroup's current tab) waits for
    // every load started before it, and only for those.
    void stepAfterTheLoadsStartedSoFar()
    {
        LoadOrder order;
        QStringList done;
        order.afterStartedLoads([&] { done << "at once"; });
        QCOMPARE(done, QStringList{"at once"});
        const quint64 a = order.start();
        const quint64 b = order.start();
        order.afterStartedLoads([&] { done << "after a and b"; });
        const quint64 c = order.start();
        order.finish(b, [&] { done << "b"; });
        order.finish(c, [&] { done << "c"; });
        QCOMPARE(done, QStringList{"at once"});
        order.finish(a, [&] { done << "a"; });
        QCOMPARE(done, (QStringList{"at once", "a", "b", "after a and b", "c"}));
        QCOMPARE(order.waiting(), 0);
    }
};

QTEST_GUILESS_MAIN(TestLoadOrder)
#include "tst_loadorder.moc"
