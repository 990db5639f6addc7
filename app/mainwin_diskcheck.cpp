// The change-on-disk check: when an editor gets the focus, every document
// of every window is compared with its file, and a file that another
// program changed is offered for reading again (or read again at once, as
// the settings say). A save that finds such a change offers the same.

#include "app/mainwin.h"

#include "app/windowlist.h"
#include "core/widgets/prompt.h"
#include "core/settings/settings.h"
#include "core/widgets/tabpage.h"
#include "core/editor/documentrecord.h"
#include "core/editor/textedit.h"

#include <QFileInfo>
#include <QPointer>

void MainWin::FocusInEvent(QFocusEvent*)
{
    // A question box of the check moves the focus too.
    if (focusCheckRunning)
        return;
    focusCheckRunning = true;
    if (TabPage* page = GetCurrentTabPage())
        page->MainEditor()->SetCmdConfig(cmdConfig);
    CheckDocumentsOnDisk();
    focusCheckRunning = false;
}

void MainWin::CheckDocumentsOnDisk()
{
    // Windows and tabs may close while a question is open.
    QList<QPointer<MainWin>> windows;
    for (MainWin* window : WindowList::Windows())
        windows.append(window);
    for (const QPointer<MainWin>& window : windows) {
        if (!window)
            continue;
        QList<QPointer<TabPage>> pages;
        for (int i = 0; i < window->GetTabCount(); ++i)
            pages.append(window->GetTabPage(i));
        for (const QPointer<TabPage>& page : pages) {
            if (page)
                CheckDocumentOnDisk(page);
        }
    }
}

bool MainWin::CheckDocumentOnDisk(TabPage* page)
{
    QPointer<TabPage> guard(page);
    TextEdit* editor = page->MainEditor();
    const QString path = editor->GetFileName();
    if (path.isEmpty())
        return false;
    // Any difference counts, an older time too: another file may have been
    // put in its place. A deleted file is not reported.
    const FileStamp disk = FileStamp::of(path);
    if (!editor->GetFileStamp().changedOnDisk(disk))
        return false;
    // A change the user answered at a save (Cancel on its question) is not
    // asked about again; the next save still asks.
    if (editor->Record()->answeredChange == disk)
        return false;
    // Taken before asking, so that no other window asks about this change
    // while the question is open.
    editor->SetFileStamp(disk);

    const bool modified = editor->IsModified();
    bool reload = Settings::Instance()->autoreload && !modified;
    if (!reload) {
        QString question = QStringLiteral("%1 \nが他のソフトで更新されました。読込しますか？").arg(path);
        if (modified)
            question += QStringLiteral("\n現在の編集内容はバックアップに保存しますので再利用も可能です。");
        reload = Prompt::information(this, QStringLiteral("tavrin"), question,
                     QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes)
            == QMessageBox::Yes;
    }
    return reload && guard && ReloadKeepingEdits(guard);
}

bool MainWin::ReloadKeepingEdits(TabPage* page)
{
    QPointer<TabPage> guard(page);
    TextEdit* editor = page->MainEditor();
    QString note;
    // Text the user typed is never dropped without a copy.
    if (editor->IsModified()) {
        const std::optional<QString> backup = BackupEditedText(editor);
        if (!backup || !guard)
            return false;
        note = QStringLiteral("編集内容の保存先: %1").arg(*backup);
    }
    return ReadPageAgain(guard, note);
}

bool MainWin::ReadPageAgain(TabPage* page, const QString& doneNote)
{
    const TextEdit* editor = page->MainEditor();
    const LineColumn place = editor->GetLineColumn();
    // The tab may have moved to another window meanwhile.
    MainWin* owner = nullptr;
    if (!WindowList::FindPage(page, &owner))
        return false;
    OpenRequest request{editor->GetFileName(), editor->GetEncoding(), place.line, place.column, editor->IsEditLocked()};
    request.doneNote = doneNote;
    owner->ReloadPage(page, request);
    return true;
}

void MainWin::ReadChangedFileAgain(TextEdit* edit)
{
    // By the document's own name: the save may have spelt the same file
    // another way.
    TabPage* page = nullptr;
    if (!WindowList::FindFile(edit->GetFileName(), nullptr, &page))
        return;
    QPointer<TabPage> guard(page);
    TextEdit* editor = page->MainEditor();
    // The change is answered: the focus check, which the end of the
    // question starts, does not ask about it again.
    const FileStamp recorded = editor->GetFileStamp();
    editor->SetFileStamp(FileStamp::of(editor->GetFileName()));
    if (!ReloadKeepingEdits(page) && guard)
        guard->MainEditor()->SetFileStamp(recorded);
}
