#pragma once

// The lock of an ini file's write frame, held from the read of the file to
// the commit of its new bytes, so that no other writer (mekkel beside
// tavrin, or another tavrin) can fall between the two and lose its keys.
//
// The lock is the flock() of the file that the lock's name holds. A locker
// opens the name (making the file when it is missing), takes the flock and
// then checks that the name still holds the very file it locked; if not, it
// starts again. Only the holder removes the file, while it still holds it.
// So a file that a killed writer left is simply free for the next one, and
// nothing ever removes a file that a live writer holds or is about to take.
//
// The holder writes its process into the file in QLockFile's form, and the
// name is the one QSettings locks while it writes a file: plain QSettings
// writers wait for the holder as well, and take a killed one's file for
// stale.

#include <QByteArray>
#include <QString>

class IniFileLock
{
public:
    enum class Status {
        Locked,
        Busy,    // another writer kept it for the whole wait
        Failed,  // the file cannot be made or opened: error() says why
        // The name holds no lock file but a link, a folder or another
        // special file: it is never replaced (nothing proves it no file
        // of the user's), and every write fails until the user moves it.
        // blocker() names what it is.
        Blocked,
    };

    explicit IniFileLock(const QString& name);
    // Unlocks.
    ~IniFileLock();

    IniFileLock(const IniFileLock&) = delete;
    IniFileLock& operator=(const IniFileLock&) = delete;

    Status lock(int timeoutMs);
    // The system's error number of a failed lock.
    int error() const { return m_error; }
    // What holds the name of a Blocked lock, in Japanese.
    QString blocker() const { return m_blocker; }

private:
    void unlock();

    QByteArray m_name;
    int m_fd = -1;
    int m_error = 0;
    QString m_blocker;
};
