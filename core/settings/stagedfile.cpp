#include "core/settings/stagedfile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

QString randomSuffix()
{
    static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(digits[QRandomGenerator::global()->bounded(36)]);
    return suffix;
}

// A name beside the target that no file has yet: the target's name with a
// suffix, or, for a name too long to take one, a short hidden name in the
// same folder (the rename must stay within the file system).
QString stagedName(const QString& target, bool shortName)
{
    if (shortName)
        return QFileInfo(target).absolutePath() + QStringLiteral("/.tavrin-") + randomSuffix();
    return target + QLatin1Char('.') + randomSuffix();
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

    // The content must not be readable by others before the target's own
    // bits are in place, so an existing file's copy starts private.
    const mode_t mode = exists ? S_IRUSR | S_IWUSR : 0666;
    bool shortName = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = stagedName(m_target, shortName);
        const int fd = ::open(nativePath(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            m_fd = fd;
            m_staged = name;
            break;
        }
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
    }
    return true;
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
