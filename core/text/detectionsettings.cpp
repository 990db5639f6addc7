#include "core/text/detectionsettings.h"

#include "core/settings/settings.h"

namespace {

DetectionSettings::Source& installedSource()
{
    static DetectionSettings::Source source;
    return source;
}

}  // namespace

DetectionSettings DetectionSettings::Current()
{
    if (const Source& source = installedSource())
        return source();
    const Settings* s = Settings::Instance();
    DetectionSettings d;
    d.codechksize = s->codechksize;
    d.newfileDetectsize = s->newfile_detectsize;
    d.newfileCodeset = s->newfile_codeset;
    d.newfileLb = s->newfile_lb;
    return d;
}

void DetectionSettings::SetSource(Source source)
{
    installedSource() = std::move(source);
}
