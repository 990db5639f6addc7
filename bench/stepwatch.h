#pragma once

// Measures how long an editor's long operation keeps the event loop away:
// the longest time between two of its progress reports (the start and the
// end of the operation count as reports).

#include "core/editor/textedit.h"

#include <QElapsedTimer>
#include <QObject>

class StepWatch
{
public:
    explicit StepWatch(TextEdit* editor)
    {
        QObject::connect(editor, &TextEdit::SignalProgressValue, editor, [this](int) { Step(); });
    }
    void Start()
    {
        m_total.start();
        m_step.start();
    }
    void Stop() { Step(); }
    qint64 LongestStepMs() const { return m_longest; }
    qint64 TotalMs() const { return m_total.elapsed(); }
    int Steps() const { return m_steps; }

private:
    void Step()
    {
        m_longest = qMax(m_longest, m_step.restart());
        ++m_steps;
    }
    QElapsedTimer m_total;
    QElapsedTimer m_step;
    qint64 m_longest = 0;
    int m_steps = 0;
};
