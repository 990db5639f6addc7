/*
 * Reads and writes on an open descriptor that carry on after a signal or a partial transfer, and a
 * check whether a name still leads to the file it has open.
 */
#include "core/settings/descriptorio.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace DescriptorIo {

int writeAll(int fd, const QByteArray& bytes)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // A zero count would otherwise repeat the loop for ever.
        if (n == 0)
            return ENOSPC;
        data += n;
        left -= n;
    }
    return 0;
}

QByteArray readUpTo(int fd, qint64 limit)
{
    QByteArray bytes;
    char buffer[4096];
    // The loop still runs at exactly limit, so a result longer than limit shows that there was
    // more; it may exceed it by up to 4096 bytes.
    while (bytes.size() <= limit) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        bytes.append(buffer, int(n));
    }
    return bytes;
}

bool nameHolds(const QByteArray& name, int fd)
{
    struct stat opened;
    struct stat named;
    return ::fstat(fd, &opened) == 0 && ::lstat(name.constData(), &named) == 0 && opened.st_dev == named.st_dev
        && opened.st_ino == named.st_ino;
}

}  // namespace DescriptorIo
