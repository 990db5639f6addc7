/*
 * Gives a folder one spelling from its text and the current directory, so "C:\a\..\b" becomes
 * "C:/b/".
 */
#include "search/greppath.h"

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
