// Workgroups: the window's files saved as one set, reopened in one step,
// with launcher files that start the editor on the set.

#include "app/mainwin.h"

#include "app/launcherfile.h"
#include "app/windowlist.h"
#include "app/workgroup.h"
#include "core/editor/textedit.h"
#include "core/widgets/askingsave.h"
#include "core/widgets/prompt.h"
#include "core/widgets/tabpage.h"
#include "core/widgets/tabwidget.h"
#include "platform/absolutename.h"
#include "platform/programfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// Repainting of the tab area is off while tabs are switched or added one by
// one, and back on however the operation ends.
class FrozenTabs
{
public:
    explicit FrozenTabs(QWidget* tabs)
        : m_tabs(tabs)
    {
        m_tabs->setUpdatesEnabled(false);
    }
    ~FrozenTabs() { m_tabs->setUpdatesEnabled(true); }

private:
    QWidget* m_tabs;
};

}  // namespace

void MainWin::WkgrpSave()
{
    if (SaveWorkgroup())
        close();
}

void MainWin::slotWorkgroupLoad()
{
    LoadWorkgroup(QString());
}

bool MainWin::SaveWorkgroup()
{
    QDir().mkpath(appDir + QStringLiteral("wkgrp"));
    const QString path = Prompt::saveFileName(this, QStringLiteral("ワークグループに名前を付けてください"),
        appDir + QStringLiteral("wkgrp/workgroup.ini"), QStringLiteral("*.ini"));
    if (path.isEmpty())
        return false;

    bool allSaved = true;
    QStringList tabFiles;
    const int current = GetCurrentTab();
    {
        FrozenTabs frozen(GetTabWidget());
        for (int i = 0; i < GetTabCount(); ++i) {
            SetCurrentTab(i);
            if (!ConfirmSave(false)) {
                allSaved = false;
                break;
            }
            tabFiles.append(GetTabPage(i)->MainEditor()->GetFileName());
        }
        SetCurrentTab(current);
    }
    // A failed save stops the loop: the workgroup still lists the tabs
    // saved so far, and the window stays open.
    const IniWriteResult written = Workgroup::write(path, tabFiles, current);
    if (!written.ok()) {
        Prompt::critical(this, QStringLiteral("ワークグループ"), written.message());
        return false;
    }

    const QString name = QFileInfo(path).baseName();
    // The file manager's launcher folder is its own to make: without it a
    // Yes could write nothing, so the question is not asked.
    const QString launcherFolder = appDir + QStringLiteral("Parlo");
    if (QFileInfo(launcherFolder).isDir()
        && Prompt::question(this, QStringLiteral("tavrin"),
               QStringLiteral("dorvick Parlo にワークグループのショートカットを作りますか？"),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
            == QMessageBox::Yes)
        CreateWorkgroupShortcut(launcherFolder, name, path);
    if (Prompt::question(this, QStringLiteral("tavrin"),
            QStringLiteral("デスクトップにワークグループのショートカットを作りますか？"),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes) {
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        QDir().mkpath(desktop);
        CreateWorkgroupShortcut(desktop, name, path);
    }
    return allSaved;
}

void MainWin::LoadWorkgroup(const QString& requested)
{
    QString path = requested;
    if (path.isEmpty()) {
        path = Prompt::openFileName(this, QStringLiteral("ワークグループを指定してください"),
            appDir + QStringLiteral("wkgrp/workgroup.ini"));
        if (path.isEmpty())
            return;
    }
    // Named as the kernel names them: QSettings and the loader would take
    // a ".." after a linked folder as text.
    path = Platform::absoluteName(Workgroup::resolvePath(path, appDir), QDir::currentPath());
    const WorkgroupRead read = Workgroup::read(path);
    if (!read.ok()) {
        const QString text = read.file.status == RegularFile::ReadResult::Missing
            ? QStringLiteral("ワークグループファイル") + QStringLiteral(" %1 ").arg(QDir::toNativeSeparators(path))
                + QStringLiteral("が見つかりませんでした")
            : read.file.message();
        Prompt::critical(this, QStringLiteral("ワークグループ"), text);
        return;
    }
    HoldOpenFailures();
    {
        FrozenTabs frozen(GetTabWidget());
        for (const QString& listed : read.contents.files) {
            const QString file = Platform::absoluteName(listed, QDir::currentPath());
            if (!WindowList::ActivateOpenFile(file, 0, 0))
                OpenFileInNewTab(file, 1, 1, false);
        }
    }
    ReleaseOpenFailures();
    // The files are read on threads of their own and each new tab becomes
    // current as it fills; the workgroup's current tab is brought back once
    // all of them are in.
    const QString currentFile = Platform::absoluteName(read.contents.currentFile, QDir::currentPath());
    if (!currentFile.isEmpty())
        newTabOrder.afterStartedLoads([currentFile] { WindowList::ActivateOpenFile(currentFile, 0, 0); });
}

void MainWin::CreateWorkgroupShortcut(const QString& folder, const QString& name, const QString& workgroupPath)
{
    const QString program = Platform::executableFolder() + QStringLiteral("tavrin");
    // The document save's questions: another launcher there, read-only,
    // other hard links.
    const AskingSave asking(this, QStringLiteral("tavrin"));
    const LauncherFile::Result result = LauncherFile::write(folder, name, program,
        {QStringLiteral("-w"), workgroupPath}, appDir,
        [&asking](const SaveRequest& request) { return asking.ask(request); });
    // In a box: the window may close right after, and its status bar with it.
    if (!result.ok && !result.declined)
        Prompt::critical(this, QStringLiteral("tavrin"), result.message);
}
