#pragma once

// The flock() of the file that a name holds, taken as every lock of the
// programs takes it: open the name, take the flock without waiting, then
// check that the name still holds the very file locked (a holder may have
// removed it, or a save renamed its new file onto the name); if not, start
// again. A lock another process keeps is tried again after growing pauses
// until the time is up.

#include <QByteArray>

#include <functional>

struct NamedFlock {
    enum class Outcome {
        Locked,      // fd holds the flock of the file the name holds
        Busy,        // another process kept it for the whole wait
        OpenFailed,  // the open refused, error says why (0: it said nothing)
        LockFailed,  // the flock failed otherwise, error says why
    };
    Outcome outcome = Outcome::OpenFailed;
    int fd = -1;
    int error = 0;

    // open: the name opened as the lock wants it, a descriptor or -1 (with
    // errno set where the system failed).
    static NamedFlock take(const QByteArray& name, int timeoutMs, const std::function<int()>& open);
};
