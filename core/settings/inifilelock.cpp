#include "core/settings/inifilelock.h"

#include "core/settings/descriptorio.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// QLockFile's record of its holder: process, program and host.
QByteArray holderText()
{
    const QString program = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).fileName();
    return QByteArray::number(qint64(::getpid())) + '\n' + program.toUtf8() + '\n'
        + QSysInfo::machineHostName().toUtf8() + '\n';
}

// What the name holds when it is no regular file, in Japanese; empty for a
// regular file or nothing.
QString blockerAt(const QByteArray& name)
{
    struct stat st;
    if (::lstat(name.constData(), &st) != 0 || S_ISREG(st.st_mode))
        return QString();
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("シンボリックリンク");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("フォルダー");
    return QStringLiteral("通常のファイルではないもの (FIFO、デバイスなど)");
}

}  // namespace

IniFileLock::IniFileLock(const QString& name)
    : m_name(QFile::encodeName(name))
{
}

IniFileLock::~IniFileLock()
{
    unlock();
}

void IniFileLock::unlock()
{
    if (m_fd < 0)
        return;
    // Removed while held: a writer waiting on this file finds it gone from
    // the name once it gets it, and makes a new one.
    if (DescriptorIo::nameHolds(m_name, m_fd))
        ::unlink(m_name.constData());
    ::close(m_fd);
    m_fd = -1;
}

IniFileLock::Status IniFileLock::lock(int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    int pause = 1;
    for (;;) {
        // A FIFO or a device is not even opened.
        m_blocker = blockerAt(m_name);
        if (!m_blocker.isEmpty())
            return Status::Blocked;
        const int fd = ::open(m_name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            m_error = errno;
            // Put there since the look above.
            m_blocker = blockerAt(m_name);
            return m_blocker.isEmpty() ? Status::Failed : Status::Blocked;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            if (DescriptorIo::nameHolds(m_name, fd)) {
                m_fd = fd;
                // A folder that cannot take these few bytes (a full disk)
                // cannot take the ini file either.
                m_error = ::ftruncate(fd, 0) == 0 ? DescriptorIo::writeAll(fd, holderText()) : errno;
                if (m_error == 0)
                    return Status::Locked;
                unlock();
                return Status::Failed;
            }
            // Its holder removed it: the name holds a new one, or none.
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR) {
            m_error = error;
            return Status::Failed;
        }
        if (waited.elapsed() >= timeoutMs)
            return Status::Busy;
        QThread::msleep(pause);
        pause = qMin(pause * 2, 50);
    }
}
