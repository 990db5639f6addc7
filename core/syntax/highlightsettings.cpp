/*
 * Supplies the highlighter's values as a fresh copy per call: Current asks the installed source
 * each time and keeps no result, so changed settings show at the next call.
 */
#include "core/syntax/highlightsettings.h"

#include "core/settings/settings.h"

namespace {

HighlightSettings::Source& installedSource()
{
    // Built on first use, so SetSource works even during static initialisation. It starts out
    // empty, which sends Current to FromSettings.
    static HighlightSettings::Source source;
    return source;
}

}  // namespace

HighlightSettings HighlightSettings::Current()
{
    const Source& source = installedSource();
    return source ? source() : FromSettings();
}

void HighlightSettings::SetSource(Source source)
{
    installedSource() = std::move(source);
}

HighlightSettings HighlightSettings::FromSettings()
{
    const Settings* s = Settings::Instance();
    HighlightSettings h;
    h.backcolor = s->color_backcolor;
    h.editlockbackcolor = s->color_editlockbackcolor;
    h.readonlybackcolor = s->color_readonlybackcolor;
    h.commentcolor = s->color_commentcolor;
    h.reteralcolor = s->color_reteralcolor;
    h.keywordcolor = s->color_keywordcolor;
    h.reservecolor = s->color_reservecolor;
    h.valuecolor = s->color_valuecolor;
    h.fnamecolor = s->color_fnamecolor;
    h.findcolor1 = s->color_findcolor1;
    h.findcolor2 = s->color_findcolor2;
    h.langlistNames = s->langlistNames;
    h.langlistValues = s->langlistValues;
    return h;
}
