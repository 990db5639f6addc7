/*
 * Checks where the line between a help window and its widget is placed, and that the widget
 * drawing it shows nothing but that line. ConnectorGeometry::between turns two rectangles into a
 * rectangle, a direction and a visible flag, which the table in between_data gives for each
 * position. The mask test fills a ConnectorGeometry by hand instead, so placing and drawing fail
 * separately.
 */
#include "core/widgets/userassistconnector.h"

#include <QtTest>

class TestUserAssistConnector : public QObject
{
    Q_OBJECT

private slots:
    void between_data()
    {
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("anchor");
        QTest::addColumn<QRect>("line");  // null: no connector
        QTest::addColumn<bool>("falling");

        // The widget: 100..149 across, 100..119 down; centre (125, 110).
        const QRect widget(100, 100, 50, 20);
        QTest::newRow("overlapping") << QRect(120, 110, 40, 20) << widget << QRect() << false;
        QTest::newRow("touching on the right") << QRect(150, 100, 40, 20) << widget << QRect() << false;
        QTest::newRow("touching below") << QRect(100, 120, 50, 20) << widget << QRect() << false;
        QTest::newRow("one pixel gap on the left")
            << QRect(40, 100, 59, 20) << widget << QRect(99, 110, 1, 2) << false;
        // Both centres lie at y 110, so the height would be 0 and is raised to 2. Falling is true
        // here but false for the same gap on the left.
        QTest::newRow("one pixel gap on the right, zero height becomes 2")
            << QRect(151, 100, 40, 20) << widget << QRect(150, 110, 1, 2) << true;
        // Runs from the widget's right edge at 150 to the window's left edge at 300, and from the
        // widget's centre at 110 down to the window's at 225: 150 wide, 115 high.
        QTest::newRow("right and lower") << QRect(300, 200, 100, 50) << widget << QRect(150, 110, 150, 115) << true;
        QTest::newRow("right and higher") << QRect(300, 0, 100, 50) << widget << QRect(150, 25, 150, 85) << false;
        QTest::newRow("left and lower") << QRect(0, 200, 60, 40) << widget << QRect(60, 110, 40, 110) << false;
        QTest::newRow("left and higher") << QRect(0, 0, 60, 40) << widget << QRect(60, 20, 40, 90) << true;
        QTest::newRow("below, leaning right, zero width becomes 2")
            << QRect(120, 200, 100, 40) << widget << QRect(140, 120, 2, 80) << true;
        QTest::newRow("above, leaning right") << QRect(130, 0, 100, 40) << widget << QRect(140, 40, 5, 60) << false;
        QTest::newRow("below, leaning left") << QRect(40, 200, 100, 40) << widget << QRect(120, 120, 2, 80) << false;
        QTest::newRow("above, leaning left") << QRect(40, 0, 100, 40) << widget << QRect(120, 40, 2, 60) << true;
        QTest::newRow("no widget: towards the screen's corner")
            << QRect(300, 200, 100, 50) << QRect() << QRect(0, 0, 300, 225) << true;
    }

    void between()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, anchor);
        QFETCH(QRect, line);
        QFETCH(bool, falling);
        const ConnectorGeometry g = ConnectorGeometry::between(window, anchor);
        QCOMPARE(g.visible, !line.isNull());
        // Without a line, rect and falling are not compared, so the last value of those rows is a
        // filler.
        if (g.visible) {
            QCOMPARE(g.rect, line);
            QCOMPARE(g.falling, falling);
        }
    }

    void lineIsTheOnlyVisiblePart_data()
    {
        QTest::addColumn<bool>("falling");
        QTest::newRow("falling") << true;
        QTest::newRow("rising") << false;
    }

    void lineIsTheOnlyVisiblePart()
    {
        QFETCH(bool, falling);
        ConnectorGeometry g;
        g.visible = true;
        g.rect = QRect(30, 40, 20, 10);
        g.falling = falling;
        // Declared first so that it outlives the connector: a parent destroyed first would delete
        // a child that lives on the stack.
        QWidget helpWindow;
        UserAssistConnector connector(g, &helpWindow);
        QVERIFY(connector.isWindow());
        QCOMPARE(connector.pos(), QPoint(30, 40));
        const QRegion mask = connector.mask();
        QVERIFY(!mask.isEmpty());
        QVERIFY(mask != QRegion(0, 0, 20, 10));
        // The line starts in the top-left corner when falling, in the
        // bottom-left corner when rising.
        QCOMPARE(mask.contains(QPoint(0, 0)), falling);
        // The line need not touch the very corner pixel here: the squares take in rows 7 to 9 at
        // the left and columns 17 to 19 at the top.
        QCOMPARE(mask.intersects(QRect(0, 7, 3, 3)), !falling);
        QCOMPARE(mask.intersects(QRect(17, 0, 3, 3)), !falling);
    }
};

QTEST_MAIN(TestUserAssistConnector)
#include "tst_userassistconnector.moc"
