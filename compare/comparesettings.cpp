/*
 * Fills one process-wide settings record from the ini file of the program folder and hands parts
 * of it to highlighting, backup, detection and search. Load checks the file, reads the keys
 * through ReadKeys and remembers the stored values as the base for a later Save; a refused file
 * leaves the defaults. SetDefaults uses the same reader with a source that knows no key, so each
 * default is written once. Problems collect in refusedFiles, and the keyword history is made last
 * because its size is one of the keys. Install hands out callbacks into the record, which must
 * outlive their use.
 */
#include "compare/comparesettings.h"

#include "core/editor/fixedpitchfont.h"
#include "core/settings/applook.h"
#include "core/settings/backups.h"
#include "core/settings/languagelist.h"
#include "core/settings/settingbounds.h"
#include "core/settings/storedcolour.h"
#include "core/syntax/highlightsettings.h"
#include "core/text/detectionsettings.h"
#include "core/text/loading.h"
#include "core/text/regularfile.h"
#include "core/widgets/userassiststyle.h"
#include "platform/programfolder.h"

#include <QSettings>

#include <algorithm>

namespace {

using Source = std::function<QVariant(const QString&)>;

// A text that names no colour gives the default and is noted.
QColor readColor(const Source& ini, const char* key, const QColor& def, QStringList& problems)
{
    // The key's name goes along with its value, so that a note about a refused colour can say
    // which key held it.
    const QString name = QString::fromLatin1(key);
    return StoredColour::take(name, ini(name), def, problems);
}

// Builds a font from three keys, each with its own fallback. A size that is missing, zero,
// negative or no number gives defSize, since setPointSize needs a value above 0: a stored "abc"
// becomes 0 in toInt and then 14 for the text font. A missing bold key gives normal weight. The
// hint guides the choice of a substitute when the family is not installed.
QFont readFont(const Source& ini, const char* family, const char* size, const char* bold, const QString& defFamily,
    int defSize, QFont::StyleHint hint = QFont::AnyStyle)
{
    const QVariant f = ini(QString::fromLatin1(family));
    const QVariant s = ini(QString::fromLatin1(size));
    const QVariant b = ini(QString::fromLatin1(bold));
    QFont font;
    font.setStyleHint(hint);
    font.setFamily(f.isValid() ? f.toString() : defFamily);
    const int points = s.isValid() ? s.toInt() : defSize;
    font.setPointSize(points > 0 ? points : defSize);
    font.setWeight(b.isValid() && b.toBool() ? QFont::Bold : QFont::Normal);
    // The style hint fixes a strategy, so the font does not take the
    // application's unshaped text by itself.
    return AppLook::unshaped(font);
}

// T is deduced from the default, so the literal passed in also fixes the type read: 4 reads an
// int, false a bool. The default stands in for a missing key only; a stored text that does not
// convert gives T's own empty value, such as 0.
template <typename T>
T readValue(const Source& ini, const char* key, const T& def)
{
    const QVariant v = ini(QString::fromLatin1(key));
    return v.isValid() ? v.value<T>() : def;
}

}  // namespace

CompareSettings* CompareSettings::Instance()
{
    // Made at the first call and kept until the program exits, which the callbacks of Install rely
    // on, as they hold a plain pointer to it. Until Load runs it holds the defaults.
    static CompareSettings record;
    return &record;
}

CompareSettings::CompareSettings()
{
    SetDefaults();
}

void CompareSettings::SetDefaults()
{
    // An invalid QVariant means a missing key, so every reader takes its default. Members that are
    // not read by key, such as refusedFiles, the language lists and keywordHistory, keep what they
    // hold; Load clears the lists itself.
    ReadKeys([](const QString&) { return QVariant(); });
    // Save compares with what is remembered here, so the defaults become the base when no file
    // could be read.
    m_shared.remember(Stored());
}

void CompareSettings::ReadKeys(const Source& ini)
{
    // Each side is judged alone, and a side that is too small takes its default, not the limit: a
    // stored 600 x 700 becomes 980 x 700.
    mekkelsize = readValue(ini, "mekkelsize", QSize(980, 500));
    if (mekkelsize.width() <= 600)
        mekkelsize.setWidth(980);
    if (mekkelsize.height() <= 400)
        mekkelsize.setHeight(500);
    // Bounded as the editor bounds them.
    tabcolm = SettingBounds::tabWidth(readValue(ini, "tabcolm", 4));
    codechksize = SettingBounds::detectionSize(readValue(ini, "codechksize", 8192));
    maxFileSize = Loading::BoundedMaxFileSize(readValue(ini, "maxFileSize", 50));

    // The colour readers add their notes to refusedFiles, the list Readable also appends to.
    // Nothing here empties it, so a caller that reads again clears it first, as Load does.
    color_backcolor = readColor(ini, "color/backcolor", QColor(0x0a, 0x1b, 0x34), refusedFiles);
    color_forecolor = readColor(ini, "color/forecolor", QColor(0xff, 0xff, 0xff), refusedFiles);
    color_today_forecolor = readColor(ini, "color/today_forecolor", QColor(0x00, 0xff, 0xff), refusedFiles);
    color_hlbackcolor = readColor(ini, "color/hlbackcolor", QColor(0x46, 0x82, 0xb4), refusedFiles);
    color_hlforecolor = readColor(ini, "color/hlforecolor", QColor(0xff, 0xff, 0xff), refusedFiles);
    color_cursorcolor = readColor(ini, "color/cursorcolor", QColor(0xff, 0xff, 0x33), refusedFiles);
    color_findcolor1 = readColor(ini, "color/findcolor1", QColor(0xff, 0x00, 0x00), refusedFiles);
    color_findcolor2 = readColor(ini, "color/findcolor2", QColor(0xff, 0x00, 0x44), refusedFiles);
    color_reteralcolor = readColor(ini, "color/reteralcolor", QColor(0xff, 0xff, 0x7f), refusedFiles);
    color_reservecolor = readColor(ini, "color/reservecolor", QColor(0x00, 0xff, 0xff), refusedFiles);
    color_keywordcolor = readColor(ini, "color/keywordcolor", QColor(0xff, 0xcc, 0xaa), refusedFiles);
    color_lnumbackcolor = readColor(ini, "color/lnumbackcolor", QColor(0x53, 0x53, 0x53), refusedFiles);
    color_lnumforecolor = readColor(ini, "color/lnumforecolor", QColor(0xaa, 0xff, 0x7f), refusedFiles);
    color_commentcolor = readColor(ini, "color/commentcolor", QColor(0x77, 0x77, 0xbb), refusedFiles);
    color_valuecolor = readColor(ini, "color/valuecolor", QColor(0xff, 0xff, 0x00), refusedFiles);
    color_boxcolor = readColor(ini, "color/boxcolor", QColor(0x8c, 0x00, 0x00), refusedFiles);
    color_ctrlcolor = readColor(ini, "color/ctrlcolor", QColor(0x7e, 0xff, 0xf5), refusedFiles);
    color_fnamecolor = readColor(ini, "color/fnamecolor", QColor(Qt::yellow), refusedFiles);
    color_tabcolor = readColor(ini, "color/tabcolor", QColor(0xfa, 0xfa, 0xfa), refusedFiles);
    color_locktabcolor = readColor(ini, "color/locktabcolor", QColor(0xf0, 0xc8, 0xdc), refusedFiles);
    color_diffbackcolor = readColor(ini, "color/diffbackcolor", QColor(0x41, 0x3c, 0x50), refusedFiles);
    color_diffdeletecolor = readColor(ini, "color/diffdeletecolor", QColor(0x72, 0x27, 0x38), refusedFiles);
    color_diffinsertcolor = readColor(ini, "color/diffinsertcolor", QColor(0x22, 0x59, 0x38), refusedFiles);
    color_editlockbackcolor = readColor(ini, "color/editlockbackcolor", QColor(0x14, 0x20, 0x14), refusedFiles);
    color_readonlybackcolor = readColor(ini, "color/readonlybackcolor", QColor(0x0a, 0x2a, 0x0a), refusedFiles);

    palette_Window = readColor(ini, "palette/Window", QColor(0x35, 0x35, 0x35), refusedFiles);
    palette_WindowText = readColor(ini, "palette/WindowText", QColor(0xff, 0xff, 0xff), refusedFiles);
    palette_Base = readColor(ini, "palette/Base", QColor(0x19, 0x19, 0x19), refusedFiles);
    palette_AlternateBase = readColor(ini, "palette/AlternateBase", QColor(0x35, 0x35, 0x35), refusedFiles);
    palette_ToolTipBase = readColor(ini, "palette/ToolTipBase", QColor(0xff, 0xff, 0xff), refusedFiles);
    palette_ToolTipText = readColor(ini, "palette/ToolTipText", QColor(0x00, 0x00, 0x00), refusedFiles);
    palette_Text = readColor(ini, "palette/Text", QColor(0xff, 0xff, 0xff), refusedFiles);
    palette_Button = readColor(ini, "palette/Button", QColor(0x35, 0x35, 0x35), refusedFiles);
    palette_ButtonText = readColor(ini, "palette/ButtonText", QColor(0xff, 0xff, 0xff), refusedFiles);
    palette_BrightText = readColor(ini, "palette/BrightText", QColor(0xff, 0x00, 0x00), refusedFiles);
    palette_Link = readColor(ini, "palette/Link", QColor(0x2a, 0x82, 0xda), refusedFiles);
    palette_Highlight = readColor(ini, "palette/Highlight", QColor(0x2a, 0x82, 0xda), refusedFiles);
    palette_HighlightedText = readColor(ini, "palette/HighlightedText", QColor(0x00, 0x00, 0x00), refusedFiles);

    color_assistWinBorderColor = readColor(ini, "color/assistWinBorderColor", QColor(0xff, 0xff, 0xff), refusedFiles);
    color_assistWinBackColor = readColor(ini, "color/assistWinBackColor", QColor(0x22, 0x33, 0x44), refusedFiles);
    color_assistWinTextColor = readColor(ini, "color/assistWinTextColor", QColor(0xdd, 0xdd, 0xdd), refusedFiles);
    const QString ipa = QStringLiteral("IPAゴシック");
    font_assit = readFont(ini, "font/assit_family", "font/assit_pointSize", "font/assist_bold", ipa, 14);

    linewrap = readValue(ini, "linewrap", false);
    cmpsmallview_char = readValue(ini, "cmpsmallview/char", 80);
    cmpsmallview_width = readValue(ini, "cmpsmallview/width", 200);
    cmpsmallview_fontsize = readValue(ini, "cmpsmallview/fontsize", 1);
    // The editor's text font: both programs show the same bytes alike.
    font_text = readFont(ini, "font/text_family", "font/text_pointSize", "font/text_bold",
        QStringLiteral("Ricty Diminished"), 14, QFont::TypeWriter);
    font_inp = readFont(ini, "font/inp_family", "font/inp_pointSize", "font/inp_bold", QStringLiteral("Tahoma"), 9);
    chk_scrollcenter = readValue(ini, "chk_scrollcenter", false);
    replace_regexp = readValue(ini, "replace/regexp", false);
    replace_word = readValue(ini, "replace/word", false);
    replace_case = readValue(ini, "replace/case", true);
    tab = readValue(ini, "tab", true);
    cr = readValue(ini, "cr", true);
    zenspc = readValue(ini, "zenspc", true);
    zenspcwhite = readValue(ini, "zenspcwhite", true);
    cursorback = readValue(ini, "cursorback", false);
    chk_linenumber = readValue(ini, "chk_linenumber", true);
    newfile_codeset = readValue(ini, "newfile/codeset", 1);
    newfile_detectsize = readValue(ini, "newfile/detectsize", 2048);
    newfile_lb = readValue(ini, "newfile/lb", 2);
    backno = readValue(ini, "backno", true);
    backuppath = readValue(ini, "backuppath", QString());
    backfilemax = readValue(ini, "backfilemax", 50);
    winmerge = readValue(ini, "winmerge", QString());
    winmergeOn = readValue(ini, "winmergeOn", false);
    cursorPix = SettingBounds::cursorWidth(readValue(ini, "cursorPix", 1));
    tabfont = readValue(ini, "tabfont", 0);
    backupcnt = readValue(ini, "backupcnt", 3);
    autoreload = readValue(ini, "autoreload", false);
    bakslenwick = readValue(ini, "bakslenwick", false);
    // Load passes this to the KeywordHistory it makes, so the keys have to be read before that
    // object is built.
    searchHistorymax = readValue(ini, "searchHistorymax", 100);
    autodifftop = readValue(ini, "autodifftop", true);
    whitespace = readValue(ini, "whitespace", false);
    sameline = readValue(ini, "sameline", true);
    backupJumpline = readValue(ini, "backupJumpline", false);
}

bool CompareSettings::Readable(const QString& path)
{
    // Only a refused file counts as unreadable. Its message is appended, so several refused files
    // are all reported after one Load.
    const RegularFile::ReadResult checked = IniFile::check(path);
    if (!checked.refused())
        return true;
    refusedFiles.append(checked.message());
    return false;
}

QFont CompareSettings::ShownTextFont() const
{
    // Resolving is repeated only when font_text differs from the font last resolved, so a new
    // font_text takes effect at the next call without any reset. The separate flag covers the
    // first call, when a default-made shownTextFontOf could happen to equal font_text and an
    // unresolved font would be returned.
    if (!shownTextFontKnown || shownTextFontOf != font_text) {
        shownTextFont = fixedPitchFont(font_text);
        shownTextFontOf = font_text;
        shownTextFontKnown = true;
    }
    return shownTextFont;
}

qint64 CompareSettings::FileSizeLimit() const
{
    // maxFileSize counts megabytes and was bounded in ReadKeys; the conversion to bytes is left to
    // Loading, so that the limit is worked out in one place.
    return Loading::SizeLimit(maxFileSize);
}

void CompareSettings::Load()
{
    // Set before anything else, because both file paths are built from it. The list is emptied
    // next, so that a second Load does not repeat the notes of the first.
    appDir = Platform::programFolder();
    refusedFiles.clear();
    // A refused file is never opened. SetDefaults also remembers the defaults as the base for
    // writing, so this branch needs no remember of its own.
    if (!Readable(appDir + QStringLiteral("tavrin.ini"))) {
        SetDefaults();
        langlistNames.clear();
        langlistValues.clear();
    } else {
        QSettings ini(appDir + QStringLiteral("tavrin.ini"), QSettings::IniFormat);
        // Must come before the first key is read, since QSettings decodes the file with the codec
        // set by then; otherwise Japanese values would come out garbled.
        ini.setIniCodec("UTF-8");
        ReadKeys([&ini](const QString& key) { return IniFile::readKey(ini, key); });
        const LanguageList languages = LanguageList::read(ini);
        langlistNames = languages.names;
        langlistValues = languages.values;
        // What a write compares against (SetDefaults remembers the defaults).
        m_shared.remember(Stored());
    }
    // Each Load replaces the history object, so a pointer kept from an earlier one is no longer
    // valid. When the history file is refused, the object still exists but is not loaded, and
    // callers can use it without a null check.
    keywordHistory = std::make_unique<KeywordHistory>(searchHistorymax, appDir);
    if (Readable(appDir + QStringLiteral("keywordhistory.ini")))
        keywordHistory->Load();
}

IniWriteResult CompareSettings::Save()
{
    // Found again here, so that Save does not depend on an earlier Load having set it.
    appDir = Platform::programFolder();
    IniFile::WriteOptions options;
    options.rotate = true;
    // The count comes from the file's own "backupcnt" key, which is read here but not among the
    // keys that are written back.
    options.backupCount = backupcnt;
    options.normalize = true;
    // A FIFO or device in place of the file is refused by the rewrite.
    return m_shared.write(appDir + QStringLiteral("tavrin.ini"), options, Stored());
}

IniWriteResult CompareSettings::SaveAtClose()
{
    // The settings are written first, and the history is merged even if that write failed; +=
    // joins both outcomes into the one result. keywordHistory is null until Load has run, and then
    // only the settings are saved.
    IniWriteResult result = Save();
    if (keywordHistory)
        result += keywordHistory->SaveMerged();
    return result;
}

SharedKeys::Store CompareSettings::Stored() const
{
    // Returns a function rather than a list: the members are read when it is called, not when it
    // is made, and this must still exist then. Colours go out as text, so 0x41, 0x3c, 0x50 is
    // stored as "#413c50". The key names have to match those in ReadKeys, or a saved value would
    // not be found again.
    return [this](const SharedKeys::Setter& set) {
        set(QStringLiteral("color/diffbackcolor"), color_diffbackcolor.name());
        set(QStringLiteral("color/diffdeletecolor"), color_diffdeletecolor.name());
        set(QStringLiteral("color/diffinsertcolor"), color_diffinsertcolor.name());
        set(QStringLiteral("mekkelsize"), mekkelsize);
        set(QStringLiteral("autodifftop"), autodifftop);
        set(QStringLiteral("whitespace"), whitespace);
        set(QStringLiteral("sameline"), sameline);
        set(QStringLiteral("backupJumpline"), backupJumpline);
    };
}

void CompareSettings::Install()
{
    // Registers a callback instead of a copy: each call fills a new HighlightSettings from the
    // members as they stand at that moment, so values read by a later Load are in the next one
    // built.
    HighlightSettings::SetSource([this] {
        HighlightSettings h;
        h.backcolor = color_backcolor;
        h.editlockbackcolor = color_editlockbackcolor;
        h.readonlybackcolor = color_readonlybackcolor;
        h.commentcolor = color_commentcolor;
        h.reteralcolor = color_reteralcolor;
        h.keywordcolor = color_keywordcolor;
        h.reservecolor = color_reservecolor;
        h.valuecolor = color_valuecolor;
        h.fnamecolor = color_fnamecolor;
        h.findcolor1 = color_findcolor1;
        h.findcolor2 = color_findcolor2;
        h.langlistNames = langlistNames;
        h.langlistValues = langlistValues;
        return h;
    });
    // The backup rule is supplied the same way. An empty backuppath passes through unchanged.
    BackupSettings::SetSource([this] {
        BackupSettings b;
        b.numbered = backno;
        b.subfolder = backuppath;
        b.maxGenerations = backfilemax;
        b.slenwick = bakslenwick;
        return b;
    });
}

DetectionSettings CompareSettings::detection() const
{
    // A snapshot: a later change to the record does not reach a DetectionSettings already handed
    // out. codechksize was bounded in ReadKeys, while the three newfile values are passed on as
    // stored.
    DetectionSettings d;
    d.codechksize = codechksize;
    d.newfileDetectsize = newfile_detectsize;
    d.newfileCodeset = newfile_codeset;
    d.newfileLb = newfile_lb;
    return d;
}

FindOptions CompareSettings::searchOptions() const
{
    // Filled by position, in the order case, word, regexp. All three are bool, so a swapped pair
    // would still compile and quietly change what a search finds.
    return FindOptions{replace_case, replace_word, replace_regexp};
}

UserAssistStyle CompareSettings::assistStyle() const
{
    // Built anew at each call from the current members, so a caller that keeps a style has to ask
    // again after a Load.
    UserAssistStyle style;
    style.borderColor = color_assistWinBorderColor;
    style.backColor = color_assistWinBackColor;
    style.textColor = color_assistWinTextColor;
    style.font = font_assit;
    return style;
}
