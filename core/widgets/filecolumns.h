#pragma once

// File lists show size, type and date whole, whatever the locale makes of a
// size or a date: each time a folder has been read and each time the list
// changes its width, those columns take the width of what they show and of
// their headers, and the name takes the rest of the list's width (never
// less than a few characters; then the list scrolls).

class QFileDialog;
class QFileSystemModel;
class QTreeView;

namespace FileColumns {

// The columns of a list of the model.
void fitToContents(QTreeView* view, QFileSystemModel* model);

// The same for Qt's own file chooser; a chooser of the desktop has no such
// list and keeps its own.
void fitToContents(QFileDialog* dialog);

}  // namespace FileColumns
