#pragma once

// The process-wide settings record. This first form holds only the members
// that the file readers need; the full record replaces it.

#include <QString>
#include <QStringList>

class Settings
{
public:
    static Settings* Instance();
    void Load();

    QString appDir;

    int tabcolm = 4;
    int newfile_codeset = 1;
    int newfile_lb = 2;
    int newfile_detectsize = 2048;
    int codechksize = 8192;
    int maxFileSize = 50;
    int maxHighlightFileSize = 5;
    QString backuppath;
    int bigsize = 1;
    int compression = 1;
    QStringList excusionfile;
    QStringList excusiondir;

private:
    Settings() = default;
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;
};
