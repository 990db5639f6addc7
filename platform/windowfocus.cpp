/*
 * Restores, shows, raises and activates the top-level window around a widget, in that order.
 */
#include "platform/windowfocus.h"

#include <QWidget>

namespace Platform {

void forceForegroundWindow(QWidget* widget)
{
    if (!widget)
        return;
    QWidget* window = widget->window();
    // The state is a set of flags; only the minimized one is cleared.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    if (!window->isVisible())
        window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace Platform
