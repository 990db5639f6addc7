#pragma once

// Watches the GUI thread's event loop with a 5 ms ticker: the largest gap
// between two ticks is the longest time the loop was blocked.

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

class StallWatch
{
public:
    // clock: the command's own clock, started when the watch starts.
    explicit StallWatch(const QElapsedTimer& clock)
        : m_clock(clock)
    {
        m_ticker.setInterval(5);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] { Tick(); });
    }
    void Start()
    {
        m_lastTick = m_clock.elapsed();
        m_ticker.start();
    }
    // One last tick shows a stall that ended just now.
    void Stop()
    {
        Tick();
        m_ticker.stop();
    }
    qint64 LongestMs() const { return m_longest; }
    // The stalls longer than 100 ms, as "from-to" times on the clock.
    QStringList LongStalls() const { return m_longStalls; }

private:
    void Tick()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = qMax(m_longest, now - m_lastTick);
        if (now - m_lastTick > 100)
            m_longStalls.append(QStringLiteral("%1-%2").arg(m_lastTick).arg(now));
        m_lastTick = now;
    }

    const QElapsedTimer& m_clock;
    QTimer m_ticker;
    qint64 m_lastTick = 0;
    qint64 m_longest = 0;
    QStringList m_longStalls;
};
