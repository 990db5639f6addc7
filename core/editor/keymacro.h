#pragma once

#include "core/editor/macroevent.h"

#include <QList>

// The current key macro of the process, shared by all windows: the events
// recorded while recording was on, in recording order.
class Keymacro
{
public:
    // Appends a copy of the event.
    void Append(const MacroEvent& event) { m_events.append(event); }
    void Clear() { m_events.clear(); }
    int Count() const { return m_events.size(); }
    const QList<MacroEvent>& Events() const { return m_events; }

private:
    QList<MacroEvent> m_events;
};
