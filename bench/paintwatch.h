#pragma once

// Tells when a widget has been painted: the window commands count until
// their result is on the screen.

#include "bench/eventwait.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* widget) { widget->installEventFilter(this); }

    // Runs the event loop until the widget's next paint is done.
    void Wait()
    {
        m_painted = false;
        WaitUntil([this] { return m_painted; }, 600000);
        // Let the paint itself finish.
        QApplication::processEvents();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            m_painted = true;
        return false;
    }

private:
    bool m_painted = false;
};
