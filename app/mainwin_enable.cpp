// Which of the window's commands can be used: the enabling rule applied to
// the window's state.

#include "app/mainwin.h"

#include "app/actionbuilder.h"
#include "core/editor/processbuffers.h"
#include "core/settings/settings.h"
#include "core/widgets/tabpage.h"
#include "core/editor/textedit.h"
#include "core/editor/keymacro.h"
#include "ui_mainwin.h"

#include <QToolBar>

using namespace Commands;

// Takes a snapshot of the window, lets computeEnabling turn it into a rule, and applies that rule
// to the actions and the two bars. Nothing here watches for changes, so code that alters the lock,
// the split, the font or the mode calls EnableActions afterwards. Without a current editor or
// page, their fields keep the WindowState defaults.
WindowState MainWin::CommandState(bool on) const
{
    WindowState s;
    s.editing = on;
    s.tabCount = GetTabCount();
    s.monospaceFont = monospaceFont;
    if (const TextEdit* editor = GetCurrentTextEdit()) {
        s.colsMode = editor->IsColsMode();
        s.boxselMode = editor->IsBoxselMode();
        s.extraction = editor->IsExtractionView();
        s.readOnly = editor->isReadOnly();
        s.editLock = editor->IsEditLocked();
    }
    if (const TabPage* page = GetCurrentTabPage())
        s.split = page->IsSplit();
    const Settings* settings = Settings::Instance();
    // Unused slots hold NotDefined and are passed over: three entries with one NotDefined add two
    // to the count.
    for (const QString& file : settings->scriptFile) {
        if (file != Settings::NotDefined)
            ++s.userScripts;
    }
    if (const Keymacro* macro = ProcessBuffers::Instance()->keymacro())
        s.macroEvents = macro->Count();
    // isVisible() is also false while a parent of the bar is hidden, so before the window is shown
    // the bar counts as not visible.
    s.replaceBarVisible = form->replaceBar->isVisible();
    return s;
}

void MainWin::SetEnableActions()
{
    EnableActions(true);
}

void MainWin::EnableActions(bool on)
{
    const Enabling rule = computeEnabling(CommandState(on));
    applyEnabling(rule, commandActions, wiredCommands);
    form->replaceBar->setEnabled(rule.replaceBar);
    form->findBar->setEnabled(rule.findBarInputs);
    // The bookmark commands follow the bookmarks of the current document.
    UpdateSioriIcons();
    // The labels are reset only when the rule asks for it. ColsModeChange sets the column labels
    // just before it calls EnableActions, and an unconditional reset would wipe them out.
    if (rule.plainFunctionKeys)
        SetFuncKeyText(0);
}
