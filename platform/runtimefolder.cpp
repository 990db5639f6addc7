#include "platform/runtimefolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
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
    // Qt warns at every look-up where the session has no runtime folder of
    // its own: the answer is looked up again only when the environment it
    // comes from changes. The private folder in it is checked each time.
    struct LookUp {
        QByteArray runtime, temp;
        QString found;
        bool done = false;
    };
    static LookUp last;
    static QMutex guard;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray temp = qgetenv("TMPDIR");
    QString base;
    {
        QMutexLocker locked(&guard);
        if (!last.done || last.runtime != runtime || last.temp != temp) {
            last.found = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
            last.runtime = runtime;
            last.temp = temp;
            last.done = true;
        }
        base = last.found;
    }
    return privateSubFolder(base, "tavrin");
}

QString sessionRuntimeFolder()
{
    return qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") ? QString() : runtimeFolder();
}

}  // namespace Platform
