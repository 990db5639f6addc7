#pragma once

// Runs the GUI thread's event loop until a condition holds, sleeping while
// no event comes: a bench's own wait must take no processor time from the
// work it watches. (processEvents with a time limit never sleeps.)

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

// True once done() holds; false when timeoutMs passed first.
template <typename Done>
bool WaitUntil(Done done, qint64 timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // Wakes the loop now and then, so that a condition no event announces
    // and the time limit are seen.
    QTimer ticker;
    ticker.start(20);
    while (!done()) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}
