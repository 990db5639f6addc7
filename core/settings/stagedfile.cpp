#include "core/settings/stagedfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

const char stagedMark[] = ".tavrin-";
constexpr int suffixLength = 6;

bool isSuffixCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

QString randomSuffix()
{
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < suffixLength; ++i)
        suffix += QLatin1Char(digits[QRandomGenerator::global()->bounded(36)]);
    return suffix;
}

// A name beside the target that no file has yet: the target's name with a
// suffix, or, for a name too long to take one, a short hidden name in the
// same folder (the rename must stay within the file system).
QString stagedName(const QString& target, bool shortName)
{
    if (shortName)
        return QFileInfo(target).absolutePath() + QLatin1Char('/') + QLatin1String(stagedMark) + randomSuffix();
    return target + QLatin1String(stagedMark) + randomSuffix();
}

// Whether an entry of the target's folder is named as a staged copy of the
// target: the target's name, the mark and the suffix, nothing else.
bool isStagedNameOf(const QByteArray& entry, const QByteArray& targetName)
{
    const QByteArray prefix = targetName + stagedMark;
    if (entry.size() != prefix.size() + suffixLength || !entry.startsWith(prefix))
        return false;
    for (int i = prefix.size(); i < entry.size(); ++i) {
        if (!isSuffixCharacter(entry.at(i)))
            return false;
    }
    return true;
}

// Removes one staged copy when no save holds its lock. The lock tells a live
// save from a dead one whatever became of its process number; the entry is
// checked to be the very file locked before it goes.
bool removeIfUnheld(int folder, const char* name)
{
    struct stat entry;
    if (::fstatat(folder, name, &entry, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(entry.st_mode)
        || entry.st_uid != ::geteuid())
        return false;
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened;
    if (::fstat(fd, &opened) == 0 && opened.st_dev == entry.st_dev && opened.st_ino == entry.st_ino
        && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        struct stat now;
        removed = ::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == opened.st_dev
            && now.st_ino == opened.st_ino && ::unlinkat(folder, name, 0) == 0;
    }
    ::close(fd);
    return removed;
}

}  // namespace

StagedFile::StagedFile(const QString& target)
    : m_target(target)
{
}

StagedFile::~StagedFile()
{
    if (!m_committed)
        discard();
}

bool StagedFile::fail(int errnum)
{
    m_error = errnum ? errnum : EIO;
    return false;
}

bool StagedFile::open()
{
    // A link at the target is replaced, so its target's bits do not count.
    struct stat existing;
    const bool exists = ::lstat(nativePath(m_target).constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    removeLeftovers(m_target);

    // The content must not be readable by others before the target's own
    // bits are in place, so an existing file's copy starts private.
    const mode_t mode = exists ? S_IRUSR | S_IWUSR : 0666;
    bool shortName = false;
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        if (createLocked(stagedName(m_target, shortName), mode))
            break;
        if (errno == ENAMETOOLONG && !shortName) {
            shortName = true;
            continue;
        }
        if (errno != EEXIST)
            return fail(errno);
    }
    if (m_fd < 0)
        return fail(EEXIST);

    if (exists) {
        // The owner first: changing it may clear set-id bits that the mode
        // then restores. Another owner is allowed for root only; the group
        // for its members. Neither failing stops the save.
        if (::fchown(m_fd, existing.st_uid, existing.st_gid) != 0)
            (void)::fchown(m_fd, uid_t(-1), existing.st_gid);
        if (::fchmod(m_fd, existing.st_mode & 07777) != 0)
            return fail(errno);
        copyAttributes(nativePath(m_target));
    }
    return true;
}

// Creates the staged file and takes its lock; false with errno set when the
// name is taken (EEXIST) or cannot be made.
bool StagedFile::createLocked(const QString& name, mode_t mode)
{
    const int fd = ::open(nativePath(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0)
        return false;
    int locked;
    do
        locked = ::flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    // A file system without locks: the copy stays unlocked, and the removal
    // of leftovers, which needs the lock, leaves it alone.
    struct stat st;
    const int lockFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (lockFd < 0 || ::fstat(fd, &st) != 0 || st.st_nlink == 0) {
        // Removed by another save's clean-up between the creation and the
        // lock: another name is taken.
        const int error = lockFd < 0 ? errno : EEXIST;
        if (lockFd >= 0)
            ::close(lockFd);
        ::close(fd);
        errno = error;
        return false;
    }
    m_fd = fd;
    m_lockFd = lockFd;
    m_staged = name;
    return true;
}

void StagedFile::copyAttributes(const QByteArray& from)
{
    m_attributesNotCopied.clear();
    QByteArray names;
    ssize_t listed = -1;
    for (int attempt = 0; attempt < 5; ++attempt) {
        listed = ::llistxattr(from.constData(), nullptr, 0);
        if (listed <= 0)
            break;
        names.resize(int(listed));
        listed = ::llistxattr(from.constData(), names.data(), size_t(names.size()));
        if (listed >= 0 || errno != ERANGE)
            break;
    }
    if (listed < 0) {
        // A file system without them has nothing to carry over.
        if (errno != ENOTSUP)
            m_attributesNotCopied << QStringLiteral("*");
        return;
    }
    names.truncate(int(listed));
    for (const QByteArray& name : names.split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value;
        ssize_t size = ::lgetxattr(from.constData(), name.constData(), nullptr, 0);
        if (size > 0) {
            value.resize(int(size));
            size = ::lgetxattr(from.constData(), name.constData(), value.data(), size_t(value.size()));
        }
        if (size < 0 || ::fsetxattr(m_fd, name.constData(), value.constData(), size_t(size), 0) != 0)
            m_attributesNotCopied << QString::fromLocal8Bit(name);
    }
}

void StagedFile::releaseLock()
{
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

int StagedFile::removeLeftovers(const QString& target)
{
    const QFileInfo info(target);
    const QByteArray targetName = nativePath(info.fileName());
    if (targetName.isEmpty())
        return 0;
    DIR* dir = ::opendir(nativePath(info.absolutePath()).constData());
    if (!dir)
        return 0;
    const int folder = ::dirfd(dir);
    int removed = 0;
    while (const struct dirent* entry = ::readdir(dir)) {
        if (isStagedNameOf(QByteArray(entry->d_name), targetName) && removeIfUnheld(folder, entry->d_name))
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

bool StagedFile::write(const QByteArray& bytes)
{
    if (m_fd < 0)
        return fail(EBADF);
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        if (n == 0)
            return fail(ENOSPC);
        data += n;
        left -= n;
    }
    return true;
}

bool StagedFile::finish()
{
    if (m_fd < 0)
        return fail(EBADF);
    const bool synced = ::fsync(m_fd) == 0;
    const int syncError = errno;
    const bool closed = ::close(m_fd) == 0;
    const int closeError = errno;
    m_fd = -1;
    if (!synced && syncError != EINVAL && syncError != EROFS)
        return fail(syncError);
    if (!closed)
        return fail(closeError);
    return true;
}

bool StagedFile::commit()
{
    if (m_fd >= 0 && !finish())
        return false;
    if (m_staged.isEmpty())
        return fail(EBADF);
    if (::rename(nativePath(m_staged).constData(), nativePath(m_target).constData()) != 0)
        return fail(errno);
    m_committed = true;
    releaseLock();
    // The new name reaches the disk with its folder.
    const int dir = ::open(nativePath(QFileInfo(m_target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

void StagedFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_staged.isEmpty() && !m_committed)
        ::unlink(nativePath(m_staged).constData());
    releaseLock();
    m_staged.clear();
}

QString StagedFile::describeError(int errnum)
{
    QString reason;
    switch (errnum) {
    case 0:
        return QString();
    case ENOSPC:
    case EDQUOT:
        reason = QStringLiteral("ディスクの空き容量が足りません。");
        break;
    case EFBIG:
        reason = QStringLiteral("ファイルの大きさが上限を超えました。");
        break;
    case EACCES:
    case EPERM:
        reason = QStringLiteral("書き込みの権限がありません。");
        break;
    case EROFS:
        reason = QStringLiteral("読み取り専用のディスクです。");
        break;
    case ENOENT:
    case ENOTDIR:
        reason = QStringLiteral("保存先のフォルダがありません。");
        break;
    case EISDIR:
        reason = QStringLiteral("同じ名前のフォルダがあります。");
        break;
    case EIO:
        reason = QStringLiteral("ディスクの読み書きでエラーが起きました。");
        break;
    case ENAMETOOLONG:
        reason = QStringLiteral("ファイル名が長すぎます。");
        break;
    default:
        // The system's own text is English here; its number helps whoever
        // looks into it.
        return QStringLiteral("書き込みでエラーが起きました。（エラー番号 %1: %2）")
            .arg(errnum)
            .arg(QString::fromLocal8Bit(std::strerror(errnum)));
    }
    return reason;
}
