// The change-on-disk check: when an editor gets the focus, every document
// of every window is compared with its file, and a file that another
// program changed is offered for reading again (or read again at once, as
// the settings say).

#include "app/mainwin.h"

#include "app/windowlist.h"
#include "core/widgets/prompt.h"
#include "core/settings/settings.h"
#include "core/widgets/tabpage.h"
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
    const QDateTime documentTime = editor->GetFileTime();
    const QDateTime diskTime = QFileInfo(path).lastModified();
    // A deleted file has no time and is not reported.
    if (!documentTime.isValid() || !diskTime.isValid() || !(documentTime < diskTime))
        return false;
    // Taken before asking, so that no other window asks about this change
    // while the question is open.
    editor->SetFileTime(diskTime);

    const QString changed = QStringLiteral("%1 \nが他のソフトで更新されました。読込しますか？").arg(path);
    const auto buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    bool reload = false;
    if (!Settings::Instance()->autoreload) {
        reload = Prompt::information(this, QStringLiteral("tavrin"), changed, buttons, QMessageBox::Yes)
            == QMessageBox::Yes;
    } else if (editor->IsModified()) {
        const QString question
            = changed + QStringLiteral("\n現在の編集内容はバックアップに保存しますので再利用も可能です。");
        reload = Prompt::information(this, QStringLiteral("tavrin"), question, buttons, QMessageBox::Yes)
                == QMessageBox::Yes
            && guard && BackupEditedText(guard->MainEditor());
    } else {
        reload = true;
    }
    if (!reload || !guard)
        return false;

    editor = guard->MainEditor();
    const LineColumn place = editor->GetLineColumn();
    // The tab may have moved to another window meanwhile.
    MainWin* owner = nullptr;
    if (!WindowList::FindPage(guard, &owner))
        return false;
    owner->ReloadPage(guard, OpenRequest{path, editor->GetEncoding(), place.line, place.column, editor->IsEditLocked()});
    return true;
}
