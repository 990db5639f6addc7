#include "platform/writeaccess.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

WriteAccess writeAccess(const QString& path)
{
    struct stat st;
    const QByteArray native = QFile::encodeName(path);
    if (path.isEmpty() || ::stat(native.constData(), &st) != 0)
        return WriteAccess::Missing;
    // By the effective user, as the writers' own calls are checked.
    if (::faccessat(AT_FDCWD, native.constData(), W_OK, AT_EACCESS) != 0)
        return WriteAccess::Denied;
    // Root may write a file whatever its bits say; the bits still mark it.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return WriteAccess::ReadOnlyBits;
    return WriteAccess::Writable;
}

}  // namespace Platform
