#include "core/settings/stagedfile.h"

#include "core/settings/descriptorio.h"
#include "core/settings/randomletters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <vector>

namespace {

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

const char stagedMark[] = ".tavrin-";
constexpr int suffixLength = 6;

std::atomic<bool> unnamedCopies{true};

QString randomSuffix()
{
    return QString::fromLatin1(randomLetters(suffixLength));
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

// The errors of a file system (or a kernel) without unnamed files, which
// then take the named way; any other error is the save's own.
bool noUnnamedFiles(int errnum)
{
    return errnum == EOPNOTSUPP || errnum == EISDIR || errnum == EINVAL || errnum == ENOSYS;
}

// A path as realpath(3) gives it: every link followed where it lies, "."
// and ".." taken in the folder they are in.
std::optional<QByteArray> realPath(const QByteArray& path)
{
    char* real = ::realpath(path.constData(), nullptr);
    if (!real)
        return std::nullopt;
    const QByteArray result(real);
    std::free(real);
    return result;
}

QByteArray joined(const QByteArray& folder, const QByteArray& name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// The text of a link; empty when it cannot be read.
QByteArray linkTarget(const QByteArray& link)
{
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    errno = 0;
    const ssize_t length = ::readlink(link.constData(), target.data(), size_t(target.size()));
    if (length <= 0 || length >= target.size())
        return QByteArray();
    target.truncate(int(length));
    return target;
}

// The file that a chain of links starting at path leads to, as the kernel
// follows it: each link's target taken in the folder the link really lies
// in. Empty, with the reason in *error, where the kernel would fail.
QString followLinks(QByteArray current, int* error)
{
    for (int depth = 0; depth < 40; ++depth) {
        const int slash = current.lastIndexOf('/');
        const QByteArray name = current.mid(slash + 1);
        if (name.isEmpty()) {
            *error = EISDIR;  // a target ending in "/" names a folder
            return QString();
        }
        const std::optional<QByteArray> folder = realPath(slash > 0 ? current.left(slash) : QByteArray("/"));
        if (!folder) {
            *error = errno;
            return QString();
        }
        struct stat st;
        if (::lstat(current.constData(), &st) != 0) {
            // Nothing there yet: the file a save makes.
            if (errno == ENOENT)
                return QFile::decodeName(joined(*folder, name));
            *error = errno;
            return QString();
        }
        if (!S_ISLNK(st.st_mode))
            return QFile::decodeName(realPath(current).value_or(joined(*folder, name)));
        const QByteArray target = linkTarget(current);
        if (target.isEmpty()) {
            *error = errno ? errno : EINVAL;
            return QString();
        }
        current = target.startsWith('/') ? target : joined(*folder, target);
    }
    *error = ELOOP;
    return QString();
}

// The descriptor's name in /proc, through which linkat() names an unnamed
// file without privilege.
QByteArray procName(int fd)
{
    return QByteArray("/proc/self/fd/") + QByteArray::number(fd);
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

void StagedFile::setUnnamedCopies(bool enabled)
{
    unnamedCopies = enabled;
}

QString StagedFile::resolveLinks(const QString& path, int* error)
{
    int failure = 0;
    const QFileInfo info(path);
    // A name that is no link is taken as given: the kernel opens the same
    // file through any links among its folders.
    const QString resolved = !info.isSymLink() ? info.absoluteFilePath()
        : followLinks(nativePath(info.isAbsolute() ? path : QDir::currentPath() + QLatin1Char('/') + path), &failure);
    if (error)
        *error = failure;
    return resolved;
}

bool StagedFile::fail(int errnum)
{
    m_error = errnum ? errnum : EIO;
    return false;
}

QString StagedFile::errorText() const
{
    return m_notRegular ? notRegularReason() : describeError(m_error);
}

QString StagedFile::notRegularReason()
{
    return QStringLiteral("通常のファイルではありません (FIFO、デバイス、ソケットなど)。書き込みません。");
}

StagedFile::TargetCheck StagedFile::checkTarget()
{
    TargetCheck check;
    if (m_fd >= 0 || !m_staged.isEmpty() || m_committed) {
        fail(EBADF);
        return check;
    }
    // A link at the target is replaced, so its target's bits do not count;
    // a FIFO, a device or a folder is never replaced by a file.
    struct stat existing;
    if (::lstat(nativePath(m_target).constData(), &existing) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            fail(EISDIR);
            return check;
        }
        if (!S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) {
            m_notRegular = true;
            fail(EINVAL);
            return check;
        }
        if (S_ISREG(existing.st_mode))
            check.existing = existing;
    }
    check.allowed = true;
    return check;
}

bool StagedFile::open()
{
    const TargetCheck check = checkTarget();
    if (!check.allowed)
        return false;
    return create(check.existing ? &*check.existing : nullptr, nativePath(m_target));
}

// Creates the staged file; like, when given, is the file whose owner, mode
// and extended attributes (read from likePath) it takes.
bool StagedFile::create(const struct stat* like, const QByteArray& likePath)
{
    removeLeftovers(m_target);

    // The content must not be readable by others before the bits of the
    // file it stands for are in place, so such a copy starts private.
    const mode_t mode = like ? S_IRUSR | S_IWUSR : 0666;
    if (!(unnamedCopies && openUnnamed(nativePath(QFileInfo(m_target).absolutePath()), mode))) {
        if (m_error)
            return false;
        if (!openNamed(mode))
            return false;
    }

    if (like) {
        // The owner first: changing it may clear set-id bits that the mode
        // then restores. Another owner is allowed for root only; the group
        // for its members. Neither failing stops the copy; the caller learns
        // of it (ownerNotKept).
        if (::fchown(m_fd, like->st_uid, like->st_gid) != 0)
            (void)::fchown(m_fd, uid_t(-1), like->st_gid);
        struct stat made;
        m_ownerNotKept = ::fstat(m_fd, &made) != 0 || made.st_uid != like->st_uid || made.st_gid != like->st_gid;
        if (::fchmod(m_fd, like->st_mode & 07777) != 0)
            return fail(errno);
        copyAttributes(likePath);
    }
    return true;
}

bool StagedFile::openCopyOf(const QString& source)
{
    const TargetCheck check = checkTarget();
    if (!check.allowed)
        return false;
    const int from = openSource(source, O_RDONLY | O_NONBLOCK);
    if (from < 0)
        return false;
    struct stat like;
    bool copied = (::fstat(from, &like) == 0 || fail(errno)) && create(&like, nativePath(source)) && copyBytes(from);
    if (copied) {
        // After the last write, which would set the modification time.
        const struct timespec times[2] = {like.st_atim, like.st_mtim};
        if (::futimens(m_fd, times) != 0)
            copied = fail(errno);
    }
    ::close(from);
    return copied;
}

// Opens the regular file source as it is (a link not followed, a FIFO not
// waited on); -1 after a failure.
int StagedFile::openSource(const QString& source, int flags)
{
    const int fd = ::open(nativePath(source).constData(), flags | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        fail(errno);
        return -1;
    }
    struct stat st;
    const bool looked = ::fstat(fd, &st) == 0;
    const int error = errno;
    if (!looked || !S_ISREG(st.st_mode)) {
        m_notRegular = looked;
        fail(looked ? EINVAL : error);
        ::close(fd);
        return -1;
    }
    return fd;
}

bool StagedFile::copyBytes(int from)
{
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(errno);
        if (n == 0)
            return true;
        if (!write(QByteArray::fromRawData(buffer.constData(), int(n))))
            return false;
    }
}

bool StagedFile::openLinkOf(const QString& source)
{
    const TargetCheck check = checkTarget();
    if (!check.allowed)
        return false;
    removeLeftovers(m_target);
    // The very file that was looked at gets the second name, through its
    // descriptor: a file put under source's name meanwhile is not taken.
    const int fd = openSource(source, O_PATH);
    if (fd < 0)
        return false;
    // Without /proc there is no naming through a descriptor: a copy then.
    // So too where the name could not be removed again (cannotLink(EPERM)).
    bool linked = (::access(procName(fd).constData(), F_OK) == 0 || fail(EOPNOTSUPP))
        && (removableHere(fd) || fail(EPERM));
    if (linked) {
        m_haveIdentity = StagedIdentity::of(fd, &m_identity);
        linked = nameThrough(fd);
    }
    ::close(fd);
    // Nothing to write or flush: the file is the source's, whole.
    m_synced = linked;
    return linked;
}

// Whether this user could remove a second name of the file of fd beside the
// target: in a folder with the sticky bit (as /tmp), only the owner of the
// file or of the folder may.
bool StagedFile::removableHere(int fd) const
{
    struct stat file;
    struct stat folder;
    if (::fstat(fd, &file) != 0
        || ::stat(nativePath(QFileInfo(m_target).absolutePath()).constData(), &folder) != 0)
        return false;
    const uid_t user = ::geteuid();
    return !(folder.st_mode & S_ISVTX) || user == 0 || file.st_uid == user || folder.st_uid == user;
}

bool StagedFile::cannotLink(int errnum)
{
    return errnum == EXDEV || errnum == EPERM || errnum == EMLINK || errnum == EOPNOTSUPP || errnum == ENOSYS;
}

std::optional<StagedIdentity> StagedFile::identity() const
{
    if (!m_haveIdentity)
        return std::nullopt;
    return m_identity;
}

bool StagedFile::ownerCannotBeKept(const QString& path)
{
    struct stat st;
    if (::geteuid() == 0 || ::stat(nativePath(path).constData(), &st) != 0)
        return false;
    if (st.st_uid != ::geteuid())
        return true;
    if (st.st_gid == ::getegid())
        return false;
    const int count = ::getgroups(0, nullptr);
    if (count <= 0)
        return true;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    const int got = ::getgroups(count, groups.data());
    return got < 0 || std::find(groups.begin(), groups.begin() + got, st.st_gid) == groups.begin() + got;
}

int StagedFile::otherLinks(const QString& path)
{
    struct stat st;
    if (::stat(nativePath(path).constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 1)
        return 0;
    return int(st.st_nlink) - 1;
}

QString StagedFile::otherLinksWarning(const QString& path, int otherLinks)
{
    return QStringLiteral("%1\nには、ほかに %2 個の名前（ハードリンク）があります。\n"
                          "保存するとこの名前だけが新しい内容になり、ほかの名前は元の内容のまま残ります。")
        .arg(path)
        .arg(otherLinks);
}

// An unnamed file in the target's folder; false without an error when the
// file system has none (or /proc, through which it would be named, is
// missing), so that the named way is taken.
bool StagedFile::openUnnamed(const QByteArray& folder, mode_t mode)
{
    const int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd < 0)
        return noUnnamedFiles(errno) ? false : fail(errno);
    if (::access(procName(fd).constData(), F_OK) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_unnamed = true;
    m_haveIdentity = StagedIdentity::of(fd, &m_identity);
    return true;
}

bool StagedFile::openNamed(mode_t mode)
{
    bool shortName = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = stagedName(m_target, shortName);
        const QByteArray native = nativePath(name);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd < 0) {
            if (errno == ENAMETOOLONG && !shortName) {
                shortName = true;
                continue;
            }
            if (errno == EEXIST)
                continue;
            return fail(errno);
        }
        m_fd = fd;
        m_staged = native;
        // Recorded before a byte is written: from here on a save killed
        // half-way leaves a copy that the next save can prove its own.
        m_haveIdentity = StagedIdentity::of(fd, &m_identity);
        if (m_haveIdentity)
            m_record.write(name, m_target, m_identity);
        return true;
    }
    return fail(EEXIST);
}

// Gives the file of fd a name beside the target for the rename.
bool StagedFile::nameThrough(int fd)
{
    bool shortName = false;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = stagedName(m_target, shortName);
        const QByteArray native = nativePath(name);
        // Recorded before the name exists: a save killed between the naming
        // and the rename leaves a copy that the next save proves its own.
        if (m_haveIdentity)
            m_record.write(name, m_target, m_identity);
        if (::linkat(AT_FDCWD, procName(fd).constData(), AT_FDCWD, native.constData(), AT_SYMLINK_FOLLOW) == 0) {
            m_staged = native;
            return true;
        }
        const int error = errno;
        m_record.clear();
        if (error == ENAMETOOLONG && !shortName) {
            shortName = true;
            continue;
        }
        if (error != EEXIST)
            return fail(error);
    }
    return fail(EEXIST);
}

// Gives the finished unnamed copy a name beside the target for the rename.
bool StagedFile::nameUnnamed()
{
    if (!nameThrough(m_fd))
        return false;
    const bool closed = ::close(m_fd) == 0;
    const int closeError = errno;
    m_fd = -1;
    return closed ? true : fail(closeError);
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

int StagedFile::removeLeftovers(const QString& target)
{
    return StagedRecord::removeLeftovers(target);
}

bool StagedFile::write(const QByteArray& bytes)
{
    if (m_fd < 0 || m_synced)
        return fail(EBADF);
    if (const int error = DescriptorIo::writeAll(m_fd, bytes))
        return fail(error);
    return true;
}

bool StagedFile::addPermissions(mode_t bits)
{
    if (m_fd < 0 || m_synced)
        return fail(EBADF);
    struct stat st;
    if (::fstat(m_fd, &st) != 0 || ::fchmod(m_fd, (st.st_mode & 07777) | bits) != 0)
        return fail(errno);
    return true;
}

bool StagedFile::finish()
{
    if (m_synced)
        return true;
    if (m_fd < 0)
        return fail(EBADF);
    const bool synced = ::fsync(m_fd) == 0;
    const int syncError = errno;
    // An unnamed copy stays open: it is named through its descriptor.
    bool closed = true;
    int closeError = 0;
    if (!m_unnamed) {
        closed = ::close(m_fd) == 0;
        closeError = errno;
        m_fd = -1;
    }
    if (!synced && syncError != EINVAL && syncError != EROFS)
        return fail(syncError);
    if (!closed)
        return fail(closeError);
    m_synced = true;
    return true;
}

bool StagedFile::commit(Existing existing)
{
    if (m_committed)
        return true;
    if (!finish())
        return false;
    const QByteArray target = nativePath(m_target);
    if (existing == Existing::Keep && m_unnamed && m_staged.isEmpty()) {
        // Straight to the target's name, which a link never replaces.
        if (::linkat(AT_FDCWD, procName(m_fd).constData(), AT_FDCWD, target.constData(), AT_SYMLINK_FOLLOW) != 0)
            return fail(errno);
        // Named now: a failure from here on takes the name back (discard).
        m_staged = target;
        const bool closed = ::close(m_fd) == 0;
        const int closeError = errno;
        m_fd = -1;
        if (!closed)
            return fail(closeError);
    } else {
        if (m_unnamed && m_staged.isEmpty() && !nameUnnamed())
            return false;
        if (m_staged.isEmpty())
            return fail(EBADF);
        const bool moved = existing == Existing::Keep ? moveWithoutReplacing()
                                                      : ::rename(m_staged.constData(), target.constData()) == 0;
        if (!moved)
            return fail(errno);
    }
    m_committed = true;
    m_staged.clear();
    m_record.clear();
    // The new name reaches the disk with its folder.
    const int dir = ::open(nativePath(QFileInfo(m_target).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

// Renames the staged file onto the target unless a file is there (errno
// EEXIST then).
bool StagedFile::moveWithoutReplacing()
{
    const QByteArray target = nativePath(m_target);
    if (::renameat2(AT_FDCWD, m_staged.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: a look first, then the rename.
    struct stat st;
    if (::lstat(target.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(m_staged.constData(), target.constData()) == 0;
}

void StagedFile::discard()
{
    // An unnamed copy goes with its descriptor.
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    // A named one only while its name still holds the file this save made.
    if (!m_staged.isEmpty() && !m_committed) {
        StagedRemovalSeam::beforeCheck(m_staged);
        StagedIdentity found;
        if (!m_haveIdentity || (StagedIdentity::atPath(m_staged, &found) && found == m_identity))
            ::unlink(m_staged.constData());
    }
    m_record.clear();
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
