#include "app/fileattributes.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileAttributes {

WriteAccess writeAccess(const QString& path)
{
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    if (path.isEmpty() || ::stat(native.constData(), &st) != 0)
        return WriteAccess::Missing;
    // By the effective user, as the save's own calls are checked.
    if (::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0)
        return WriteAccess::Denied;
    // Root may write a file whatever its bits say; the bits still mark it.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return WriteAccess::ReadOnlyBits;
    return WriteAccess::Writable;
}

uint read(const QString& path)
{
    const WriteAccess access = writeAccess(path);
    if (access == WriteAccess::Missing)
        return Invalid;
    uint word = Archive;
    if (isReadOnly(access))
        word |= ReadOnly;
    if (QFileInfo(path).fileName().startsWith(QLatin1Char('.')))
        word |= Hidden;
    return word;
}

bool write(const QString& path, uint attributes)
{
    if (attributes == Invalid || !(attributes & ReadOnly))
        return true;
    const QFileDevice::Permissions writeBits = QFileDevice::WriteOwner | QFileDevice::WriteUser
        | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return QFile::setPermissions(path, QFile::permissions(path) & ~writeBits);
}

}  // namespace FileAttributes
