#include "core/settings/inifilelock.h"

#include "core/settings/descriptorio.h"
#include "core/settings/namedflock.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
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
    const NamedFlock taken = NamedFlock::take(m_name, timeoutMs, [this] {
        // A FIFO or a device is not even opened.
        m_blocker = blockerAt(m_name);
        if (!m_blocker.isEmpty())
            return -1;
        const int fd = ::open(m_name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Put there since the look above.
            const int error = errno;
            m_blocker = blockerAt(m_name);
            errno = error;
        }
        return fd;
    });
    switch (taken.outcome) {
    case NamedFlock::Outcome::Locked:
        break;
    case NamedFlock::Outcome::Busy:
        return Status::Busy;
    case NamedFlock::Outcome::OpenFailed:
        m_error = taken.error;
        return m_blocker.isEmpty() ? Status::Failed : Status::Blocked;
    case NamedFlock::Outcome::LockFailed:
        m_error = taken.error;
        return Status::Failed;
    }
    m_fd = taken.fd;
    // A folder that cannot take these few bytes (a full disk) cannot take
    // the ini file either.
    m_error = ::ftruncate(m_fd, 0) == 0 ? DescriptorIo::writeAll(m_fd, holderText()) : errno;
    if (m_error == 0)
        return Status::Locked;
    unlock();
    return Status::Failed;
}
