#pragma once

// What a key or an input-method event handed to the base editor
// (QPlainTextEdit) will do to the text, found before it runs, so that the
// change can be weighed (the line limit) and refused whole. The keys, their
// order and what each removes follow the base editor's own handling; within
// a line a removal is given as one character, as only the lines it reaches
// matter. Positions only: moving a cursor over a long laid-out line costs
// time in proportion to the line.

#include <QString>

class QInputMethodEvent;
class QKeyEvent;
class QTextCursor;

struct TextChange {
    enum Kind {
        None,     // the text stays as it is: a move, a copy, or a paste,
                  // which is weighed where it lands (insertFromMimeData)
        Replace,  // the part from..to (a point when equal) becomes text
        Undo,     // a step of the undo history
        Redo,
    };
    Kind kind = None;
    int from = 0;
    int to = 0;
    QString text;
};

// What deleteChar (forward) or deletePreviousChar takes away at the cursor:
// its selection, else the character after or before it, which at a line's
// end or start is the line break.
TextChange characterDeletion(const QTextCursor& cursor, bool forward);

// The change that event makes in an editable base editor whose cursor is
// cursor; overwrite is its overwrite mode.
TextChange baseKeyChange(const QTextCursor& cursor, const QKeyEvent* event, bool overwrite);

// The change an input-method event makes at the cursor: the selection goes
// as input begins, the committed text replaces what the event names.
TextChange inputMethodChange(const QTextCursor& cursor, const QInputMethodEvent* event);
