// The Auto Grep panel in the window's dock: its construction, what it asks
// of the window, and the commands that search with it (Auto Grep and the
// C++ header and function jumps).

#include "app/mainwin.h"

#include "app/sourcejump.h"
#include "app/tavsingleton.h"
#include "app/windowlist.h"
#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "core/widgets/tabpage.h"
#include "platform/windowfocus.h"
#include "search/grepcache.h"
#include "search/greppanel.h"
#include "search/lineinputwidget.h"
#include "ui_mainwin.h"

#include <QDockWidget>
#include <QStatusBar>
#include <QTextBlock>

// Puts the grep panel into the dock and joins it to the window in both directions. The panel calls
// the window for the open texts, for opening hits and for status and focus. The commands go the
// other way: they fetch a keyword through TakeKeywordForGrep, and the two C++ jumps then set their
// own options and keyword. All of them end in StartAutogrep, which sets the mode and starts the
// search.
void MainWin::CreateGrepPanel()
{
    grepPanel = new GrepPanel(this, TavSingleton::GetGrepCache(), appDir + QStringLiteral("autogreplog"),
        form->dockWidget);
    // The old widget has to be fetched before setWidget replaces it, and is deleted only after the
    // dock has its new content.
    QWidget* placeholder = form->dockWidget->widget();
    form->dockWidget->setWidget(grepPanel);
    delete placeholder;
}

void MainWin::WireGrepCommands()
{
    WireAction("autogrepAct", &MainWin::Autogrep);
    WireAction("cppheaderjumpAct", &MainWin::CppGrepSearchHeader);
    WireAction("cppfuncjumpAct", &MainWin::CppGrepSearchFunction);
}

// ---- What the panel asks of the window ----

QVector<GrepPanelHost::OpenText> MainWin::GrepOpenTexts() const
{
    QVector<OpenText> texts;
    for (const MainWin* window : WindowList::Windows()) {
        for (int i = 0; i < window->GetTabCount(); ++i) {
            const TextEdit* editor = window->GetTabPage(i)->MainEditor();
            // The text is read from the editor and not from disk, so unsaved changes are searched
            // too.
            texts.append({editor->GetFileName(), editor->toPlainText()});
        }
    }
    return texts;
}

void MainWin::OpenGrepHit(const QString& path, int line, int column)
{
    if (path.isEmpty())
        return;
    // The user walks the hits in the result view: the file comes up at the
    // hit and the keyboard focus stays in the view for the next one.
    MainWin* window = nullptr;
    TabPage* page = nullptr;
    if (WindowList::FindFile(path, &window, &page)) {
        // The window must be told before ActivateOpenFile switches the tab. If the page is already
        // in front there is no switch to prepare for.
        if (page != window->GetCurrentTabPage())
            window->KeepFocusOnSwitchTo(page);
        WindowList::ActivateOpenFile(path, line, column);
        return;
    }
    if (TabPage* current = GetCurrentTabPage())
        Platform::forceForegroundWindow(current);
    OpenRequest request{path, std::nullopt, line, column, false};
    request.focusEditor = false;
    LoadFile(request);
}

void MainWin::ShowGrepStatus(const QString& text, int timeout)
{
    if (text.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(text, timeout);
}

void MainWin::SetGrepProgress(int percent)
{
    SetGrepProgressValue(percent);
}

void MainWin::FocusCurrentEditor()
{
    if (TextEdit* editor = GetCurrentTextEdit())
        editor->setFocus(Qt::OtherFocusReason);
}

void MainWin::EditLanguageFile()
{
    OnLangFileEdit();
}

int MainWin::ShowGrepHitMenu(const QString& resultText, int mode)
{
    return PopupGrepResultMenu(resultText, mode);
}

void MainWin::OpenHeaderOfCurrentFile()
{
    SlotOpenHeaderFile();
}

// ---- Commands ----

void MainWin::UpdateGrepPanelForTab()
{
    if (!grepPanel)
        return;
    const TextEdit* editor = GetCurrentTextEdit();
    grepPanel->UpdateForFile(editor ? editor->GetFileName() : QString());
}

void MainWin::StartAutogrep(int mode)
{
    if (!grepPanel)
        return;
    // The folder of the current file, the mode and the cursor place all have to be set before
    // GrepSearch, which comes last.
    if (const TextEdit* editor = GetCurrentTextEdit())
        grepPanel->AddPathOfFile(editor->GetFileName());
    grepPanel->SetGrepMode(mode);
    // Stores the present place in the cursor history, so the fifth bookmark can lead back from a
    // hit.
    RecordCursorPlace();
    grepPanel->GrepSearch();
}

void MainWin::TakeKeywordForGrep()
{
    // Keeps GrepKeywordTaken from starting a search while the keyword is being set. The flag
    // covers only this call.
    suppressAutoSearch = true;
    GetSearchKeyword();
    suppressAutoSearch = false;
}

void MainWin::Autogrep()
{
    TakeKeywordForGrep();
    form->dockWidget->show();
    StartAutogrep(0);
}

void MainWin::CppGrepSearchFunction()
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor || !grepPanel)
        return;
    editor->SetWordCount(0);
    TakeKeywordForGrep();
    grepPanel->SetGrepCase(false);
    // Whole words only, so that a jump to Find does not stop at FindKeyword.
    grepPanel->SetGrepWord(true);
    grepPanel->SetGrepRegexp(Settings::Instance()->replace_regexp);
    grepPanel->SetKeyword(le_keyword1->text().trimmed());
    StartAutogrep(GrepPanel::FunctionMode);
}

void MainWin::CppGrepSearchHeader()
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor || !grepPanel)
        return;
    const QString line = editor->textCursor().block().text();
    editor->SetWordCount(0);
    TakeKeywordForGrep();
    const SourceJump::Search search = SourceJump::headerSearch(line, le_keyword1->text());
    Settings* s = Settings::Instance();
    // This is a setting, so the choice outlasts the command: CppGrepSearchFunction reads the same
    // field for its own search.
    s->replace_regexp = search.regexp;
    grepPanel->SetGrepCase(false);
    grepPanel->SetGrepWord(true);
    grepPanel->SetGrepRegexp(s->replace_regexp);
    // The keyword history was saved and sent by TakeKeywordForGrep; the
    // panel only needs the header search's own keyword.
    grepPanel->SetKeyword(search.keyword);
    StartAutogrep(GrepPanel::HeaderMode);
}
