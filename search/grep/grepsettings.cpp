/*
 * Copies the settings record field by field, the detection part through LoadSettings, and tests
 * file names against the exclusion entries by plain substring.
 */
#include "search/grep/grepsettings.h"

#include "core/settings/loadsettings.h"
#include "core/settings/settings.h"

GrepSettings GrepSettings::fromRecord(const Settings& record)
{
    GrepSettings s;
    s.bigsize = record.bigsize;
    s.compression = record.compression;
    s.detection = LoadSettings::detection(record);
    s.tabcolm = record.tabcolm;
    s.excusionfile = record.excusionfile;
    s.excusiondir = record.excusiondir;
    s.backuppath = record.backuppath;
    return s;
}

bool GrepSettings::isExcludedFile(const QString& name) const
{
    for (const QString& part : excusionfile) {
        // Every name contains the empty string, so without the first test one blank entry would
        // exclude all files.
        if (!part.isEmpty() && name.contains(part))
            return true;
    }
    return false;
}
