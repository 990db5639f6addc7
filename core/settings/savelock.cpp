#include "core/settings/savelock.h"

#include "core/settings/namedflock.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

SaveLock::SaveLock(const QString& path)
    : m_name(QFile::encodeName(path))
{
}

SaveLock::~SaveLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

SaveLock::Status SaveLock::lock(int timeoutMs)
{
    const NamedFlock taken = NamedFlock::take(m_name, timeoutMs, [this] {
        // O_NONBLOCK, O_NOCTTY: a FIFO or a device put in the file's place
        // never blocks the open nor becomes a terminal; the save refuses it
        // later.
        const int fd = ::open(m_name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat st;
        if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            ::close(fd);
            return -1;
        }
        return fd;
    });
    switch (taken.outcome) {
    case NamedFlock::Outcome::Locked:
        m_fd = taken.fd;
        return Status::Locked;
    case NamedFlock::Outcome::Busy:
        return Status::Busy;
    case NamedFlock::Outcome::OpenFailed:
    case NamedFlock::Outcome::LockFailed:
        break;
    }
    return Status::NoFile;
}
