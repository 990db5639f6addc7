#pragma once

class QAbstractButton;
class QDialog;
class QDialogButtonBox;
class QPushButton;
class QWidget;

// Return and keypad Enter in a dialog: in an input field they press its OK
// button, or nothing when it has none; on a focused push or tool button they
// press that button, as Space does. OK is the one declared default: a button
// that had the focus (one that writes a memo, deletes, reloads or widens a
// selection) never stays the default after the focus leaves it. A dialog
// calls this once its buttons are built.
namespace DialogDefault {

// `ok` may be null: then Return in a field presses nothing.
void pressOnReturn(QDialog* dialog, QPushButton* ok);

// The same with the Ok button of a standard button box.
void pressOnReturn(QDialog* dialog, QDialogButtonBox* buttons);

// A dialog without OK, or a part of one built apart from it.
void pressNothingOnReturn(QWidget* window);

// One button that is never the default (a script's, added at any time):
// Return presses it while it has the focus.
void pressWhenFocused(QAbstractButton* button);

}  // namespace DialogDefault
