#pragma once

// Replaying a key macro without holding the window. The events run on the
// GUI thread in slices: the events of one slice run back to back, then the
// event loop runs (the window repaints, Escape is seen) before the next
// slice. A step that ran a command ends its slice, so that what the command
// left queued is handled before the next key.
//
// While a replay runs, the user's keys, shortcuts and mouse buttons in its
// window are dropped, so that they never mix with the replayed keys; Escape
// ends the replay. A dialog open meanwhile pauses it, and closing the window
// ends it. Only one replay runs in the process at a time, and none starts
// while another runs.

#include "core/editor/macroevent.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;

class MacroReplay : public QObject
{
    Q_OBJECT

public:
    // What replaying one event asks of the replay.
    enum class Step {
        Next,    // go on
        Settle,  // let the event loop run before the next event
        Stop,    // end the replay (no editor left)
    };
    // How a replay ended.
    enum class End {
        Completed,  // every event ran
        Stopped,    // a step ended it
        Cancelled,  // the user pressed Escape
    };
    // What replaying from one event did: how to go on, and how many events
    // it took (several typed keys may go in as one).
    struct StepResult {
        Step step = Step::Next;
        int used = 1;
    };
    using StepFunction = std::function<StepResult(const QList<MacroEvent>& events, int at)>;
    // Whether the window takes the next event now: a command may end its
    // work after it returned (a result tab built on a thread).
    using ReadyFunction = std::function<bool()>;

    // window: the window whose input the replay holds off; step replays the
    // event at an index (and may take the ones after it); the replay waits
    // while ready says no. The replay is a child of
    // the window.
    MacroReplay(QWidget* window, StepFunction step, ReadyFunction ready);
    ~MacroReplay() override;

    // True while any replay of the process runs.
    static bool AnyRunning();

    // Replays a copy of the events; the first slice runs before this
    // returns, so a short macro has been replayed when it does. False, and
    // nothing is replayed, while any replay runs.
    bool Start(const QList<MacroEvent>& events);
    bool IsRunning() const { return m_running; }

signals:
    // The replay has outlasted its first slice (true), or it has ended
    // after that (false).
    void Busy(bool on);
    void Progress(int done, int all);
    void Finished(MacroReplay::End end);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RunSlice();
    void Finish(End end);
    bool InReplayWindow(QObject* object) const;

    QPointer<QWidget> m_window;
    StepFunction m_step;
    ReadyFunction m_ready;
    QList<MacroEvent> m_events;
    int m_next = 0;
    bool m_running = false;
    bool m_inStep = false;
    bool m_busy = false;
    QElapsedTimer m_clock;
    QTimer m_timer;
};
