#include "app/fileattributes.h"

#include <QFile>
#include <QFileInfo>

namespace FileAttributes {

uint read(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Invalid;
    uint word = Archive;
    if (!info.isWritable())
        word |= ReadOnly;
    if (info.fileName().startsWith(QLatin1Char('.')))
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
