#pragma once

// Which commands of a window can be used in its current state: a pure rule
// from the state of the window and of the editor in its current tab to the
// enabled state of every action it decides on.

#include <QHash>
#include <QString>

namespace Commands {

struct WindowState {
    // The caller's switch: false turns off everything that edits or
    // searches.
    bool editing = true;
    int tabCount = 0;
    bool monospaceFont = true;  // the settings' editor font is fixed-pitch
    // The current editor (ignored without a tab):
    bool colsMode = false;
    bool boxselMode = false;
    bool split = false;       // the tab page shows two editors
    bool extraction = false;  // the extraction view is on
    bool readOnly = false;
    bool editLock = false;
    int userScripts = 0;     // defined user-script slots (of 20)
    int macroEvents = 0;     // events in the key-macro store
    bool replaceBarVisible = false;
};

struct Enabling {
    // Action id to enabled, for every action the rule decides on. Actions
    // not in it (the bookmark marks and jumps, langSnippetsAct, the popup
    // commands, the bookmark buttons) keep their state.
    QHash<QString, bool> actions;
    bool findBarInputs = false;  // keyword lines 1 and 2 and their six toggles
    bool replaceBar = false;     // the replace tool bar
    // Whether the function-key bar shows the plain command labels again
    // (a tab open and not in column mode).
    bool plainFunctionKeys = false;
};

Enabling computeEnabling(const WindowState& state);

}  // namespace Commands
