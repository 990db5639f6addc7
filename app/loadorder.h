#pragma once

// Files read on threads of their own finish in any order, a small file
// before a large one. Loads that each open a new tab take a ticket when they
// start; their completions are handed on in ticket order, so tabs open in
// the order the files were named.

#include <QHash>

#include <deque>
#include <functional>

class LoadOrder
{
public:
    // The ticket of a load that starts now.
    quint64 start();
    // The load of ticket is done: fill runs once every load started before
    // it has been handed on (at once when none waits). A fill that runs an
    // event loop (a message box) may see later completions arrive; they
    // are handed on after it, in order.
    void finish(quint64 ticket, std::function<void()> fill);
    // Runs then once every load started so far has been handed on (at once
    // when none waits).
    void afterStartedLoads(std::function<void()> then);
    // Loads started and not yet handed on.
    int waiting() const { return int(m_waiting.size()); }

private:
    quint64 m_next = 0;
    std::deque<quint64> m_waiting;
    QHash<quint64, std::function<void()>> m_done;
    bool m_handing = false;
};
