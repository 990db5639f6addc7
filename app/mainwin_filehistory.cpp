// The file history: where the cursor and the bookmarks of each recently
// closed document were, and the recent-files menu built from it.

#include "app/mainwin.h"

#include "app/filehistory.h"
#include "core/settings/settings.h"
#include "core/widgets/plaintext.h"
#include "core/widgets/tabpage.h"
#include "core/editor/textedit.h"

#include <QAction>
#include <QMenu>

// Keeps the places of documents in the settings' FileHistory list and reads them back.
// RecordFileHistory takes name, place and encoding from the current editor, AddFileHistory joins
// them with that editor's bookmarks into one entry, and the menu is then rebuilt. On opening,
// RestoreHistoryInto looks the path up, puts the bookmarks back into the editor and returns the
// stored place, leaving the cursor move to its caller. Adding and restoring do nothing while
// chk_filehistory is off.
void MainWin::AddFileHistory(const QString& path, LineColumn place, TextFormat format)
{
    Settings* s = Settings::Instance();
    if (path.isEmpty() || !s->chk_filehistory)
        return;
    FileHistoryEntry entry;
    entry.path = path;
    entry.line = place.line;
    entry.column = place.column;
    entry.codeset = Codesets::index(format.codeset);
    entry.lineBreak = LineBreaks::index(format.lineBreak);
    // The bookmarks come from the current tab's editor, so path has to name the document of that
    // tab when this is called.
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

std::optional<LineColumn> MainWin::RestoreFileHistory(const QString& path)
{
    TextEdit* editor = GetCurrentTextEdit();
    return editor ? RestoreHistoryInto(editor, path) : std::nullopt;
}

std::optional<LineColumn> MainWin::RestoreHistoryInto(TextEdit* editor, const QString& path)
{
    const Settings* s = Settings::Instance();
    if (!s->chk_filehistory)
        return std::nullopt;
    const int index = FindFileHistory(path);
    FileHistoryEntry entry;
    // The index is tested before at() uses it. An entry whose text cannot be parsed counts as no
    // history, and the editor's bookmarks then stay untouched.
    if (index < 0 || !FileHistoryEntry::FromText(s->FileHistory.at(index), entry))
        return std::nullopt;
    for (int slot = 0; slot < FileHistoryEntry::SioriSlots; ++slot)
        editor->SetSiori(slot, entry.sioriLine[slot], entry.sioriColumn[slot]);
    // The code is detected again on every open; the stored one is not used.
    return LineColumn{entry.line, entry.column};
}

void MainWin::RecordFileHistory()
{
    const TextEdit* editor = GetCurrentTextEdit();
    if (!editor)
        return;
    AddFileHistory(editor->GetFileName(), editor->GetLineColumn(), editor->GetEncoding());
    UpdateRecentFilesMenu();
}

void MainWin::UpdateRecentFilesMenu()
{
    if (!recentFilesMenu)
        return;
    recentFilesMenu->clear();
    const Settings* s = Settings::Instance();
    int shown = 0;
    // Runs from the end of the list and counts only entries that got an action, so skipped ones do
    // not shorten the menu: with a limit of 3 and one blank among the last four entries, three are
    // still shown.
    for (int i = s->FileHistory.size() - 1; i >= 0 && shown < s->filehistmax; --i) {
        const QString& entry = s->FileHistory.at(i);
        if (entry.isEmpty() || !entry.contains(QLatin1Char('.')))
            continue;
        // The path itself: the list may be reordered by another window
        // before this menu is rebuilt.
        const QString path = FileHistoryEntry::PathOf(entry);
        QAction* action = recentFilesMenu->addAction(PlainText::actionText(path));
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
