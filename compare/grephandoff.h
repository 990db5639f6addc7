#pragma once

// Hands a folder search to the sibling grep program ("pelquor", or
// "slenwick" when the settings ask for it) through its parameter file.

#include <QString>

class QWidget;

namespace GrepHandOff {

// The compare window: the files with the suffix of path in its folder.
void searchFolderOf(QWidget* parent, const QString& keyword, const QString& path);

// The backup chooser: the backups of sourceFile, in the folder where they are.
void searchBackupsOf(QWidget* parent, const QString& keyword, const QString& sourceFile);

}  // namespace GrepHandOff
