#include "platform/runtimefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace Platform {

QString privateSubFolder(const QString& base, const QString& name)
{
    if (base.isEmpty())
        return QString();
    const QString path = QDir::cleanPath(base + '/' + name);
    QFileInfo info(path);
    if (!info.exists() && !QDir().mkpath(path))
        return QString();
    info.refresh();
    // A link or a folder of another user here is not ours to use.
    if (info.isSymLink() || !info.isDir() || info.ownerId() != ::getuid())
        return QString();
    const QFile::Permissions userOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser
        | QFile::WriteUser | QFile::ExeUser;
    if (info.permissions() != userOnly && !QFile::setPermissions(path, userOnly))
        return QString();
    return path + '/';
}

QString runtimeFolder()
{
    return privateSubFolder(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), "tavrin");
}

}  // namespace Platform
