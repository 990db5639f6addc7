#include "core/widgets/screenfit.h"

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// One axis: the length bounded by the area, the start moved so that the
// span lies inside it where it can.
void fitSpan(qint64 start, qint64 length, int areaStart, int areaLength, int* fittedStart, int* fittedLength)
{
    const qint64 size = std::clamp<qint64>(length, 1, std::max(1, areaLength));
    const qint64 last = qint64(areaStart) + areaLength - size;
    *fittedStart = int(std::clamp<qint64>(start, areaStart, std::max<qint64>(areaStart, last)));
    *fittedLength = int(size);
}

}  // namespace

namespace ScreenFit {

QRect fit(const WindowPlacement& wanted, const QRect& area)
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    fitSpan(wanted.x, wanted.width, area.x(), area.width(), &x, &width);
    fitSpan(wanted.y, wanted.height, area.y(), area.height(), &y, &height);
    return QRect(x, y, width, height);
}

QRect availableArea(const QWidget* widget)
{
    const QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize boundedSize(const QWidget* window, const QSize& wanted)
{
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return wanted;
    return fit({area.x(), area.y(), wanted.width(), wanted.height()}, area).size();
}

void keepOnScreen(QWidget* window)
{
    const QRect area = availableArea(window);
    if (area.isEmpty())
        return;
    // Content added since the last layout may have raised the minimum size.
    if (QLayout* layout = window->layout())
        layout->activate();
    // The frame is known once the window manager has framed the window;
    // before that it counts as none.
    const QRect frame = window->frameGeometry();
    const QRect inner = window->geometry();
    const QSize frameExtra = frame.size() - inner.size();
    const QRect bounded = fit({frame.x(), frame.y(), frame.width(), frame.height()}, area);
    if (bounded.size() != frame.size())
        window->resize(bounded.size() - frameExtra);
    // The minimum size may have kept the window larger: place what it is.
    const QSize now = window->size() + frameExtra;
    const QRect placed = fit({frame.x(), frame.y(), now.width(), now.height()}, area);
    if (placed.topLeft() != frame.topLeft())
        window->move(placed.topLeft());
}

}  // namespace ScreenFit
