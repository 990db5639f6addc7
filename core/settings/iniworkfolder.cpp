#include "core/settings/iniworkfolder.h"

#include "core/settings/descriptorio.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <functional>
#include <unistd.h>

namespace {

const char Prefix[] = ".tavrin-work-";
constexpr int SuffixLength = 6;  // mkdtemp's letters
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

// Removes the files of the folder open at fd, the record last, so that a
// folder whose emptying is cut short still proves itself ours.
void emptyFolder(int fd)
{
    forEachEntry(fd, [fd](const QByteArray& name) {
        if (name != RecordName)
            ::unlinkat(fd, name.constData(), 0);
    });
    ::unlinkat(fd, RecordName, 0);
}

// Whether the folder open at fd holds nothing but, maybe, a file named name.
bool holdsNothingBut(int fd, const char* name)
{
    bool nothing = true;
    return forEachEntry(fd, [&nothing, name](const QByteArray& entry) { nothing = nothing && entry == name; })
        && nothing;
}

// What a folder named like a work folder is to a remover.
enum class Found {
    Other,     // not a work folder of an ended write: it stays
    Leftover,  // proven by its record
    // A write killed before its record was whole: the folder holds
    // nothing, or only that record, empty; removing it loses nothing.
    Empty,
};

// Whether the folder open at fd is a work folder whose write has ended:
// private and the user's, with a whole record of this very folder that no
// running write holds locked.
Found examine(int fd)
{
    struct stat folder;
    if (::fstat(fd, &folder) != 0 || !S_ISDIR(folder.st_mode) || folder.st_uid != ::geteuid()
        || (folder.st_mode & 07777) != 0700)
        return Found::Other;
    const int record = ::openat(fd, RecordName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (record < 0)
        return errno == ENOENT && holdsNothingBut(fd, RecordName) ? Found::Empty : Found::Other;
    struct stat st;
    StagedIdentity identity;
    Found found = Found::Other;
    if (::fstat(record, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= MaxRecordSize
        && ::flock(record, LOCK_EX | LOCK_NB) == 0) {
        if (st.st_size == 0)
            found = holdsNothingBut(fd, RecordName) ? Found::Empty : Found::Other;
        else if (StagedIdentity::of(fd, &identity) && DescriptorIo::readUpTo(record, MaxRecordSize) == recordText(identity))
            found = Found::Leftover;
    }
    ::close(record);
    return found;
}

}  // namespace

IniWorkFolder::IniWorkFolder(const QString& base)
{
    QByteArray folder = QFile::encodeName(base);
    if (!folder.endsWith('/'))
        folder += '/';
    folder += Prefix + QByteArray(SuffixLength, 'X');
    if (!::mkdtemp(folder.data())) {
        m_error = errno;
        return;
    }
    const auto undo = [this, &folder](int error, int fd) {
        m_error = error ? error : EIO;
        if (fd >= 0) {
            emptyFolder(fd);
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
    // Locked before a byte is in it: a remover never takes it for ended.
    const int record = ::openat(fd, RecordName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (record < 0) {
        undo(errno, fd);
        return;
    }
    int error = ::flock(record, LOCK_EX | LOCK_NB) == 0 ? DescriptorIo::writeAll(record, recordText(identity)) : errno;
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
    emptyFolder(m_fd);
    ::close(m_record);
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
    const QByteArray prefix(Prefix);
    int removed = 0;
    while (const struct dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(prefix) || name.size() != prefix.size() + SuffixLength)
            continue;
        const int fd = ::openat(baseFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        const Found found = examine(fd);
        if (found != Found::Other) {
            if (found == Found::Leftover)
                emptyFolder(fd);
            else
                ::unlinkat(fd, RecordName, 0);
            // Removes only an empty folder: should the name hold another
            // one by now, nothing is lost.
            if (::unlinkat(baseFd, entry->d_name, AT_REMOVEDIR) == 0)
                ++removed;
        }
        ::close(fd);
    }
    ::closedir(dir);
    return removed;
}
