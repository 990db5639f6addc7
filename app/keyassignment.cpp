/*
 * Gives the window's actions the shortcuts and tool tips that follow from the key table.
 * commandList fixes which commands take part, and applyKeyAssignments walks it twice: first it
 * sets the shortcuts and enters the actions into the table, then it builds the tool tips from the
 * shortcuts the actions now have. A command without an action is passed over in both walks.
 */
#include "app/keyassignment.h"

#include "app/actiontable.h"
#include "core/settings/cmdconfig.h"
#include "core/widgets/plaintext.h"

#include <QAction>
#include <QRegularExpression>

namespace Commands {

const QStringList& commandList()
{
    // Built by the lambda on the first call only; later calls return the same list, so the
    // reference stays valid and callers need no copy.
    static const QStringList list = [] {
        const char* const before[] = {"newAct", "openAct", "closeAct", "saveAct", "allSaveAct", "findnextAct",
            "findprevAct", "findnextAct2", "findprevAct2", "replacebarAct", "replaceNextAct", "replaceOneAct",
            "replaceAllAct", "findbarAct", "copyAct", "cutAct", "pasteAct", "selectAllAct", "undoAct", "redoAct",
            "getwordAct", "inputwordAct", "boxselAct", "duplicateAct", "tabspcAct", "spctabAct", "cvtupperAct",
            "cvtlowerAct", "cvtzenAct", "cvthanAct", "prevtabAct", "nexttabAct", "lasttabAct", "firsttabAct",
            "linecutAct", "linecopyAct", "linepushAct", "stackpasteAct", "selectpastAct", "wkgrpSaveAct",
            "wkgrpLoadAct", "topAct", "endAct", "linetopAct", "lineendAct", "exec1Act", "exec2Act", "exec3Act",
            "keySiori1Act", "keySiori1JumpAct", "keySiori2Act", "keySiori2JumpAct", "keySiori3Act",
            "keySiori3JumpAct", "keySiori4Act", "keySiori4JumpAct", "keySiori5JumpAct", "sioriClrAct", "selsaveAct",
            "snippetsAct", "jumplineAct", "sortAct", "uniqAct", "ununiqAct", "onlyAct", "containAct",
            "notcontainAct", "stackbufclr", "alignAct", "byreturnAct", "byreturnAutoAct", "autoformatAct",
            "regexpselectAct", "pelquorAct", "slenwickAct", "autogrepAct", "extractionAct", "unextractionAct",
            "keymacroStartAct", "keymacroRepeatAct", "keymacroSaveAct", "keymacroLoadAct", "compareAct",
            "cppheaderjumpAct", "cppfuncjumpAct", "langSnippetsAct", "colsmodeAct", "backupDlgAct", "optionAct",
            "saveAsAct", "smallviewAct", "scriptAddAct", "scriptExecAct", "scriptDebugExecAct"};
        const char* const after[] = {"printAct", "previewAct", "expPdfAct", "printpropertyAct", "searchCaseAct",
            "searchWordAct", "searchRegexpAct", "fontSelectAct", "menuConvertAct", "menuJumpAct"};
        QStringList l;
        for (const char* name : before)
            l << QString::fromLatin1(name);
        // The script commands are numbered from 1 and stand between the two fixed groups; a larger
        // UserScriptSlots needs no new names here.
        for (int n = 1; n <= UserScriptSlots; ++n)
            l << userScriptCommand(n);
        for (const char* name : after)
            l << QString::fromLatin1(name);
        return l;
    }();
    return list;
}

bool takesToolTip(const QString& command)
{
    return command != QLatin1String("langSnippetsAct") && commandList().contains(command);
}

QKeySequence shortcutFor(const QString& command, const QHash<QString, QString>& shortcuts)
{
    const auto it = shortcuts.constFind(command);
    if (it == shortcuts.cend())
        return QKeySequence();
    // The key table keeps every accepted key in portable text; reading it
    // back in the same format gives the key it checked.
    return QKeySequence::fromString(it.value(), QKeySequence::PortableText);
}

QString actionToolTip(const QString& text, const QKeySequence& shortcut)
{
    // Matches a bracketed mnemonic with a capital letter, so "開く(&O)" becomes "開く". It is removed
    // whole, since taking out only the "&" would leave "(O)" in the tip.
    static const QRegularExpression mnemonic(QStringLiteral("\\(&[A-Z]\\)"));
    QString tip = text;
    tip.remove(mnemonic);
    tip = PlainText::fromActionText(tip);
    // For "開く" and Ctrl+O the tip is these two parts with an ideographic space (U+3000) between
    // them.
    return tip + QChar(0x3000) + shortcut.toString(QKeySequence::PortableText);
}

void applyKeyAssignments(CmdConfig& table, const QHash<QString, QAction*>& actions)
{
    const QHash<QString, QString> shortcuts = table.Shortcuts();
    for (const QString& command : commandList()) {
        QAction* action = actions.value(command);
        if (!action)
            continue;
        // A command that the key table does not list gets an empty sequence, which takes away a
        // shortcut the action had before.
        action->setShortcut(shortcutFor(command, shortcuts));
        table.actions.insert(command, action);
    }
    // Tool tips once every shortcut is final.
    for (const QString& command : commandList()) {
        QAction* action = actions.value(command);
        if (action && takesToolTip(command))
            action->setToolTip(actionToolTip(action->text(), action->shortcut()));
    }
}

}  // namespace Commands
