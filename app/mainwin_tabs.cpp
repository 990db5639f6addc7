// Tabs: creating, wiring, closing and switching, the tab menu and the
// accessors through which commands reach the current document.

#include "app/mainwin.h"

#include "app/sourcejump.h"
#include "core/text/textformat.h"
#include "core/settings/loadsettings.h"
#include "core/settings/settings.h"
#include "core/widgets/tabbar.h"
#include "core/widgets/tabpage.h"
#include "core/widgets/tabwidget.h"
#include "core/editor/textedit.h"
#include "platform/freedmemory.h"
#include "ui_mainwin.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMenu>
#include <QSet>
#include <QTimer>

namespace {

// A walk over the heap takes time with its size: closes that come together
// (all tabs, all but one) return the freed memory once, when the event loop
// next runs.
void ReturnFreedMemorySoon()
{
    // Shared by all windows of the process, so closes in several of them also lead to a single
    // walk.
    static bool pending = false;
    if (pending)
        return;
    pending = true;
    QTimer::singleShot(0, [] {
        // Cleared before the walk, so that a close coming after this point can ask for another
        // one.
        pending = false;
        ReturnFreedMemory();
    });
}

}  // namespace

TabWidget* MainWin::GetTabWidget() const
{
    return form->tabWidget;
}

TabPage* MainWin::GetCurrentTabPage() const
{
    return qobject_cast<TabPage*>(form->tabWidget->currentWidget());
}

// On a split tab this is the view the page reports as current, not necessarily its main editor.
// Null without a tab, so callers check it first.
TextEdit* MainWin::GetCurrentTextEdit() const
{
    const TabPage* page = GetCurrentTabPage();
    return page ? page->CurrentEditor() : nullptr;
}

int MainWin::GetCurrentTab() const
{
    return form->tabWidget->currentIndex();
}

int MainWin::GetTabCount() const
{
    return form->tabWidget->count();
}

// An index out of range gives null rather than an error; TryCloseTab and TabSwitch count on that.
TabPage* MainWin::GetTabPage(int index) const
{
    return qobject_cast<TabPage*>(form->tabWidget->widget(index));
}

// Gives -1 for a null page and for one that is not in this window, for instance after it moved to
// another.
int MainWin::IndexOfPage(TabPage* page) const
{
    return page ? form->tabWidget->indexOf(page) : -1;
}

void MainWin::SetCurrentTab(int index)
{
    form->tabWidget->setCurrentIndex(index);
}

void MainWin::SetCurrentTabPage(TabPage* page)
{
    form->tabWidget->setCurrentWidget(page);
}

// Holds for one switch only: TabSwitch compares the page with this one and then forgets it.
void MainWin::KeepFocusOnSwitchTo(TabPage* page)
{
    focusKeepingSwitch = page;
}

void MainWin::OpenFileInNewTab(const QString& path, int line, int column, bool editLock)
{
    if (!path.isEmpty())
        LoadFile(OpenRequest{path, std::nullopt, line, column, editLock});
}

// Used for new tabs and for tabs taken over from another window, where MoveTabFrom first cuts the
// connections to the old one. A signal added here has to go to a member function, because Qt
// cannot recognise a repeated lambda as the same connection.
void MainWin::ConnectEditor(TextEdit* editor)
{
    // A tab filled again (a reload) keeps one connection of each.
    const auto unique = Qt::UniqueConnection;
    connect(editor, &TextEdit::TextEditModified, this, &MainWin::UpdateTabText, unique);
    connect(editor, &TextEdit::SignalProgressValue, this, &MainWin::SetProgressValue, unique);
    connect(editor, &TextEdit::SignalBeingProcess, this, &MainWin::BeingProcess, unique);
    connect(editor, &TextEdit::SignalEndProcess, this, &MainWin::EndProcess, unique);
    connect(editor, &TextEdit::FocusInEvent, this, &MainWin::FocusInEvent, unique);
    connect(editor, &TextEdit::SetFuncKeyText, this, &MainWin::SetFuncKeyText, unique);
    connect(editor, &TextEdit::SetFuncKeyCols, this, &MainWin::SetFuncKeyCols, unique);
    connect(editor, &TextEdit::ColsModeChange, this, &MainWin::SetEnableActions, unique);
    connect(editor, &TextEdit::ShowStatusMessage, this, &MainWin::ShowStatusMessage, unique);
    connect(editor, &TextEdit::CursorInfo, this, &MainWin::CursorInfo, unique);
    connect(editor, &TextEdit::SioriChanged, this, &MainWin::UpdateSioriIcons, unique);
    connect(editor, &TextEdit::BoxselMode, this, &MainWin::BoxselMode, unique);
    // Not signals, so disconnecting does not undo them: a moved editor names its former window and
    // key table until these calls replace them.
    editor->SetCmdConfig(cmdConfig);
    editor->SetEditorWindow(this);
    WatchHighlighter(editor);
}

TabPage* MainWin::AddTab(bool activate)
{
    TabWidget* tabs = form->tabWidget;
    auto* page = new TabPage(this);
    const int count = tabs->count();
    const int current = tabs->currentIndex();
    // Right after the current tab, so that files opened one after another
    // line up in that order.
    const int index = current < 0 ? count : current + 1;
    // Numbered by the tab count, skipping a number an open tab still shows
    // after tabs before it were closed.
    QSet<QString> shown;
    // The mark of a changed document is taken off the copied text, or "notitle 2" with unsaved
    // changes would not count as in use.
    for (int i = 0; i < count; ++i)
        shown.insert(tabs->tabText(i).remove(ModifiedMark));
    // Example: of "notitle 0", 1 and 2 the first was closed. Two tabs are left, 2 is still shown,
    // so the new one becomes "notitle 3".
    int number = count;
    while (shown.contains(QStringLiteral("notitle %1").arg(number)))
        ++number;
    const QString title = QStringLiteral("notitle %1").arg(number);
    tabs->insertTab(index, page, title);
    tabs->setTabToolTip(index, title);
    if (activate) {
        tabs->setCurrentIndex(index);
        activateWindow();
        raise();
    }
    ConnectEditor(page->MainEditor());
    CreateFunctionKeyBar();
    // The buttons have just been created, or may show another state; 0 gives them the commands of
    // the plain keys.
    SetFuncKeyText(0);
    return page;
}

void MainWin::NewTab()
{
    TabPage* page = AddTab(true);
    TextEdit* editor = page->MainEditor();
    editor->setFocus(Qt::OtherFocusReason);
    const TextFormat format = LoadSettings::newFileFormat(*Settings::Instance());
    editor->SetEncoding(format);
    editor->SetFileAttribute(32);
    UpdateFileStatus(format, editor->GetSuffix());
    EnableActions(true);
}

void MainWin::CloseTab()
{
    const int index = GetCurrentTab();
    if (index >= 0)
        TryCloseTab(index);
}

// Leaves its result in closeCancelled, which the loops of CloseAllTabs and CloseTabExcept read to
// stop after a refusal.
void MainWin::CloseTabAtIndex(int index)
{
    if (index < 0)
        return;
    closeCancelled = !TryCloseTab(index);
}

// Returns false when the tab stays open, be it for a missing page or because ConfirmSave did not
// agree; nothing is removed before that answer.
bool MainWin::TryCloseTab(int index)
{
    TabPage* page = GetTabPage(index);
    if (!page)
        return false;
    // ConfirmSave is not told which tab is meant, so the one to be closed is made current before
    // the question.
    SetCurrentTab(index);
    if (!ConfirmSave(true))
        return false;
    form->tabWidget->RemoveTab(index);
    // RemoveTab only takes the page out of the widget, which is what lets MoveTabFrom put it into
    // another window; here the page has to be deleted as well.
    delete page;
    ReturnFreedMemorySoon();
    if (GetTabCount() > 0) {
        // Moves to the left neighbour: after closing tab 3, tab 2 is current. For tab 0 the choice
        // is left to the tab widget.
        if (index > 0)
            SetCurrentTab(index - 1);
    } else {
        // A window does not stay open without tabs.
        close();
    }
    return true;
}

// Returns true when the closing was cancelled, not when it succeeded.
bool MainWin::CloseAllTabs()
{
    closeCancelled = false;
    // Backwards, because removing a tab shifts the indexes of those after it but not of those
    // still to come.
    for (int i = GetTabCount() - 1; i >= 0 && !closeCancelled; --i)
        CloseTabAtIndex(i);
    return closeCancelled;
}

void MainWin::CloseTabExcept()
{
    TabPage* kept = GetCurrentTabPage();
    if (GetTabCount() < 2 || !kept)
        return;
    // A cancel of an earlier close must not stop this one.
    closeCancelled = false;
    // The tab to keep is known by its page, since its index changes: with tabs 0 to 3 and 1 kept,
    // 3, 2 and 0 are closed and the kept one ends at 0.
    for (int i = GetTabCount() - 1; i >= 0 && !closeCancelled; --i) {
        if (GetTabPage(i) != kept)
            CloseTabAtIndex(i);
    }
}

void MainWin::TabSwitch(int index)
{
    TabPage* page = GetTabPage(index);
    // The case when the last tab has gone: the labels are emptied and the document buttons hidden.
    if (!page) {
        ShowCursorInfo();
        ShowDocumentButtons(false);
        return;
    }
    // The switch arrives a moment late: a second view of this tab that took
    // the focus in between (a command run right after the switch) keeps it.
    TextEdit* editor = page->CurrentEditor();
    const bool keepFocus = page == focusKeepingSwitch;
    // Forgotten whichever page has arrived, so that an old request cannot hold back the focus at a
    // later switch.
    focusKeepingSwitch.clear();
    if (!keepFocus)
        editor->setFocus(Qt::OtherFocusReason);
    UpdateFileStatus(editor->GetEncoding(), editor->GetLanguage());
    ShowCursorInfo();
    TellLoadFindings(page);
    // The grep panel follows a change of language: folder and mask.
    if (editor->GetLanguage() != grepLanguage) {
        // Remembered per window, so that switching between tabs of the same language leaves the
        // folder and mask of the panel as they are.
        grepLanguage = editor->GetLanguage();
        UpdateGrepPanelForTab();
    }
}

void MainWin::ShowTabMenu(const QPoint& point)
{
    TabWidget* tabs = form->tabWidget;
    const int index = tabs->tabBar()->tabAt(point);
    // A click beside the tabs opens no menu.
    if (index < 0)
        return;
    // The commands below work on the current tab, so the clicked one has to become it before the
    // menu opens.
    SetCurrentTab(index);

    QMenu menu(this);
    QAction* closeOthers = menu.addAction(QStringLiteral("(&A)このタブ以外を全部閉じる"));
    connect(closeOthers, &QAction::triggered, this, &MainWin::CloseTabExcept);
    menu.addSeparator();
    // Actions of the window, added but not owned: they outlive this menu, while the ones created
    // from a text go with it.
    menu.addAction(Action(QStringLiteral("saveUTF8BomLF")));
    menu.addAction(Action(QStringLiteral("saveUTF8CRLF")));
    menu.addSeparator();
    menu.addAction(Action(QStringLiteral("docProperty")));
    menu.addSeparator();
    for (const char* id : {"reloadUTF8", "reloadUTF8Bom", "reloadShiftJIS", "reloadISO2022JP", "reloadUTF16BE",
             "reloadUTF16BEBom", "reloadUTF16LE", "reloadUTF16LEBom", "reloadUTF32BE", "reloadUTF32BEBom",
             "reloadUTF32LE", "reloadUTF32LEBom"})
        menu.addAction(Action(QString::fromLatin1(id)));
    menu.addSeparator();
    menu.addAction(Action(QStringLiteral("saveAsAct")));
    menu.addAction(Action(QStringLiteral("editLock")));
    QAction* fullName = menu.addAction(QStringLiteral("(&F)フルパスファイル名をコピー"));
    connect(fullName, &QAction::triggered, this, &MainWin::EditFullFileNameCopy);
    QAction* fileName = menu.addAction(QStringLiteral("(&N)ファイル名をコピー"));
    connect(fileName, &QAction::triggered, this, &MainWin::EditFileNameCopy);
    // Offered for the ".cpp" and ".c" files, whether the header exists or not.
    if (!SourceJump::headerFileFor(GetCurrentTextEdit()->GetFileName()).isEmpty()) {
        menu.addSeparator();
        QAction* header = menu.addAction(QStringLiteral("(&H)ヘッダーファイルを開く"));
        connect(header, &QAction::triggered, this, &MainWin::SlotOpenHeaderFile);
    }
    menu.exec(tabs->mapToGlobal(point));
}

// Without an editor the clipboard receives an empty text, so its former content is not kept.
void MainWin::EditFullFileNameCopy()
{
    const TextEdit* editor = GetCurrentTextEdit();
    QApplication::clipboard()->setText(editor ? editor->GetFileName() : QString(), QClipboard::Clipboard);
}

void MainWin::EditFileNameCopy()
{
    const TextEdit* editor = GetCurrentTextEdit();
    const QString path = editor ? editor->GetFileName() : QString();
    QApplication::clipboard()->setText(path.isEmpty() ? QString() : QFileInfo(path).fileName(),
        QClipboard::Clipboard);
}

void MainWin::NextTab()
{
    const int i = GetCurrentTab();
    if (i < 0)
        return;
    // Wraps around: with three tabs, 2 is followed by 0.
    SetCurrentTab(i + 1 < GetTabCount() ? i + 1 : 0);
}

void MainWin::PreviousTab()
{
    const int i = GetCurrentTab();
    if (i < 0)
        return;
    // The other way round: with three tabs, 0 leads to 2.
    SetCurrentTab(i > 0 ? i - 1 : GetTabCount() - 1);
}
