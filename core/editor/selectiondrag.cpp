#include "core/editor/selectiondrag.h"

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

SelectionDrag::Runner& runner()
{
    static SelectionDrag::Runner current;
    return current;
}

}  // namespace

SelectionDrag::SelectionDrag(QPlainTextEdit* view, std::function<QMimeData*()> selectionData)
    : view(view)
    , selectionData(std::move(selectionData))
{
}

void SelectionDrag::SetRunner(Runner run)
{
    runner() = std::move(run);
}

void SelectionDrag::Pressed(const QMouseEvent* event, const QTextCursor& before)
{
    // The base editor moves the cursor for a press anywhere but on the
    // selection, and for a press with Shift extends it.
    const QTextCursor after = view->textCursor();
    const bool onSelection = event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ShiftModifier)
        && after.hasSelection() && after.anchor() == before.anchor() && after.position() == before.position();
    state = onSelection ? State::OnSelection : State::Free;
    pressPos = event->pos();
}

bool SelectionDrag::TakesMove(QMouseEvent* event)
{
    if (state == State::Free || !(event->buttons() & Qt::LeftButton))
        return false;
    if (state == State::OnSelection
        && (event->pos() - pressPos).manhattanLength() > QApplication::startDragDistance()) {
        state = State::Dragged;
        // The viewport stands as the drag's source, as for the base
        // editor's drags, and takes the drag with it when the view goes.
        // Otherwise the drag is not ours to delete once its loop ends: a
        // target in another program asks for the text only after the drop,
        // and the window system keeps the drag until it has (Qt's drag
        // manager deletes it where the window system does not).
        QDrag* drag = new QDrag(view->viewport());
        drag->setMimeData(selectionData());
        if (runner())
            runner()(*drag);
        else
            drag->exec(Qt::CopyAction, Qt::CopyAction);
    }
    event->accept();
    return true;
}

bool SelectionDrag::TakesRelease(QMouseEvent* event)
{
    const bool dragged = state == State::Dragged;
    state = State::Free;
    if (dragged)
        event->accept();
    return dragged;
}
