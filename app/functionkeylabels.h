#pragma once

// Which command each of the twelve function-key buttons runs for a held
// modifier, and the label it shows: the command whose key in the key table
// is the modifier + "F1" to "F12", labelled with its short name.

#include <QHash>
#include <QString>
#include <QVector>

namespace Commands {

struct FunctionKeyLabel {
    QString key;      // "F1", "Shift+F1", ...
    QString command;  // empty when no command has the key
    QString label;    // the command's short name; empty when it has none
};

// Modifier 1 Shift, 2 Ctrl, 3 Alt; any other value none.
QString functionKeyPrefix(int modifier);

// The twelve buttons F1 to F12 for the modifier, from the key table's
// shortcut texts (portable text) and short names.
QVector<FunctionKeyLabel> functionKeyLabels(
    int modifier, const QHash<QString, QString>& shortcuts, const QHash<QString, QString>& shortNames);

}  // namespace Commands
