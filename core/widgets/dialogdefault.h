#pragma once

class QDialog;
class QDialogButtonBox;
class QPushButton;

// Return and keypad Enter in a dialog press its OK button, or nothing when it
// has none: no other button (one that writes a memo, deletes, reloads or widens
// a selection) ever becomes the default, not even while it has the focus, as
// every push button of a dialog would by Qt's own rule. A dialog calls this
// once its buttons are built.
namespace DialogDefault {

// `ok` may be null: then Return presses nothing. A Cancel button of a button
// box keeps its own Return while it has the focus; it never closes a dialog
// from an input field.
void pressOnReturn(QDialog* dialog, QPushButton* ok);

// A dialog without OK.
void pressNothingOnReturn(QDialog* dialog);

// The same with the Ok button of a standard button box.
void pressOnReturn(QDialog* dialog, QDialogButtonBox* buttons);

}  // namespace DialogDefault
