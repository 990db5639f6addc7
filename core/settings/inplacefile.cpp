#include "core/settings/inplacefile.h"

#include "core/settings/descriptorio.h"
#include "core/settings/stagedfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

InPlaceFile::InPlaceFile(const QString& target)
    : m_target(target)
{
}

bool InPlaceFile::fail(int errnum)
{
    m_error = errnum ? errnum : EIO;
    return false;
}

QString InPlaceFile::errorText() const
{
    return m_notRegular ? StagedFile::notRegularReason() : StagedFile::describeError(m_error);
}

bool InPlaceFile::write(const QByteArray& bytes)
{
    // Without truncating: the file is cut to the new length only after the
    // new content is in. A link is not followed (the caller resolved links)
    // and a FIFO not waited on.
    const int fd = ::open(QFile::encodeName(m_target).constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return fail(errno);
    struct stat st;
    bool written = ::fstat(fd, &st) == 0 || fail(errno);
    if (written && !S_ISREG(st.st_mode)) {
        m_notRegular = true;
        written = fail(EINVAL);
    }
    if (written) {
        // From here on the file may hold part of the new content.
        m_touched = true;
        const int error = DescriptorIo::writeAll(fd, bytes);
        if (error)
            written = fail(error);
    }
    if (written && ::ftruncate(fd, off_t(bytes.size())) != 0)
        written = fail(errno);
    if (written && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        written = fail(errno);
    const bool closed = ::close(fd) == 0;
    if (written && !closed)
        written = fail(errno);
    return written;
}
