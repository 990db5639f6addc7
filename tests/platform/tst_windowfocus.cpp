/*
 * Checks how Platform::forceForegroundWindow() brings back a window that is hidden, minimized, or
 * minimized while also maximized.
 */
#include "platform/windowfocus.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

class TestWindowFocus : public QObject
{
    Q_OBJECT

private slots:
    void hiddenWindowIsShownThroughAChild()
    {
        QWidget window;
        auto* edit = new QLineEdit(&window);
        (new QVBoxLayout(&window))->addWidget(edit);
        QVERIFY(!window.isVisible());
        // Handing over the child must show the top-level window that holds it.
        Platform::forceForegroundWindow(edit);
        QVERIFY(window.isVisible());
        // Activation arrives through the event loop, so this one is polled.
        QTRY_VERIFY(window.isActiveWindow());
    }

    void minimizedWindowIsRestored()
    {
        QWidget window;
        window.showMinimized();
        QVERIFY(window.isMinimized());
        Platform::forceForegroundWindow(&window);
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isVisible());
    }

    void maximizedWindowStaysMaximized()
    {
        QWidget window;
        // Both states are set at once; restoring may clear only the minimized one.
        window.setWindowState(Qt::WindowMaximized | Qt::WindowMinimized);
        window.show();
        Platform::forceForegroundWindow(&window);
        QVERIFY(!window.isMinimized());
        QVERIFY(window.isMaximized());
    }
};

QTEST_MAIN(TestWindowFocus)
#include "tst_windowfocus.moc"
