#pragma once

// The open main windows of the process, oldest first, and the searches that
// look at all of them. A window joins when it is built and leaves when it
// has closed (or is destroyed); the application object keeps no list of its
// own.

#include <QList>
#include <QString>

class MainWin;
class TabPage;

namespace WindowList {

QList<MainWin*> Windows();
void Add(MainWin* window);
void Remove(MainWin* window);

// The tab of any window whose document is the file path (exact,
// case-sensitive comparison); false when none. window and page may be null.
bool FindFile(const QString& path, MainWin** window, TabPage** page);

// The window that holds page; false when no window does.
bool FindPage(TabPage* page, MainWin** window);

// Makes the tab that shows path current, brings its window to the front
// and, for line > 0, moves its cursor to line and column. False when no tab
// shows the file.
bool ActivateOpenFile(const QString& path, int line, int column);

// Gives every tab that shows another file named fileName the text
// "parent/fileName"; true when there is such a tab.
bool MarkSameNameTabs(const QString& fileName, const QString& path);

}  // namespace WindowList
