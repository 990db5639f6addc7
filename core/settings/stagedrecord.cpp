#include "core/settings/stagedrecord.h"

#include "core/settings/descriptorio.h"
#include "core/settings/randomletters.h"
#include "platform/runtimefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMutex>
#include <QSet>

#include <cerrno>
#include <csignal>
#include <optional>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

const QByteArray Magic("tavrin staged copy 1");
const QByteArray RecordSuffix(".rec");
const QByteArray PartSuffix(".part");
constexpr qint64 MaxRecordSize = 64 * 1024;

// The file a record is for, as every save and every open of it names it:
// the folder without links, and the file's own name.
QByteArray targetKey(const QString& target)
{
    const QFileInfo info(target);
    QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty())
        folder = info.absolutePath();
    return QFile::encodeName(QDir(folder).absoluteFilePath(info.fileName()));
}

QByteArray randomName()
{
    return QByteArray::number(qint64(::getpid())) + '-' + randomLetters(12);
}

// Paths may hold any byte but "/" and NUL, new lines included: they are
// kept as hexadecimal digits.
bool hexField(const QByteArray& line, const QByteArray& label, QByteArray* value)
{
    if (!line.startsWith(label))
        return false;
    const QByteArray hex = line.mid(label.size());
    if (hex.isEmpty() || hex.size() % 2 != 0)
        return false;
    for (const char c : hex) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    *value = QByteArray::fromHex(hex);
    return true;
}

struct Record {
    QByteArray staged;
    QByteArray target;
    StagedIdentity identity;
};

QByteArray format(const Record& record)
{
    const StagedIdentity& id = record.identity;
    return Magic + "\nstaged " + record.staged.toHex() + "\ntarget " + record.target.toHex() + "\nfile "
        + QByteArray::number(qulonglong(id.device)) + ' ' + QByteArray::number(qulonglong(id.inode)) + ' '
        + QByteArray::number(id.bornSeconds) + ' ' + QByteArray::number(id.bornNanoseconds) + "\nend\n";
}

// A record is taken only whole: every line in its place, the end mark last.
bool parse(const QByteArray& text, Record* record)
{
    const QList<QByteArray> lines = text.split('\n');
    if (lines.size() != 6 || lines[0] != Magic || lines[4] != "end" || !lines[5].isEmpty())
        return false;
    if (!hexField(lines[1], "staged ", &record->staged) || !hexField(lines[2], "target ", &record->target))
        return false;
    const QList<QByteArray> file = lines[3].split(' ');
    if (file.size() != 5 || file[0] != "file")
        return false;
    bool ok[4] = {false, false, false, false};
    record->identity.device = dev_t(file[1].toULongLong(&ok[0]));
    record->identity.inode = ino_t(file[2].toULongLong(&ok[1]));
    record->identity.bornSeconds = file[3].toLongLong(&ok[2]);
    record->identity.bornNanoseconds = file[4].toLongLong(&ok[3]);
    return ok[0] && ok[1] && ok[2] && ok[3] && record->staged.startsWith('/');
}

bool fillIdentity(int dirfd, const char* path, int flags, StagedIdentity* identity)
{
    struct statx st;
    if (::statx(dirfd, path, flags, STATX_TYPE | STATX_INO | STATX_BTIME, &st) != 0) {
        // A kernel without statx: the device and inode alone.
        struct stat old;
        if (errno != ENOSYS || ::fstatat(dirfd, path, &old, flags) != 0)
            return false;
        *identity = StagedIdentity{old.st_dev, old.st_ino, 0, 0};
        return true;
    }
    identity->device = makedev(st.stx_dev_major, st.stx_dev_minor);
    identity->inode = ino_t(st.stx_ino);
    const bool born = (st.stx_mask & STATX_BTIME) != 0;
    identity->bornSeconds = born ? qint64(st.stx_btime.tv_sec) : 0;
    identity->bornNanoseconds = born ? qint64(st.stx_btime.tv_nsec) : 0;
    return true;
}

std::function<void(const QByteArray&)>& removalHook()
{
    static std::function<void(const QByteArray&)> hook;
    return hook;
}

// The records this process's running saves hold. Their locks are held
// through other open files of the same records, against which a lock of
// this process's own fails as another's would.
QSet<QByteArray>& heldHere()
{
    static QSet<QByteArray> held;
    return held;
}

QMutex& heldHereLock()
{
    static QMutex lock;
    return lock;
}

bool isHeldHere(const QByteArray& record)
{
    const QMutexLocker locker(&heldHereLock());
    return heldHere().contains(record);
}

// A running save holds its record's lock to its end; a process settling the
// records for a file of its own holds each for a moment. The lock is waited
// for that long, so that a record is not passed over as a running save's
// while another process settles it.
bool lockUnlessSaving(int fd)
{
    constexpr int Attempts = 50;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno != EWOULDBLOCK)
            return false;
        ::usleep(1000);
    }
    return false;
}

// The file whose leftovers are settled: its name as records give it, and
// the file it holds, whose second names (a backup being made as a hard
// link) are recorded under the backup's name.
struct SettledFile {
    QByteArray key;
    std::optional<StagedIdentity> identity;

    // Whether a record is of a copy for this file, or a second name of it.
    bool owns(const Record& record) const
    {
        return record.target == key || (identity && record.identity == *identity);
    }
};

// Settles one record whose save may have ended: removes its copy when the
// name still holds the recorded file. True when a copy went. base is the
// records' folder, which folder is open on.
bool settle(int folder, const QByteArray& base, const char* name, const SettledFile& file)
{
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat opened;
    struct stat now;
    // A record has its name only once it is whole, and never changes: it is
    // read before it is locked. Another file's record whose copy is still
    // there is left to that file's own save or open without a lock.
    Record record;
    StagedIdentity found;
    const bool readable = ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_size <= MaxRecordSize;
    const bool whole = readable && parse(DescriptorIo::readUpTo(fd, MaxRecordSize), &record);
    const bool anotherFilesCopy = whole && !file.owns(record) && StagedIdentity::atPath(record.staged, &found);
    // A running save holds its record's lock; the lock goes with its
    // process, however that ended. A record its save has just cleared is
    // no longer under its name.
    const bool unlocked = readable && !anotherFilesCopy && !isHeldHere(base + name) && lockUnlessSaving(fd);
    if (unlocked)
        StagedRemovalSeam::beforeCheck(base + name);
    if (unlocked && ::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == opened.st_dev
        && now.st_ino == opened.st_ino) {
        bool settled = true;
        if (!whole) {
            // Never a proof of anything: it goes, and no file with it.
        } else if (!StagedIdentity::atPath(record.staged, &found)) {
            // Gone: renamed into place, removed, or its folder with it; the
            // record, whatever file it was for, proves nothing any more.
            // Otherwise (a folder not readable now) it waits for a later look.
            settled = errno == ENOENT || errno == ENOTDIR;
        } else if (!file.owns(record)) {
            settled = false;  // another file's copy; its own save or open settles it
        } else if (found == record.identity) {
            removed = ::unlink(record.staged.constData()) == 0;
            settled = removed || errno == ENOENT;
        }
        // A name that holds another file now is the user's: it stays, and
        // the record proves nothing any more.
        if (settled)
            ::unlinkat(folder, name, 0);
    }
    ::close(fd);
    return removed;
}

// A record being written (".part") whose process has gone.
void removeDeadPart(int folder, const QByteArray& name)
{
    bool ok = false;
    const qint64 pid = name.left(name.indexOf('-')).toLongLong(&ok);
    if (!ok || pid <= 0 || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
        return;
    const int fd = ::openat(folder, name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        ::unlinkat(folder, name.constData(), 0);
    ::close(fd);
}

}  // namespace

bool StagedIdentity::of(int fd, StagedIdentity* identity)
{
    return fillIdentity(fd, "", AT_EMPTY_PATH, identity);
}

bool StagedIdentity::atPath(const QByteArray& path, StagedIdentity* identity)
{
    return fillIdentity(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW, identity);
}

bool StagedIdentity::operator==(const StagedIdentity& other) const
{
    return device == other.device && inode == other.inode && bornSeconds == other.bornSeconds
        && bornNanoseconds == other.bornNanoseconds;
}

StagedRecord::~StagedRecord()
{
    clear();
}

QString StagedRecord::folder()
{
    // The runtime folder the session names now (looked up again only when
    // that changes); the private folder in it is checked each time.
    return Platform::privateSubFolder(Platform::runtimeFolder(), QStringLiteral("staged"));
}

bool StagedRecord::write(const QString& staged, const QString& target, const StagedIdentity& identity)
{
    clear();
    const QByteArray base = QFile::encodeName(folder());
    if (base.isEmpty())
        return false;
    const QByteArray text = format(Record{QFile::encodeName(QFileInfo(staged).absoluteFilePath()), targetKey(target), identity});
    for (int attempt = 0; attempt < 20; ++attempt) {
        const QByteArray name = base + randomName();
        const QByteArray part = name + PartSuffix;
        const QByteArray record = name + RecordSuffix;
        // Written under a name no reader takes, then given the record's name
        // in one step that never replaces another record: a reader finds it
        // whole and already locked, or not at all.
        const int fd = ::open(part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return false;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || DescriptorIo::writeAll(fd, text) != 0) {
            ::unlink(part.constData());
            ::close(fd);
            return false;
        }
        const bool linked = ::link(part.constData(), record.constData()) == 0;
        const int error = errno;
        ::unlink(part.constData());
        if (!linked) {
            ::close(fd);
            if (error == EEXIST)
                continue;
            return false;
        }
        m_fd = fd;
        m_path = record;
        const QMutexLocker locker(&heldHereLock());
        heldHere().insert(m_path);
        return true;
    }
    return false;
}

void StagedRecord::clear()
{
    if (m_fd < 0)
        return;
    {
        const QMutexLocker locker(&heldHereLock());
        heldHere().remove(m_path);
    }
    ::unlink(m_path.constData());
    ::close(m_fd);
    m_fd = -1;
    m_path.clear();
}

int StagedRecord::removeLeftovers(const QString& target)
{
    const QByteArray base = QFile::encodeName(folder());
    if (base.isEmpty() || QFileInfo(target).fileName().isEmpty())
        return 0;
    DIR* dir = ::opendir(base.constData());
    if (!dir)
        return 0;
    SettledFile file{targetKey(target), std::nullopt};
    StagedIdentity identity;
    if (StagedIdentity::atPath(file.key, &identity))
        file.identity = identity;
    const int fd = ::dirfd(dir);
    int removed = 0;
    while (const struct dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name.endsWith(RecordSuffix) && settle(fd, base, entry->d_name, file))
            ++removed;
        else if (name.endsWith(PartSuffix))
            removeDeadPart(fd, name);
    }
    ::closedir(dir);
    return removed;
}

void StagedRemovalSeam::setBeforeCheck(std::function<void(const QByteArray& name)> hook)
{
    removalHook() = std::move(hook);
}

void StagedRemovalSeam::beforeCheck(const QByteArray& name)
{
    if (const auto& hook = removalHook())
        hook(name);
}
