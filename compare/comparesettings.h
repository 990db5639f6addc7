#pragma once

// The compare program's one settings record: the part of "tavrin.ini" that
// mekkel reads, plus its own keys. Members are named after their keys, with
// group and key joined by "_" ("color/diffbackcolor" is color_diffbackcolor).
// Save() stores only mekkel's eight keys; every other key of the file keeps
// what the file holds, so the editor's settings are never overwritten. Of
// the keys the editor stores as well, Save() writes only those changed here
// (SharedKeys).
//
// Install() makes the shared services (highlighting, the backup rule) read
// this record instead of the editor's; code detection takes detection().

#include "core/settings/inifile.h"
#include "core/settings/keywordhistory.h"
#include "core/settings/sharedkeys.h"
#include "core/text/detectionsettings.h"
#include "core/text/findpattern.h"

#include <QColor>
#include <QFont>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

struct UserAssistStyle;

class CompareSettings
{
public:
    static CompareSettings* Instance();

    // Reads "tavrin.ini" and "keywordhistory.ini" of the program folder.
    // A missing key gives its default; tabcolm, cursorPix, codechksize and
    // maxFileSize are bounded as the editor bounds them.
    void Load();
    // Writes the three difference colours, mekkelsize, autodifftop,
    // whitespace, sameline and backupJumpline (daily backup rotation before,
    // byte-order mark and LF after, atomic, under the file's lock).
    IniWriteResult Save();
    // The write at close: Save(), and the keyword history merged into what
    // "keywordhistory.ini" holds then (KeywordHistory::SaveMerged), so that
    // the keywords searched here stay beside the editors'.
    IniWriteResult SaveAtClose();

    // Makes the shared services read this record.
    void Install();
    // The text font as the panes show it, by the editor's rule: full-width
    // characters exactly two half-width cells (fixedpitchfont.h).
    QFont ShownTextFont() const;
    // The largest compared file read, in bytes: the editor's limit.
    qint64 FileSizeLimit() const;
    // False, noting it in refusedFiles, for a path where something that is
    // no regular file of a sane size stands (a missing file is readable:
    // its keys take their defaults).
    bool Readable(const QString& path);
    // The help windows' colours and font.
    UserAssistStyle assistStyle() const;
    // The values code detection takes.
    DetectionSettings detection() const;
    // The options of the editor's last search ("replace/..."): what the
    // find takes, highlights and stores with a new history keyword.
    FindOptions searchOptions() const;

    // Resets every member to its default (what Load gives for an empty file).
    void SetDefaults();
    // Reads every key through source (an invalid value: the key is missing).
    void ReadKeys(const std::function<QVariant(const QString&)>& source);

    QString appDir;  // the program folder, ending with "/"
    // The program's own files that were not read, and stored colours that
    // name no colour (Japanese messages naming them); the start shows them.
    QStringList refusedFiles;
    std::unique_ptr<KeywordHistory> keywordHistory;

    QSize mekkelsize;
    int tabcolm = 4;
    int codechksize = 8192;
    int maxFileSize = 50;  // megabytes, the editor's open limit

    QColor color_backcolor, color_forecolor, color_today_forecolor, color_hlbackcolor, color_hlforecolor,
        color_cursorcolor, color_findcolor1, color_findcolor2, color_reteralcolor, color_reservecolor,
        color_keywordcolor, color_lnumbackcolor, color_lnumforecolor, color_commentcolor, color_valuecolor,
        color_boxcolor, color_ctrlcolor, color_fnamecolor, color_tabcolor, color_locktabcolor, color_diffbackcolor,
        color_diffdeletecolor, color_diffinsertcolor, color_editlockbackcolor, color_readonlybackcolor;
    QColor palette_Window, palette_WindowText, palette_Base, palette_AlternateBase, palette_ToolTipBase,
        palette_ToolTipText, palette_Text, palette_Button, palette_ButtonText, palette_BrightText, palette_Link,
        palette_Highlight, palette_HighlightedText;
    QColor color_assistWinBorderColor, color_assistWinBackColor, color_assistWinTextColor;
    QFont font_assit, font_text, font_inp;

    bool linewrap = false;
    int cmpsmallview_char = 80;
    int cmpsmallview_width = 200;
    int cmpsmallview_fontsize = 1;
    bool chk_scrollcenter = false;
    bool replace_regexp = false, replace_word = false, replace_case = true;
    bool tab = true, cr = true, zenspc = true, zenspcwhite = true, cursorback = false, chk_linenumber = true;
    int newfile_codeset = 1, newfile_detectsize = 2048, newfile_lb = 2;
    bool backno = true;
    // Empty: backups beside the file, as the editor makes them.
    QString backuppath;
    int backfilemax = 50;
    QString winmerge;
    bool winmergeOn = false;
    int cursorPix = 1;
    int tabfont = 0;
    int backupcnt = 3;
    QStringList langlistNames, langlistValues;
    bool autoreload = false;
    bool bakslenwick = false;
    int searchHistorymax = 100;
    bool autodifftop = true;
    bool whitespace = false;
    bool sameline = true;
    bool backupJumpline = false;

private:
    CompareSettings();

    // The eight keys Save() stores, with their values.
    SharedKeys::Store Stored() const;

    // The shared keys' values as read or last written.
    SharedKeys m_shared;

    // The last font resolved for the panes and what it was resolved from.
    mutable QFont shownTextFontOf;
    mutable QFont shownTextFont;
    mutable bool shownTextFontKnown = false;
};
