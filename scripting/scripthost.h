#pragma once

// What the script API asks of an editor window. The main window implements
// it; tests give the API a host of their own. The API reaches other windows
// only through the list of hosts it is given (ScriptInterface::SetWindowList).

#include "core/text/textformat.h"
#include "search/findpattern.h"

#include <QString>

class QMainWindow;
class QMenu;
class TextEdit;

class ScriptHost
{
public:
    virtual ~ScriptHost() = default;

    // The window itself: parent of the API's message boxes and log panel,
    // home of its stop button. The API lets the host go when this window is
    // destroyed.
    virtual QMainWindow* ScriptWindow() = 0;
    // The editor that commands act on (the current tab's split view when it
    // has the focus, else its main editor); null without a tab.
    virtual TextEdit* ScriptEditor() const = 0;
    // The height of the bars below the tabs, which the log panel stands on.
    virtual int ScriptBottomBarsHeight() const = 0;

    // ---- Tabs ----
    virtual int ScriptTabCount() const = 0;
    // The main editor of the tab at index; null for an index out of range.
    virtual TextEdit* ScriptTabEditor(int index) const = 0;
    // The current tab's index, -1 without tabs.
    virtual int ScriptCurrentTab() const = 0;
    virtual void ScriptSetCurrentTab(int index) = 0;
    // Closes the tab at index with its save prompt, the tab made current
    // first.
    virtual void ScriptCloseTab(int index) = 0;
    // Closes every tab from the last with their save prompts; true when a
    // prompt was cancelled (the remaining tabs stay).
    virtual bool ScriptCloseAllTabs() = 0;

    // ---- Documents ----
    // Starts loading a file into a new tab, its cursor to go to line and
    // column, and returns at once. ScriptLoadFinished is false until the
    // window has handled the load; a file refused before loading leaves it
    // true. A load that fails ends without a tab.
    virtual void ScriptOpenFile(const QString& path, int line, int column) = 0;
    virtual bool ScriptLoadFinished() const = 0;
    // A new current tab holding text under fileName and format, filled as a
    // finished load fills it (an empty fileName makes a text no file holds).
    virtual void ScriptAddTab(const QString& text, const QString& fileName, TextFormat format) = 0;
    // Writes the document of editor to path in its own code and line break,
    // with the backup of a save; the document then carries that name, and
    // its tab too when this window holds it. False after the window's
    // message when it could not be written.
    virtual bool ScriptSaveAs(TextEdit* editor, const QString& path) = 0;

    // ---- Commands ----
    // The window's operations that a script runs directly, also where the
    // menu entry of the same command is disabled at the moment.
    enum class Command {
        Cut,
        Copy,
        Paste,
        SelectAll,
        Undo,
        Redo,
        ColsModeChange,
        StackBufClear,
        ByReturnAuto,
        GetSearchKeyword,
        BeingProcess,
        EndProcess,
        NextTab,
        PreviousTab,
        FirstTab,
        LastTab,
        CloseTabExcept,
    };
    virtual void ScriptCommand(Command command) = 0;
    // Runs the window's action of an action id as its menu entry does
    // (nothing while it is disabled or unknown).
    virtual void ScriptAction(const QString& id) = 0;

    // ---- Find and replace bars ----
    // The keyword lines: 2 the second find keyword, 3 the replace bar's
    // search keyword, 4 the replacement, any other number the first find
    // keyword. Setting a text does not run the line's own handlers.
    virtual QString ScriptKeyword(int line) const = 0;
    virtual void SetScriptKeyword(int line, const QString& text) = 0;
    // The first find keyword with its options, then a forward search.
    virtual void ScriptSetFindBar(const QString& keyword, const FindOptions& options) = 0;
    // The replace bar's two lines and options; nothing is replaced.
    virtual void ScriptSetReplaceBar(const QString& before, const QString& after, const FindOptions& options) = 0;

    // ---- Status bar ----
    // timeout in ms, 0 keeps the message.
    virtual void ScriptStatusMessage(const QString& text, int timeout) = 0;
    // A negative percent shows the busy indicator.
    virtual void ScriptProgressPercent(int percent) = 0;
    virtual void ScriptProgressCount(int count, int all) = 0;
    // Runs a menu at the current editor's text cursor; nothing without a
    // tab.
    virtual void ScriptMenuAtCursor(QMenu* menu) = 0;
};
