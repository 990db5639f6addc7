/*
 * Holds a set of editor and palette colours and moves it between the settings record, the built-in
 * presets and scheme files. One table, indexed by role, ties a role to its ini key, settings
 * member, default and dark colour, and the copying, preset and file methods loop over it. The
 * colours start out invalid, so a caller fills them with loadFrom before it edits, saves or stores
 * them. Edits stay in this object until storeTo copies them to a settings record or saveFile
 * writes them out. The luminance and contrast helpers serve readableText, which uses no stored
 * colour.
 */
#include "dialogs/colorscheme.h"

#include "core/settings/inifile.h"
#include "core/settings/settings.h"
#include "core/text/regularfile.h"

#include <QSettings>

#include <algorithm>
#include <cmath>

namespace {

// The member pointer lets one loop reach a different Settings field at each step, so no method has
// to name the fields.
struct RoleSpec {
    const char* key;
    QColor Settings::*member;
    const char* defaultColor;
    const char* darkColor;  // null: the preset leaves the colour alone
};

// A row's position is its role's value, so the rows must keep the order of the enum; with two rows
// swapped, color() would return another field's colour. A new role needs its row at the same
// place: with one row too few, the last entry would be zero-filled and the loops would use its
// null key and member.
const RoleSpec roleSpecs[ColorScheme::RoleCount] = {
    {"color/backcolor", &Settings::color_backcolor, "#0a1b34", "#21212b"},
    {"color/forecolor", &Settings::color_forecolor, "#ffffff", "#ffffff"},
    {"color/hlbackcolor", &Settings::color_hlbackcolor, "#4682b4", "#4682b4"},
    {"color/hlforecolor", &Settings::color_hlforecolor, "#ffffff", "#ffffff"},
    {"color/colscolor", &Settings::color_colscolor, "#445566", "#003954"},
    {"color/cursorcolor", &Settings::color_cursorcolor, "#ffff33", "#ff0000"},
    {"color/findcolor1", &Settings::color_findcolor1, "#ff0000", "#ff0000"},
    {"color/findcolor2", &Settings::color_findcolor2, "#ff0044", "#ffaaff"},
    {"color/reteralcolor", &Settings::color_reteralcolor, "#ffff7f", "#ffff7f"},
    {"color/reservecolor", &Settings::color_reservecolor, "#00ffff", "#00ffff"},
    {"color/keywordcolor", &Settings::color_keywordcolor, "#ffccaa", "#00cccc"},
    {"color/lnumforecolor", &Settings::color_lnumforecolor, "#aaff7f", "#7e7e7e"},
    {"color/lnumbackcolor", &Settings::color_lnumbackcolor, "#535353", "#535353"},
    {"color/valuecolor", &Settings::color_valuecolor, "#ffff00", "#ffaa00"},
    {"color/boxcolor", &Settings::color_boxcolor, "#8c0000", "#8c0000"},
    {"color/ctrlcolor", &Settings::color_ctrlcolor, "#7efff5", "#7777bb"},
    {"color/commentcolor", &Settings::color_commentcolor, "#7777bb", "#aaff7f"},
    {"color/locktabcolor", &Settings::color_locktabcolor, "#f0c8dc", nullptr},
    {"color/diffbackcolor", &Settings::color_diffbackcolor, "#413c50", "#21212b"},
    {"color/diffdeletecolor", &Settings::color_diffdeletecolor, "#722738", "#722738"},
    {"color/diffinsertcolor", &Settings::color_diffinsertcolor, "#225938", "#225938"},
    {"color/editlockbackcolor", &Settings::color_editlockbackcolor, "#142014", "#44212b"},
    {"palette/Window", &Settings::palette_Window, "#353535", "#414141"},
    {"palette/WindowText", &Settings::palette_WindowText, "#ffffff", "#ffffff"},
    {"palette/Base", &Settings::palette_Base, "#191919", "#414141"},
    {"palette/AlternateBase", &Settings::palette_AlternateBase, "#353535", "#414141"},
    {"palette/ToolTipBase", &Settings::palette_ToolTipBase, "#ffffff", "#ffffff"},
    {"palette/ToolTipText", &Settings::palette_ToolTipText, "#ffffff", "#ffffff"},
    {"palette/Text", &Settings::palette_Text, "#ffffff", "#ffffff"},
    {"palette/Button", &Settings::palette_Button, "#353535", "#414141"},
    {"palette/ButtonText", &Settings::palette_ButtonText, "#ffffff", "#ffffff"},
    {"palette/BrightText", &Settings::palette_BrightText, "#ff0000", "#ff0000"},
    {"palette/Link", &Settings::palette_Link, "#2a82da", "#2a82da"},
    {"palette/Highlight", &Settings::palette_Highlight, "#2a82da", "#2a82da"},
    {"palette/HighlightedText", &Settings::palette_HighlightedText, "#000000", "#000000"},
};

// The loops count in int because an enum has no increment; i must stay below RoleCount.
ColorScheme::Role roleAt(int i)
{
    return ColorScheme::Role(i);
}

}  // namespace

QString ColorScheme::key(Role role)
{
    return QString::fromLatin1(roleSpecs[role].key);
}

QColor ColorScheme::defaultColor(Role role)
{
    return QColor(QLatin1String(roleSpecs[role].defaultColor));
}

void ColorScheme::loadFrom(const Settings& settings)
{
    for (int i = 0; i < RoleCount; ++i)
        m_colors[i] = settings.*(roleSpecs[i].member);
}

bool ColorScheme::storeTo(Settings& settings) const
{
    bool paletteChanged = false;
    for (int i = 0; i < RoleCount; ++i) {
        QColor& target = settings.*(roleSpecs[i].member);
        // Compared before the assignment below, which would make both sides equal. Roles from
        // EditorColorCount (22) up belong to the palette; a changed editor colour, say role 0, is
        // copied but leaves the result false.
        if (i >= EditorColorCount && target != m_colors[i])
            paletteChanged = true;
        target = m_colors[i];
    }
    return paletteChanged;
}

namespace {

// Relative luminance of a colour, as contrast is measured for legibility.
double luminance(const QColor& colour)
{
    // Undoes the sRGB curve: values up to 0.03928 lie on its straight part, the others on its
    // power part. A channel of 0.5 comes out as about 0.214.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    // The weights add up to 1, so black gives 0 and white 1. Alpha takes no part.
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

// With the lighter colour on top, the order of the arguments does not matter and the result is at
// least 1. The 0.05 keeps black from causing a division by zero; white against black gives 1.05 /
// 0.05 = 21.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const double LeastTextContrast = 3.0;

}  // namespace

QColor ColorScheme::readableText(const QColor& background, const QColor& wanted)
{
    if (contrast(background, wanted) >= LeastTextContrast)
        return wanted;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The contrasts of black and white with one background multiply to 21, so the better one is at
    // least about 4.6 and passes the limit. Yellow #ffff00 has luminance 0.9278: a wanted white
    // reaches about 1.07 and fails, black reaches about 19.6 and is returned.
    return contrast(background, black) >= contrast(background, white) ? black : white;
}

void ColorScheme::applyDarkPreset()
{
    for (int i = 0; i < RoleCount; ++i) {
        // Without this test a null entry would become an invalid colour and overwrite the current
        // one.
        if (roleSpecs[i].darkColor)
            m_colors[i] = QColor(QLatin1String(roleSpecs[i].darkColor));
    }
}

void ColorScheme::setWindowBackground(const QColor& color)
{
    const int a = color.alpha();
    m_colors[PaletteBase] = color;
    QColor window = color;
    // Integer division rounds the part taken off down: alpha 255 gives 170 here and 204 for the
    // button, alpha 200 gives 134 and 160.
    window.setAlpha(a - a / 3);
    m_colors[PaletteWindow] = window;
    m_colors[PaletteAlternateBase] = window;
    QColor button = color;
    button.setAlpha(a - a / 5);
    m_colors[PaletteButton] = button;
}

// The five roles take the colour with its alpha, while BrightText comes out opaque: #8090a0 makes
// it #a00000, and a colour without blue makes it black.
void ColorScheme::setWindowText(const QColor& color)
{
    for (Role role : {PaletteWindowText, PaletteToolTipBase, PaletteToolTipText, PaletteText, PaletteButtonText})
        m_colors[role] = color;
    // Red taken from the blue component, as the settings have always had it.
    m_colors[PaletteBrightText] = QColor(color.blue(), 0, 0, 255);
}

bool ColorScheme::saveFile(const QString& path) const
{
    // Keys and values are ASCII; no codec, as scheme files always had.
    IniFile::WriteOptions options;
    options.utf8 = false;
    const IniWriteResult result = IniFile::write(path, options, [this](QSettings& ini) {
        // name() gives "#rrggbb", so alpha does not go into the file.
        for (int i = 0; i < RoleCount; ++i)
            ini.setValue(key(roleAt(i)), m_colors[i].name());
    });
    return result.ok();
}

ColorScheme::LoadResult ColorScheme::loadFile(const QString& path)
{
    LoadResult result;
    // Must come before the QSettings object, which would open and parse the file itself.
    const RegularFile::ReadResult checked = RegularFile::check(path);
    if (checked.refused()) {
        result.refusal = checked.message();
        return result;
    }
    QSettings ini(path, QSettings::IniFormat);
    for (int i = 0; i < RoleCount; ++i) {
        const Role role = roleAt(i);
        // The default goes in as text, so a missing key passes through the same parsing as a
        // stored value.
        const QString text = ini.value(key(role), defaultColor(role).name()).toString();
        // QColor also accepts colour names such as "red"; an empty value is invalid and gets its
        // key listed.
        const QColor color(text);
        if (color.isValid())
            m_colors[i] = color;
        else
            result.invalidKeys << key(role);
    }
    return result;
}
