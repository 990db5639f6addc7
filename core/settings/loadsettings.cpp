/*
 * Copies values from the settings record into the plain structures that detection and loading
 * take, with the larger helpers built on the smaller ones.
 */
#include "core/settings/loadsettings.h"

#include "core/settings/settings.h"

namespace LoadSettings {

DetectionSettings detection(const Settings& settings)
{
    DetectionSettings d;
    d.codechksize = settings.codechksize;
    d.newfileDetectsize = settings.newfile_detectsize;
    d.newfileCodeset = settings.newfile_codeset;
    d.newfileLb = settings.newfile_lb;
    return d;
}

TextFormat newFileFormat(const Settings& settings)
{
    // Goes through detection() so that new documents use the same code set and line end values as
    // load requests.
    return detection(settings).newFileFormat();
}

qint64 sizeLimit(const Settings& settings)
{
    return Loading::SizeLimit(settings.maxFileSize);
}

FileLoadRequest request(const Settings& settings, const QString& path, std::optional<TextFormat> format)
{
    FileLoadRequest r;
    r.path = path;
    r.format = format;
    r.sizeLimit = sizeLimit(settings);
    r.detection = detection(settings);
    return r;
}

}  // namespace LoadSettings
