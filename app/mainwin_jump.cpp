// Jumps to the ends of the document and of the line, the four bookmarks of
// a document, and the window's cursor history as the fifth bookmark; the
// wiring of the find, replace and jump commands.

#include "app/mainwin.h"

#include "app/actionbuilder.h"
#include "app/windowlist.h"
#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "platform/debuglog.h"
#include "ui_mainwin.h"

#include <QAction>
#include <QGuiApplication>
#include <QHash>
#include <QTextBlock>

using namespace Commands;

namespace {

// The number each jump or bookmark command stands for, by its action id:
// the id travels in the action's data, which the key assignments leave
// alone (they rewrite the tool tips and shortcuts).
int commandNumber(const QObject* sender)
{
    // Numbers repeat between the groups, because each handler serves only its own ids: 1 is the
    // top of the document for JumpCursor and the first bookmark for the others. Number 5 has ids
    // for jumping but no keySiori id for setting.
    static const QHash<QString, int> numbers = {
        {"topAct", 1}, {"endAct", 2}, {"linetopAct", 3}, {"lineendAct", 4},
        {"keySiori1Act", 1}, {"keySiori2Act", 2}, {"keySiori3Act", 3}, {"keySiori4Act", 4},
        {"keySiori1JumpAct", 1}, {"keySiori2JumpAct", 2}, {"keySiori3JumpAct", 3}, {"keySiori4JumpAct", 4},
        {"keySiori5JumpAct", 5},
        {"sioriButton1", 1}, {"sioriButton2", 2}, {"sioriButton3", 3}, {"sioriButton4", 4}, {"sioriButton5", 5},
    };
    // An id that is not in the table gives 0, which SioriJump, SetSiori and JumpToSiori turn away.
    return numbers.value(actionId(qobject_cast<const QAction*>(sender)), 0);
}

QString buttonId(int n)
{
    return QStringLiteral("sioriButton%1").arg(n);
}

}  // namespace

void MainWin::WireFindCommands()
{
    WireAction("findnextAct", &MainWin::Findnext);
    WireAction("findprevAct", &MainWin::Findprev);
    WireAction("findnextAct2", &MainWin::Findnext2);
    WireAction("findprevAct2", &MainWin::Findprev2);
    WireAction("replacebarAct", &MainWin::ReplacebarOnOff);
    WireAction("replaceNextAct", &MainWin::ReplaceSkip);
    WireAction("replaceOneAct", &MainWin::ReplaceOne);
    WireAction("replaceAllAct", &MainWin::ReplaceAll);
    WireAction("findbarAct", &MainWin::FindbarOn);
    WireAction("extractionAct", &MainWin::Extraction);
    WireAction("unextractionAct", &MainWin::UnExtraction);
    WireAction("getwordAct", &MainWin::GetSearchKeyword);
    WireAction("inputwordAct", &MainWin::InputWordCommand);
    WireAction("searchCaseAct", &MainWin::OnClick_key1_case);
    WireAction("searchWordAct", &MainWin::OnClick_key1_word);
    WireAction("searchRegexpAct", &MainWin::OnClick_key1_regexp);

    for (const char* id : {"topAct", "endAct", "linetopAct", "lineendAct"})
        WireAction(id, &MainWin::JumpCursor);
    // The sioriButton actions both jump and mark, so they have a handler of their own. The
    // keySiori actions split this into one command for marking and one for jumping.
    for (const char* id : {"sioriButton1", "sioriButton2", "sioriButton3", "sioriButton4", "sioriButton5"})
        WireAction(id, &MainWin::SioriJump);
    for (const char* id : {"keySiori1Act", "keySiori2Act", "keySiori3Act", "keySiori4Act"})
        WireAction(id, &MainWin::KeySetSiori);
    for (const char* id :
        {"keySiori1JumpAct", "keySiori2JumpAct", "keySiori3JumpAct", "keySiori4JumpAct", "keySiori5JumpAct"})
        WireAction(id, &MainWin::KeySioriJump);
    WireAction("sioriClrAct", &MainWin::SioriClear);
}

void MainWin::JumpCursor()
{
    const int n = commandNumber(sender());
    if (TextEdit* editor = GetCurrentTextEdit())
        editor->JumpCursor(n);
}

void MainWin::KeySetSiori()
{
    SetSiori(commandNumber(sender()));
}

void MainWin::KeySioriJump()
{
    JumpToSiori(commandNumber(sender()));
}

void MainWin::SioriJump()
{
    TextEdit* editor = GetCurrentTextEdit();
    const int n = commandNumber(sender());
    if (!editor || editor->IsColsMode() || n == 0)
        return;
    if (n == 5) {
        JumpCursorHistory();
        return;
    }
    int line = 0;
    int column = 0;
    // Commands count bookmarks from 1 and the editor's slots from 0, so button 3 reads slot 2. A
    // line of 0 means that the slot holds no bookmark.
    editor->GetSiori(n - 1, line, column);
    // A button jumps to its bookmark; without one, or with Shift, it marks.
    if (line > 0 && !(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier))
        editor->JumpLineColumn(line, column);
    else
        SetSiori(n);
}

void MainWin::SioriClear()
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor)
        return;
    editor->SioriClear();
    editor->update();
    // Without this the flags of the cleared bookmarks would keep their set icons, since icons
    // change only in UpdateSioriIcons.
    UpdateSioriIcons();
}

void MainWin::SioriMenuJump()
{
    auto* action = qobject_cast<QAction*>(sender());
    TextEdit* editor = GetCurrentTextEdit();
    if (!action || !editor)
        return;
    bool ok = false;
    // The target is read from the first six characters of the menu text: "    42 int x" gives 42.
    // If they hold no number, the menu entry does not move the cursor.
    const int line = action->text().left(6).trimmed().toInt(&ok);
    if (ok)
        editor->JumpLineColumn(line, 0);
}

void MainWin::RecordCursorPlace()
{
    // SetSiori(5) adds a place only while the walk is at position 0. Without the reset, a user in
    // the middle of the cursor history would have nothing recorded.
    historyWalk.reset();
    SetSiori(5);
}

void MainWin::SetSiori(int n)
{
    TextEdit* editor = GetCurrentTextEdit();
    if (n <= 0 || n > 5 || !editor || editor->IsColsMode())
        return;
    // Blocks are counted from 0 and stored lines from 1, so the first line is kept as 1 and 0
    // stays free to mean no bookmark.
    const int line = editor->textCursor().blockNumber() + 1;
    const int column = editor->GetDisplayColumn();
    if (n == 5) {
        // A place added in the middle of a walk would change the list that is being stepped
        // through, so recording waits until the walk is back at its start.
        if (historyWalk.position() == 0)
            cursorHistory->AddPosition(editor->GetFileName(), line, column, Settings::Instance()->cursorhistmax);
    } else {
        editor->SetSiori(n - 1, line, column);
    }
    UpdateSioriIcons();
}

void MainWin::JumpToSiori(int n)
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor || editor->IsColsMode() || n <= 0 || n > 5)
        return;
    if (n == 5) {
        JumpCursorHistory();
        return;
    }
    int line = 0;
    int column = 0;
    // Unlike SioriJump, an empty bookmark is ignored here and not set.
    if (editor->GetSiori(n - 1, line, column) && line > 0)
        editor->JumpLineColumn(line, column);
}

void MainWin::JumpCursorHistory()
{
    TextEdit* editor = GetCurrentTextEdit();
    if (editor && !editor->IsColsMode()) {
        // The first step of a walk stores the place it starts from, so the user can come back to
        // it. This has to happen before step(), which is given the entry count including that
        // place.
        if (historyWalk.position() == 0) {
            cursorHistory->AddPosition(editor->GetFileName(), editor->textCursor().blockNumber() + 1,
                editor->GetDisplayColumn(), Settings::Instance()->cursorhistmax);
        }
        UpdateSioriIcons();
    }
    // Nothing to go to in an empty history.
    const int index = historyWalk.step(cursorHistory->count());
    if (index < 0)
        return;
    // The entry is held by value, so it stays valid if opening a document changes the history.
    const CursorHistoryEntry entry = cursorHistory->at(index);
    qCDebug(tavrinLog).noquote() << "KeySioriJump5" << index << entry.fileName << entry.line << entry.column;
    if (entry.fileName.isEmpty()) {
        // An unnamed document can only be the current one.
        if (editor)
            editor->JumpLineColumn(entry.line, entry.column);
    } else if (!WindowList::ActivateOpenFile(entry.fileName, entry.line, entry.column)) {
        OpenFileInNewTab(entry.fileName, entry.line, entry.column, false);
    }
    // The editor is asked for again, because the jump may have brought another tab to the front.
    if (TextEdit* current = GetCurrentTextEdit())
        current->setFocus(Qt::OtherFocusReason);
}

// First puts all flags into their unset look, then marks those that the current document has.
// Calling it after each change of tab, mode or bookmarks is enough, as nothing is carried over
// from the last call.
void MainWin::UpdateSioriIcons()
{
    auto setIcon = [this](const QString& id, const QString& icon) {
        if (QAction* a = Action(id))
            a->setIcon(QIcon(icon));
    };
    auto setEnabled = [this](const QString& id, bool on) {
        if (QAction* a = Action(id))
            a->setEnabled(on);
    };
    for (int n = 1; n <= 5; ++n) {
        setIcon(buttonId(n), QStringLiteral(":/icon/flag%1.png").arg(n));
        setIcon(QStringLiteral("keySiori%1JumpAct").arg(n), QStringLiteral(":/icon/flag%1y.png").arg(n));
        // Jump commands start disabled and are switched on below only for bookmarks that exist.
        // The sioriButton actions are treated differently, because an empty one can still be used
        // to set its bookmark.
        setEnabled(QStringLiteral("keySiori%1JumpAct").arg(n), false);
        if (n <= 4)
            setIcon(QStringLiteral("keySiori%1Act").arg(n), QStringLiteral(":/icon/flag%1.png").arg(n));
    }
    bool enabled = false;
    if (GetTabCount() > 0) {
        TextEdit* editor = GetCurrentTextEdit();
        if (!editor)
            return;
        // In column mode set bookmarks keep their set icon, but the commands are disabled, in line
        // with the handlers, which return early in that mode.
        enabled = !editor->IsColsMode();
        for (int n = 1; n <= 4; ++n) {
            int line = 0;
            int column = 0;
            if (editor->GetSiori(n - 1, line, column)) {
                setIcon(buttonId(n), QStringLiteral(":/icon/flag%1y.png").arg(n));
                setEnabled(QStringLiteral("keySiori%1JumpAct").arg(n), enabled);
            }
        }
        // The fifth flag depends on the window's cursor history and not on the document, so it can
        // be set where the document has no bookmarks.
        if (!cursorHistory->isEmpty()) {
            setIcon(buttonId(5), QStringLiteral(":/icon/flag5y.png"));
            setEnabled(QStringLiteral("keySiori5JumpAct"), enabled);
        }
        setEnabled(QStringLiteral("sioriClrAct"), enabled);
    }
    // With no tab open, enabled is still false, so the buttons, the marking commands and the clear
    // command are all switched off.
    for (int n = 1; n <= 5; ++n)
        setEnabled(buttonId(n), enabled);
    for (int n = 1; n <= 4; ++n)
        setEnabled(QStringLiteral("keySiori%1Act").arg(n), enabled);
    setEnabled(QStringLiteral("sioriClrAct"), enabled);
}
