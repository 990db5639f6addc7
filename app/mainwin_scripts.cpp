// The window's side of the user scripts: the twenty user-script slots and
// their menu entries, adding, editing and deleting a binding, running a
// chosen script file and the language snippets; and what the script API
// asks of the window (ScriptHost).

#include "app/mainwin.h"

#include "app/actiontable.h"
#include "app/openrequest.h"
#include "app/windowlist.h"
#include "core/editor/textedit.h"
#include "core/settings/cmdconfig.h"
#include "core/settings/settings.h"
#include "core/widgets/prompt.h"
#include "core/widgets/tabpage.h"
#include "platform/debuglog.h"
#include "scripting/custommenu.h"
#include "scripting/scriptinterface.h"
#include "scripting/scriptsource.h"
#include "scripting/userscriptdialog.h"
#include "search/lineinputwidget.h"

#include <QAction>
#include <QFileInfo>

#include <functional>

using namespace Commands;

namespace {

// The slot number (1 to 20) at the end of a user-script action's name, 0
// for any other action.
int slotOfAction(const QAction* act)
{
    // A null action counts as no slot, so the menu handlers can pass on what they were given
    // without testing it.
    return act ? userScriptSlot(act->objectName()) : 0;
}

}  // namespace

void MainWin::WireScriptCommands()
{
    // Connects a command's action to a function and notes its id as wired. The inner lambda drops
    // the checked flag that triggered() sends, and using the window as context ends the connection
    // when the window is destroyed. The assertion is gone in release builds, so an id given here
    // must exist among the actions.
    const auto wire = [this](const char* id, std::function<void()> run) {
        QAction* action = Action(QString::fromLatin1(id));
        Q_ASSERT(action);
        connect(action, &QAction::triggered, this, [run] { run(); });
        wiredCommands.insert(QString::fromLatin1(id));
    };
    wire("scriptAddAct", [this] { SlotAddScript(); });
    wire("scriptExecAct", [this] { RunScriptFile(false); });
    wire("scriptDebugExecAct", [this] { RunScriptFile(true); });
    wire("langSnippetsAct", [this] { LanguageSnippets(); });
    // The slot actions are made again after every change of the bindings;
    // each is connected as it is made.
    for (int n = 1; n <= UserScriptSlots; ++n)
        wiredCommands.insert(userScriptCommand(n));
}

int MainWin::CountUserScripts() const
{
    int count = 0;
    // An empty name would count as a script here, since only the NotDefined marker means a free
    // slot. StoreUserScript turns an empty name into that marker.
    for (const QString& file : Settings::Instance()->scriptFile) {
        if (file != Settings::NotDefined)
            ++count;
    }
    return count;
}

void MainWin::SlotScriptUser()
{
    // sender() is set only while a signal is being delivered, so a direct call of this slot does
    // nothing.
    auto* act = qobject_cast<QAction*>(sender());
    if (!act)
        return;
    bool ok = false;
    // The slot is read from the first two characters of the action's text: "07 name" gives 7 and
    // "12 name" gives 12. The text of the slot actions must therefore keep the number in front.
    // Text that does not begin with a number from 1 to UserScriptSlots runs nothing.
    const int n = act->text().left(2).toInt(&ok);
    if (!ok || n < 1 || n > UserScriptSlots)
        return;
    const QString file = Settings::Instance()->scriptFile[size_t(n - 1)];
    if (file == Settings::NotDefined || file.isEmpty())
        return;
    // A file chosen outside the program folder is kept with its full path,
    // one inside it relative to it; a bare name is one of the script folder.
    ScriptInterface* scripts = ScriptInterface::Instance();
    scripts->RunScript(ScriptSource::programFolderPath(file, scripts->ScriptDir()));
}

void MainWin::RunScriptFile(bool debug)
{
    ScriptInterface* scripts = ScriptInterface::Instance();
    const QString path = Prompt::openFileName(
        this, QStringLiteral("スクリプトファイルを指定してください"), scripts->ScriptDir() + QLatin1Char('/'));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    // The mode is set for normal runs as well as debug runs, and before the script starts, so a
    // normal run from this menu does not depend on how the previous one was started.
    scripts->SetDebugMode(debug);
    scripts->RunScript(path);
}

void MainWin::LanguageSnippets()
{
    TextEdit* editor = GetCurrentTextEdit();
    if (!editor)
        return;
    RecordCursorPlace();
    const QString language = editor->GetLanguage();
    ScriptInterface* scripts = ScriptInterface::Instance();
    // The script is chosen by the language name alone: a language called "cpp" leads to cpp.js in
    // the script folder. Whether the file exists is not tested here.
    const QString path = scripts->ScriptDir() + QLatin1Char('/') + language + QStringLiteral(".js");
    qCDebug(tavrinLog) << "language snippets" << language << path;
    scripts->RunScript(path);
}

// ---- Bindings ----

void MainWin::StoreUserScript(int index, const QString& shortName, const QString& scriptFile, const QString& shortcut)
{
    // The index counts from 0 and the command names from 1, so index 0 belongs to the command of
    // slot 1. This method changes just the stored binding; callers follow it with
    // RebuildUserScripts so that the actions and the menu show it.
    const QString command = userScriptCommand(index + 1);
    cmdConfig->shortNames.insert(command, shortName);
    // The key is normalised before it is compared, so that different spellings of one combination
    // can be recognised as the same.
    QString key = CmdConfig::normalizedKeyText(shortcut);
    if (!key.isEmpty()) {
        // A key that is reserved or that another command has stays free.
        bool taken = cmdConfig->reservedKeys.contains(key, Qt::CaseInsensitive);
        for (auto it = cmdConfig->shortcuts.cbegin(); it != cmdConfig->shortcuts.cend() && !taken; ++it) {
            // The command's own entry is passed over, otherwise saving a binding with its shortcut
            // unchanged would be reported as a clash with itself.
            if (it.key() != command && it.value().compare(key, Qt::CaseInsensitive) == 0)
                taken = true;
        }
        if (taken) {
            Prompt::warning(this, QStringLiteral("コマンド設定エラー"),
                QStringLiteral("%1 は他のコマンドで使われているか、予約されたキーです。ショートカットは設定しません。").arg(key));
            // A clash costs only the shortcut. The name and the script file are still stored.
            key.clear();
        }
    }
    // Having no shortcut is expressed by a missing entry, not by an empty string. DeleteUserScript
    // relies on the same rule when it asks whether a slot has one.
    if (key.isEmpty())
        cmdConfig->shortcuts.remove(command);
    else
        cmdConfig->shortcuts.insert(command, key);
    Settings::Instance()->scriptFile[size_t(index)] = scriptFile.isEmpty() ? Settings::NotDefined : scriptFile;
    qCDebug(tavrinLog) << "user script" << command << key;
}

void MainWin::RebuildUserScripts()
{
    // The order matters: the menu is filled from the actions just made, and EnableActions then
    // sets the state of the new ones.
    CreateUserScriptActions();
    UpdateUserScriptMenu();
    EnableActions(true);
}

void MainWin::SlotAddScript()
{
    const Settings* s = Settings::Instance();
    int index = 0;
    for (int i = 0; i < UserScriptSlots; ++i) {
        // The first free slot is taken, so gaps are filled before later slots. With slots 1 and 3
        // in use, index becomes 1, which is the command of slot 2.
        if (s->scriptFile[size_t(i)] == Settings::NotDefined) {
            index = i;
            break;
        }
    }
    const QString command = userScriptCommand(index + 1);
    // The name and shortcut start from whatever the configuration holds for this command, even
    // though the slot has no script. The file starts empty.
    QString shortName = cmdConfig->shortNames.value(command);
    QString scriptFile;
    QString shortcut = cmdConfig->shortcuts.value(command);
    if (UserScriptDialog::Popup(command, shortName, scriptFile, shortcut, this))
        StoreUserScript(index, shortName, scriptFile, shortcut);
    // This runs after a cancelled dialog too.
    RebuildUserScripts();
}

void MainWin::EditUserScript(int index)
{
    if (index >= 0 && index < UserScriptSlots) {
        const QString command = userScriptCommand(index + 1);
        QString shortName = cmdConfig->shortNames.value(command);
        QString scriptFile = Settings::Instance()->scriptFile[size_t(index)];
        // The marker for a free slot is internal, so the dialog gets an empty field instead.
        // StoreUserScript translates an empty field back into the marker.
        if (scriptFile == Settings::NotDefined)
            scriptFile.clear();
        QString shortcut = cmdConfig->shortcuts.value(command);
        if (UserScriptDialog::Popup(command, shortName, scriptFile, shortcut, this))
            StoreUserScript(index, shortName, scriptFile, shortcut);
    }
    RebuildUserScripts();
}

void MainWin::DeleteUserScript(int index)
{
    if (index < 0 || index >= UserScriptSlots)
        return;
    Settings* s = Settings::Instance();
    // The slots after the deleted one move down by one, so no gap remains. For index 4, which is
    // slot 5, the first round has k = 6 and copies scriptFile[5] to scriptFile[4]; the last copies
    // slot 20 to slot 19. Going upwards reads each slot before it is overwritten. For the last
    // slot the loop does not run at all.
    for (int k = index + 2; k <= UserScriptSlots; ++k) {
        const QString from = userScriptCommand(k);
        const QString to = userScriptCommand(k - 1);
        cmdConfig->shortNames.insert(to, cmdConfig->shortNames.value(from));
        // The shortcut moves along with its script. If the slot above has none, the entry must be
        // removed, or the moved script would inherit the shortcut of the one it replaces.
        if (cmdConfig->shortcuts.contains(from))
            cmdConfig->shortcuts.insert(to, cmdConfig->shortcuts.value(from));
        else
            cmdConfig->shortcuts.remove(to);
        s->scriptFile[size_t(k - 2)] = s->scriptFile[size_t(k - 1)];
    }
    // After the move the last slot still holds what was copied to the one before it, so its name,
    // shortcut and file are cleared.
    const QString last = userScriptCommand(UserScriptSlots);
    cmdConfig->shortNames.insert(last, QString());
    cmdConfig->shortcuts.remove(last);
    s->scriptFile[size_t(UserScriptSlots - 1)] = Settings::NotDefined;
    RebuildUserScripts();
}

void MainWin::onEditMenuAction(QAction* act)
{
    const int n = slotOfAction(act);
    qCDebug(tavrinLog) << "onEditMenuAction" << (act ? act->objectName() : QString()) << n;
    // Slot numbers begin at 1 and the binding methods take an index from 0. An action outside the
    // user scripts gives 0 and is ignored.
    if (n > 0)
        EditUserScript(n - 1);
}

void MainWin::onDeleteMenuAction(QAction* act)
{
    const int n = slotOfAction(act);
    qCDebug(tavrinLog) << "onDeleteMenuAction" << (act ? act->objectName() : QString()) << n;
    if (n > 0)
        DeleteUserScript(n - 1);
}

// ---- What the script API asks of the window ----

QList<ScriptHost*> MainWin::ScriptHosts()
{
    QList<ScriptHost*> hosts;
    for (MainWin* window : WindowList::Windows())
        hosts << window;
    return hosts;
}

QMainWindow* MainWin::ScriptWindow()
{
    return this;
}

TextEdit* MainWin::ScriptEditor() const
{
    return GetCurrentTextEdit();
}

int MainWin::ScriptBottomBarsHeight() const
{
    return GetBottomBarsHeight();
}

int MainWin::ScriptTabCount() const
{
    return GetTabCount();
}

TextEdit* MainWin::ScriptTabEditor(int index) const
{
    TabPage* page = GetTabPage(index);
    // A null page gives a null editor, so the caller has to test the result.
    return page ? page->MainEditor() : nullptr;
}

int MainWin::ScriptCurrentTab() const
{
    return GetCurrentTab();
}

void MainWin::ScriptSetCurrentTab(int index)
{
    SetCurrentTab(index);
}

void MainWin::ScriptCloseTab(int index)
{
    SetCurrentTab(index);
    TryCloseTab(index);
}

bool MainWin::ScriptCloseAllTabs()
{
    return CloseAllTabs();
}

void MainWin::ScriptOpenFile(const QString& path, int line, int column)
{
    OpenFileInNewTab(path, line, column, false);
}

bool MainWin::ScriptLoadFinished() const
{
    return IsLoadFinished();
}

void MainWin::ScriptAddTab(const QString& text, const QString& fileName, TextFormat format)
{
    // The text comes from the script, and no file is read here. It enters the window through
    // LoadCompleted, with the name and format packed into a request as for an opened file.
    OpenRequest request;
    request.path = fileName;
    request.format = format;
    LoadCompleted(text, request, -1);
}

bool MainWin::ScriptSaveAs(TextEdit* editor, const QString& path)
{
    // The tab of the document is renamed with it.
    for (int i = 0; i < GetTabCount(); ++i) {
        TabPage* page = GetTabPage(i);
        // The documents are compared, not the editors, because several editors can show one
        // document. An editor that is not the page's main one still leads to the right tab this
        // way.
        if (page->MainEditor()->document() == editor->document())
            return SavePageAs(page, path);
    }
    // Reached when none of this window's tabs holds the document, so there is no tab to rename.
    return SaveTextEditAs(editor, path);
}

void MainWin::ScriptCommand(Command command)
{
    // Each command maps to the window method of the same name. There is no default branch, so a
    // value not listed does nothing, and compilers that check enum switches can point out a newly
    // added command left out here.
    switch (command) {
    case Command::Cut:
        Cut();
        break;
    case Command::Copy:
        Copy();
        break;
    case Command::Paste:
        Paste();
        break;
    case Command::SelectAll:
        SelectAll();
        break;
    case Command::Undo:
        Undo();
        break;
    case Command::Redo:
        Redo();
        break;
    case Command::ColsModeChange:
        ColsModeChange();
        break;
    case Command::StackBufClear:
        StackBufClear();
        break;
    case Command::ByReturnAuto:
        ByReturnAuto();
        break;
    case Command::GetSearchKeyword:
        GetSearchKeyword();
        break;
    case Command::BeingProcess:
        BeingProcess();
        break;
    case Command::EndProcess:
        EndProcess();
        break;
    case Command::NextTab:
        NextTab();
        break;
    case Command::PreviousTab:
        PreviousTab();
        break;
    case Command::FirstTab:
        FirstTab();
        break;
    case Command::LastTab:
        LastTab();
        break;
    case Command::CloseTabExcept:
        CloseTabExcept();
        break;
    }
}

void MainWin::ScriptAction(const QString& id)
{
    // An id without an action is ignored silently. Otherwise the action runs whatever is connected
    // to it, just as when it is chosen from a menu.
    if (QAction* action = Action(id))
        action->trigger();
}

QString MainWin::ScriptKeyword(int line) const
{
    const LineInputWidget* widget = GetKeywordWidget(line);
    // A line number without a widget gives an empty string, which a script cannot tell from an
    // empty line.
    return widget ? widget->text() : QString();
}

void MainWin::SetScriptKeyword(int line, const QString& text)
{
    if (LineInputWidget* widget = GetKeywordWidget(line))
        widget->setText(text);
}

void MainWin::ScriptSetFindBar(const QString& keyword, const FindOptions& options)
{
    SetFindBar(keyword, options.ignoreCase, options.wholeWord, options.regexp);
}

void MainWin::ScriptSetReplaceBar(const QString& before, const QString& after, const FindOptions& options)
{
    SetReplaceBar(before, after, options.ignoreCase, options.wholeWord, options.regexp);
}

void MainWin::ScriptStatusMessage(const QString& text, int timeout)
{
    ShowStatusMessage(text, timeout);
}

void MainWin::ScriptProgressPercent(int percent)
{
    SetProgressPercent(percent);
}

void MainWin::ScriptProgressCount(int count, int all)
{
    SetProgressCount(count, all);
}

void MainWin::ScriptMenuAtCursor(QMenu* menu)
{
    // The call comes back only after the menu has closed, so the script waits for the choice. With
    // a null menu or no open editor it returns at once.
    ShowMenuAtCursor(menu);
}
