#pragma once

// The colours the options dialog edits: the 22 editor colours and the 13
// colours of the application palette, by settings key. Copies to and from
// the settings record, the built-in dark preset, and colour-scheme files
// (ini files with a group "color" of 22 keys and a group "palette" of 13,
// each value "#rrggbb").

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>

class Settings;

class ColorScheme
{
public:
    // The 35 colours in the order of the scheme file.
    enum Role {
        BackColor,
        ForeColor,
        HlBackColor,
        HlForeColor,
        ColsColor,
        CursorColor,
        FindColor1,
        FindColor2,
        ReteralColor,
        ReserveColor,
        KeywordColor,
        LnumForeColor,
        LnumBackColor,
        ValueColor,
        BoxColor,
        CtrlColor,
        CommentColor,
        LockTabColor,
        DiffBackColor,
        DiffDeleteColor,
        DiffInsertColor,
        EditLockBackColor,
        PaletteWindow,
        PaletteWindowText,
        PaletteBase,
        PaletteAlternateBase,
        PaletteToolTipBase,
        PaletteToolTipText,
        PaletteText,
        PaletteButton,
        PaletteButtonText,
        PaletteBrightText,
        PaletteLink,
        PaletteHighlight,
        PaletteHighlightedText,
        RoleCount
    };
    static const int EditorColorCount = PaletteWindow;

    // The ini key of a role ("color/backcolor", "palette/Window").
    static QString key(Role role);
    // The settings record's default of a role.
    static QColor defaultColor(Role role);

    // The colour in which a swatch of a background colour alone writes its
    // name (its text is no colour the swatch shows): the wanted colour while
    // it stands out from the background at least 3:1 (the least contrast for
    // large text), else black or white, whichever stands out more.
    static QColor readableText(const QColor& background, const QColor& wanted);

    QColor color(Role role) const { return m_colors[role]; }
    void setColor(Role role, const QColor& color) { m_colors[role] = color; }

    void loadFrom(const Settings& settings);
    // Copies every colour into the settings record; true when a palette
    // colour differed from the record's (the palette applies at the next
    // start).
    bool storeTo(Settings& settings) const;

    // The dark preset: every colour but "color/locktabcolor".
    void applyDarkPreset();
    // The window background: Base as chosen, Window and AlternateBase with
    // two thirds of its alpha, Button with four fifths.
    void setWindowBackground(const QColor& color);
    // The window text: five text roles, and BrightText made of the colour's
    // blue component as red.
    void setWindowText(const QColor& color);

    // Writes the 35 keys into a scheme file (other keys of it stay); false
    // when the file cannot be written.
    bool saveFile(const QString& path) const;
    // What loadFile found, for the caller to tell.
    struct LoadResult {
        QString refusal;          // the file is no regular file or too large: nothing was read
        QStringList invalidKeys;  // keys whose value names no colour
    };
    // Reads a scheme file: a missing key gives the settings default, a
    // value that names no colour keeps the current colour and its key is
    // listed. A file that is refused changes no colour.
    LoadResult loadFile(const QString& path);

private:
    std::array<QColor, RoleCount> m_colors;
};
