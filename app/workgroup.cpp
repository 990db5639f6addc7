/*
 * Saves a window's tab files as numbered ini keys and reads them back. Both directions build key
 * names with the same helper, so the reader accepts just the spelling the writer produces. Unnamed
 * tabs leave gaps in the numbers, and tab indexes keep their meaning across them.
 */
#include "app/workgroup.h"

#include <QMap>
#include <QSettings>

namespace {

QString fileKey(int index)
{
    // Two digits are a minimum width: 7 gives "file07", 100 gives "file100".
    return QStringLiteral("file%1").arg(index, 2, 10, QLatin1Char('0'));
}

}  // namespace

namespace Workgroup {

QString resolvePath(const QString& path, const QString& appDir)
{
    QString result = path;
    // Must come before the prefix test, so that "wkgrp\a" is recognised too.
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (result.startsWith(QLatin1String("wkgrp/")))
        result.prepend(appDir);
    return result;
}

IniWriteResult write(const QString& path, const QStringList& tabFiles, int currentTab)
{
    IniFile::WriteOptions options;
    options.fresh = true;
    return IniFile::write(path, options, [&](QSettings& ini) {
        ini.setValue(QStringLiteral("count"), tabFiles.size());
        ini.setValue(QStringLiteral("tabno"), currentTab);
        for (int i = 0; i < tabFiles.size(); ++i) {
            if (!tabFiles.at(i).isEmpty())
                ini.setValue(fileKey(i), tabFiles.at(i));
        }
    });
}

WorkgroupRead read(const QString& path)
{
    WorkgroupRead result;
    result.file = RegularFile::check(path);
    if (!result.ok())
        return result;
    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    WorkgroupContents& contents = result.contents;
    contents.count = ini.value(QStringLiteral("count"), 1).toInt();
    contents.currentTab = ini.value(QStringLiteral("tabno"), 1).toInt();
    // The file keys in tab order; only the exact spelling of a tab index
    // below "count" names a tab.
    QMap<int, QString> named;
    const QLatin1String prefix("file");
    for (const QString& key : ini.childKeys()) {
        if (!key.startsWith(prefix))
            continue;
        bool isNumber = false;
        const int index = key.midRef(prefix.size()).toInt(&isNumber);
        // "file1" parses as 1 but is not "file01", so two keys can't claim the same tab.
        if (!isNumber || index < 0 || index >= contents.count || key != fileKey(index))
            continue;
        const QString file = ini.value(key).toString();
        if (!file.isEmpty())
            named.insert(index, file);
    }
    contents.files = named.values();
    // Looked up by tab index, not by position in files: with file00, file02 and tabno 2, files has
    // two entries and this is file02's value.
    contents.currentFile = named.value(contents.currentTab);
    return result;
}

}  // namespace Workgroup
