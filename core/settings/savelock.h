#pragma once

// The lock that every save of a file holds from its check for another
// program's change to its commit, in both programs, so that two saves of
// one file at once never both pass the check: the second waits for the
// first, then finds the first one's file and asks about it as about any
// change by another program.
//
// The lock is the flock() of the file itself, taken as the settings writers
// take theirs: a locker opens the file (never making one), takes the flock
// and then checks that the name still holds the very file it locked. A save
// that meanwhile renamed its new file onto the name leaves the waiting
// locker the old file, so it starts again on the new one. Nothing is ever
// made or removed for the lock, and a killed holder's lock goes with it.

#include <QByteArray>
#include <QString>

class SaveLock
{
public:
    enum class Status {
        Locked,
        // No file to lock (none yet, or none this user may open): nothing to
        // wait for.
        NoFile,
        Busy,  // another save held it for the whole wait
    };

    // path: the file itself, its links resolved.
    explicit SaveLock(const QString& path);
    // Unlocks.
    ~SaveLock();

    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

    Status lock(int timeoutMs);

    // How long a save waits for another save of the file.
    static constexpr int TimeoutMs = 10000;

private:
    QByteArray m_name;
    int m_fd = -1;
};
