#pragma once

// The settings values that a grep load or search uses, copied from the
// settings record on the GUI thread so that worker threads never read the
// record while the options dialog may be writing it.

#include "core/text/detectionsettings.h"

#include <QMetaType>
#include <QString>
#include <QStringList>

class Settings;

struct GrepSettings {
    int bigsize = 1;            // MB; larger files are not loaded
    int compression = 1;        // qCompress level of the cached texts
    DetectionSettings detection;  // code detection: its codechksize bytes are read for it
    int tabcolm = 4;            // tab width for hit columns
    QStringList excusionfile;   // name parts of files never loaded or searched
    QStringList excusiondir;    // folder names never walked
    QString backuppath;         // the backup folder, never walked

    static GrepSettings fromRecord(const Settings& record);
    // True when a non-empty entry of excusionfile occurs in the file name.
    bool isExcludedFile(const QString& name) const;
};

Q_DECLARE_METATYPE(GrepSettings)
