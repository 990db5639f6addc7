// The file history: where the cursor and the bookmarks of each recently
// closed document were, and the recent-files menu built from it.

#include "app/mainwin.h"

#include "app/filehistory.h"
#include "core/settings/settings.h"
#include "core/widgets/tabpage.h"
#include "core/editor/textedit.h"

#include <QAction>
#include <QMenu>

void MainWin::AddFileHistory(const QString& path, int line, int column, int codeset, int lineBreak)
{
    Settings* s = Settings::Instance();
    if (path.isEmpty() || !s->chk_filehistory)
        return;
    FileHistoryEntry entry;
    entry.path = path;
    entry.line = line;
    entry.column = column;
    entry.codeset = codeset;
    entry.lineBreak = lineBreak;
    if (const TextEdit* editor = GetCurrentTextEdit()) {
        for (int slot = 0; slot < FileHistoryEntry::SioriSlots; ++slot)
            editor->GetSiori(slot, entry.sioriLine[slot], entry.sioriColumn[slot]);
    }
    FileHistoryEntry::Add(s->FileHistory, entry, s->maxfhist);
}

int MainWin::FindFileHistory(const QString& path) const
{
    return FileHistoryEntry::Find(Settings::Instance()->FileHistory, path);
}

bool MainWin::RestoreFileHistory(const QString& path, int& line, int& column, int& codeset, int& lineBreak)
{
    TextEdit* editor = GetCurrentTextEdit();
    return editor && RestoreHistoryInto(editor, path, line, column, codeset, lineBreak);
}

bool MainWin::RestoreHistoryInto(TextEdit* editor, const QString& path, int& line, int& column, int& codeset,
    int& lineBreak)
{
    const Settings* s = Settings::Instance();
    if (!s->chk_filehistory)
        return false;
    const int index = FindFileHistory(path);
    FileHistoryEntry entry;
    if (index < 0 || !FileHistoryEntry::FromText(s->FileHistory.at(index), entry))
        return false;
    line = entry.line;
    column = entry.column;
    for (int slot = 0; slot < FileHistoryEntry::SioriSlots; ++slot)
        editor->SetSiori(slot, entry.sioriLine[slot], entry.sioriColumn[slot]);
    // The code is detected again on every open; the stored one is not used.
    codeset = -1;
    lineBreak = 0;
    return true;
}

void MainWin::RecordFileHistory()
{
    const TextEdit* editor = GetCurrentTextEdit();
    if (!editor)
        return;
    int codeset = 0;
    int lineBreak = 0;
    int line = 0;
    int column = 0;
    editor->GetEncoding(codeset, lineBreak);
    editor->GetLineColumn(line, column);
    AddFileHistory(editor->GetFileName(), line, column, codeset, lineBreak);
    UpdateRecentFilesMenu();
}

void MainWin::UpdateRecentFilesMenu()
{
    if (!recentFilesMenu)
        return;
    recentFilesMenu->clear();
    const Settings* s = Settings::Instance();
    int shown = 0;
    for (int i = s->FileHistory.size() - 1; i >= 0 && shown < s->filehistmax; --i) {
        const QString& entry = s->FileHistory.at(i);
        if (entry.isEmpty() || !entry.contains(QLatin1Char('.')))
            continue;
        // The path itself: the list may be reordered by another window
        // before this menu is rebuilt.
        const QString path = FileHistoryEntry::PathOf(entry);
        QAction* action = recentFilesMenu->addAction(QString(path).replace(QLatin1Char('&'), QStringLiteral("&&")));
        action->setData(path);
        ++shown;
    }
}

void MainWin::SlotOpenFileHistory(QAction* action)
{
    if (!recentFilesMenu || !action)
        return;
    const QString path = action->data().toString();
    if (!path.isEmpty())
        OpenPath(path);
}
