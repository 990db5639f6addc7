#pragma once

// One line of text asked from the user for a tool (the filter text of the
// line filters, the strings of column mode): the input dialog with the
// history of the name, kept in the program folder.

#include <QString>

class QWidget;

namespace WordInput {

// False on cancel; text holds the preset on entry and the answer on OK.
bool Ask(QWidget* parent, const QString& title, const QString& historyName, QString& text);

}  // namespace WordInput
