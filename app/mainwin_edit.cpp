// Edit, tab and view commands: clipboard, undo, the clipboard stack and line
// commands, tab moves, the edit lock, the split view, wrapping and box
// selection, on the current editor.

#include "app/mainwin.h"

#include "core/settings/settings.h"
#include "core/widgets/tabpage.h"
#include "core/widgets/tabwidget.h"
#include "core/editor/textedit.h"

#include <QAction>
#include <QIcon>
#include <QLabel>

TextEdit* MainWin::EditableTextEdit(bool lockToo) const
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor || editor->isReadOnly() || (lockToo && editor->IsEditLocked()))
        return nullptr;
    return editor;
}

void MainWin::RunOnEditable(void (TextEdit::*operation)(), bool lockToo)
{
    if (TextEdit* editor = EditableTextEdit(lockToo))
        (editor->*operation)();
}

// ---- Clipboard and undo: the editor's operations keep the edit lock ----

void MainWin::Copy()
{
    // Copying changes nothing, so a read-only document may be copied.
    if (TextEdit* editor = GetCurrentTextEdit())
        editor->Copy();
}

void MainWin::Cut()
{
    RunOnEditable(&TextEdit::Cut);
}

void MainWin::Paste()
{
    RunOnEditable(&TextEdit::Paste);
}

void MainWin::SelectAll()
{
    if (TextEdit* editor = GetCurrentTextEdit())
        editor->selectAll();
}

void MainWin::Undo()
{
    RunOnEditable(&TextEdit::Undo);
}

void MainWin::Redo()
{
    RunOnEditable(&TextEdit::Redo);
}

// ---- Line commands and the clipboard stack ----

// The line copy and cut leave the edit lock to their callers.
void MainWin::LineCut()
{
    if (TextEdit* editor = EditableTextEdit(true))
        editor->LineCopyCut(false);
}

void MainWin::LineCopy()
{
    if (TextEdit* editor = EditableTextEdit(true))
        editor->LineCopyCut(true);
}

void MainWin::LinePush()
{
    RunOnEditable(&TextEdit::LinePush);
}

void MainWin::StackPaste()
{
    RunOnEditable(&TextEdit::StackPaste);
}

// The chosen entry is inserted without further checks, so the menu is
// offered only where the text may change.
void MainWin::SelectPaste()
{
    RunOnEditable(&TextEdit::SelectPaste, true);
}

// ---- Tabs ----

void MainWin::FirstTab()
{
    if (GetTabCount() > 0)
        SetCurrentTab(0);
}

void MainWin::LastTab()
{
    if (GetTabCount() > 0)
        SetCurrentTab(GetTabCount() - 1);
}

// ---- Edit lock, split view, wrapping ----

void MainWin::OnEditLock()
{
    TabPage* page = GetCurrentTabPage();
    TextEdit* editor = EditableTextEdit(false);
    if (!page || !editor)
        return;
    const bool lock = !editor->IsEditLocked();
    // Both views of a split tab show one document: both take the lock.
    page->MainEditor()->SetEditMode(lock ? EditMode::EditLock : EditMode::Normal);
    if (page->IsSplit())
        page->SplitOrMainEditor()->SetEditMode(lock ? EditMode::EditLock : EditMode::Normal);
    GetTabWidget()->setTabIcon(IndexOfPage(page), lock ? QIcon(QStringLiteral(":icon/lock.png")) : QIcon());
    EnableActions(true);
}

void MainWin::duplicateWin()
{
    TabPage* page = GetCurrentTabPage();
    const TextEdit* current = GetCurrentTextEdit();
    if (!page || !current || current->IsColsMode())
        return;
    TextEdit* main = page->MainEditor();
    if (TextEdit* second = page->ToggleSplitView(main->document())) {
        // The second view shares the document and its record.
        ConnectEditor(second);
        second->setFocus(Qt::OtherFocusReason);
    } else {
        main->setFocus(Qt::OtherFocusReason);
    }
    EnableActions(true);
}

void MainWin::LineWrapMode()
{
    Settings* s = Settings::Instance();
    s->linewrap = !s->linewrap;
    Action(QStringLiteral("lineWrap"))->setChecked(s->linewrap);
    if (TextEdit* editor = GetCurrentTextEdit()) {
        editor->ApplyLineWrapMode();
        editor->viewport()->update();
    }
}

// ---- Box selection ----

void MainWin::ToggleBoxselMode()
{
    // The command both starts and ends the mode, from its key, menu entry,
    // tool-bar button and function key alike.
    if (const TextEdit* editor = GetCurrentTextEdit())
        BoxselMode(!editor->IsBoxselMode());
}

void MainWin::BoxselMode(bool mode)
{
    // An editor ends its own box (Escape, a copy); the command starts one in
    // the current editor.
    TextEdit* editor = qobject_cast<TextEdit*>(sender());
    if (!editor)
        editor = GetCurrentTextEdit();
    if (!editor || editor->IsColsMode() || editor->isReadOnly())
        return;
    editor->SetBoxselMode(mode);
    if (editor->IsBoxselMode()) {
        selectModeLabel->setText(QStringLiteral("◆矩形選択◆"));
        editor->BoxselStart();
        editor->UpdateBoxselArea();
        EnableActions(false);
    } else {
        selectModeLabel->clear();
        editor->ClearBoxselArea();
        editor->SlotCursorPositionChanged();
        EnableActions(true);
    }
}
