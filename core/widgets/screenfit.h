#pragma once

// Window geometries that come from a file or from a default are kept on the
// screen before use: a window is never larger than the free area of its
// screen, and it is moved so that the whole of it lies on that area. Values
// read from a file may be anything, so they are taken as 64-bit numbers and
// nothing overflows on the way.

#include <QRect>
#include <QtGlobal>

class QWidget;

// Where a window wants to be: top-left corner and size, frame included.
struct WindowPlacement {
    qint64 x = 0;
    qint64 y = 0;
    qint64 width = 0;
    qint64 height = 0;
};

namespace ScreenFit {

// The placement moved and shrunk onto area. A size below 1 becomes 1; a
// window that would stick out on one side is moved back in, and one that is
// still larger than the area (it cannot shrink) starts at its top-left.
QRect fit(const WindowPlacement& wanted, const QRect& area);

// The free area (without panels) of the screen that shows widget, or of the
// primary screen.
QRect availableArea(const QWidget* widget);

// A size for a window not yet shown (the window manager places it): no
// larger than the free area of the window's screen.
QSize boundedSize(const QWidget* window, const QSize& wanted);

// Shrinks a top-level window to its screen's free area (its minimum size
// permitting, after its layout has taken the present content) and moves it,
// frame included, onto that area.
void keepOnScreen(QWidget* window);

}  // namespace ScreenFit
