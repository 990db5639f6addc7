// The window's commands: actions, menus, key assignments, tool bars and
// which commands are enabled. The window makes the commands it carries out
// itself (new, open, close, save, save as, save all, exit); the other
// features add theirs to these steps.

#include "app/mainwin.h"

#include "core/cmdconfig.h"
#include "core/tabpage.h"
#include "core/textedit.h"
#include "ui_mainwin.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QRegExp>

namespace {

QAction* makeAction(QObject* parent, const QString& text, const QString& icon, const QString& statusTip)
{
    auto* action = new QAction(text, parent);
    if (!icon.isEmpty())
        action->setIcon(QIcon(QPixmap(icon)));
    action->setStatusTip(statusTip);
    return action;
}

}  // namespace

void MainWin::CreateActions()
{
    exitAct = makeAction(this, QStringLiteral("(&X) 終了"), QStringLiteral(":/icon/exit.png"),
        QStringLiteral("終了します"));
    connect(exitAct, &QAction::triggered, this, &QWidget::close);
    newAct = makeAction(this, QStringLiteral("(&N) 新規作成"), QStringLiteral(":/icon/document-new-4.png"),
        QStringLiteral("ファイルを新規作成します"));
    connect(newAct, &QAction::triggered, this, &MainWin::NewTab);
    CreateFileActions();
}

void MainWin::CreateFileActions()
{
    openAct = makeAction(this, QStringLiteral("(&O) 開く"), QStringLiteral(":/icon/document-open-5.png"),
        QStringLiteral("ファイルを開きます"));
    connect(openAct, &QAction::triggered, this, &MainWin::OpenFile);
    closeAct = makeAction(this, QStringLiteral("(&Q) 閉じる"), QStringLiteral(":/icon/document-close.png"),
        QStringLiteral("ファイルを閉じます"));
    connect(closeAct, &QAction::triggered, this, &MainWin::CloseTab);
    saveAct = makeAction(this, QStringLiteral("(&S) 保存"), QStringLiteral(":/icon/document-save-3.png"),
        QStringLiteral("ファイルを保存します"));
    connect(saveAct, &QAction::triggered, this, &MainWin::SaveFile);
    saveAsAct = makeAction(this, QStringLiteral("(&A) ファイル名を変えて保存"),
        QStringLiteral(":/icon/document-save-as-3.png"), QStringLiteral("ファイルを変更して保存します"));
    connect(saveAsAct, &QAction::triggered, this, &MainWin::SaveAsFile);
    allSaveAct = makeAction(this, QStringLiteral("(&G) 全て保存"), QStringLiteral(":/icon/document-save-4.png"),
        QStringLiteral("全ての編集ファイルを保存します"));
    connect(allSaveAct, &QAction::triggered, this, &MainWin::AllSave);
}

void MainWin::CreateMenus()
{
    CreateFileMenu();
}

void MainWin::CreateFileMenu()
{
    fileMenu = menuBar()->addMenu(QStringLiteral("(&F)ファイル"));
    fileMenu->addAction(newAct);
    fileMenu->addAction(openAct);
    fileMenu->addSeparator();
    recentFilesMenu = fileMenu->addMenu(QStringLiteral("(&H)最近開いたファイル"));
    connect(recentFilesMenu, &QMenu::triggered, this, &MainWin::SlotOpenFileHistory);
    // Other windows add to the history too.
    connect(recentFilesMenu, &QMenu::aboutToShow, this, &MainWin::UpdateRecentFilesMenu);
    UpdateRecentFilesMenu();
    fileMenu->addSeparator();
    fileMenu->addAction(closeAct);
    fileMenu->addAction(saveAct);
    fileMenu->addAction(saveAsAct);
    fileMenu->addAction(allSaveAct);
    fileMenu->addSeparator();
    fileMenu->addAction(exitAct);
}

void MainWin::ApplyKeyAssignments()
{
    struct Command {
        const char* name;
        QAction* action;
        bool registered;  // reachable by name through the action hash
    };
    const Command commands[] = {
        {"newAct", newAct, true},
        {"openAct", openAct, true},
        {"closeAct", closeAct, true},
        {"saveAct", saveAct, true},
        {"allSaveAct", allSaveAct, true},
        {"saveAsAct", saveAsAct, false},
    };
    const QHash<QString, QString> shortcuts = cmdConfig->Shortcuts();
    for (const Command& c : commands) {
        const QString name = QString::fromLatin1(c.name);
        c.action->setShortcut(QKeySequence(shortcuts.value(name), QKeySequence::NativeText));
        if (c.registered)
            cmdConfig->actions.insert(name, c.action);
    }
    for (const Command& c : commands)
        SetActionToolTip(c.action);
}

void MainWin::SetActionToolTip(QAction* action)
{
    QString tip = action->text();
    tip.remove(QRegExp(QStringLiteral("\\(&[A-Z]\\)")));
    tip += QChar(0x3000) + action->shortcut().toString(QKeySequence::PortableText);
    action->setToolTip(tip);
}

void MainWin::CreateToolBars()
{
    QToolBar* bar = form->mainToolBar;
    bar->clear();
    bar->setIconSize(QSize(18, 18));
    bar->setFloatable(false);
    bar->addAction(newAct);
    bar->addAction(openAct);
    bar->addAction(saveAct);
    bar->addAction(allSaveAct);
    bar->addAction(saveAsAct);
}

void MainWin::SetEnableActions()
{
    EnableActions(true);
}

void MainWin::EnableActions(bool on)
{
    exitAct->setEnabled(true);
    newAct->setEnabled(true);
    openAct->setEnabled(true);

    const bool hasTab = GetTabCount() > 0;
    TextEdit* editor = GetCurrentTextEdit();
    const bool colsMode = hasTab && editor && editor->IsColsMode();
    closeAct->setEnabled(hasTab);

    // Column mode, a read-only document and the edit lock stop every command
    // that writes.
    bool writing = on && !colsMode;
    if (hasTab && editor && (editor->isReadOnly() || editor->IsEditLocked()))
        writing = false;
    saveAct->setEnabled(writing);
    allSaveAct->setEnabled(writing);
    saveAsAct->setEnabled(writing);

    if (hasTab && !colsMode)
        SetFuncKeyText(0);
}

// The find commands and the keyword take come with the find bars; until
// then the editor's find keys do nothing.
void MainWin::GetSearchKeyword() {}
void MainWin::Findnext() {}
void MainWin::Findprev() {}
void MainWin::Findnext2() {}
void MainWin::Findprev2() {}
