/*
 * Ties keys of "tavrin.ini" to members of Settings through one table. An entry holds the key
 * names, a mask of the writers that store them, a function that reads the member and one that
 * hands its value to a setter. The helpers build the entries for plain values, lists, histories,
 * window states, code points, colours and fonts, and buildTable() lists them with their defaults.
 * Settings::ReadKeys() runs the read functions with a source that looks a key up, or with one that
 * finds nothing, which puts the defaults into the record; it then clamps the values. The table is
 * made at the first call of table() and stays unchanged afterwards.
 */
#include "core/settings/settingskeys.h"

#include "core/settings/applook.h"
#include "core/settings/historylimits.h"
#include "core/settings/settings.h"
#include "core/settings/storedcolour.h"

#include <type_traits>

namespace SettingsKeys {
namespace {

// The writer flags are joined as bits, so a key with this mask belongs to both writers. It marks
// the keys that SaveFont() and SaveOptions() share: the text font, the four whitespace switches
// and "chk_linenumber". Taking ByFont off one of them would lose a change made in the font dialog,
// unless the options are stored too.
const unsigned FontAndOptions = ByFont | ByOptions;

// QVariant's own conversions: a number that does not parse gives 0.
template <typename T>
T convert(const QVariant& v);
// The general template has no body, so a member of a type without a specialization here fails the
// build instead of being read in some default way. For text, toBool() is false only when it is
// empty, "0" or "false" in any letter case; a hand-typed "no" therefore reads as true.
template <>
bool convert<bool>(const QVariant& v) { return v.toBool(); }
// Text must be a whole number in the range of int: "4" gives 4, while "4.5" and "abc" give 0. Such
// a 0 replaces the default, and only ClampValues() corrects it, for the members it covers.
template <>
int convert<int>(const QVariant& v) { return v.toInt(); }
// Serves cols_add, the one member of type double. Text is parsed with a decimal point whatever the
// user's locale is.
template <>
double convert<double>(const QVariant& v) { return v.toDouble(); }
template <>
QString convert<QString>(const QVariant& v) { return v.toString(); }
// QSettings writes a list of one entry as plain text, which comes back as a string; toStringList()
// turns that into a list of one again.
template <>
QStringList convert<QStringList>(const QVariant& v) { return v.toStringList(); }
template <>
QByteArray convert<QByteArray>(const QVariant& v) { return v.toByteArray(); }
// A value that is no size gives QSize(-1, -1), not the default of the key, because the variant
// itself is valid.
template <>
QSize convert<QSize>(const QVariant& v) { return v.toSize(); }

// Keeps the default out of template deduction, so T comes from the member pointer alone and the
// default converts to it. With a deduced default, a plain 1 for a double member such as cols_add
// would give two candidates for T and not compile.
template <typename T>
using NoDeduce = typename std::common_type<T>::type;

// A key stored in QSettings' own notation.
template <typename T>
Key value(const char* key, T Settings::*member, NoDeduce<T> def, unsigned writers)
{
    // Made here so that both functions capture a QString of their own. They capture by value
    // because they stay in the table long after this call has returned; a capture by reference
    // would point to dead parameters.
    const QString name = QString::fromLatin1(key);
    // The entry keeps the pointer to the member and not the address of a value, so the same table
    // works on whichever record is passed to its functions.
    return Key{{name}, writers,
        [=](Settings& s, const Source& ini) {
            // An invalid variant is the source's sign for a missing key. The sources that return
            // QVariant() rely on this to set the defaults.
            const QVariant v = ini(name);
            // Only a missing key takes the default; a stored value that makes no sense is
            // converted all the same. With "tabcolm" missing the member becomes 4; with
            // "tabcolm=abc" it becomes 0, which ClampValues() then raises to 1. In the same way a
            // valid but empty text stays empty.
            s.*member = v.isValid() ? convert<T>(v) : def;
        },
        [=](const Settings& s, const SharedKeys::Setter& set) { set(name, QVariant::fromValue(s.*member)); }};
}

// Lists have no default: a missing list is empty.
Key list(const char* key, QStringList Settings::*member, unsigned writers)
{
    // For "grep/definelist" an empty result is not final: ReadKeys() puts two built-in patterns
    // into an empty grep_definelist, so a missing list and an emptied one end up the same.
    return value(key, member, QStringList(), writers);
}

// A list that the editor adds to at the front and stores at close.
Key history(const char* key, QStringList Settings::*member, int limit)
{
    // The writer is fixed to BySession, so a key made here is not stored with the options.
    // "sort/history" is a plain list of the options writer and is therefore not made with this
    // helper.
    Key k = list(key, member, BySession);
    // The constructor of Settings registers keys whose limit is above 0 with
    // m_shared.mergeAsHistory(), under their first name. The limit must be positive for the list
    // to be merged as a history.
    k.historyLimit = limit;
    return k;
}

// Window states default to one zero byte, which Qt's restore refuses.
Key bytes(const char* key, QByteArray Settings::*member, unsigned writers)
{
    // This constructor takes a count and a fill character, so the array has length 1. isEmpty() is
    // false for it and cannot tell whether a window state was ever stored.
    return value(key, member, QByteArray(1, '\0'), writers);
}

// A character painted for white space, stored as an unsigned number.
Key codePoint(const char* key, int Settings::*member, int def)
{
    // Differs from value() in what it stores: the setter gets a uint where value() would pass an
    // int. The member must not be negative: -1 would go out as 4294967295, and that text no longer
    // fits an int and would read back as 0.
    const QString name = QString::fromLatin1(key);
    return Key{{name}, ByOptions,
        [=](Settings& s, const Source& ini) {
            const QVariant v = ini(name);
            // As in value(), only a missing key gives the default. Text that is no number gives
            // code point 0, and ClampValues() does not touch these members.
            s.*member = v.isValid() ? v.toInt() : def;
        },
        [=](const Settings& s, const SharedKeys::Setter& set) { set(name, uint(s.*member)); }};
}

// Stored as the "#rrggbb" text of QColor::name; any colour name QColor
// knows is read too. A text that names no colour gives the default, and the
// start names it with the files it could not read.
Key colour(const char* key, QColor Settings::*member, const char* def, unsigned writers = ByOptions)
{
    // The member is stored through QColor::name(), which gives red, green and blue only: an
    // opacity is not kept, so a half-transparent white goes out as "#ffffff". A colour set by name
    // comes back in the "#" form, "yellow" as "#ffff00".
    const QString name = QString::fromLatin1(key);
    // The braces matter: with round brackets this line would declare a function that takes a
    // parameter named def. The text is parsed once, when the table is built, and must be something
    // QColor understands, either "#rrggbb" or a name such as "yellow".
    const QColor defColour{QLatin1String(def)};
    return Key{{name}, writers,
        [=](Settings& s, const Source& ini) {
            // The read function needs the record itself and not just the member, because a note
            // about a bad colour goes into refusedFiles. Load() empties that list before it calls
            // ReadKeys(); emptying it afterwards would drop these notes.
            s.*member = StoredColour::take(name, ini(name), defColour, s.refusedFiles);
        },
        [=](const Settings& s, const SharedKeys::Setter& set) { set(name, (s.*member).name()); }};
}

// One font from three keys: family, point size and a bold switch (weight 75
// when on, else 50). A missing family falls back to a fixed-pitch font; a
// point size below 1 keeps the default size.
Key font(QFont Settings::*member, const char* familyKey, const char* sizeKey, const char* boldKey, int defSize,
    unsigned writers)
{
    const QString family = QString::fromLatin1(familyKey);
    const QString size = QString::fromLatin1(sizeKey);
    const QString bold = QString::fromLatin1(boldKey);
    // The three keys form one entry because they fill one member. They share the writer mask, so
    // family, size and weight go out together and a font is never stored half by one writer and
    // half by another.
    return Key{{family, size, bold}, writers,
        [=](Settings& s, const Source& ini) {
            // The keys are looked up one by one, and a missing one affects only its own part. A
            // file that holds just "font/text_pointSize=18" gives the default family at 18 points
            // in normal weight.
            const QVariant f = ini(family);
            const QVariant p = ini(size);
            const QVariant b = ini(bold);
            QFont result;
            // Covers a family that is named but not installed: the hint leads Qt's font matching
            // towards a typewriter face, which suits text laid out in columns.
            result.setStyleHint(QFont::TypeWriter);
            result.setFamily(f.isValid() ? f.toString() : QStringLiteral("Ricty Diminished"));
            const int points = p.isValid() ? p.toInt() : defSize;
            // QFont accepts only point sizes above 0, so the test comes before the value is set.
            // For font_text, whose default is 14, a stored "0", "-3", "abc" or "10.5" all give 14,
            // since the last two do not parse as whole numbers and become 0; "18" gives 18.
            result.setPointSize(points > 0 ? points : defSize);
            // A missing bold key means normal weight; fonts have no default of their own for it.
            result.setWeight(b.isValid() && b.toBool() ? QFont::Bold : QFont::Normal);
            // The style hint fixes a strategy, so the font does not take the
            // application's unshaped text by itself.
            s.*member = AppLook::unshaped(result);
        },
        [=](const Settings& s, const SharedKeys::Setter& set) {
            // Family, point size and the bold switch are what survives a restart; italics or
            // underlining set on the member are not stored. The limit 57 is QFont::Medium: a
            // medium font is stored as not bold and returns with weight 50, a demi-bold one (63)
            // is stored as bold and returns with 75. A font sized in pixels has pointSize() -1,
            // which reads back as the default size.
            const QFont& f = s.*member;
            set(family, f.family());
            set(size, f.pointSize());
            set(bold, f.weight() > 57);
        }};
}

// The default of both "lineTopChar" and "kinsokutop", so an edit changes the two together. It
// matches numbering such as "1." or "1.2)", one of the two marks, or letters followed by a full
// stop or closing bracket, as in "a)". The text holds characters outside Latin-1 and must go
// through QString::fromUtf8(); the fromLatin1() used for the key names would garble it.
const char* const LineHeadPattern = "([０-９0-9]+[．\\.）\\)]){1,}|[・※]|[ア-ンA-Za-z]+[．\\.）\\)]";

// A new key needs a member in Settings and an entry here. A member without an entry gets no
// default from the constructor, which relies on this table, and is neither read nor stored through
// it. Defaults pass through ClampValues() like stored values, so they must lie within its bounds:
// a default of 300 for "tabcolm" would become 256.
std::vector<Key> buildTable()
{
    using S = Settings;
    // Short names keep an entry of the table on one line. Masks can be joined where two writers
    // share a key, as O | BySession does for "chk_subdir".
    const unsigned O = ByOptions;
    // Stands in entries that name none of the writers, such as "backupcnt" or "compression". Such
    // a key is still read and clamped like the others.
    const unsigned RO = ReadOnly;
    // The part of a key before "/" is its section in the ini file: "color/backcolor" is backcolor
    // under [color], while QSettings keeps a key without "/", such as "tabcolm", under [General].
    // Renaming a key here makes existing files fall back to the default, as the old name is no
    // longer looked up. The defaults 1 of "newfile/codeset" and 2 of "newfile/lb" are repeated in
    // ClampValues() as the replacements for an index out of range, so change them in both places.
    return {
        // Colours and palette
        colour("color/backcolor", &S::color_backcolor, "#0a1b34"),
        colour("color/forecolor", &S::color_forecolor, "#ffffff"),
        colour("color/hlbackcolor", &S::color_hlbackcolor, "#4682b4"),
        colour("color/hlforecolor", &S::color_hlforecolor, "#ffffff"),
        colour("color/colscolor", &S::color_colscolor, "#445566"),
        colour("color/cursorcolor", &S::color_cursorcolor, "#ffff33"),
        colour("color/findcolor1", &S::color_findcolor1, "#ff0000"),
        colour("color/findcolor2", &S::color_findcolor2, "#ff0044"),
        colour("color/reteralcolor", &S::color_reteralcolor, "#ffff7f"),
        colour("color/reservecolor", &S::color_reservecolor, "#00ffff"),
        colour("color/keywordcolor", &S::color_keywordcolor, "#ffccaa"),
        colour("color/lnumbackcolor", &S::color_lnumbackcolor, "#535353"),
        colour("color/lnumforecolor", &S::color_lnumforecolor, "#aaff7f"),
        colour("color/commentcolor", &S::color_commentcolor, "#7777bb"),
        colour("color/valuecolor", &S::color_valuecolor, "#ffff00"),
        colour("color/boxcolor", &S::color_boxcolor, "#8c0000"),
        colour("color/ctrlcolor", &S::color_ctrlcolor, "#7efff5"),
        colour("color/fnamecolor", &S::color_fnamecolor, "yellow", RO),
        colour("color/tabcolor", &S::color_tabcolor, "#fafafa"),
        colour("color/locktabcolor", &S::color_locktabcolor, "#f0c8dc"),
        colour("color/diffbackcolor", &S::color_diffbackcolor, "#413c50"),
        colour("color/diffdeletecolor", &S::color_diffdeletecolor, "#722738"),
        colour("color/diffinsertcolor", &S::color_diffinsertcolor, "#225938"),
        colour("color/editlockbackcolor", &S::color_editlockbackcolor, "#142014"),
        colour("color/readonlybackcolor", &S::color_readonlybackcolor, "#0a2a0a"),
        value("color/maxLinecnt", &S::color_maxLinecnt, 20000, O),
        colour("palette/Window", &S::palette_Window, "#353535"),
        colour("palette/WindowText", &S::palette_WindowText, "#ffffff"),
        colour("palette/Base", &S::palette_Base, "#191919"),
        colour("palette/AlternateBase", &S::palette_AlternateBase, "#353535"),
        colour("palette/ToolTipBase", &S::palette_ToolTipBase, "#ffffff"),
        // Dark text on the light tip: white on white could not be read.
        colour("palette/ToolTipText", &S::palette_ToolTipText, "#000000"),
        colour("palette/Text", &S::palette_Text, "#ffffff"),
        colour("palette/Button", &S::palette_Button, "#353535"),
        colour("palette/ButtonText", &S::palette_ButtonText, "#ffffff"),
        colour("palette/BrightText", &S::palette_BrightText, "#ff0000"),
        colour("palette/Link", &S::palette_Link, "#2a82da"),
        colour("palette/Highlight", &S::palette_Highlight, "#2a82da"),
        colour("palette/HighlightedText", &S::palette_HighlightedText, "#000000"),
        colour("assistWinBorderColor", &S::assistWinBorderColor, "#ffffff"),
        colour("assistWinBackColor", &S::assistWinBackColor, "#223344"),
        colour("assistWinTextColor", &S::assistWinTextColor, "#dddddd"),

        // Fonts. The print font is also stored with the print keys, so that
        // a change made in the print settings dialog is not lost at exit.
        font(&S::font_text, "font/text_family", "font/text_pointSize", "font/text_bold", 14, FontAndOptions),
        font(&S::font_inp, "font/inp_family", "font/inp_pointSize", "font/inp_bold", 12, O),
        font(&S::font_print, "font/print_family", "font/print_pointSize", "font/print_bold", 8, O | ByPrint),
        font(&S::font_grep, "font/grep_family", "font/grep_pointSize", "font/grep_bold", 12, O),
        font(&S::font_assit, "font/assit_family", "font/assit_pointSize", "font/assist_bold", 12, RO),

        // Whitespace marks
        value("tab", &S::tab, true, FontAndOptions),
        value("cr", &S::cr, true, FontAndOptions),
        value("zenspc", &S::zenspc, true, FontAndOptions),
        value("cursorback", &S::cursorback, false, FontAndOptions),
        codePoint("visualTAB", &S::visualTAB, 65515),
        codePoint("visualZSPC", &S::visualZSPC, 9633),
        codePoint("visualCRLF", &S::visualCRLF, 65516),
        codePoint("visualEOF", &S::visualEOF, 8592),

        // Editor display and behaviour. The font dialog switches the line
        // numbers too, so the font writer stores that switch with its own.
        value("tabcolm", &S::tabcolm, 4, O),
        value("linewrap", &S::linewrap, false, O),
        value("chk_linenumber", &S::chk_linenumber, true, FontAndOptions),
        value("chk_scrollcenter", &S::chk_scrollcenter, false, O),
        value("chk_column", &S::chk_column, true, O),
        value("cursorPix", &S::cursorPix, 1, O),
        value("chk_lfformat", &S::chk_lfformat, false, O),
        value("chk_stackpaste", &S::chk_stackpaste, false, O),
        value("selpastemax", &S::selpastemax, 20, O),
        value("gyomoji", &S::gyomoji, false, O),
        value("minus_crlf", &S::minus_crlf, true, O),
        value("monospacedFont", &S::monospacedFont, true, O),
        value("smallview/enable", &S::smallview_enable, false, O),
        value("smallview/char", &S::smallview_char, 80, O),
        value("smallview/width", &S::smallview_width, 300, O),
        value("smallview/fontsize", &S::smallview_fontsize, 3, O),
        value("smallview/sioriline", &S::smallview_sioriline, true, O),
        value("tabfont", &S::tabfont, 0, O),
        value("openInWin", &S::openInWin, true, O),
        value("autoreload", &S::autoreload, false, O),
        value("chk_filehistory", &S::chk_filehistory, true, O),
        value("filehistmax", &S::filehistmax, 20, RO),
        value("maxfhist", &S::maxfhist, 100, O),
        value("optabidx", &S::optabidx, 0, O),
        value("jumpline", &S::jumpline, 1, O),
        value("findx", &S::findx, 0, O),
        value("findy", &S::findy, 0, O),
        value("jumpx", &S::jumpx, 0, O),
        value("jumpy", &S::jumpy, 0, O),
        value("continuejump", &S::continuejump, false, O),
        value("wintop", &S::wintop, true, O),
        value("windup", &S::windup, true, O),
        value("exampleflg", &S::exampleflg, false, O),
        value("chk_unicode", &S::chk_unicode, false, O),
        value("chk_complete", &S::chk_complete, false, O),
        value("chk_tray", &S::chk_tray, false, O),
        value("nocolumn", &S::nocolumn, false, O),
        value("AnkKeisen", &S::AnkKeisen, false, O),
        value("chk_cmpspc", &S::chk_cmpspc, true, O),
        value("chk_word_line", &S::chk_word_line, true, O),

        // New documents and file reading
        value("newfile/codeset", &S::newfile_codeset, 1, O),
        value("newfile/lb", &S::newfile_lb, 2, O),
        value("newfile/detectsize", &S::newfile_detectsize, 2048, RO),
        value("codechksize", &S::codechksize, 8192, O),
        value("maxFileSize", &S::maxFileSize, 50, O),
        value("maxHighlightFileSize", &S::maxHighlightFileSize, 5, O),
        value("defaultpath", &S::defaultpath, QString(), O),

        // Backups and the compare program
        value("backno", &S::backno, true, O),
        value("backuppath", &S::backuppath, QString(), O),
        value("backfilemax", &S::backfilemax, 50, O),
        value("backupcnt", &S::backupcnt, 3, RO),
        value("backupJumpline", &S::backupJumpline, false, O),
        value("autodifftop", &S::autodifftop, true, O),
        value("whitespace", &S::whitespace, true, O),
        value("sameline", &S::sameline, true, O),
        value("winmerge", &S::winmerge, QString(), O),
        value("winmergeOn", &S::winmergeOn, false, O),
        value("browser", &S::browser, QStringLiteral("gnome-open"), O),
        // The web search of the editor's menu; "%1" takes the selected text,
        // percent-encoded.
        value("websearch", &S::websearch,
            QStringLiteral("https://www.google.com/search?q=%1&ie=utf-8&oe=utf-8"), O),
        value("help/maintainermail", &S::help_maintainermail, QString(), RO),

        // Text reshaping
        value("byreturn", &S::byreturn, 78, O),
        value("byretcolum", &S::byretcolum, 78, O),
        value("zenspcwhite", &S::zenspcwhite, true, O),
        value("chk_blocktop", &S::chk_blocktop, true, O),
        value("chk_format", &S::chk_format, false, O),
        value("grp_format", &S::grp_format, false, O),
        value("grp_linemerge", &S::grp_linemerge, false, O),
        value("lineTopChar", &S::lineTopChar, QString::fromUtf8(LineHeadPattern), O),
        value("lineEndChar", &S::lineEndChar, QStringLiteral("[」』。？！]"), O),
        value("grp_kinsoku", &S::grp_kinsoku, false, O),
        value("kinsokuchar", &S::kinsokuchar, QStringLiteral("[、。．，.,]"), O),
        value("kinsokutop", &S::kinsokutop, QString::fromUtf8(LineHeadPattern), O),
        value("chk_alphabet", &S::chk_alphabet, false, O),
        value("chk_alphaspc", &S::chk_alphaspc, false, O),

        // Window layout and sizes
        bytes("geometry", &S::geometry, BySession),
        bytes("layouttoolbar", &S::layouttoolbar, BySession),
        bytes("layoutsplitter", &S::layoutsplitter, BySession),
        bytes("layoutsubsplitter", &S::layoutsubsplitter, BySession),
        bytes("layoutdata", &S::layoutdata, BySession),
        value("optionDlgSize", &S::optionDlgSize, QSize(1050, 700), BySession),
        value("grepsize", &S::grepsize, QSize(800, 800), BySession),
        value("script/WinWidth", &S::script_WinWidth, 500, RO),
        value("script/WinHight", &S::script_WinHight, 300, RO),

        // Find, replace and keyword inputs
        value("replace/case", &S::replace_case, true, O),
        value("replace/word", &S::replace_word, false, O),
        value("replace/regexp", &S::replace_regexp, false, O),
        value("replace/top", &S::replace_top, false, O),
        value("find/case", &S::find_case, true, O),
        value("find/word", &S::find_word, false, O),
        value("find/regexp", &S::find_regexp, false, O),
        value("chk_key1_case", &S::chk_key1_case, true, O),
        value("chk_key2_case", &S::chk_key2_case, true, O),
        value("chk_key3_case", &S::chk_key3_case, true, O),
        value("chk_key1_word", &S::chk_key1_word, false, O),
        value("chk_key2_word", &S::chk_key2_word, false, O),
        value("chk_key3_word", &S::chk_key3_word, false, O),
        value("chk_key1_regexp", &S::chk_key1_regexp, false, O),
        value("chk_key2_regexp", &S::chk_key2_regexp, false, O),
        value("chk_key3_regexp", &S::chk_key3_regexp, false, O),
        value("LineInputWidget/case", &S::LineInputWidget_case, true, O),
        value("LineInputWidget/selectAll", &S::LineInputWidget_selectAll, true, O),
        value("LineInputWidget/instr", &S::LineInputWidget_instr, true, O),
        value("LineInputWidget/cursorLast", &S::LineInputWidget_cursorLast, true, O),
        value("searchHistorymax", &S::searchHistorymax, 100, RO),
        value("cursorhistmax", &S::cursorhistmax, 20, RO),
        value("maxsrchhist", &S::maxsrchhist, 50, O),
        value("selkeywordmax", &S::selkeywordmax, 20, O),
        value("autocomplength", &S::autocomplength, 2, O),
        value("grphistory", &S::grphistory, 1, O),

        // Grep and its external programs. The Auto Grep panel puts its
        // subfolder toggle into "chk_subdir" when the window closes, so the
        // session writer stores it as well.
        value("grep/case", &S::grep_case, false, O),
        value("grep/subdir", &S::grep_subdir, false, O),
        value("chk_subdir", &S::chk_subdir, true, O | BySession),
        value("bigsize", &S::bigsize, 1, O),
        value("compression", &S::compression, 1, RO),
        list("excusionfile", &S::excusionfile, O),
        list("excusiondir", &S::excusiondir, O),
        list("grep/definelist", &S::grep_definelist, RO),
        value("editor/editor", &S::editor_editor, QString(), RO),
        value("editor/editor_para", &S::editor_editor_para, QString(), RO),
        value("bakslenwick", &S::bakslenwick, false, RO),

        // Histories and lists
        history("replacehist", &S::replacehist, HistoryLimits::Replace),
        history("history", &S::history, HistoryLimits::Search),
        history("pathhistory", &S::pathhistory, HistoryLimits::Search),
        history("maskhistory", &S::maskhistory, HistoryLimits::GrepMask),
        history("mojihist", &S::mojihist, HistoryLimits::ColumnText),
        history("swaphist", &S::swaphist, HistoryLimits::ColumnText),
        history("swapendhist", &S::swapendhist, HistoryLimits::ColumnText),
        value("swapend", &S::swapend, false, BySession),
        list("macro/list", &S::macro_list, O),
        value("macro/max", &S::macro_max, 20, O),

        // Printing
        value("print/head_left", &S::print_head_left, QStringLiteral("&fullpath;"), ByPrint),
        value("print/head_center", &S::print_head_center, QString(), ByPrint),
        value("print/head_right", &S::print_head_right, QStringLiteral("&date;"), ByPrint),
        value("print/foot_left", &S::print_foot_left, QString(), ByPrint),
        value("print/foot_center", &S::print_foot_center, QStringLiteral("&page;/&allpage;"), ByPrint),
        value("print/foot_right", &S::print_foot_right, QString(), ByPrint),
        value("print/header", &S::print_header, true, ByPrint),
        value("print/footer", &S::print_footer, true, ByPrint),
        value("print/headline", &S::print_headline, true, ByPrint),
        value("print/footline", &S::print_footline, true, ByPrint),
        value("print/columnlayout", &S::print_columnlayout, true, ByPrint),
        value("print/lineno", &S::print_lineno, false, ByPrint),
        value("print/linenozero", &S::print_linenozero, false, ByPrint),
        value("print/top_margin", &S::print_top_margin, 0, ByPrint),
        value("print/left_margin", &S::print_left_margin, 0, ByPrint),
        value("print/right_margin", &S::print_right_margin, 0, ByPrint),
        value("print/bottom_margin", &S::print_bottom_margin, 0, ByPrint),

        // Sort and uniq
        value("sort/sort_name", &S::sort_sort_name, QStringLiteral("lineall"), BySort),
        value("sort/sort_case", &S::sort_sort_case, false, BySort),
        value("sort/sort_key1", &S::sort_sort_key1, 0, BySort),
        value("sort/sort_key2", &S::sort_sort_key2, 0, BySort),
        value("sort/sort_key3", &S::sort_sort_key3, 0, BySort),
        value("sort/sort_len1", &S::sort_sort_len1, 0, BySort),
        value("sort/sort_len2", &S::sort_sort_len2, 0, BySort),
        value("sort/sort_len3", &S::sort_sort_len3, 0, BySort),
        value("sort/sort_order1", &S::sort_sort_order1, false, BySort),
        value("sort/sort_order2", &S::sort_sort_order2, false, BySort),
        value("sort/sort_order3", &S::sort_sort_order3, false, BySort),
        list("sort/history", &S::sort_history, O),
        value("uniq/uniq_name", &S::uniq_uniq_name, QStringLiteral("lineall"), ByUniq),
        value("uniq/uniq_case", &S::uniq_uniq_case, false, ByUniq),
        value("uniq/uniq_key1", &S::uniq_uniq_key1, 0, ByUniq),
        value("uniq/uniq_key2", &S::uniq_uniq_key2, 0, ByUniq),
        value("uniq/uniq_key3", &S::uniq_uniq_key3, 0, ByUniq),
        value("uniq/uniq_len1", &S::uniq_uniq_len1, 0, ByUniq),
        value("uniq/uniq_len2", &S::uniq_uniq_len2, 0, ByUniq),
        value("uniq/uniq_len3", &S::uniq_uniq_len3, 0, ByUniq),
        history("uniq/history", &S::uniq_history, HistoryLimits::LinePresets),

        // C++ definitions
        value("define/srchptn", &S::define_srchptn, QStringLiteral("^([A-Za-z_0-9\\*&]+)\\s+([A-Za-z_0-9]+)::(.+)"), O),
        value("define/srchptn2", &S::define_srchptn2, QStringLiteral("^([A-Za-z_0-9]+)::(.+)"), RO),
        value("define/cap1", &S::define_cap1, 2, O),
        value("define/cap2", &S::define_cap2, 3, O),
        value("define/radio1", &S::define_radio1, QStringLiteral("private:"), O),
        value("define/radio2", &S::define_radio2, QStringLiteral("private slots:"), O),
        value("define/radio3", &S::define_radio3, QStringLiteral("public:"), O),
        value("define/radio4", &S::define_radio4, QStringLiteral("public slots:"), O),
        value("define/radio5", &S::define_radio5, QStringLiteral("protected:"), O),
        value("define/radio6", &S::define_radio6, QStringLiteral("protected slots:"), O),
        value("define/file2ext", &S::define_file2ext, QStringLiteral(".h"), O),
        // A backslash and "t" (not a tab), the declaration and a line feed.
        value("define/insertstr", &S::define_insertstr, QStringLiteral("\\t%1 %2;\n"), O),

        // External tools
        value("exec/prog1", &S::exec_prog1, QStringLiteral("ctags"), O),
        value("exec/prog2", &S::exec_prog2, QString(), O),
        value("exec/prog3", &S::exec_prog3, QString(), O),
        value("exec/para1", &S::exec_para1, QStringLiteral("-R --languages=c,c++"), O),
        value("exec/para2", &S::exec_para2, QString(), O),
        value("exec/para3", &S::exec_para3, QString(), O),
        value("exec/curpath1", &S::exec_curpath1, QString(), O),
        value("exec/curpath2", &S::exec_curpath2, QString(), O),
        value("exec/curpath3", &S::exec_curpath3, QString(), O),
        value("exec/save1", &S::exec_save1, false, O),
        value("exec/save2", &S::exec_save2, false, O),
        value("exec/save3", &S::exec_save3, false, O),
        value("tags/log", &S::tags_log, false, O),
        value("tags/headeropen", &S::tags_headeropen, false, O),

        // Column mode
        value("cols/init", &S::cols_init, 1, O),
        value("cols/step", &S::cols_step, 1, O),
        value("cols/keta", &S::cols_keta, 2, O),
        value("cols/zero", &S::cols_zero, false, O),
        value("cols/add", &S::cols_add, 1.0, O),
        value("cols/alllen", &S::cols_alllen, 8, O),
        value("cols/flen", &S::cols_flen, 2, O),
        value("cols/chk_loop", &S::cols_chk_loop, false, O),
        value("cols/sb_line", &S::cols_sb_line, 10, O),
        value("cols/chk_fend", &S::cols_chk_fend, false, O),
        value("cols/grp_plusminus", &S::cols_grp_plusminus, true, O),
        value("chk_emptyline", &S::chk_emptyline, true, O),
    };
}

}  // namespace

// Returns a reference to the one table, which lives until the program ends, so callers can loop
// over it without copying its strings and functions.
const std::vector<Key>& table()
{
    // Built at the first call, so it is ready even for the constructor of Settings, which walks
    // it. For that reason nothing in buildTable() may call Settings::Instance(): the record is
    // still being constructed then, and entering its initialization again is undefined. Pointers
    // to members need no record. The language also makes this first call safe against a second
    // thread making it at the same time.
    static const std::vector<Key> keys = buildTable();
    return keys;
}

}  // namespace SettingsKeys
