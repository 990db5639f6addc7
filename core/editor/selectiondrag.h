#pragma once

// The drag of a plain-text view's selection, made for the view in place of
// QPlainTextEdit's own. That one offers the text as a move and takes it out
// of the document whenever the drop is reported as a move, also by a window
// that never took the text; and as the drag's loop takes the release of the
// button, the base editor's auto-scroll timer goes on sending moves of the
// held button, each of which starts the next drag. This drag offers a copy
// only and leaves the document as it is whatever the target answers, and a
// press starts at most one: the moves after it, until the button is pressed
// again, reach the base editor no more.

#include <QPoint>
#include <Qt>

#include <functional>

class QDrag;
class QMimeData;
class QMouseEvent;
class QPlainTextEdit;
class QTextCursor;

class SelectionDrag
{
public:
    // selectionData: the view's data of its selection, as its copy gives it.
    SelectionDrag(QPlainTextEdit* view, std::function<QMimeData*()> selectionData);

    // After the base editor took the press: a press of the left button that
    // left the selection as it was (before) lies on the selection, and the
    // press may drag it.
    void Pressed(const QMouseEvent* event, const QTextCursor& before);
    // True, the event accepted, when the move belongs to the press's drag,
    // which the base editor must not see: a move of the held button from a
    // press on the selection. The first one far enough from the press starts
    // the drag.
    bool TakesMove(QMouseEvent* event);
    // True, the event accepted, when the release ends a press that had its
    // drag (the drag's end hands the release on): the base editor would take
    // it for a click on the selection, which drops the selection.
    bool TakesRelease(QMouseEvent* event);

    // Runs a drag to its end and gives the target's answer; QDrag::exec
    // unless a test stands in for the target. Null: QDrag::exec again. As
    // with QDrag::exec, the drag is the window system's from then on, which
    // may serve its data after the call has returned.
    using Runner = std::function<Qt::DropAction(QDrag& drag)>;
    static void SetRunner(Runner runner);

private:
    enum class State {
        Free,         // the moves are the base editor's
        OnSelection,  // pressed on the selection, not dragged yet
        Dragged,      // this press has had its drag
    };

    QPlainTextEdit* view;
    std::function<QMimeData*()> selectionData;
    State state = State::Free;
    QPoint pressPos;
};
