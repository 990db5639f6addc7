/*
 * Chooses the folder for the program's own files: the environment's folder if named, else the
 * executable's if writable, else a per-user one. programFolder gathers the inputs and
 * resolveProgramFolder decides, creating or filling the folder where needed. Nothing is
 * remembered, so each call looks again.
 */
#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace Platform {
namespace {

// cleanPath strips a trailing slash except from the root, so the test keeps "/" from becoming
// "//".
QString withSlash(const QString& path)
{
    QString p = QDir::cleanPath(path);
    if (!p.endsWith('/'))
        p += '/';
    return p;
}

bool isWritableFolder(const QString& path)
{
    QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

// Copies the shipped program-folder files (everything beside the
// executables except programs) into a new per-user folder.
void seedFrom(const QString& source, const QString& target)
{
    QDir().mkpath(target);
    QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        // The execute permission decides what counts as a program, not the name.
        if (info.isExecutable())
            continue;
        // Keeps subfolders: "/opt/x/help/a.txt" below "/opt/x/" is copied to "help/a.txt" in the
        // target.
        const QString relative = QDir(source).relativeFilePath(path);
        const QString copy = target + relative;
        if (QFileInfo::exists(copy))
            continue;
        QDir().mkpath(QFileInfo(copy).absolutePath());
        QFile::copy(path, copy);
    }
}

}  // namespace

QString executableFolder()
{
    return withSlash(QCoreApplication::applicationDirPath());
}

QString resolveProgramFolder(const QString& envFolder, const QString& exeFolder, bool exeFolderWritable,
    const QString& perUserFolder)
{
    if (!envFolder.isEmpty()) {
        QDir().mkpath(envFolder);
        return withSlash(QDir(envFolder).absolutePath());
    }
    if (exeFolderWritable)
        return withSlash(exeFolder);

    const QString perUser = withSlash(perUserFolder);
    // Only a missing folder is filled. One that exists is used as it stands, even when it is empty
    // or lacks some shipped files.
    if (!QFileInfo::exists(perUser))
        seedFrom(withSlash(exeFolder), perUser);
    return perUser;
}

QString programFolder()
{
    const QString exeFolder = executableFolder();
    // Shared by tavrin and mekkel, whatever the application name.
    return resolveProgramFolder(qEnvironmentVariable("TAVRIN_APPDIR"), exeFolder, isWritableFolder(exeFolder),
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/tavrin");
}

}  // namespace Platform
