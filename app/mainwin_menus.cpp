// The window's menus and tool bars, made from the menu layout; the help
// menu's commands and the popups of the conversion, jump and tools menus
// at the text cursor.

#include "app/mainwin.h"

#include "app/actionbuilder.h"
#include "app/helplinks.h"
#include "core/settings/settings.h"
#include "core/widgets/opennotice.h"
#include "core/widgets/prompt.h"
#include "core/editor/textedit.h"
#include "ui_mainwin.h"
#include "scripting/custommenu.h"
#include "platform/desktopopen.h"

#include <QAction>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

using namespace Commands;

namespace {

const QString HelpTitle = QStringLiteral("ヘルプ");

}  // namespace

// An id that is not in the map gives a null pointer. The map is empty until CreateMenus has stored
// the result of buildMenus, so a lookup before that finds nothing.
QMenu* MainWin::Menu(const QString& id) const
{
    return commandMenus.value(id);
}

void MainWin::CreateMenus()
{
    // The user-script menu offers edit and delete on a right click.
    const auto make = [this](const MenuLayout& layout, QWidget* parent) -> QMenu* {
        // A null return means this callback has no special menu for the layout. Only the
        // user-script menu has to be a CustomMenu, because the edit and delete signals connected
        // below belong to that class.
        if (layout.id != QLatin1String("userScriptMenu"))
            return nullptr;
        auto* menu = new CustomMenu(layout.title, parent);
        connect(menu, &CustomMenu::editMenuAction, this, &MainWin::onEditMenuAction);
        connect(menu, &CustomMenu::deleteMenuAction, this, &MainWin::onDeleteMenuAction);
        return menu;
    };
    // This assignment must come before the Menu() call that follows, which reads the same map.
    // FillCommandPlace runs as a callback for the named places of the layout, whose contents are
    // decided at run time.
    commandMenus = buildMenus(menuBar(), this, commandActions,
        [this](const QString& place, QWidget* container) { FillCommandPlace(place, container); }, make);
    recentFilesMenu = Menu("recentFilesMenu");
    connect(recentFilesMenu, &QMenu::triggered, this, &MainWin::SlotOpenFileHistory);
    // Other windows add to the history too.
    connect(recentFilesMenu, &QMenu::aboutToShow, this, &MainWin::UpdateRecentFilesMenu);
    // The list is filled once right away as well, so the menu already has its entries before it is
    // first opened.
    UpdateRecentFilesMenu();
}

// The name of the place decides what kind of container is expected: the script and key macro
// places need a QMenu, the find and replace places a QToolBar. The casts are static and check
// nothing, so a layout must put each name in the matching kind of container. A name that is not
// listed here adds nothing.
void MainWin::FillCommandPlace(const QString& place, QWidget* container)
{
    if (place == QLatin1String(UserScriptsPlace)) {
        auto* menu = static_cast<QMenu*>(container);
        const Settings* s = Settings::Instance();
        // Slots count from 1 but scriptFile counts from 0, so slot 3 reads scriptFile[2]. A slot
        // without a script is left out, and so is one whose action does not exist.
        for (int n = 1; n <= UserScriptSlots; ++n) {
            QAction* action = Action(userScriptCommand(n));
            if (action && s->scriptFile[size_t(n - 1)] != Settings::NotDefined)
                menu->addAction(action);
        }
    }
    else if (place == QLatin1String(FindInputsPlace))
        CreateFindBar(static_cast<QToolBar*>(container), 1);
    else if (place == QLatin1String(FindInputs2Place))
        CreateFindBar(static_cast<QToolBar*>(container), 2);
    else if (place == QLatin1String(ReplaceBarPlace))
        CreateReplaceBar(static_cast<QToolBar*>(container));
    else if (place == QLatin1String("keymacroFiles"))
        FillKeymacroFiles(static_cast<QMenu*>(container));
    // The recent files are filled by UpdateRecentFilesMenu.
}

void MainWin::UpdateUserScriptMenu()
{
    // The existing menu object is filled again instead of being replaced, so the edit and delete
    // connections made in CreateMenus stay in force. The actions are looked up in commandActions
    // at this moment, which is why RebuildUserScripts makes them anew before calling this.
    QMenu* menu = Menu("userScriptMenu");
    if (!menu)
        return;
    fillMenu(menu, *findMenuLayout("userScriptMenu"), commandActions, commandMenus,
        [this](const QString& place, QWidget* container) { FillCommandPlace(place, container); });
}

void MainWin::CreateToolBars()
{
    for (const ToolBarLayout& layout : toolBarLayouts()) {
        // The bars are looked up by object name among the window's children, not created here. A
        // layout whose name matches no bar is passed over.
        auto* bar = findChild<QToolBar*>(layout.objectName);
        if (!bar)
            continue;
        fillToolBar(bar, layout, commandActions,
            [this](const QString& place, QWidget* container) { FillCommandPlace(place, container); });
    }
    form->mainToolBar->setIconSize(QSize(18, 18));
    form->mainToolBar->setFloatable(false);
    form->editToolBar->setIconSize(QSize(18, 18));
    form->sioriToolBar->setIconSize(QSize(18, 18));
}

void MainWin::ShowMenuAtCursor(QMenu* menu)
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor || !menu)
        return;
    // cursorRect() is in viewport coordinates, so the point has to be mapped by the viewport.
    // Mapping it by the editor would shift the menu by whatever margins surround the text. exec()
    // returns only when the menu has closed.
    menu->exec(editor->viewport()->mapToGlobal(editor->cursorRect().bottomLeft()));
}

void MainWin::onUserKeyMenuConvert()
{
    ShowMenuAtCursor(Menu("convertMenu"));
}

void MainWin::onUserKeyMenuJump()
{
    ShowMenuAtCursor(Menu("jumpMenu"));
}

void MainWin::onUserKeyMenuTool()
{
    ShowMenuAtCursor(Menu("toolMenu"));
}

void MainWin::Help()
{
    const QUrl url = manualUrl(appDir);
    // toLocalFile() gives an empty string for a URL that is not a local file. That fails the
    // isFile() test below too, so the warning appears with no path in it.
    const QString path = url.toLocalFile();
    // The desktop's opener would be started for a missing file too and fail
    // where nobody sees it.
    if (!QFileInfo(path).isFile()) {
        Prompt::warning(this, HelpTitle, QStringLiteral("操作説明のファイルがありません。\n%1").arg(path));
        return;
    }
    OpenNotice::show(this, HelpTitle, Platform::openWithDesktop({url, QStringLiteral("操作説明")}));
}

void MainWin::SendKorrimMail()
{
    const QUrl url = reportMailUrl(Settings::Instance()->help_maintainermail, tr("tavrin64"),
        QCoreApplication::applicationVersion());
    OpenNotice::show(this, HelpTitle, Platform::openWithDesktop({url, QStringLiteral("バグ報告のメール")}));
}

// The version entry shows nothing.
void MainWin::About() {}
