#include "search/grep/greppath.h"

#include <QDir>
#include <QFileInfo>

QString grepFolder(const QString& path)
{
    QString folder = path;
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QStringList folderList(const QStringList& entries)
{
    QStringList folders;
    for (const QString& entry : entries) {
        if (entry.isEmpty())
            continue;
        const QString folder = entry.endsWith(QLatin1Char('/')) ? entry : entry + QLatin1Char('/');
        if (!folders.contains(folder))
            folders.append(folder);
    }
    return folders;
}
