/*
 * Holds the process's single settings record and fills it from an ini file. Instance() does no
 * reading, so the file's values are there only after Load().
 */
#include "core/settings.h"

#include "platform/programfolder.h"

#include <QSettings>

Settings* Settings::Instance()
{
    static Settings record;
    return &record;
}

void Settings::Load()
{
    appDir = Platform::programFolder();
    // Plain joining: appDir has to end with a separator.
    QSettings ini(appDir + "tavrin.ini", QSettings::IniFormat);
    ini.setIniCodec("UTF-8");
    // The default covers a missing key only; text that is no number becomes 0, not 4.
    tabcolm = ini.value("tabcolm", 4).toInt();
    newfile_codeset = ini.value("newfile/codeset", 1).toInt();
    newfile_lb = ini.value("newfile/lb", 2).toInt();
    newfile_detectsize = ini.value("newfile/detectsize", 2048).toInt();
    codechksize = ini.value("codechksize", 8192).toInt();
    maxFileSize = ini.value("maxFileSize", 50).toInt();
    maxHighlightFileSize = ini.value("maxHighlightFileSize", 5).toInt();
    backuppath = ini.value("backuppath", QString()).toString();
    bigsize = ini.value("bigsize", 1).toInt();
    compression = ini.value("compression", 1).toInt();
    excusionfile = ini.value("excusionfile").toStringList();
    excusiondir = ini.value("excusiondir").toStringList();
}
