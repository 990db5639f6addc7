#include "core/settings/savelock.h"

#include "core/settings/descriptorio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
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
    QElapsedTimer waited;
    waited.start();
    int pause = 1;
    for (;;) {
        // O_NONBLOCK, O_NOCTTY: a FIFO or a device put in the file's place
        // never blocks the open nor becomes a terminal; the save refuses it
        // later.
        const int fd = ::open(m_name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            return Status::NoFile;
        struct stat st;
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return Status::NoFile;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (DescriptorIo::nameHolds(m_name, fd)) {
                m_fd = fd;
                return Status::Locked;
            }
            // Another save put its file in place meanwhile: that one is locked now.
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR)
            return Status::NoFile;
        if (waited.elapsed() >= timeoutMs)
            return Status::Busy;
        QThread::msleep(pause);
        pause = qMin(pause * 2, 50);
    }
}
