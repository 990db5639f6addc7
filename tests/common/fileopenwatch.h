#pragma once

// Tells whether anyone has opened a file since the watch began (inotify):
// a writer that finds a lock file taken reads who holds it, so its open
// shows that the writer has met the lock.

#include <QFile>
#include <QString>

#include <sys/inotify.h>
#include <unistd.h>

class FileOpenWatch
{
public:
    explicit FileOpenWatch(const QString& path)
    {
        m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_fd >= 0 && ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN) < 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }
    ~FileOpenWatch()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileOpenWatch(const FileOpenWatch&) = delete;
    FileOpenWatch& operator=(const FileOpenWatch&) = delete;

    bool isValid() const { return m_fd >= 0; }

    // True once the file has been opened; does not wait.
    bool opened()
    {
        if (!m_opened && m_fd >= 0) {
            alignas(inotify_event) char events[4096];
            // Only opens are watched: any event is one.
            m_opened = ::read(m_fd, events, sizeof events) > 0;
        }
        return m_opened;
    }

private:
    int m_fd = -1;
    bool m_opened = false;
};
