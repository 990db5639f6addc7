#pragma once

// The line tools of one window on its current document: sort, the uniq
// family and the line filters into a new tab, jump to a line and fold at a
// column. The engines are in tools/; this side asks, shows messages and
// opens the results.

#include "tools/linetools.h"

#include <QObject>
#include <QString>

#include <memory>

class InputHold;
class MainWin;
class QThread;
class QTimer;
class TextEdit;

class EditTools : public QObject
{
public:
    // A child of the window: it goes with it.
    explicit EditTools(MainWin* window);
    // A filter still running is stopped and waited for.
    ~EditTools() override;

    void SortOptionDialogPopup();
    // uniqno 0 Uniq, 1 UnUniq, 2 Only.
    void UniqDialogPopup(int uniqno);
    // uniqno 3 Contain, 4 NotContain.
    void ContainDialogPopup(int uniqno);
    void Sort();
    void Uniq(int uniqno, const QString& text);
    // A Contain or NotContain run is working on its thread.
    bool FilterRunning() const { return m_filter != nullptr; }
    void RegexpSelectDialogPopup();
    // Replaces every match in the current document as one undo step.
    void RegexpReplace(const QString& pattern, const QString& replacement, bool ignoreCase);
    void JumpLineDialogPopup();
    void ByReturn();

private:
    // Ends a run: its result in a new tab, or its failure's message.
    void Finish(TextEdit* source, const QString& title, int kind, const LineTools::Outcome& outcome);
    // Opens a result text in a new, modified tab beside its source; the
    // run's busy state ends once the tab is ready.
    void OpenResult(TextEdit* source, int kind, const QString& text);
    // Contain and NotContain: the lines are matched on a thread of their
    // own while the window shows the progress; Escape stops the run and no
    // tab opens.
    void Filter(TextEdit* source, LineTools::Kind kind, const QString& pattern);
    void FilterEnded();

    struct FilterRun;
    MainWin* m_window;
    std::unique_ptr<FilterRun> m_filter;
};
