// The find and replace bars of the window: their commands go to the find-bar
// controller, which asks the window for what it needs through FindBarHost.
// The replace bar's first place and the bottom bars' height are the window's.

#include "app/mainwin.h"

#include "app/tavsingleton.h"
#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "search/findbarcontroller.h"
#include "search/greppanel.h"
#include "search/inputdialog.h"
#include "ui_mainwin.h"

#include <QAction>
#include <QStatusBar>
#include <QToolBar>

using Bar = FindBarController::Bar;
using Option = FindBarController::Option;

namespace {

// Bars as the window's callers number them: 2, 3, any other number bar 1.
Bar barOf(int bar)
{
    // Calls with 0, 1 or 4 all give Bar::First, so an unexpected number acts on the first bar
    // instead of failing.
    return bar == 2 ? Bar::Second : bar == 3 ? Bar::Replace : Bar::First;
}

}  // namespace

// ---- Building the bars ----

void MainWin::CreateFindBar(QToolBar* bar, int part)
{
    findBars->CreateFindBar(bar, part);
}

LineInputWidget* MainWin::CreateKeywordLine(int index, bool withReplaceHistory)
{
    return findBars->CreateKeywordLine(index, withReplaceHistory);
}

void MainWin::FillKeywordHistory(LineInputWidget* line, bool withReplaceHistory)
{
    findBars->FillKeywordHistory(line, withReplaceHistory);
}

bool MainWin::FindReplaceTarget(TextEdit* editor, const FindPattern& pattern, int from)
{
    return findBars->FindReplaceTarget(editor, pattern, from);
}

void MainWin::CreateReplaceBar(QToolBar* bar)
{
    findBars->CreateReplaceBar(bar);
    // A first start puts the replace bar hidden on a row of its own above the
    // function keys; later starts keep the user's layout.
    if (Settings::Instance()->layouttoolbar.size() <= 1) {
        // The bar first goes in front of functionBar on the same row. The break set before
        // functionBar then moves functionBar to the next row, which leaves the replace bar alone
        // above it. A layouttoolbar list of no or one entry counts as having no saved layout.
        insertToolBar(form->functionBar, bar);
        insertToolBarBreak(form->functionBar);
        bar->hide();
    }
}

// Hidden bars add nothing: a visible replace bar of 30 pixels, a hidden function bar and a status
// bar of 20 give 50.
int MainWin::GetBottomBarsHeight() const
{
    int height = 0;
    if (form->replaceBar->isVisible())
        height += form->replaceBar->height();
    if (form->functionBar->isVisible())
        height += form->functionBar->height();
    if (statusBar()->isVisible())
        height += statusBar()->height();
    return height;
}

// ---- What the bars ask of the window ----

TextEdit* MainWin::FindEditor() const
{
    return GetCurrentTextEdit();
}

void MainWin::ShowFindStatus(const QString& text, int timeout)
{
    ShowStatusMessage(text, timeout);
}

void MainWin::FindStateChanged()
{
    EnableActions(true);
}

void MainWin::BeginFindProcess()
{
    BeingProcess();
}

void MainWin::EndFindProcess()
{
    EndProcess();
}

void MainWin::SetFindProgress(int done, int total)
{
    SetProgressCount(done, total);
}

void MainWin::KeywordHistoryChanged()
{
    // Only this window's own panel is reloaded, and a window without one has nothing to refresh.
    // The broadcast to the application is a separate step in KeywordHistorySaved.
    if (grepPanel)
        grepPanel->ReloadKeywordHistory();
}

void MainWin::KeywordHistorySaved()
{
    if (TavSingleton* app = TavSingleton::instance())
        app->SendBroadcastMessage(0);
}

void MainWin::GrepKeywordTaken(const QString& keyword)
{
    if (!grepPanel)
        return;
    grepPanel->SetKeyword(keyword);
    // TakeKeywordForGrep raises suppressAutoSearch while it fetches the keyword, because the
    // commands that call it start the search themselves in their own mode. Without this test one
    // command could search twice, the first time in mode 0.
    if (grepPanel->AutoSearch() && !suppressAutoSearch)
        StartAutogrep(0);
}

QString MainWin::CommandShortcutText(const QString& command) const
{
    const QAction* action = Action(command);
    // PortableText keeps the key names the same in every interface language, for example "Alt+N",
    // so the text can be compared with fixed strings. A command without an action gives an empty
    // string, just like one without a shortcut.
    return action ? action->shortcut().toString(QKeySequence::PortableText) : QString();
}

// ---- The commands ----

bool MainWin::FindKeyword(const QString& keyword, const QString& second, bool backward, int bar, bool fromStart)
{
    // The bar number is translated here, so callers keep their 1, 2, 3 numbering and need not know
    // the controller's enum.
    return findBars->FindKeyword(keyword, second, backward, barOf(bar), fromStart);
}

void MainWin::AddKeywordHistory(const QString& keyword, bool ignoreCase, bool wholeWord, bool regexp)
{
    // The three flags are matched to FindOptions by position. Swapping two of them would still
    // compile, so the order case, word, regexp has to be kept here and in the two Set...Bar
    // methods below.
    findBars->AddKeywordHistory(keyword, FindOptions{ignoreCase, wholeWord, regexp});
}

// The number goes on as it is and not through barOf, because it names a keyword line and not a
// bar.
LineInputWidget* MainWin::GetKeywordWidget(int number) const { return findBars->GetKeywordWidget(number); }
QString MainWin::GetCurrentKeyword() const { return findBars->GetCurrentKeyword(); }
void MainWin::ReloadKeywordHistories() { findBars->ReloadKeywordHistories(); }

bool MainWin::FindOption(int bar, int option) const
{
    // Any bar number is accepted, but option must be a value that the controller's Option defines,
    // since the cast passes on whatever it gets.
    return findBars->IsOn(barOf(bar), Option(option));
}

// The second argument of Find is the direction: false searches forward, true backward. The bar
// tells the controller which of the three bars the command belongs to.
void MainWin::Findnext() { findBars->Find(Bar::First, false); }
void MainWin::Findprev() { findBars->Find(Bar::First, true); }
void MainWin::Findnext2() { findBars->Find(Bar::Second, false); }
void MainWin::Findprev2() { findBars->Find(Bar::Second, true); }
void MainWin::Findnext3() { findBars->Find(Bar::Replace, false); }
void MainWin::Findprev3() { findBars->Find(Bar::Replace, true); }
void MainWin::SetFocusTextEditFind() { findBars->SetFocusTextEditFind(); }
void MainWin::SetFocusTextEdit() { findBars->SetFocusTextEdit(); }
void MainWin::SetSearchKeyword(const QString& keyword) { findBars->SetSearchKeyword(keyword); }
void MainWin::SlipKeyword2() { findBars->SlipKeyword2(); }
void MainWin::GetSearchKeyword() { findBars->GetSearchKeyword(); }
void MainWin::SetGrepSearchKeyword(const QString& keyword) { findBars->SetGrepSearchKeyword(keyword); }
void MainWin::Extraction() { findBars->Extraction(); }
void MainWin::UnExtraction() { findBars->UnExtraction(); }
void MainWin::FindbarOn() { findBars->FindbarOn(); }

void MainWin::SetFindBar(const QString& keyword, bool chkCase, bool chkWord, bool chkRegexp)
{
    findBars->SetFindBar(keyword, FindOptions{chkCase, chkWord, chkRegexp});
}

void MainWin::SetReplaceBar(const QString& before, const QString& after, bool chkCase, bool chkWord, bool chkRegexp)
{
    findBars->SetReplaceBar(before, after, FindOptions{chkCase, chkWord, chkRegexp});
}

// Each keyword line has a slot of its own because the signal carries only the text, which does not
// tell the line it came from.
void MainWin::On_le_keyword1_comboIndexChanged(const QString& text) { findBars->ApplyHistoryOptions(Bar::First, text); }
void MainWin::On_le_keyword2_comboIndexChanged(const QString& text) { findBars->ApplyHistoryOptions(Bar::Second, text); }
void MainWin::On_le_keyword3_comboIndexChanged(const QString& text) { findBars->ApplyHistoryOptions(Bar::Replace, text); }

// The SetKey methods store a given state, for callers that know what they want. They can be
// repeated without changing the result, unlike the OnClick methods below.
void MainWin::SetKey1Case(bool on) { findBars->SetOption(Bar::First, Option::IgnoreCase, on); }
void MainWin::SetKey1Word(bool on) { findBars->SetOption(Bar::First, Option::WholeWord, on); }
void MainWin::SetKey1Regexp(bool on) { findBars->SetOption(Bar::First, Option::Regexp, on); }
void MainWin::SetKey2Case(bool on) { findBars->SetOption(Bar::Second, Option::IgnoreCase, on); }
void MainWin::SetKey2Word(bool on) { findBars->SetOption(Bar::Second, Option::WholeWord, on); }
void MainWin::SetKey2Regexp(bool on) { findBars->SetOption(Bar::Second, Option::Regexp, on); }
void MainWin::SetKey3Case(bool on) { findBars->SetOption(Bar::Replace, Option::IgnoreCase, on); }
void MainWin::SetKey3Word(bool on) { findBars->SetOption(Bar::Replace, Option::WholeWord, on); }
void MainWin::SetKey3Regexp(bool on) { findBars->SetOption(Bar::Replace, Option::Regexp, on); }
// These invert the present state. The three for the first bar are also run by searchCaseAct,
// searchWordAct and searchRegexpAct, so a menu command and a key take the same way.
void MainWin::OnClick_key1_case() { findBars->ToggleOption(Bar::First, Option::IgnoreCase); }
void MainWin::OnClick_key1_word() { findBars->ToggleOption(Bar::First, Option::WholeWord); }
void MainWin::OnClick_key1_regexp() { findBars->ToggleOption(Bar::First, Option::Regexp); }
void MainWin::OnClick_key2_case() { findBars->ToggleOption(Bar::Second, Option::IgnoreCase); }
void MainWin::OnClick_key2_word() { findBars->ToggleOption(Bar::Second, Option::WholeWord); }
void MainWin::OnClick_key2_regexp() { findBars->ToggleOption(Bar::Second, Option::Regexp); }
void MainWin::OnClick_key3_case() { findBars->ToggleOption(Bar::Replace, Option::IgnoreCase); }
void MainWin::OnClick_key3_word() { findBars->ToggleOption(Bar::Replace, Option::WholeWord); }
void MainWin::OnClick_key3_regexp() { findBars->ToggleOption(Bar::Replace, Option::Regexp); }

// WireFindCommands connects the skip, one, all and on/off commands by the addresses of these
// methods, so they have to keep taking no arguments.
void MainWin::ReplaceSkip() { findBars->ReplaceSkip(); }
void MainWin::ReplaceOne() { findBars->ReplaceOne(); }
void MainWin::ReplaceAll() { findBars->ReplaceAll(); }
void MainWin::ReplacebarOnOff() { findBars->ReplacebarOnOff(); }
void MainWin::ReplaceClose() { findBars->ReplaceClose(); }
void MainWin::ReplaceChange() { findBars->ReplaceChange(); }

// ---- Inserting a word ----

void MainWin::InputWordCommand()
{
    // The editor is fetched before the dialog opens, so that the user is not asked for a word that
    // has nowhere to go.
    TextEdit* editor = EditableTextEdit(true);
    if (!editor)
        return;
    // The first bar's keyword is handed to the dialog, and the same variable holds the word that
    // is inserted afterwards.
    QString word = GetCurrentKeyword();
    if (!InputDialog::InputWord(this, word, QStringLiteral("挿入文字列"), QStringLiteral("Insert-Word"), appDir))
        return;
    // An empty word ends the command without touching the document, even though the dialog was
    // accepted.
    if (!word.isEmpty())
        editor->InsertString(word);
}
