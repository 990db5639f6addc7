/*
 * Checks how a window's place and size are brought inside a screen area. The table test feeds
 * plain numbers to ScreenFit::fit and compares rectangles, so it needs no window. The other two
 * tests show real widgets, push them past the edge and expect keepOnScreen to bring the whole
 * frame back inside. Their sizes are derived from the area that availableArea reports at run time,
 * not from a fixed resolution.
 */
#include "core/widgets/screenfit.h"

#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <climits>

class TestScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void fit_data()
    {
        // The input columns are 64 bits wide because some rows hold positions that an int cannot
        // carry.
        QTest::addColumn<qint64>("x");
        QTest::addColumn<qint64>("y");
        QTest::addColumn<qint64>("width");
        QTest::addColumn<qint64>("height");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QRect>("fitted");
        const QRect screen(0, 0, 1600, 1000);
        QTest::newRow("inside stays") << qint64(100) << qint64(50) << qint64(800) << qint64(600) << screen
                                      << QRect(100, 50, 800, 600);
        // 301 + 1319 = 1620 ends 20 pixels past the right edge at 1600, so x drops by 20 to 281
        // and the size is kept.
        QTest::newRow("out on the right moves left") << qint64(301) << qint64(40) << qint64(1319) << qint64(700)
                                                     << screen << QRect(281, 40, 1319, 700);
        // 900 + 300 = 1200 is 200 too low for a height of 1000, so y becomes 700.
        QTest::newRow("out at the bottom moves up") << qint64(0) << qint64(900) << qint64(400) << qint64(300)
                                                    << screen << QRect(0, 700, 400, 300);
        QTest::newRow("left of and above the screen") << qint64(-50) << qint64(-20) << qint64(400) << qint64(300)
                                                      << screen << QRect(0, 0, 400, 300);
        QTest::newRow("larger than the screen") << qint64(10) << qint64(10) << qint64(3000) << qint64(2000)
                                                << screen << screen;
        // The size is cut to 1600 by 1000, which leaves the area's own corner as the one possible
        // position.
        QTest::newRow("extreme numbers") << qint64(INT_MIN) << qint64(INT_MAX) << qint64(INT_MAX) << qint64(INT_MAX)
                                         << screen << screen;
        // Both positions lie outside the range of int, so they must be limited before they are
        // narrowed: x ends at the left edge, y at 1000 - 100 = 900.
        QTest::newRow("sums past int") << qint64(INT_MIN) + INT_MIN << qint64(INT_MAX) + INT_MAX << qint64(100)
                                       << qint64(100) << screen << QRect(0, 900, 100, 100);
        // An empty or negative size is raised to one pixel, while the position stays.
        QTest::newRow("no size") << qint64(10) << qint64(10) << qint64(0) << qint64(-5) << screen
                                 << QRect(10, 10, 1, 1);
        // The area does not start at 0, 0: the position is moved to its corner, the width of 500
        // fits, and the height of 2000 is cut to 970.
        QTest::newRow("area below a panel") << qint64(0) << qint64(0) << qint64(500) << qint64(2000)
                                            << QRect(1600, 30, 1280, 970) << QRect(1600, 30, 500, 970);
    }

    void fit()
    {
        QFETCH(qint64, x);
        QFETCH(qint64, y);
        QFETCH(qint64, width);
        QFETCH(qint64, height);
        QFETCH(QRect, area);
        QTEST(ScreenFit::fit({x, y, width, height}, area), "fitted");
    }

    // A window whose content needs more width than is left to the right of
    // where it stands moves back onto the screen, whole.
    void windowThatGrewIsMovedBack()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* content = new QWidget;
        layout->addWidget(content);
        const QRect area = ScreenFit::availableArea(&window);
        window.resize(200, 100);
        // With 250 pixels left up to the right edge the 200 pixel wide window still fits; it
        // sticks out once its content demands half the area.
        window.move(area.right() - 250, area.top() + 10);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // No events run between this call and the next, so keepOnScreen itself has to account for
        // the layout's new minimum width.
        content->setMinimumWidth(area.width() / 2);
        ScreenFit::keepOnScreen(&window);
        QVERIFY(window.width() >= area.width() / 2);
        // The frame is compared, not just the client area, so the window's decoration has to be on
        // the screen too.
        QVERIFY2(area.contains(window.frameGeometry()), qPrintable(QString("%1 %2")
                                                                      .arg(window.x())
                                                                      .arg(window.width())));
    }

    void windowLargerThanTheScreenShrinks()
    {
        QWidget window;
        const QRect area = ScreenFit::availableArea(&window);
        window.resize(ScreenFit::boundedSize(&window, area.size() * 3));
        QCOMPARE(window.size(), area.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A direct resize goes round boundedSize, so the shown window is too large again in both
        // directions.
        window.resize(area.width() + 300, area.height() + 200);
        ScreenFit::keepOnScreen(&window);
        QVERIFY(area.contains(window.frameGeometry()));
    }
};

QTEST_MAIN(TestScreenFit)
#include "tst_screenfit.moc"
