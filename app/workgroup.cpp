#include "app/workgroup.h"

#include <QSettings>

namespace {

QString fileKey(int index)
{
    return QStringLiteral("file%1").arg(index, 2, 10, QLatin1Char('0'));
}

}  // namespace

namespace Workgroup {

QString resolvePath(const QString& path, const QString& appDir)
{
    QString result = path;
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

WorkgroupContents read(const QString& path)
{
    QSettings ini(path, QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    WorkgroupContents contents;
    contents.count = ini.value(QStringLiteral("count"), 1).toInt();
    contents.currentTab = ini.value(QStringLiteral("tabno"), 1).toInt();
    for (int i = 0; i < contents.count; ++i) {
        const QString file = ini.value(fileKey(i)).toString();
        if (!file.isEmpty())
            contents.files.append(file);
    }
    return contents;
}

}  // namespace Workgroup
