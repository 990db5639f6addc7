#pragma once

// A drop onto a shown window as the window system hands it to the widgets:
// the widget under the point takes it, or the nearest of its parents that
// accepts drops (one that turns the enter away hands it on to its parents,
// as the application does); when none of them does, the drop is refused
// before any widget sees it. The taker is entered and moved over, then
// dropped on.

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

// True when a widget took the drop of mime at the point of view (in the
// view's coordinates) with the offered actions.
inline bool dropAt(QWidget* view, const QPoint& pos, const QMimeData* mime,
    Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction)
{
    QWidget* window = view->window();
    const QPoint windowPos = view->mapTo(window, pos);
    QWidget* target = window->childAt(windowPos);
    if (!target)
        target = window;
    while (target && !target->isWindow() && !target->acceptDrops())
        target = target->parentWidget();
    if (!target || !target->acceptDrops())
        return false;
    const QPoint at = target->mapFrom(window, windowPos);
    QDragEnterEvent enter(at, actions, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    // As the window system's drag sends it: accepted with the action the
    // enter took, so that a taker without a move handler of its own keeps it.
    QDragMoveEvent move(at, actions, mime, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(enter.dropAction());
    move.accept();
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(at, actions, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}
