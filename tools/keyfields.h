#pragma once

// The key fields shared by the sort and uniq option dialogs: the input
// font, numbers that fit the preset fields, and reading them back.

#include "tools/linetools.h"

#include <QList>
#include <QString>

#include <array>

class QComboBox;
class QDialog;
class QLineEdit;

namespace KeyFields {

// Input font on the dialog, the combo and the fields; the fields take only
// whole numbers that fit a preset's four-character field.
void Prepare(QDialog* dialog, QComboBox* names, const QList<QLineEdit*>& fields);
// A field's number: 0 when it is empty or no number.
int Number(const QLineEdit* field);
// False, after a message on the dialog, when a field holds a number that
// does not fit (so the preset would be corrupted).
bool Check(QDialog* dialog, const QList<QLineEdit*>& fields);

// The three keys of a dialog are six fields: start 1, length 1, start 2, ...
using Keys = std::array<LineTools::Key, 3>;
void Show(const QList<QLineEdit*>& fields, const Keys& keys);
Keys Read(const QList<QLineEdit*>& fields);

}  // namespace KeyFields
