/*
 * Checks the tab bar's drag data, its middle click and the sizes it gives to tabs and drag
 * pictures. The drag tests call static functions that write a source id and a tab index as bytes
 * and parse them again. The others show a TabWidget and work on the bar it owns, waiting for
 * exposure first so that tab rectangles are valid.
 */
#include "core/widgets/tabbar.h"
#include "core/widgets/tabwidget.h"
#include "common/testenv.h"

#include <QSignalSpy>
#include <QtTest>

class TestTabBar : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;

private slots:
    void dragDataRoundTrip()
    {
        const quint64 id = TabBar::MakeSourceId(7);
        quint64 readId = 0;
        int index = -1;
        QVERIFY(TabBar::ParseTabDragData(TabBar::TabDragData(id, 2), readId, index));
        QCOMPARE(readId, id);
        QCOMPARE(index, 2);
    }

    // Ids of one process differ by window and carry the process, so a tab
    // dropped on another editor process never matches one of its windows.
    void sourceIdsAreUniquePerProcessAndWindow()
    {
        QVERIFY(TabBar::MakeSourceId(1) != TabBar::MakeSourceId(2));
        // The process id fills the upper 32 bits, which leaves the lower half to tell windows
        // apart.
        QCOMPARE(TabBar::MakeSourceId(1) >> 32, quint64(QCoreApplication::applicationPid()));
    }

    void badDragDataIsRefused_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one part") << QByteArray("12");
        QTest::newRow("three parts") << QByteArray("1+2+3");
        // Split at the plus sign this has two parts, as it should, but the index reads as -1.
        QTest::newRow("negative index") << QByteArray("12+-1");
        QTest::newRow("letters") << QByteArray("abc+1");
        QTest::newRow("no window") << QByteArray("0+1");
    }

    void badDragDataIsRefused()
    {
        QFETCH(QByteArray, data);
        // Values that no row contains: a refused parse must leave both outputs as they were.
        quint64 id = 99;
        int index = 99;
        QVERIFY(!TabBar::ParseTabDragData(data, id, index));
        QCOMPARE(id, quint64(99));
        QCOMPARE(index, 99);
    }

    void middleClickClosesTheTabUnderIt()
    {
        TabWidget tabs;
        tabs.resize(600, 300);
        tabs.addTab(new QWidget, QStringLiteral("one"));
        tabs.addTab(new QWidget, QStringLiteral("two"));
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        TabBar* bar = tabs.GetTabBar();
        QSignalSpy close(bar, &QTabBar::tabCloseRequested);
        QSignalSpy hide(bar, &TabBar::hideTabBar);

        QTest::mouseClick(bar, Qt::MiddleButton, Qt::NoModifier, bar->tabRect(1).center());
        QCOMPARE(close.count(), 1);
        // The signal is a request and the tab stays in place, so the rectangle of tab 1 can still
        // be used below.
        QCOMPARE(close.at(0).at(0).toInt(), 1);

        // A point 20 pixels right of the last tab; tabAt confirms that no tab lies there, which
        // turns the click into a request to hide the bar.
        const QPoint empty(bar->tabRect(1).right() + 20, bar->tabRect(1).center().y());
        QCOMPARE(bar->tabAt(empty), -1);
        QTest::mouseClick(bar, Qt::MiddleButton, Qt::NoModifier, empty);
        QCOMPARE(hide.count(), 1);
        QCOMPARE(close.count(), 1);
    }

    void longTabsTakeAtMostHalfTheBar()
    {
        TabWidget tabs;
        tabs.resize(600, 300);
        // 204 characters would take far more than half of a 600 pixel wide bar if the width were
        // not limited.
        tabs.addTab(new QWidget, QString(200, QLatin1Char('x')) + QStringLiteral(".txt"));
        tabs.addTab(new QWidget, QStringLiteral("b"));
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        TabBar* bar = tabs.GetTabBar();
        // Rules out a collapsed bar, for which the comparison below would say little.
        QVERIFY(bar->width() > 100);
        QVERIFY(bar->tabRect(0).width() <= bar->width() / 2);
        QCOMPARE(bar->elideMode(), Qt::ElideMiddle);
    }

    void dragPixmapIsHalfTheTabWidget()
    {
        TabWidget tabs;
        tabs.resize(400, 200);
        tabs.addTab(new QWidget, QStringLiteral("one"));
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        const QPixmap pixmap = tabs.GetTabBar()->DragPixmap(QStringLiteral("caption"), Qt::black, Qt::white);
        QCOMPARE(pixmap.width(), 200);
        // Half of the widget's height of 200 plus 5 pixels.
        QCOMPARE(pixmap.height(), 105);
    }
};

QTEST_MAIN(TestTabBar)
#include "tst_tabbar.moc"
