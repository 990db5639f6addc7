#include "app/macroreplay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// How long the events of one slice may run before the window gets its turn:
// short enough that the window repaints smoothly and Escape works at once.
constexpr int SliceMs = 40;
// How often a replay looks whether a dialog or a command's work in its way
// has ended.
constexpr int DialogPollMs = 50;

bool anyReplayRunning = false;

}  // namespace

MacroReplay::MacroReplay(QWidget* window, StepFunction step, ReadyFunction ready)
    : QObject(window), m_window(window), m_step(std::move(step)), m_ready(std::move(ready))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MacroReplay::RunSlice);
}

MacroReplay::~MacroReplay()
{
    if (m_running)
        anyReplayRunning = false;
}

bool MacroReplay::AnyRunning()
{
    return anyReplayRunning;
}

bool MacroReplay::Start(const QList<MacroEvent>& events)
{
    if (anyReplayRunning)
        return false;
    anyReplayRunning = true;
    m_running = true;
    m_busy = false;
    m_events = events;
    m_next = 0;
    m_clock.start();
    qApp->installEventFilter(this);
    RunSlice();
    return true;
}

void MacroReplay::RunSlice()
{
    if (!m_running)
        return;
    // A dialog that the user has open meanwhile (the save question of a
    // window being closed, say) is answered, and the work of the command
    // before is done, before more keys go anywhere.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() || (m_ready && !m_ready())) {
        m_timer.start(DialogPollMs);
        return;
    }
    QElapsedTimer slice;
    slice.start();
    const QPointer<MacroReplay> self(this);
    while (m_next < m_events.size()) {
        m_inStep = true;
        const StepResult result = m_step(m_events, m_next);
        if (!self)
            return;
        m_inStep = false;
        // The step has closed the window, which ended the replay.
        if (!m_running)
            return;
        m_next += qMax(1, result.used);
        const Step step = result.step;
        if (step == Step::Stop) {
            Finish(End::Stopped);
            return;
        }
        if (step == Step::Settle || slice.elapsed() >= SliceMs)
            break;
    }
    if (m_next >= m_events.size()) {
        Finish(End::Completed);
        return;
    }
    if (!m_busy && m_clock.elapsed() >= SliceMs) {
        m_busy = true;
        emit Busy(true);
    }
    if (m_busy)
        emit Progress(m_next, m_events.size());
    m_timer.start(0);
}

void MacroReplay::Finish(End end)
{
    m_timer.stop();
    qApp->removeEventFilter(this);
    m_running = false;
    anyReplayRunning = false;
    m_events.clear();
    if (m_busy) {
        m_busy = false;
        emit Busy(false);
    }
    emit Finished(end);
}

bool MacroReplay::InReplayWindow(QObject* object) const
{
    const QWidget* widget = qobject_cast<QWidget*>(object);
    return widget && m_window && widget->window() == m_window;
}

bool MacroReplay::eventFilter(QObject* watched, QEvent* event)
{
    if (!m_running)
        return false;
    // The window is being closed (a minimised window is hidden by the
    // system instead): the replay ends while the window can still leave its
    // busy state.
    if (watched == m_window && event->type() == QEvent::Hide && !event->spontaneous()) {
        Finish(End::Stopped);
        return false;
    }
    // Inside a step the keys are the replay's own, or those of a dialog that
    // a replayed command has opened.
    if (m_inStep)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Claimed, so that no shortcut of the window runs on the user's key.
        if (!InReplayWindow(watched))
            return false;
        event->accept();
        return true;
    case QEvent::KeyPress:
        if (!InReplayWindow(watched))
            return false;
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            Finish(End::Cancelled);
        return true;
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return InReplayWindow(watched);
    default:
        return false;
    }
}
