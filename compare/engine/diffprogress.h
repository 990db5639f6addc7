#pragma once

#include <QtGlobal>

// Optional channel through which a long comparison reports how far it got
// and learns that the user wants it to stop. The engine calls it only from
// the thread that runs the comparison.
class DiffProgress
{
public:
    virtual ~DiffProgress() = default;

    // Polled while comparing; true makes the engine finish at once with a
    // correct but coarser result for what it has not compared yet.
    virtual bool isCanceled() const { return false; }

    virtual void setProgressRange(int minimum, int maximum)
    {
        Q_UNUSED(minimum);
        Q_UNUSED(maximum);
    }
    virtual void setProgressValue(int value) { Q_UNUSED(value); }
};
