#pragma once

#include <QString>

// What an editor asks of the main window that holds it. The main window
// implements it; an editor without a window (tests, the bench) skips these
// calls.
class EditorWindow
{
public:
    virtual ~EditorWindow() = default;

    // Commands that the editor's own keys run in the window, because they
    // act on the window's current editor, its tabs or its find bars.
    virtual void LineCut() = 0;
    virtual void LineCopy() = 0;
    virtual void NextTab() = 0;
    virtual void PreviousTab() = 0;
    virtual void GetSearchKeyword() = 0;
    virtual void Findnext() = 0;
    virtual void Findprev() = 0;
    virtual void Findnext2() = 0;
    virtual void Findprev2() = 0;

    // A message in the window's status bar; timeout 0 keeps it.
    virtual void ShowStatusBarMessage(const QString& text, int timeout) = 0;
};
