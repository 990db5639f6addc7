#pragma once

// Undo and redo within the line limit (LineLimit). A step of the history
// brings back a text the document held, which kept the limit when it was
// made; it need not keep it now, after the limit was made smaller. The step
// is taken inside an edit block and, when it leaves a line longer than the
// limit (and longer than the longest line before it), taken back before the
// block ends: the view's layout and the highlighter never get such a line,
// and the history, the text and the modified state stay as they were.

#include <QTextCursor>

#include <functional>

class QTextDocument;

namespace LimitedHistory {

enum class Step { Undo, Redo };

struct Result {
    enum Status {
        Done,      // the step was taken
        Refused,   // it would have passed the limit: nothing changed
        Declined,  // the caller's check said no: nothing changed
        Nothing,   // no step to take
    };
    Status status = Nothing;
    QTextCursor at;  // Done: where the step's change ends
};

// With a check, the step is also taken back when the check, asked once the
// step is in the text and before anyone hears of it, says no.
Result take(QTextDocument* document, Step step, const std::function<bool()>& check = nullptr);

// Whether a step is being taken in the document: a change heard of now (the
// views' textChanged) is the step's, which brings back a text as the
// history recorded it, and is not an edit to react to with edits of one's
// own (automatic reshaping), which would start a new step and lose the redo.
bool taking(const QTextDocument* document);

}  // namespace LimitedHistory
