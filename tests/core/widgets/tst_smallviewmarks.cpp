/*
 * Checks the arithmetic that turns block numbers into pixel bands of the small view. Each test
 * takes a row layout from rows() and a range of blocks, and compares the rectangle returned by
 * VisibleRange or ColumnArea. The two differ in their arguments and at the view's first row:
 * VisibleRange takes a count and gives no band there, ColumnArea takes an inclusive last line and
 * does.
 */
#include "core/widgets/smallviewmarks.h"

#include <QtTest>

// The bands of the small view: the lines the editor shows and the
// column-mode area, from block numbers alone.
class TestSmallViewMarks : public QObject
{
    Q_OBJECT

    // Rows of 10 pixels in a view 100 pixels wide.
    static SmallViewMarks::Rows rows(int first, qreal firstTop)
    {
        SmallViewMarks::Rows r;
        r.first = first;
        // The y of the first row's upper edge; with 4.0, block 3 starts at 4 + 3 * 10 = 34.
        r.firstTop = firstTop;
        r.lineHeight = 10;
        r.width = 100;
        return r;
    }

private slots:
    void visibleRange_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<qreal>("firstTop");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("count");
        QTest::addColumn<QRect>("band");
        // Five rows of 10 give the height of 50; the band starts at x = 1, which leaves 99 of the
        // 100 pixels.
        QTest::newRow("below the view's first row") << 0 << 4.0 << 3 << 5 << QRect(1, 34, 99, 50);
        // Block 25 is five rows below block 20, hence y = 50.
        QTest::newRow("view scrolled") << 20 << 0.0 << 25 << 2 << QRect(1, 50, 99, 20);
        QTest::newRow("editor at the view's first row: no band") << 0 << 4.0 << 0 << 5 << QRect();
        QTest::newRow("editor above the view: no band") << 20 << 0.0 << 12 << 5 << QRect();
        QTest::newRow("not reported yet") << 0 << 4.0 << -1 << -1 << QRect();
    }
    void visibleRange()
    {
        QFETCH(int, first);
        QFETCH(qreal, firstTop);
        QFETCH(int, top);
        QFETCH(int, count);
        QFETCH(QRect, band);
        QCOMPARE(SmallViewMarks::VisibleRange(rows(first, firstTop), top, count), band);
    }

    void columnArea_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<qreal>("firstTop");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("last");
        QTest::addColumn<QRect>("band");
        // Blocks 2 to 4 are three rows, so the height is 30, starting at 4 + 2 * 10 = 24.
        QTest::newRow("three lines, the last included") << 0 << 4.0 << 2 << 4 << QRect(1, 24, 99, 30);
        QTest::newRow("one line") << 0 << 4.0 << 5 << 5 << QRect(1, 54, 99, 10);
        QTest::newRow("at the view's first row") << 0 << 4.0 << 0 << 1 << QRect(1, 4, 99, 20);
        // Blocks 18 and 19 lie above the view; 20 to 22 remain, 30 pixels from the top.
        QTest::newRow("starts above the view: cut at the top") << 20 << 0.0 << 18 << 22 << QRect(1, 0, 99, 30);
        QTest::newRow("wholly above the view") << 20 << 0.0 << 10 << 15 << QRect();
        QTest::newRow("no area") << 0 << 4.0 << -1 << -1 << QRect();
    }
    void columnArea()
    {
        QFETCH(int, first);
        QFETCH(qreal, firstTop);
        QFETCH(int, top);
        QFETCH(int, last);
        QFETCH(QRect, band);
        QCOMPARE(SmallViewMarks::ColumnArea(rows(first, firstTop), top, last), band);
    }
};

// The calculations work on numbers and QRect alone, so no GUI application is needed.
QTEST_GUILESS_MAIN(TestSmallViewMarks)
#include "tst_smallviewmarks.moc"
