#pragma once

// Dragging the selection of a plain-text view out of it: a stand-in for the
// drop target that ends every drag as a move into another window (the
// answer that once took the text out of the document), and the mouse as the
// window system drives it through such a drag.

#include "core/editor/selectiondrag.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QTextCursor>

// While it lives, every drag of a view's selection ends as a move
// elsewhere; texts holds the text of each drag made.
class DropElsewhere
{
public:
    DropElsewhere()
    {
        SelectionDrag::SetRunner([this](QDrag& drag) {
            texts << drag.mimeData()->text();
            return Qt::MoveAction;
        });
    }
    ~DropElsewhere() { SelectionDrag::SetRunner(nullptr); }
    DropElsewhere(const DropElsewhere&) = delete;
    DropElsewhere& operator=(const DropElsewhere&) = delete;

    QStringList texts;
};

// The viewport point of the character at position (its left half).
inline QPoint characterPoint(const QPlainTextEdit* view, int position)
{
    QTextCursor c(view->document());
    c.setPosition(position);
    const QRect r = view->cursorRect(c);
    return QPoint(r.left() + 2, r.center().y());
}

// A move of the mouse with the left button held (QTest::mouseMove says no
// button), as the window system sends it and as the base editor's
// auto-scroll timer makes it up.
inline void moveHeld(QPlainTextEdit* view, const QPoint& to)
{
    QMouseEvent move(QEvent::MouseMove, to, view->viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
        Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
}

// Presses the left button at from and moves it out of the view's top edge
// onto the window around it, where it is let go. Two more moves of the held
// button follow the first, as the auto-scroll timer would send them while a
// drag runs; the release comes last, as the drag's end hands it on.
inline void dragOutOfTheTop(QPlainTextEdit* view, const QPoint& from)
{
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    const QPoint outside(from.x(), -30);
    moveHeld(view, outside);
    moveHeld(view, outside - QPoint(0, 1));
    moveHeld(view, outside - QPoint(0, 2));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, outside - QPoint(0, 2));
}

// The drags that the view has made and not yet deleted: its own and any
// the base editor started.
inline int dragsOf(const QPlainTextEdit* view)
{
    return view->viewport()->findChildren<QDrag*>().size();
}
