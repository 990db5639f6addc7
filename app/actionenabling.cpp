#include "app/actionenabling.h"

#include "app/actiontable.h"

#include <initializer_list>

namespace Commands {

Enabling computeEnabling(const WindowState& s)
{
    Enabling out;
    QHash<QString, bool>& a = out.actions;
    auto set = [&a](std::initializer_list<const char*> ids, bool on) {
        for (const char* id : ids)
            a.insert(QString::fromLatin1(id), on);
    };
    auto setUserScripts = [&a](bool on) {
        for (int n = 1; n <= UserScriptSlots; ++n)
            a.insert(userScriptCommand(n), on);
    };

    const bool T = s.tabCount > 0;
    // A box selection in the current editor turns editing off whatever the
    // caller passed, so that a later call for another state change cannot
    // re-enable editing commands while the box is active.
    const bool e = s.editing && !(T && s.boxselMode);

    // Later steps override earlier ones for the same action.
    set({"exit", "newAct", "openAct", "helpManual", "helpVersion", "helpMail", "helpAboutQt", "wkgrpLoadAct"}, true);
    set({"printAct", "previewAct", "expPdfAct", "printpropertyAct", "pelquorAct", "autogrepAct", "nexttabAct",
            "prevtabAct", "firsttabAct", "lasttabAct", "undoAct", "redoAct", "copyAct", "linetopAct", "lineendAct",
            "searchCaseAct", "searchWordAct", "searchRegexpAct", "fontSelectAct"},
        e);
    set({"slenwickAct"}, false);
    set({"closeAct", "compareAct", "smallviewAct", "cppheaderjumpAct", "cppfuncjumpAct", "exec1Act", "exec2Act",
            "exec3Act", "colsmodeAct", "scriptAddAct", "scriptExecAct", "scriptDebugExecAct", "keymacroStartAct",
            "keymacroRepeatAct", "keymacroSaveAct", "keymacroLoadAct", "backupDlgAct"},
        false);
    setUserScripts(false);

    // Column mode turns off most commands.
    const bool e1 = e && !(T && s.colsMode);
    if (T) {
        set({"colsmodeAct"}, s.monospaceFont);
        set({"closeAct"}, true);
        if (s.tabCount > 1)
            set({"compareAct"}, e1);
        if (s.split)
            set({"compareAct"}, e1);
        else
            set({"smallviewAct"}, e1);
        set({"cppheaderjumpAct", "cppfuncjumpAct", "exec1Act", "exec2Act", "exec3Act"}, e1);
        setUserScripts(e1);
        if (s.userScripts < UserScriptSlots)
            set({"scriptAddAct"}, e1);
        set({"scriptExecAct", "scriptDebugExecAct", "keymacroStartAct"}, e1);
        if (s.macroEvents > 0)
            set({"keymacroRepeatAct", "keymacroSaveAct"}, e1);
        set({"keymacroLoadAct", "backupDlgAct"}, e1);
    }
    set({"slenwickAct"}, false);

    set({"pelquorAct", "autogrepAct", "inputwordAct", "boxselAct", "duplicateAct", "tabspcAct", "spctabAct",
            "cvtupperAct", "cvtlowerAct", "cvtzenAct", "cvtKatakana", "cvtKataHan", "cvtKataZen", "cvtHiragana",
            "cvthanAct", "alignAct", "byreturnAct", "byreturnAutoAct", "autoformatAct", "regexpselectAct",
            "stackbufclr", "sortAct", "uniqAct", "ununiqAct", "onlyAct", "containAct", "notcontainAct",
            "docProperty", "reloadShiftJIS", "reloadEUCJP", "reloadISO2022JP", "reloadUTF8", "reloadUTF8Bom",
            "reloadUTF16LE", "reloadUTF16LEBom", "reloadUTF16BE", "reloadUTF16BEBom", "reloadUTF32LE",
            "reloadUTF32LEBom", "reloadUTF32BE", "reloadUTF32BEBom", "saveUTF8BomLF", "saveUTF8CRLF", "findbarAct"},
        e1);
    out.findBarInputs = e1;
    set({"linecutAct", "linecopyAct", "linepushAct", "selectpastAct", "editLock", "lineWrap", "getwordAct",
            "findnextAct", "findprevAct", "findnextAct2", "findprevAct2", "extractionAct", "unextractionAct"},
        e1);
    if (T) {
        set({"extractionAct"}, e1 && !s.extraction);
        set({"unextractionAct"}, e1 && s.extraction);
        // A box spans lines that stand under one another in the text, which
        // the extraction view does not show so.
        if (s.extraction)
            set({"boxselAct"}, false);
    }
    set({"topAct", "endAct", "selectAllAct", "optionAct", "jumplineAct", "wkgrpSaveAct"}, e1);

    // Read-only and edit-locked documents cannot be changed or saved; an
    // edit-locked but writable one keeps the lock toggle to lift the lock.
    const bool e2 = e1 && !(T && (s.readOnly || s.editLock));
    if (T && s.readOnly)
        set({"editLock"}, false);
    set({"backupGrep", "replacebarAct"}, e2);
    set({"replaceAllAct", "replaceOneAct", "replaceNextAct"}, e2 && s.replaceBarVisible);
    out.replaceBar = e2;
    set({"stackpasteAct", "pasteAct", "cutAct", "saveAct", "allSaveAct", "saveAsAct", "selsaveAct", "snippetsAct"},
        e2);

    // A box selection is copied and cut from the menus and tool bars as by
    // its keys, and the tabs stay open to the mouse: a box is no reason to
    // keep the window's commands out of reach of the pointer. The
    // box-selection command also ends the mode, so the mode keeps it.
    if (T && s.boxselMode) {
        set({"boxselAct"}, true);
        set({"copyAct", "nexttabAct", "prevtabAct", "firsttabAct", "lasttabAct"}, true);
        set({"cutAct"}, !s.readOnly && !s.editLock);
    }

    out.plainFunctionKeys = T && !s.colsMode;
    return out;
}

}  // namespace Commands
