/*
 * Turns space-separated word strings into the menu and tool bar tables. items() parses one string
 * into typed entries, and menu() adds an id, a title and the menu-bar flag. menuLayouts() and
 * toolBarLayouts() build their tables on the first call and hand out references to them from then
 * on. The tables hold ids, not action or widget objects, so a caller has to look up what an id
 * stands for, with findMenuLayout() for a submenu.
 */
#include "app/menulayout.h"

#include <QStringList>

namespace Commands {

// Each value has to equal the word after "*" in the tables below: "*recentFiles" becomes a
// placeholder with the id "recentFiles". The compiler does not compare the two, so change both
// together. The extern declarations in the header give these constants external linkage, which a
// const at namespace scope lacks by default.
const char* const RecentFilesPlace = "recentFiles";
const char* const KeymacroFilesPlace = "keymacroFiles";
const char* const UserScriptsPlace = "userScripts";
const char* const FindInputsPlace = "findInputs";
const char* const FindInputs2Place = "findInputs2";
const char* const ReplaceBarPlace = "replaceInputs";

namespace {

// Items written as words: "|" a separator, ">id" a submenu, "*id" a place
// filled at run time, anything else an action id.
QVector<LayoutItem> items(const char* words)
{
    QVector<LayoutItem> list;
    // Long lists are adjacent literals that the compiler joins, so a literal that continues on the
    // next line ends in a space; without it two ids would fuse into one. Empty parts are skipped,
    // so a doubled space adds no item.
    for (const QString& w : QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // Words are not checked against any table: a misspelt id still becomes an Action item. "|
        // >backupMenu saveAct" gives a Separator without an id, a Submenu "backupMenu" and an
        // Action "saveAct".
        if (w == QLatin1String("|"))
            list.append({LayoutItem::Separator, QString()});
        else if (w.startsWith(QLatin1Char('>')))
            list.append({LayoutItem::Submenu, w.mid(1)});
        else if (w.startsWith(QLatin1Char('*')))
            list.append({LayoutItem::Placeholder, w.mid(1)});
        else
            list.append({LayoutItem::Action, w});
    }
    return list;
}

MenuLayout menu(const char* id, const char* title, bool inMenuBar, const char* words)
{
    // Titles hold Japanese text and are decoded as UTF-8; ids are plain ASCII, for which Latin-1
    // is enough. The "&" in a title marks the mnemonic key.
    return {QString::fromLatin1(id), QString::fromUtf8(title), inMenuBar, items(words)};
}

}  // namespace

const QVector<MenuLayout>& menuLayouts()
{
    // Built once and const, so references and pointers into it stay valid while the program runs.
    // A new submenu takes an entry with false above its holder, and a ">" word there with the same
    // id.
    static const QVector<MenuLayout> menus = {
        menu("encodeMenu", "(&E)エンコード", false,
            "saveUTF8BomLF saveUTF8CRLF | reloadShiftJIS reloadEUCJP reloadISO2022JP reloadUTF8 reloadUTF8Bom "
            "reloadUTF16BE reloadUTF16BEBom reloadUTF16LE reloadUTF16LEBom "
            "reloadUTF32BE reloadUTF32BEBom reloadUTF32LE reloadUTF32LEBom"),
        menu("backupMenu", "(&B)バックアップ", false, "backupDlgAct backupGrep"),
        menu("recentFilesMenu", "(&H)最近開いたファイル", false, "*recentFiles"),
        menu("fileMenu", "(&F)ファイル", true,
            "newAct openAct | >recentFilesMenu | closeAct saveAct saveAsAct allSaveAct | >backupMenu | "
            "docProperty >encodeMenu | wkgrpSaveAct wkgrpLoadAct | snippetsAct selsaveAct | "
            "printpropertyAct previewAct printAct expPdfAct | exit"),
        menu("convertMenu", "(&V)文字変換", false,
            "cvtupperAct cvtlowerAct | cvtzenAct cvthanAct cvtHiragana cvtKatakana cvtKataHan cvtKataZen | "
            "tabspcAct spctabAct | menuConvertAct"),
        menu("jumpMenu", "(&J)ジャンプ", false,
            "topAct endAct linetopAct lineendAct | jumplineAct | "
            "keySiori1Act keySiori2Act keySiori3Act keySiori4Act sioriClrAct | "
            "keySiori1JumpAct keySiori2JumpAct keySiori3JumpAct keySiori4JumpAct keySiori5JumpAct | menuJumpAct"),
        menu("editMenu", "(&E)編集", true,
            ">convertMenu >jumpMenu | nexttabAct prevtabAct lasttabAct firsttabAct | copyAct cutAct pasteAct | "
            "selectAllAct | undoAct redoAct | inputwordAct duplicateAct boxselAct colsmodeAct | "
            "linecutAct linecopyAct linepushAct stackpasteAct selectpastAct | editLock | lineWrap | fontSelectAct"),
        menu("findMenu", "(&W)検索・置換", true,
            "getwordAct findbarAct findprevAct findnextAct | findprevAct2 findnextAct2 | "
            "replacebarAct replaceNextAct replaceOneAct replaceAllAct | autogrepAct pelquorAct slenwickAct | "
            "extractionAct unextractionAct | searchCaseAct searchWordAct searchRegexpAct"),
        menu("toolMenu", "(&T)ツール", true,
            "optionAct | sortAct uniqAct ununiqAct onlyAct | alignAct byreturnAct regexpselectAct | "
            "containAct notcontainAct | stackbufclr smallviewAct | exec1Act exec2Act exec3Act"),
        menu("keymacroMenu", "(&K)キーマクロ", false,
            "keymacroStartAct keymacroRepeatAct | *keymacroFiles | keymacroSaveAct keymacroLoadAct"),
        menu("userScriptMenu", "ユーザー設定スクリプト", false, "scriptAddAct *userScripts"),
        menu("extensionMenu", "(&X)拡張", true,
            ">keymacroMenu | langSnippetsAct >userScriptMenu scriptExecAct scriptDebugExecAct | "
            "autoformatAct byreturnAutoAct | compareAct | cppheaderjumpAct cppfuncjumpAct"),
        menu("helpMenu", "(&H)ヘルプ", true, "helpManual helpVersion helpMail helpAboutQt"),
    };
    return menus;
}

const MenuLayout* findMenuLayout(const QString& id)
{
    // The loop variable must stay a reference: the returned pointer leads into the static table,
    // and a copy would be gone on return. The comparison is case-sensitive, and an unknown id ends
    // in nullptr.
    for (const MenuLayout& m : menuLayouts()) {
        if (m.id == id)
            return &m;
    }
    return nullptr;
}

const QVector<ToolBarLayout>& toolBarLayouts()
{
    // Same word syntax as the menus, though no bar uses ">".
    static const QVector<ToolBarLayout> bars = {
        {"mainToolBar",
            items("newAct openAct saveAct allSaveAct saveAsAct wkgrpSaveAct optionAct snippetsAct backupDlgAct")},
        {"editToolBar", items("copyAct cutAct pasteAct selectAllAct undoAct redoAct fontSelectAct")},
        {"findBar",
            items("*findInputs findnextAct findprevAct extractionAct unextractionAct | *findInputs2 findnextAct2 "
                  "findprevAct2")},
        {"replaceBar", items("*replaceInputs")},
        {"sioriToolBar",
            items("topAct endAct linetopAct lineendAct sioriButton1 sioriButton2 sioriButton3 sioriButton4 "
                  "sioriButton5 sioriClrAct smallviewAct")},
    };
    return bars;
}

}  // namespace Commands
