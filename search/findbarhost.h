#pragma once

// What the find and replace bars ask of the window that holds them. The
// main window implements it; tests give the bars a host of their own.

#include <QString>

class TextEdit;

class FindBarHost
{
public:
    virtual ~FindBarHost() = default;

    // The editor the commands act on; null without a tab.
    virtual TextEdit* FindEditor() const = 0;
    // A status-bar message for timeout milliseconds.
    virtual void ShowFindStatus(const QString& text, int timeout) = 0;
    // Before a command moves the cursor far: the cursor history records
    // the place.
    virtual void RecordCursorPlace() = 0;
    // A bar was shown or hidden, or the extraction view changed: which
    // commands can be used is decided again.
    virtual void FindStateChanged() = 0;
    // The busy state of a long command, and its progress in between.
    virtual void BeginFindProcess() = 0;
    virtual void EndFindProcess() = 0;
    virtual void SetFindProgress(int done, int total) = 0;
    // The keyword history changed in memory, or was written to its file.
    virtual void KeywordHistoryChanged() = 0;
    virtual void KeywordHistorySaved() = 0;
    // A keyword taken from the text for the Auto Grep panel, which searches
    // it when its automatic search is on.
    virtual void GrepKeywordTaken(const QString& keyword) = 0;
    // The portable text of a command's shortcut; empty without one.
    virtual QString CommandShortcutText(const QString& command) const = 0;
};
