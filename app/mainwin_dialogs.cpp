// The settings dialogs of the window: the font dialog, the file property
// dialog and the options dialog, and how their results reach the editors.

#include "app/mainwin.h"

#include "core/settings/settings.h"
#include "core/editor/fixedpitchfont.h"
#include "core/editor/textedit.h"
#include "core/widgets/iniwritenotice.h"
#include "core/widgets/tabpage.h"
#include "app/windowlist.h"
#include "core/settings/cmdconfig.h"
#include "dialogs/cmdkeytablemodel.h"
#include "dialogs/fontselectdialog.h"
#include "dialogs/optiondialog.h"
#include "dialogs/txtpropertydialog.h"
#include "platform/debuglog.h"

#include <QDebug>
#include <QFontInfo>

// Brings the results of three dialogs to the open editors. The font and option paths change the
// Settings instance first, save it, and then refresh editors from it, while the property path
// hands the chosen format to ApplyEncoding. Key records take another way: they are merged into
// cmdConfig and from there given to the editors of this window. Where the font may have changed,
// monospaceFont is worked out again before EnableActions, because CommandState reads it.
void MainWin::onFontSelect()
{
    // One font dialog per window: the previous one goes first.
    delete fontDialog;
    fontDialog = new FontSelectDialog(this);
    connect(fontDialog, &FontSelectDialog::FontChanged, this, &MainWin::onFontChanged);
    fontDialog->show();
}

void MainWin::onFontChanged(QFont& font)
{
    qCDebug(tavrinLog) << "onFontChanged" << font;
    Settings* s = Settings::Instance();
    s->font_text = font;
    monospaceFont = fontIsFixedPitch(fixedPitchFont(font));
    // Only the current editor takes the new font here; ApplySettingsToEditors is what carries
    // s->font_text to the other tabs.
    if (TextEdit* editor = GetCurrentTextEdit()) {
        editor->SetEditorFont(font, true);
        // The marks and the line numbers may have changed with the font.
        editor->updateLineNumberAreaWidth(0);
        editor->viewport()->update();
    }
    IniWriteNotice::show(this, QStringLiteral("tavrin"), s->SaveFont());
    EnableActions(true);
}

void MainWin::PropertyDialogPopup()
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor)
        return;
    // An empty choice changes nothing. A reload asked for on a document without a file name is
    // dropped by ApplyEncoding, which then only sets the format.
    if (const std::optional<txtPropertyDialog::Choice> choice = txtPropertyDialog::Popup(editor->GetEncoding(), this))
        ApplyEncoding(choice->format, choice->reload);
}

void MainWin::ApplySettingsToEditors()
{
    const Settings* s = Settings::Instance();
    monospaceFont = fontIsFixedPitch(fixedPitchFont(s->font_text));
    for (int i = 0; i < GetTabCount(); ++i) {
        TabPage* page = GetTabPage(i);
        // A split page yields both of its views; an unsplit one yields its main editor and a null,
        // which the check below skips.
        for (TextEdit* editor : {page->MainEditor(), page->IsSplit() ? page->SplitOrMainEditor() : nullptr}) {
            if (!editor)
                continue;
            editor->SetEditorFont(s->font_text, true);
            // Hands each editor the lock state it already has, so a locked document stays locked
            // when options change.
            editor->SetEditMode(editor->IsEditLocked() ? EditMode::EditLock : EditMode::Normal);
            editor->UpdateHighlighterMode();
            editor->ApplyLineWrapMode();
            editor->updateLineNumberAreaWidth(0);
            editor->viewport()->update();
        }
    }
    EnableActions(true);
}

void MainWin::ApplyKeyRecords(const QList<CmdKeyRecord>& records)
{
    bool changed = false;
    for (const CmdKeyRecord& record : records) {
        // value() gives an empty default for a command that has no entry, so an empty record for
        // such a command compares equal and does not count as a change.
        if (cmdConfig->shortcuts.value(record.command) != record.shortcut) {
            if (record.shortcut.isEmpty())
                cmdConfig->shortcuts.remove(record.command);
            else
                cmdConfig->shortcuts.insert(record.command, record.shortcut);
            changed = true;
        }
        if (cmdConfig->shortNames.value(record.command) != record.shortName) {
            cmdConfig->shortNames.insert(record.command, record.shortName);
            changed = true;
        }
    }
    // With nothing changed, the key assignments and the editors are left alone.
    if (!changed)
        return;
    ApplyKeyAssignments();
    for (int i = 0; i < GetTabCount(); ++i) {
        TabPage* page = GetTabPage(i);
        page->MainEditor()->SetCmdConfig(cmdConfig);
        if (page->IsSplit())
            page->SplitOrMainEditor()->SetCmdConfig(cmdConfig);
    }
    SetFuncKeyText(0);
}

void MainWin::OptionDialogPopup()
{
    // Nothing is read again from disk afterwards, so documents with unsaved
    // edits keep them and no save question is needed first.
    QList<CmdKeyRecord> records;
    bool keysChanged = false;
    if (!optionDialog::Popup(&records, &keysChanged, this))
        return;
    Settings* s = Settings::Instance();
    IniWriteNotice::show(this, QStringLiteral("tavrin"), s->SaveOptions());
    // The settings are shared by all windows, so each one refreshes its own tabs. Key records
    // follow afterwards, so the function key labels are written last, with the new short names.
    for (MainWin* window : WindowList::Windows())
        window->ApplySettingsToEditors();
    if (keysChanged)
        ApplyKeyRecords(records);
}
