/*
 * Filters the events of the whole application from construction to destruction and swallows the
 * input and close requests aimed at one window. Returning true ends an event's delivery; returning
 * false lets it go on.
 */
#include "core/widgets/inputhold.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

InputHold::InputHold(QWidget* window, std::function<void()> stop)
    : m_window(window), m_stop(std::move(stop))
{
    qApp->installEventFilter(this);
}

InputHold::~InputHold()
{
    qApp->removeEventFilter(this);
}

bool InputHold::InHeldWindow(QObject* object) const
{
    // A dialog opened over the held window is its own window(), so it still takes input during the
    // hold.
    const QWidget* widget = qobject_cast<QWidget*>(object);
    return widget && m_window && widget->window() == m_window;
}

bool InputHold::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so that no shortcut of the window runs on the key.
        if (!InHeldWindow(watched))
            return false;
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (!InHeldWindow(watched))
            return false;
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_stop)
            m_stop();
        return true;
    case QEvent::Close:
        if (watched != m_window)
            return false;
        // Close events start out accepted, so filtering alone would still let QWidget::close go
        // through.
        event->ignore();
        return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return InHeldWindow(watched);
    default:
        return false;
    }
}
