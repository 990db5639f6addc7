/*
 * Checks when TabWidget reports a change of page and how it remembers the pages that were current.
 * currentTabChanged is sent from the event loop and gathers quick switches into one, so the tests
 * wait with QTRY_COMPARE after a switch before making the next one. ActiveOrder lists the pages
 * that became current, the latest at the end, and hasLastActiveTab tells whether there is an
 * earlier one to return to.
 */
#include "core/widgets/tabwidget.h"
#include "common/testenv.h"

#include <QSignalSpy>
#include <QtTest>

class TestTabWidget : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;

    // A widget with n pages; the first becomes current (and is reported)
    // before the test begins.
    static void addPages(TabWidget& tabs, int n)
    {
        for (int i = 0; i < n; ++i)
            tabs.addTab(new QWidget, QStringLiteral("t%1").arg(i));
        // The spy is created after the pages and still catches the first report, because that
        // report is sent later from the event loop.
        QSignalSpy changed(&tabs, &TabWidget::currentTabChanged);
        QTRY_COMPARE(changed.count(), 1);
    }

private slots:
    void burstOfSwitchesIsReportedOnce()
    {
        TabWidget tabs;
        addPages(tabs, 4);
        QSignalSpy changed(&tabs, &TabWidget::currentTabChanged);
        tabs.setCurrentIndex(1);
        tabs.setCurrentIndex(2);
        tabs.setCurrentIndex(3);
        // Nothing may be reported before the event loop runs.
        QVERIFY(changed.isEmpty());
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 3);
        // Gives a late second report time to arrive before the count is checked again.
        QTest::qWait(120);
        QCOMPARE(changed.count(), 1);
    }

    void activeOrderHasTheMostRecentLast()
    {
        TabWidget tabs;
        addPages(tabs, 3);
        QWidget* first = tabs.widget(0);
        QWidget* third = tabs.widget(2);
        QSignalSpy changed(&tabs, &TabWidget::currentTabChanged);
        tabs.setCurrentIndex(2);
        QTRY_COMPARE(changed.count(), 1);
        tabs.setCurrentIndex(0);
        QTRY_COMPARE(changed.count(), 2);
        // The middle page was never current and is missing. The first one was current at the start
        // and again at the end; it moves to the end of the list and is not entered twice.
        QCOMPARE(tabs.ActiveOrder(), (QList<QWidget*>{third, first}));
    }

    void hasLastActiveTabFollowsTheOrder()
    {
        TabWidget tabs;
        addPages(tabs, 3);
        QSignalSpy last(&tabs, &TabWidget::hasLastActiveTab);
        QSignalSpy changed(&tabs, &TabWidget::currentTabChanged);
        tabs.setCurrentIndex(1);
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(last.count(), 1);
        // Two pages have been current by now, so there is one to go back to.
        QCOMPARE(last.at(0).at(0).toBool(), true);

        // Page 2 never became current: removing it changes nothing.
        QWidget* never = tabs.widget(2);
        // RemoveTab takes the page out without deleting it, so the caller has to do that.
        tabs.RemoveTab(2);
        delete never;
        QCOMPARE(last.count(), 1);

        QWidget* second = tabs.widget(1);
        tabs.RemoveTab(1);
        delete second;
        QCOMPARE(last.count(), 2);
        // Only the first page is left in the order, so there is no earlier page to return to.
        QCOMPARE(last.at(1).at(0).toBool(), false);
    }

    void removingTheLastTabReportsMinusOne()
    {
        TabWidget tabs;
        addPages(tabs, 1);
        QSignalSpy changed(&tabs, &TabWidget::currentTabChanged);
        QWidget* page = tabs.widget(0);
        tabs.RemoveTab(0);
        delete page;
        QTRY_COMPARE(changed.count(), 1);
        // -1 stands for no current page.
        QCOMPARE(changed.at(0).at(0).toInt(), -1);
        QVERIFY(tabs.ActiveOrder().isEmpty());
    }

    // A page deleted without RemoveTab leaves no dangling entry.
    void deletedPagesLeaveTheOrder()
    {
        TabWidget tabs;
        addPages(tabs, 2);
        QSignalSpy changed(&tabs, &TabWidget::currentTabChanged);
        tabs.setCurrentIndex(1);
        QTRY_COMPARE(changed.count(), 1);
        // QTabWidget drops a deleted page by itself; the order list has to drop its entry as well.
        delete tabs.widget(1);
        QCOMPARE(tabs.ActiveOrder().size(), 1);
    }
};

QTEST_MAIN(TestTabWidget)
#include "tst_tabwidget.moc"
