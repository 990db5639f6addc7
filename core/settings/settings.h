#pragma once

// The process-wide settings record. Every key of "tavrin.ini" is one member,
// named after the key with group and key joined by "_" ("color/backcolor" is
// color_backcolor); the three keys of a font make one QFont member. Load()
// fills the record once at start; the program then reads and assigns members
// directly, and the writers store their share of them back.
//
// Threads: only the GUI thread writes the record. A worker thread should take
// copies of the few values it needs when it starts.

#include "core/settings/inifile.h"
#include "core/settings/keywordhistory.h"
#include "core/settings/sharedkeys.h"
#include "core/text/regularfile.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>

class Settings
{
public:
    static Settings* Instance();

    // Reads "tavrin.ini", "filehistory.ini", "userscript.ini" and
    // "keywordhistory.ini" of the program folder. A missing key gives its
    // default; values that would break the program (a tab width of 0, a
    // negative size or count, a codeset index out of range) are clamped.
    void Load();

    // The writers. Each stores only its own keys into "tavrin.ini" (framed
    // by the daily backup rotation and the BOM/LF rewrite); all other keys
    // keep what the file holds, and so does a key the compare program stores
    // too unless it was changed here (SharedKeys). A failure is returned, the record keeps its
    // values and the file stays as it was.
    IniWriteResult SaveFont();     // text font, "tab", "cr", "zenspc", "cursorback", "chk_linenumber"
    IniWriteResult SaveOptions();  // every key the options dialog stores
    IniWriteResult SavePrint();    // the "print/" keys and the print font
    IniWriteResult SaveSort();     // "sort/sort_*"
    IniWriteResult SaveUniq();     // "uniq/uniq_*"
    // At a window's end: layout, histories and "chk_subdir" into "tavrin.ini",
    // the keyword history, "filehistory.ini", and "userscript.ini", whose
    // "shortcuts" and "shortnames" groups get the values of the keys they
    // already hold from the window's key table (command name to text).
    IniWriteResult SaveSession(const QHash<QString, QString>& shortcuts, const QHash<QString, QString>& shortNames);

    // The daily backup rotation of a settings file with "backupcnt"
    // generations, and the rewrite with byte-order mark and LF.
    IniFile::Backup BackupIniFile(const QString& path) const;
    static IniWriteResult NormalizeIniFile(const QString& path);

    // ---- Members that are no key of "tavrin.ini" ----

    QString appDir;  // the program folder, ending with "/"
    // Messages for the ini files Load() left unread because they are no
    // regular files (a FIFO would block the start), and for stored colours
    // that name no colour; their defaults apply.
    QStringList refusedFiles;
    std::unique_ptr<KeywordHistory> keywordHistory;  // made by Load()
    QStringList FileHistory;  // "filehistory.ini", oldest entry first
    // Group "langlist": language names in ascending key order, and the
    // "/"-separated suffixes of each.
    QStringList langlistNames;
    QStringList langlistValues;
    // The user-script files of "userscript.ini"; script n (1 to 20) is
    // scriptFile[n - 1]; an unassigned slot holds NotDefined.
    static const int ScriptSlots = 20;
    static const QString NotDefined;
    std::array<QString, ScriptSlots> scriptFile;
    // "userScriptAct01" to "userScriptAct20": the key of script n in
    // "userscript.ini" and the command name of its action.
    static QString ScriptSlotKey(int n);
    bool autoFormat = false;        // automatic block reshaping; never stored
    QColor sioriLineColor;          // the small view's bookmark lines; never stored

    // ---- Colours, palette, fonts, whitespace marks ----

    QColor color_backcolor, color_forecolor, color_hlbackcolor, color_hlforecolor, color_colscolor,
        color_cursorcolor, color_findcolor1, color_findcolor2, color_reteralcolor, color_reservecolor,
        color_keywordcolor, color_lnumbackcolor, color_lnumforecolor, color_commentcolor, color_valuecolor,
        color_boxcolor, color_ctrlcolor, color_fnamecolor, color_tabcolor, color_locktabcolor, color_diffbackcolor,
        color_diffdeletecolor, color_diffinsertcolor, color_editlockbackcolor, color_readonlybackcolor;
    int color_maxLinecnt;
    QColor palette_Window, palette_WindowText, palette_Base, palette_AlternateBase, palette_ToolTipBase,
        palette_ToolTipText, palette_Text, palette_Button, palette_ButtonText, palette_BrightText, palette_Link,
        palette_Highlight, palette_HighlightedText;
    QColor assistWinBorderColor, assistWinBackColor, assistWinTextColor;

    QFont font_text, font_inp, font_print, font_grep, font_assit;

    bool tab, cr, zenspc, cursorback;
    int visualTAB, visualZSPC, visualCRLF, visualEOF;  // code points

    // ---- Editor display and behaviour ----

    int tabcolm;
    bool linewrap, chk_linenumber, chk_scrollcenter, chk_column;
    int cursorPix;
    bool chk_lfformat, chk_stackpaste;
    int selpastemax;
    bool gyomoji, minus_crlf, monospacedFont;
    bool smallview_enable;
    int smallview_char, smallview_width, smallview_fontsize;
    bool smallview_sioriline;
    int tabfont;
    bool openInWin, autoreload, chk_filehistory;
    int filehistmax, maxfhist;
    int optabidx, jumpline, findx, findy, jumpx, jumpy;
    bool continuejump, wintop, windup;
    bool exampleflg, chk_unicode, chk_complete, chk_tray, nocolumn, AnkKeisen;
    bool chk_cmpspc, chk_word_line;

    // ---- New documents and file reading ----

    int newfile_codeset;  // codeset index, 0 to 13
    int newfile_lb;       // line-break index, 0 to 2
    int newfile_detectsize;
    int codechksize;  // bytes
    int maxFileSize;  // MB
    int maxHighlightFileSize;  // MB
    QString defaultpath;

    // ---- Backups and the compare program ----

    bool backno;
    QString backuppath;
    int backfilemax;
    int backupcnt;  // daily backups of "tavrin.ini"
    bool backupJumpline, autodifftop, whitespace, sameline;
    QString winmerge;
    bool winmergeOn;
    QString browser;
    QString websearch;  // web-search address; "%1" takes the percent-encoded query
    // The address of the help menu's report mail; empty leaves the
    // recipient to the user's mail program.
    QString help_maintainermail;

    // ---- Text reshaping ----

    int byreturn, byretcolum;
    // Reshaping's fill character: spaces when true, U+3000 when false.
    bool zenspcwhite;
    bool chk_blocktop, chk_format, grp_format, grp_linemerge;
    QString lineTopChar, lineEndChar;
    bool grp_kinsoku;
    QString kinsokuchar, kinsokutop;
    bool chk_alphabet, chk_alphaspc;

    // ---- Window layout and sizes ----

    QByteArray geometry, layouttoolbar, layoutsplitter, layoutsubsplitter, layoutdata;
    QSize optionDlgSize, grepsize;
    int script_WinWidth, script_WinHight;

    // ---- Find, replace and keyword inputs ----

    // The find options' case switch "大／小同一視": true makes searches
    // ignore letter case.
    bool replace_case;
    bool replace_word, replace_regexp, replace_top;
    bool find_case, find_word, find_regexp;
    bool chk_key1_case, chk_key2_case, chk_key3_case;
    bool chk_key1_word, chk_key2_word, chk_key3_word;
    bool chk_key1_regexp, chk_key2_regexp, chk_key3_regexp;
    bool LineInputWidget_case, LineInputWidget_selectAll, LineInputWidget_instr, LineInputWidget_cursorLast;
    int searchHistorymax, cursorhistmax, maxsrchhist, selkeywordmax, autocomplength, grphistory;

    // ---- Grep and its external programs ----

    bool grep_case, grep_subdir, chk_subdir;
    int bigsize;      // MB
    int compression;  // qCompress level
    QStringList excusionfile, excusiondir;
    QStringList grep_definelist;  // "regular expression!!!label"
    QString editor_editor, editor_editor_para;
    bool bakslenwick;

    // ---- Histories and lists ----

    QStringList replacehist, history, pathhistory, maskhistory, mojihist, swaphist, swapendhist;
    bool swapend;
    QStringList macro_list;
    int macro_max;

    // ---- Printing ----

    QString print_head_left, print_head_center, print_head_right, print_foot_left, print_foot_center,
        print_foot_right;
    bool print_header, print_footer, print_headline, print_footline, print_columnlayout, print_lineno,
        print_linenozero;
    int print_top_margin, print_left_margin, print_right_margin, print_bottom_margin;

    // ---- Sort and uniq ----

    QString sort_sort_name;
    bool sort_sort_case;
    int sort_sort_key1, sort_sort_key2, sort_sort_key3;
    int sort_sort_len1, sort_sort_len2, sort_sort_len3;
    bool sort_sort_order1, sort_sort_order2, sort_sort_order3;
    QStringList sort_history;
    QString uniq_uniq_name;
    bool uniq_uniq_case;
    int uniq_uniq_key1, uniq_uniq_key2, uniq_uniq_key3;
    int uniq_uniq_len1, uniq_uniq_len2, uniq_uniq_len3;
    QStringList uniq_history;

    // ---- C++ definitions ----

    QString define_srchptn, define_srchptn2;
    int define_cap1, define_cap2;
    QString define_radio1, define_radio2, define_radio3, define_radio4, define_radio5, define_radio6;
    QString define_file2ext, define_insertstr;

    // ---- External tools ----

    QString exec_prog1, exec_prog2, exec_prog3;
    QString exec_para1, exec_para2, exec_para3;
    QString exec_curpath1, exec_curpath2, exec_curpath3;
    bool exec_save1, exec_save2, exec_save3;
    bool tags_log, tags_headeropen;

    // ---- Column mode ----

    int cols_init, cols_step, cols_keta;
    bool cols_zero;
    double cols_add;
    int cols_alllen, cols_flen;
    bool cols_chk_loop;
    int cols_sb_line;
    bool cols_chk_fend, cols_grp_plusminus;
    bool chk_emptyline;

private:
    // A stored value by key; invalid when the key is missing.
    using IniSource = std::function<QVariant(const QString& key)>;

    Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    void ReadKeys(const IniSource& ini);
    void ClampValues();
    void ReadFileHistory();
    void ReadUserScripts();
    // False, noting it in refusedFiles, for a path that is no regular file
    // or is too large for an ini file (IniFile::check).
    bool Readable(const QString& path);
    bool Readable(const RegularFile::ReadResult& checked);
    IniWriteResult WriteKeys(unsigned writer);
    // Every key of the writers with its value to store.
    SharedKeys::Store Stored(unsigned writers) const;
    // Merges FileHistory into what "filehistory.ini" holds (HistoryMerge).
    IniWriteResult WriteFileHistory();
    // The entries of group "FileHistory" of ini, in list order.
    static QStringList FileHistoryFrom(QSettings& ini);
    IniWriteResult WriteUserScripts(
        const QHash<QString, QString>& shortcuts, const QHash<QString, QString>& shortNames) const;
    IniFile::WriteOptions TavrinIniFrame() const;

    // The shared keys' values as read or last written.
    SharedKeys m_shared;
    // FileHistory as read from or last written to "filehistory.ini".
    QStringList m_fileHistorySeen;
};
