#include "core/settings/iniworkfolder.h"

#include "core/settings/descriptorio.h"
#include "core/settings/randomletters.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <functional>
#include <unistd.h>

namespace {

const char Prefix[] = ".tavrin-work-";
constexpr int SuffixLength = 6;
const char RecordName[] = ".tavrin-work";
const QByteArray Magic("tavrin ini work folder 1");
constexpr qint64 MaxRecordSize = 4096;

// The record of a folder: what only the write that made it writes there.
QByteArray recordText(const StagedIdentity& id)
{
    return Magic + "\nfolder " + QByteArray::number(qulonglong(id.device)) + ' '
        + QByteArray::number(qulonglong(id.inode)) + ' ' + QByteArray::number(id.bornSeconds) + ' '
        + QByteArray::number(id.bornNanoseconds) + "\nend\n";
}

// Calls visit with the name of each entry of the folder open at fd but "."
// and ".."; false when the folder cannot be read.
bool forEachEntry(int fd, const std::function<void(const QByteArray&)>& visit)
{
    const int listed = ::dup(fd);
    DIR* dir = listed >= 0 ? ::fdopendir(listed) : nullptr;
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return false;
    }
    while (const struct dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            visit(name);
    }
    ::closedir(dir);
    return true;
}

// Removes the record of the folder open at fd, closing it first when it is
// open (*record): a file system without unnamed files (FUSE) keeps a file
// unlinked while open under a hidden name in the folder, which then could
// not be removed.
void removeRecord(int fd, int* record)
{
    if (*record >= 0) {
        ::close(*record);
        *record = -1;
    }
    ::unlinkat(fd, RecordName, 0);
}

// Removes the files of the folder open at fd, the record last, so that a
// folder whose emptying is cut short still proves itself ours.
void emptyFolder(int fd, int* record)
{
    forEachEntry(fd, [fd](const QByteArray& name) {
        if (name != RecordName)
            ::unlinkat(fd, name.constData(), 0);
    });
    removeRecord(fd, record);
}

// Whether the folder open at fd holds nothing but, maybe, a file named name.
bool holdsNothingBut(int fd, const char* name)
{
    bool nothing = true;
    return forEachEntry(fd, [&nothing, name](const QByteArray& entry) { nothing = nothing && entry == name; })
        && nothing;
}

// The mode a writer makes its folder with: private, and marked with the
// sticky bit, which no folder of a user's private and empty is likely to
// carry. The record is what proves a folder ours; the mark only lets a
// remover take an empty folder for a writer's that was killed making it.
constexpr mode_t MadeMode = S_ISVTX | 0700;

// The place's lock: writers hold it shared while they make their folders,
// until the record is whole and locked; a remover that holds it alone
// knows that no writer is making one. On a file system that cannot lock a
// folder the remover never gets it, and removes only what records prove.
bool lockPlace(int fd, int how)
{
    return fd >= 0 && ::flock(fd, how) == 0;
}

// What a folder named like a work folder is to a remover.
enum class Found {
    Other,     // not a work folder of an ended write: it stays
    Leftover,  // proven by its record
    // A write killed before its record was whole: the folder holds
    // nothing, or only that record, empty; removing it loses nothing.
    Empty,
};

struct Examined {
    Found found = Found::Other;
    // The record, locked while the remover works: no other remover takes
    // the folder for its own meanwhile.
    int record = -1;
};

// Whether the folder open at fd is a work folder whose write has ended:
// private and the user's, with a whole record of this very folder that no
// running write holds locked. An empty one counts only while the remover
// holds its place alone (placeLocked).
Examined examine(int fd, bool placeLocked)
{
    Examined examined;
    struct stat folder;
    if (::fstat(fd, &folder) != 0 || !S_ISDIR(folder.st_mode) || folder.st_uid != ::geteuid()
        || (folder.st_mode & 0777) != 0700)
        return examined;
    const bool emptyMayGo = placeLocked && (folder.st_mode & 07777) == MadeMode;
    const int record = ::openat(fd, RecordName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (record < 0) {
        if (errno == ENOENT && emptyMayGo && holdsNothingBut(fd, RecordName))
            examined.found = Found::Empty;
        return examined;
    }
    examined.record = record;
    struct stat st;
    StagedIdentity identity;
    // A record that another remover unlinked while this one waited for it
    // (st_nlink 0) is no longer the folder's.
    if (::fstat(record, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxRecordSize
        && ::flock(record, LOCK_EX | LOCK_NB) == 0 && ::fstat(record, &st) == 0 && st.st_nlink > 0) {
        if (st.st_size == 0)
            examined.found = emptyMayGo && holdsNothingBut(fd, RecordName) ? Found::Empty : Found::Other;
        else if (StagedIdentity::of(fd, &identity) && DescriptorIo::readUpTo(record, MaxRecordSize) == recordText(identity))
            examined.found = Found::Leftover;
    }
    return examined;
}

// A free name for a new folder in base, and the folder made there.
bool makeFolder(const QByteArray& base, QByteArray* folder)
{
    for (int tries = 0; tries < 100; ++tries) {
        const QByteArray name = base + Prefix + randomLetters(SuffixLength);
        if (::mkdir(name.constData(), MadeMode) == 0) {
            *folder = name;
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

}  // namespace

IniWorkFolder::IniWorkFolder(const QString& base)
{
    QByteArray place = QFile::encodeName(base);
    if (!place.endsWith('/'))
        place += '/';
    const int placeFd = ::open(place.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    lockPlace(placeFd, LOCK_SH);
    make(place);
    if (placeFd >= 0)
        ::close(placeFd);
}

void IniWorkFolder::make(const QByteArray& place)
{
    QByteArray folder;
    if (!makeFolder(place, &folder)) {
        m_error = errno;
        return;
    }
    const auto undo = [this, &folder](int error, int fd) {
        m_error = error ? error : EIO;
        if (fd >= 0) {
            int closed = -1;
            emptyFolder(fd, &closed);
            ::close(fd);
        }
        ::rmdir(folder.constData());
    };
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    StagedIdentity identity;
    if (fd < 0 || !StagedIdentity::of(fd, &identity)) {
        undo(errno, fd);
        return;
    }
    // Locked before a byte is in it: a remover never takes it for ended. A
    // remover may hold it for the moment it looks at it: the lock waits.
    const int record = ::openat(fd, RecordName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (record < 0) {
        undo(errno, fd);
        return;
    }
    int error = ::flock(record, LOCK_EX) == 0 ? DescriptorIo::writeAll(record, recordText(identity)) : errno;
    if (!error && ::fsync(record) != 0 && errno != EINVAL)
        error = errno;
    if (error) {
        ::close(record);
        undo(error, fd);
        return;
    }
    m_path = QFile::decodeName(folder) + QLatin1Char('/');
    m_fd = fd;
    m_record = record;
}

IniWorkFolder::~IniWorkFolder()
{
    if (m_fd < 0)
        return;
    emptyFolder(m_fd, &m_record);
    ::close(m_fd);
    ::rmdir(QFile::encodeName(m_path).constData());
}

QString IniWorkFolder::filePath(const QString& name) const
{
    return m_path + name;
}

int IniWorkFolder::writeFile(const QString& name, const QByteArray& bytes) const
{
    if (m_fd < 0)
        return EBADF;
    const int fd = ::openat(m_fd, QFile::encodeName(name).constData(),
        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno;
    int error = DescriptorIo::writeAll(fd, bytes);
    if (!error && ::fsync(fd) != 0 && errno != EINVAL)
        error = errno;
    if (::close(fd) != 0 && !error)
        error = errno;
    return error;
}

int IniWorkFolder::removeLeftovers(const QString& base)
{
    DIR* dir = ::opendir(QFile::encodeName(base).constData());
    if (!dir)
        return 0;
    const int baseFd = ::dirfd(dir);
    const bool placeLocked = lockPlace(baseFd, LOCK_EX | LOCK_NB);
    const QByteArray prefix(Prefix);
    int removed = 0;
    while (const struct dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix) || name.size() != prefix.size() + SuffixLength)
            continue;
        const int fd = ::openat(baseFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        Examined examined = examine(fd, placeLocked);
        if (examined.found != Found::Other) {
            if (examined.found == Found::Leftover)
                emptyFolder(fd, &examined.record);
            else
                removeRecord(fd, &examined.record);
            // Removes only an empty folder: should the name hold another
            // one by now, nothing is lost.
            if (::unlinkat(baseFd, entry->d_name, AT_REMOVEDIR) == 0)
                ++removed;
        }
        if (examined.record >= 0)
            ::close(examined.record);
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}
