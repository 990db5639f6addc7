/*
 * Keeps each completion under its ticket and runs them from the front of the queue, stopping at
 * the first ticket not yet done.
 */
#include "app/loadorder.h"

quint64 LoadOrder::start()
{
    m_waiting.push_back(++m_next);
    return m_next;
}

void LoadOrder::finish(quint64 ticket, std::function<void()> fill)
{
    m_done.insert(ticket, std::move(fill));
    // Reached from inside a fill: the outer loop hands this one on.
    if (m_handing)
        return;
    m_handing = true;
    while (!m_waiting.empty() && m_done.contains(m_waiting.front())) {
        const std::function<void()> next = m_done.take(m_waiting.front());
        m_waiting.pop_front();
        next();
    }
    m_handing = false;
}

void LoadOrder::afterStartedLoads(std::function<void()> then)
{
    finish(start(), std::move(then));
}
