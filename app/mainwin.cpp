// Construction and teardown of the main window.

#include "app/mainwin.h"

#include "app/windowlist.h"
#include "core/widgets/iniwritenotice.h"
#include "search/findbarcontroller.h"
#include "search/greppanel.h"
#include "core/editor/fixedpitchfont.h"
#include "core/settings/cmdconfig.h"
#include "core/settings/settings.h"
#include "core/widgets/tabbar.h"
#include "core/widgets/tabpage.h"
#include "core/widgets/tabwidget.h"
#include "core/editor/textedit.h"
#include "ui_mainwin.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace {

quint32 nextWindowSerial()
{
    static quint32 serial = 0;
    return ++serial;
}

}  // namespace

MainWin::MainWin(QWidget* parent)
    : QMainWindow(parent)
    , findBars(new FindBarController(this, this))
    , form(new Ui_MainWin)
    , windowId(TabBar::MakeSourceId(nextWindowSerial()))
    , cmdConfig(new CmdConfig)
{
    form->setupUi(this);
    setAttribute(Qt::WA_InputMethodEnabled);

    Settings* s = Settings::Instance();
    // The editor shows a fixed-pitch fallback when the settings' font is not
    // one (Ricty's wide glyphs make fontconfig call it dual-width).
    monospaceFont = fontIsFixedPitch(fixedPitchFont(s->font_text));
    appDir = s->appDir;

    keyFileErrors = cmdConfig->Load();

    colsFuncLabels = QStringList{
        QStringLiteral("ﾓｰﾄﾞ終了"),
        QStringLiteral("範囲増減"),
        QStringLiteral("文字列挿入"),
        QStringLiteral("連番挿入"),
        QStringLiteral("前単語削除"),
        QStringLiteral("後単語削除"),
        QStringLiteral("行頭迄削除"),
        QStringLiteral("行末迄削除"),
        QStringLiteral("カラム揃え"),
        QStringLiteral("行末追加"),
        QStringLiteral("スワップ"),
        QStringLiteral("加算挿入"),
    };
    CreateFunctionKeyBar();

    setAcceptDrops(true);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    // Closed windows are deleted once the close has finished (closeEvent).
    setAttribute(Qt::WA_DeleteOnClose, false);

    TabWidget* tabs = form->tabWidget;
    tabs->GetTabBar()->SetSourceId(windowId);
    connect(tabs, &QTabWidget::tabCloseRequested, this, &MainWin::CloseTabAtIndex);
    connect(tabs, &TabWidget::currentTabChanged, this, &MainWin::TabSwitch);
    // The cursor labels follow at once, not after the switch settles.
    connect(tabs, &QTabWidget::currentChanged, this, &MainWin::ShowCursorInfo);
    connect(tabs->GetTabBar(), &TabBar::tabDetached, this, &MainWin::DetachTab);
    tabs->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tabs, &QWidget::customContextMenuRequested, this, &MainWin::ShowTabMenu);

    snippetDir = appDir + QStringLiteral("snippets");
    QDir().mkdir(snippetDir);

    CreateStatusBar();
    RestoreLayout();
    form->dockWidget->hide();

    CreateActions();
    CreateMenus();
    ApplyKeyAssignments();
    CreateToolBars();
    EnableActions(false);
    CreateGrepPanel();

    WindowList::Add(this);
    QTimer::singleShot(0, this, &MainWin::slotIdle);
}

MainWin::~MainWin()
{
    WindowList::Remove(this);
    // A replay still running ends while the window is whole: it would
    // otherwise report its end to a window half torn down.
    delete macroReplay;
    macroReplay = nullptr;
    // A run that ends when its result tab is filled never ends once the
    // window goes: its wait cursor goes with the window.
    for (; busyDepth > 0 && QApplication::overrideCursor(); --busyDepth)
        QApplication::restoreOverrideCursor();
    // The panel stores its switches and splitters before the settings go.
    if (grepPanel)
        grepPanel->Shutdown();

    Settings* s = Settings::Instance();
    s->geometry = saveGeometry();
    s->layouttoolbar = saveState(0);
    const IniWriteResult saved = s->SaveSession(cmdConfig->Shortcuts(), cmdConfig->ShortNames());
    IniWriteNotice::show(nullptr, QStringLiteral("tavrin"), saved);

    // The pages go while the window is whole: their editors report to it
    // while they are torn down.
    for (int i = GetTabCount() - 1; i >= 0; --i) {
        TabPage* page = GetTabPage(i);
        disconnect(page->MainEditor(), nullptr, this, nullptr);
        form->tabWidget->RemoveTab(i);
        delete page;
    }
    delete cmdConfig;
    delete form;
}

void MainWin::RestoreLayout()
{
    const Settings* s = Settings::Instance();
    // The defaults are one byte: nothing stored yet.
    if (s->geometry.size() <= 1)
        return;
    restoreGeometry(s->geometry);
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect desktop = screen->virtualGeometry();
        if (width() > desktop.width() || height() > desktop.height())
            resize(1000, 720);
    }
    if (s->layouttoolbar.size() > 1)
        restoreState(s->layouttoolbar, 0);
}

void MainWin::slotIdle()
{
    if (!keyFileErrors.isEmpty()) {
        QString text = QStringLiteral("<center><b><big>") + keyFileErrors.first().toHtmlEscaped()
            + QStringLiteral("</big></b></center>");
        for (int i = 1; i < keyFileErrors.size(); ++i)
            text += QStringLiteral("<center><b>") + keyFileErrors.at(i).toHtmlEscaped() + QStringLiteral("</b></center>");
        ShowWarningBar(text);
    }
    ShowRefusedSettings();
    statusBar()->showMessage(QStringLiteral("Ready"));
}

void MainWin::closeEvent(QCloseEvent* event)
{
    if (CloseAllTabs()) {
        event->ignore();
        return;
    }
    event->accept();
    WindowList::Remove(this);
    deleteLater();
}
