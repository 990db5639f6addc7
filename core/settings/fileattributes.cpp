/*
 * Builds a document's attribute word from its permissions and name; of that word, only the
 * read-only bit is ever put back on disk.
 */
#include "core/settings/fileattributes.h"

#include <QFile>
#include <QFileInfo>

namespace FileAttributes {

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
    // Invalid has every bit set, ReadOnly included, so without its own test a failed query would
    // strip the write permissions.
    if (attributes == Invalid || !(attributes & ReadOnly))
        return true;
    const QFileDevice::Permissions writeBits = QFileDevice::WriteOwner | QFileDevice::WriteUser
        | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return QFile::setPermissions(path, QFile::permissions(path) & ~writeBits);
}

}  // namespace FileAttributes
