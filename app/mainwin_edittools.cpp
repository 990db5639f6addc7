// The editing tools of the window: column mode, the line tools, jump to a
// line and fold at a column, and the key-macro commands.

#include "app/mainwin.h"

#include "app/edittools.h"
#include "core/editor/colsmode.h"
#include "core/editor/textedit.h"
#include "tools/wordinput.h"

#include <QAction>

#include <functional>

// Connects the tool commands to the code that runs them, and carries out column mode and line-end
// alignment itself. WireToolCommands creates editTools before the commands that call it can be
// triggered, and notes each wired id in wiredCommands, which EnableActions passes on when it
// applies its rule. IsLoadFinished may be asked before that: a null editTools counts as no filter
// running, so only a load in progress makes it false then.
bool MainWin::IsLoadFinished() const
{
    return !loadProgress.Active() && !(editTools && editTools->FilterRunning());
}

void MainWin::WireToolCommands()
{
    editTools = new EditTools(this);
    ColsMode::SetWordAsker(&WordInput::Ask);
    const auto wire = [this](const char* id, std::function<void()> run) {
        QAction* action = Action(QString::fromLatin1(id));
        // The id must name an existing action; the assertion checks this in debug builds only.
        Q_ASSERT(action);
        // The connection keeps its own copy of run, which therefore outlives this function, and it
        // ends with the window, its context object.
        connect(action, &QAction::triggered, this, [run] { run(); });
        wiredCommands.insert(QString::fromLatin1(id));
    };
    wire("colsmodeAct", [this] { ColsModeChange(); });
    wire("alignAct", [this] { AlignLineEnd(); });
    wire("sortAct", [this] { editTools->SortOptionDialogPopup(); });
    wire("uniqAct", [this] { editTools->UniqDialogPopup(0); });
    wire("ununiqAct", [this] { editTools->UniqDialogPopup(1); });
    wire("onlyAct", [this] { editTools->UniqDialogPopup(2); });
    wire("containAct", [this] { editTools->ContainDialogPopup(3); });
    wire("notcontainAct", [this] { editTools->ContainDialogPopup(4); });
    wire("regexpselectAct", [this] { editTools->RegexpSelectDialogPopup(); });
    wire("byreturnAct", [this] { editTools->ByReturn(); });
    wire("keymacroStartAct", [this] { KeymacroStart(); });
    wire("keymacroRepeatAct", [this] { KeymacroRepeat(); });
    wire("keymacroSaveAct", [this] { KeymacroSave(); });
    wire("keymacroLoadAct", [this] { KeymacroLoad(); });
    // A second connection would open the dialog twice for one trigger, so an id that is already
    // wired is left as it is.
    if (!wiredCommands.contains(QStringLiteral("jumplineAct")))
        wire("jumplineAct", [this] { editTools->JumpLineDialogPopup(); });
}

void MainWin::ColsModeChange()
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor)
        return;
    // Only switching on can be refused. An editor already in column mode may leave it even if it
    // is read-only or locked.
    const bool on = !editor->IsColsMode();
    // A read-only or locked document takes no column edits.
    if (on && (editor->isReadOnly() || editor->IsEditLocked()))
        return;
    editor->SetColsMode(on);
    if (on) {
        SetFuncKeyCols();
    } else {
        SetFuncKeyText(0);
        const LineColumn place = editor->GetLineColumn();
        const QTextCursor cursor = editor->textCursor();
        CursorInfo(place.line, place.column, editor->document()->characterAt(cursor.position()));
    }
    EnableActions(true);
}

void MainWin::AlignLineEnd()
{
    TextEdit* editor = GetCurrentTextEdit();
    if (editor && !editor->isReadOnly() && !editor->IsEditLocked())
        editor->AlignLineEnd();
}
