/*
 * Turns the result of stat() or fstat() into a stamp to compare with another. Both ways in share
 * fromStat(), so a stamp taken by path and one taken from an open descriptor compare field by
 * field.
 */
#include "core/text/filestamp.h"

#include <QFile>

#include <sys/stat.h>

namespace {

FileStamp fromStat(const struct stat& st)
{
    FileStamp stamp;
    stamp.exists = true;
    stamp.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.size = qint64(st.st_size);
    stamp.device = quint64(st.st_dev);
    stamp.inode = quint64(st.st_ino);
    return stamp;
}

}  // namespace

FileStamp FileStamp::of(const QString& path)
{
    struct stat st;
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return FileStamp();
    return fromStat(st);
}

FileStamp FileStamp::ofDescriptor(int fd)
{
    struct stat st;
    if (fd < 0 || ::fstat(fd, &st) != 0)
        return FileStamp();
    return fromStat(st);
}

QDateTime FileStamp::modified() const
{
    if (!exists)
        return QDateTime();
    // Whole milliseconds, as QFileInfo::lastModified gives them.
    qint64 ms = modifiedNs / 1000000;
    // Division rounds towards zero, so a time before the epoch needs a step down: -1500000 ns
    // gives -1, then -2.
    if (modifiedNs < 0 && modifiedNs % 1000000 != 0)
        --ms;
    return QDateTime::fromMSecsSinceEpoch(ms);
}

bool FileStamp::changedOnDisk(const FileStamp& disk) const
{
    return disk.exists && *this != disk;
}

bool FileStamp::operator==(const FileStamp& other) const
{
    if (exists != other.exists)
        return false;
    // Two stamps without a file are equal, whatever their other fields hold.
    return !exists
        || (modifiedNs == other.modifiedNs && size == other.size && device == other.device && inode == other.inode);
}
