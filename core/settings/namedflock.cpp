/*
 * Repeats open, flock and name check until the lock is held on the file the name refers to, or an
 * error or the timeout ends it. Only a Locked result carries a descriptor, which is then the
 * caller's to close.
 */
#include "core/settings/namedflock.h"

#include "core/settings/descriptorio.h"

#include <QElapsedTimer>
#include <QThread>

#include <cerrno>
#include <sys/file.h>
#include <unistd.h>

NamedFlock NamedFlock::take(const QByteArray& name, int timeoutMs, const std::function<int()>& open)
{
    QElapsedTimer waited;
    waited.start();
    int pause = 1;
    for (;;) {
        // Cleared so that an open() failing without a system error reports 0, not a stale number.
        errno = 0;
        const int fd = open();
        if (fd < 0)
            return {Outcome::OpenFailed, -1, errno};
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (DescriptorIo::nameHolds(name, fd))
                return {Outcome::Locked, fd, 0};
            // The name holds another file now, or none.
            ::close(fd);
            continue;
        }
        // Saved first, since close() may change errno.
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR)
            return {Outcome::LockFailed, -1, error};
        if (waited.elapsed() >= timeoutMs)
            return {Outcome::Busy, -1, 0};
        QThread::msleep(pause);
        pause = qMin(pause * 2, 50);
    }
}
