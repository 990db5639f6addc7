#pragma once

// The editor's top-level window: documents in tabs, a menu bar, tool bars,
// the function-key bar and a status bar with the cursor information, the
// progress bars and the code, line-break and language buttons.
//
// The class is split by job over several files: mainwin.cpp (construction
// and teardown), mainwin_actions.cpp, mainwin_menus.cpp and
// mainwin_enable.cpp (the command layer), mainwin_find.cpp (the find and
// replace bars, whose commands go to FindBarController) and mainwin_jump.cpp
// (jumps and bookmarks), mainwin_tabs.cpp, mainwin_load.cpp (loading
// into tabs), mainwin_file.cpp (open, save and the save prompts),
// mainwin_status.cpp (status bar, busy state, function keys),
// mainwin_buttons.cpp (code, line-break and language buttons),
// mainwin_filehistory.cpp and mainwin_diskcheck.cpp (change on disk),
// mainwin_smallview.cpp and mainwin_tabmove.cpp (tab moves between windows
// and dropped files), mainwin_edit.cpp, mainwin_convert.cpp,
// mainwin_encoding.cpp and mainwin_extension.cpp (the commands on the
// current document), mainwin_print.cpp (printing and PDF export),
// mainwin_dialogs.cpp (settings dialogs), mainwin_edittools.cpp and
// mainwin_keymacro.cpp (editing tools and key macros),
// mainwin_workgroup.cpp, mainwin_tools.cpp and mainwin_snippets.cpp
// (workgroups, external programs and snippets), mainwin_grep.cpp (the Auto
// Grep panel's commands and what it asks of the window).
//
// The declarations come in one section per access level, grouped by job.

#include "app/loadkeyhold.h"
#include "app/loadorder.h"
#include "app/loadprogress.h"
#include "app/macroreplay.h"
#include "app/openfailures.h"
#include "app/openrequest.h"
#include "core/editor/editorwindow.h"
#include "core/editor/linecolumn.h"
#include "core/text/loading.h"
#include "core/text/textformat.h"
#include "scripting/scripthost.h"
#include "search/cursorhistory.h"
#include "search/findbarhost.h"
#include "search/greppanelhost.h"

#include <QElapsedTimer>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class CmdConfig;
class EditTools;
class FindBarController;
class FindPattern;
class FontSelectDialog;
class GrepPanel;
struct CmdKeyRecord;
struct ExternalTool;
struct SaveRequest;
struct SaveResult;
class LineInputWidget;
class MacroEvent;
class QToolBar;
class QAction;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QProgressBar;
class QTextDocument;
class QToolButton;
class TabPage;
class TabWidget;
class TextEdit;
class TextPrinter;
class Ui_MainWin;
class WarningBar;

namespace Commands {
struct WindowState;
}

class MainWin : public QMainWindow,
                public EditorWindow,
                public GrepPanelHost,
                public FindBarHost,
                public ScriptHost
{
    Q_OBJECT

public:
    // The window is not shown here; the caller shows it.
    explicit MainWin(QWidget* parent = nullptr);
    ~MainWin() override;

    // This window's id in tab-drag data: unique among the windows of all
    // running editor processes.
    quint64 WindowId() const { return windowId; }
    // The key table of this window.
    CmdConfig* GetCmdConfig() const { return cmdConfig; }
    // The error lines of the key files, shown once after start.
    QStringList KeyFileErrors() const { return keyFileErrors; }

    // ---- Tabs ----
    // A new empty tab after the current one (in front of a single tab),
    // wired to this window; activate makes it current and raises the window.
    TabPage* AddTab(bool activate);
    // Closes a tab with the save prompt; false when it stayed open.
    bool TryCloseTab(int index);
    // Closes every tab from the last to the first; true when a save prompt
    // was cancelled (the remaining tabs stay).
    bool CloseAllTabs();

    TabPage* GetCurrentTabPage() const;
    // The editor that commands act on: the current page's split editor when
    // it has the focus, else its main editor; null without tabs.
    TextEdit* GetCurrentTextEdit() const;
    int GetCurrentTab() const;
    int GetTabCount() const;
    TabPage* GetTabPage(int index) const;
    int IndexOfPage(TabPage* page) const;
    void SetCurrentTab(int index);
    void SetCurrentTabPage(TabPage* page);
    // The coming switch to page leaves the keyboard focus where it is
    // instead of giving it to the page's editor. Only for a switch that is
    // sure to come: the page is not current, or has just become current.
    void KeepFocusOnSwitchTo(TabPage* page);
    TabWidget* GetTabWidget() const;

    // Opens a file in a new tab, detecting its code; the cursor goes to line
    // and column once it is loaded (line 1 restores the file-history place).
    void OpenFileInNewTab(const QString& path, int line, int column, bool editLock);
    // Around a request that opens several files: the files it cannot open
    // are told in one message, once the request and its loads are done.
    void HoldOpenFailures();
    void ReleaseOpenFailures();

    // ---- Loading ----
    // Starts loading a file into a new tab on a thread of its own and
    // returns at once. A file above the size limit is refused with a
    // message.
    void LoadFile(const OpenRequest& request);
    // The same into the tab at index, asking first when its document is
    // modified. The tab is followed by identity, so closing or moving other
    // tabs meanwhile does not matter; a load whose tab is gone is dropped.
    void ReloadFileInTab(int tab, const OpenRequest& request);
    // The same for a page of this window, without asking about unsaved
    // changes (the caller has asked).
    void ReloadPage(TabPage* page, const OpenRequest& request);
    // Opens a text that a command made in a new tab, in the format of the
    // request, and returns at once: its document is built on a thread as a
    // loaded file's is, and the tab opens in its turn after the loads
    // started before it. filled gets the tab once it is filled; it does not
    // run when the window goes first.
    void OpenMadeText(const QString& text, const OpenRequest& request, std::function<void(TabPage*)> filled);
    // False from the start of a load until its completion was handled, and
    // while a line filter whose result opens as a tab runs; FinishedLoading
    // is emitted when a document was put into a tab.
    bool IsLoadFinished() const;
    // Tab text for a file path: its file name, with the parent folder in
    // front while another tab shows a file of the same name.
    void SetTabTitle(int index, const QString& path);
    // Title and the code, line-break and language buttons for the current
    // tab.
    void UpdateFileStatus(TextFormat format, const QString& language);
    WarningBar* ShowLoadWarning(const QString& message);

    // ---- Warning bar over the tab area ----
    // The bar that shows the text: a new one, or the one already showing it.
    WarningBar* ShowWarningBar(const QString& richText);

    // ---- File commands ----
    // Activates the tab that shows path in any window, else opens it here.
    void OpenPath(const QString& path);
    // Save prompt of the current tab; true when the caller may go on.
    bool ConfirmSave(bool ask);
    // Saves every modified writable tab, asking per tab when ask is set.
    void SaveAllModified(bool ask);
    // Writes an editor's document to path in its own code and line break,
    // making path its file.
    bool SaveTextEditAs(TextEdit* edit, const QString& path);
    // Saves the page's document under path and renames its tab (title, tip,
    // language suffix) after it.
    bool SavePageAs(TabPage* page, const QString& path);
    // Writes the document of edit to path in the given code and line break.
    // primary: a save of the document itself (backup first, the path becomes
    // its file, the modified flag is cleared); otherwise a copy (a backup of
    // the edited text). Failures are shown in Japanese and give false.
    bool WriteTextFile(TextEdit* edit, const QString& path, TextFormat format, bool primary);
    // The compare files of a split view: the blocks from each editor's
    // cursor line, in the first editor's code. Returns their base name
    // (files base + ".1" and ".2"), or an empty text after a message.
    QString SaveSplitText(TextEdit* textEdit1, TextEdit* textEdit2);

    // Saves a request through the document writer; when another program
    // changed the file, characters would be lost or no backup can be made,
    // the user is asked whether to write all the same (for a changed file,
    // the default keeps it, and No reads it again into edit's tab). Failures
    // are shown; the result says what became of the file.
    SaveResult SaveWithQuestions(SaveRequest request, TextEdit* edit = nullptr);

    // ---- Workgroups, external programs and snippets ----
    // Saves the window's tabs as a workgroup, after saving each modified tab;
    // offers launcher files. False when a save failed or was cancelled.
    bool SaveWorkgroup();
    // Writes a launcher that starts the editor with the workgroup into
    // folder; a failure is shown in the status bar.
    void CreateWorkgroupShortcut(const QString& folder, const QString& name, const QString& workgroupPath);
    // Starts an external program for the current tab.
    void ToolExec(const ExternalTool& tool);

    // ---- File history ----
    void AddFileHistory(const QString& path, LineColumn place, TextFormat format);
    int FindFileHistory(const QString& path) const;
    // Sets the current editor's bookmarks from the path's entry and gives
    // its cursor place; nothing when there is none (or the history is off).
    std::optional<LineColumn> RestoreFileHistory(const QString& path);
    // Records the current tab's document.
    void RecordFileHistory();
    void UpdateRecentFilesMenu();

    // ---- Status bar ----
    void SetFuncKeyCols();
    void CreateFunctionKeyBar();
    void SetProgressPercent(int percent);
    void SetProgressCount(int count, int all);

    // ---- Code, line-break and language buttons ----
    void SetCodeButton(const QString& name);
    void SetLineBreakButton(const QString& name);
    void SetLanguageButton(const QString& language);
    // The codeset shown on the code button (0 for "Default", a missing
    // button or an unknown name).
    int GetCodeButtonIndex() const;
    // The line break shown: 0 CR, 1 LF, 2 CRLF, -1 unknown, 0 no button.
    int GetLineBreakButtonIndex() const;

    // ---- What the editor asks of its window ----
    void LineCut() override;
    void LineCopy() override;
    void NextTab() override;
    void PreviousTab() override;
    void GetSearchKeyword() override;
    void Findnext() override;
    void Findprev() override;
    void Findnext2() override;
    void Findprev2() override;
    void ShowStatusBarMessage(const QString& text, int timeout) override;

    // ---- Small view, tab moves between windows and dropped files ----
    // Moves the tab that tab-drag data ("id+index", see TabBar) names into
    // this window, right after the current tab, and makes it current. The
    // tab keeps its page, editors and document; its editors report to this
    // window from then on. A source window left without tabs closes. False,
    // moving nothing, when the data names no tab of another window of this
    // process.
    bool DropTab(const QString& text);

    // ---- Command layer ----
    // The window's action of an id of the action table: a command name
    // ("copyAct", "userScriptAct07") or the id of an action without one
    // ("exit", "editLock", "reloadUTF8"); null for an unknown id.
    QAction* Action(const QString& id) const;
    // A menu of the menu layout by id ("convertMenu", "jumpMenu",
    // "toolMenu", ...); null for an unknown id.
    QMenu* Menu(const QString& id) const;
    // Deletes the twenty user-script actions and makes them again from the
    // key table and the settings, and enters the new ones into the key
    // table's action hash.
    void CreateUserScriptActions();
    // Refills "ユーザー設定スクリプト": scriptAddAct, then the defined scripts.
    void UpdateUserScriptMenu();
    // Runs the menu at the current editor's text cursor; nothing without a
    // tab.
    void ShowMenuAtCursor(QMenu* menu);

    // ---- Commands on the current document ----
    // Gives the current document the code and line break and shows them.
    // With reload its file is read again in that code, after a question
    // when the document is modified (No changes nothing); the cursor goes
    // back to its line and column when the text has arrived. An unnamed
    // document only takes the codes.
    void ApplyEncoding(TextFormat format, bool reload);
    // Saves the current document as UTF-8 ("UTF-8 Bom" with the byte-order
    // mark) with the line break; save as for an unnamed one.
    void SaveAsUtf8(LineBreak lineBreak, bool byteOrderMark);

    // Offers the hits of an Auto Grep result of the header (grepMode 1, only
    // hits in ".h" and ".hpp" files) or function search at the text cursor.
    // -1: no hit ("見つかりませんでした" and a beep); 0: the only hit was
    // opened; else the number of hits offered.
    int PopupGrepResultMenu(const QString& resultText, int grepMode);
    // Opens the file of a hit entry (GrepHits) at its line and column, in
    // the tab of any window that shows it or in a new tab here.
    void JumpToGrepHit(const QString& entry);

    // ---- Editing tools ----
    // Replays the recorded key at index at on the current editor: a key
    // bound to a command runs that command when its action is enabled (a
    // disabled one is skipped) and lets the window settle; the keys of the
    // macro commands are passed over; any other key is typed, together with
    // the typing keys right after it when the editor takes them at once.
    // Stop when there is no editor left to replay on.
    MacroReplay::StepResult MacroExecuteEvent(const QList<MacroEvent>& events, int at);
    // Puts path first in the list without duplicates, at most max entries.
    static void AddMacroFileHistory(QStringList& list, const QString& path, int max);
    // Rebuilds the key-macro menu with the recent macro files.
    void MakeKeymacroMenu();

    // ---- User scripts (mainwin_scripts.cpp) ----
    // Number of user-script slots with a script file (0 to 20).
    int CountUserScripts() const;
    // Edits or frees user-script slot index (0 to 19); a freed slot takes
    // the later slots' bindings one place up.
    void EditUserScript(int index);
    void DeleteUserScript(int index);
    // Asks for a script file and runs it, under the debugger with debug.
    void RunScriptFile(bool debug);
    // The windows of the program as the script API sees them, oldest first.
    static QList<ScriptHost*> ScriptHosts();
    // What the script API asks of the window.
    QMainWindow* ScriptWindow() override;
    TextEdit* ScriptEditor() const override;
    int ScriptBottomBarsHeight() const override;
    int ScriptTabCount() const override;
    TextEdit* ScriptTabEditor(int index) const override;
    int ScriptCurrentTab() const override;
    void ScriptSetCurrentTab(int index) override;
    void ScriptCloseTab(int index) override;
    bool ScriptCloseAllTabs() override;
    void ScriptOpenFile(const QString& path, int line, int column) override;
    bool ScriptLoadFinished() const override;
    void ScriptAddTab(const QString& text, const QString& fileName, TextFormat format) override;
    bool ScriptSaveAs(TextEdit* editor, const QString& path) override;
    void ScriptCommand(Command command) override;
    void ScriptAction(const QString& id) override;
    QString ScriptKeyword(int line) const override;
    void SetScriptKeyword(int line, const QString& text) override;
    void ScriptSetFindBar(const QString& keyword, const FindOptions& options) override;
    void ScriptSetReplaceBar(const QString& before, const QString& after, const FindOptions& options) override;
    void ScriptStatusMessage(const QString& text, int timeout) override;
    void ScriptProgressPercent(int percent) override;
    void ScriptProgressCount(int count, int all) override;
    void ScriptMenuAtCursor(QMenu* menu) override;

    // ---- Settings dialogs: options, font and file property ----
    // Applies the settings record's font, colours and marks to every editor
    // of this window.
    void ApplySettingsToEditors();
    // Takes the shortcuts and short names of the options dialog's key page
    // that differ from this window's key table.
    void ApplyKeyRecords(const QList<CmdKeyRecord>& records);

    // ---- Find, replace, jumps, bookmarks and the cursor history ----
    // Searches the current document for keyword with the options of bar
    // (2, 3, else 1), highlighting keyword and second; false when not found.
    bool FindKeyword(const QString& keyword, const QString& second, bool backward, int bar, bool fromStart);
    void AddKeywordHistory(const QString& keyword, bool ignoreCase, bool wholeWord, bool regexp);
    // 2 keyword 2, 3 keyword 3, 4 the replacement, else keyword 1.
    LineInputWidget* GetKeywordWidget(int number) const;
    int GetBottomBarsHeight() const;
    QString GetCurrentKeyword() const;
    // Bookmark 1 to 4 of the current document, or 5 the cursor history.
    void SetSiori(int n);
    void JumpToSiori(int n);
    void JumpCursorHistory();
    void UpdateSioriIcons();
    CursorHistory* GetCursorHistory() const { return cursorHistory; }
    // Fills the four keyword lines' lists again from the keyword history,
    // keeping their texts.
    void ReloadKeywordHistories();
    // Option 0 ignore case, 1 whole word, 2 regular expression of bar (2,
    // 3, else 1).
    bool FindOption(int bar, int option) const;
    // What the find and replace bars ask of the window.
    TextEdit* FindEditor() const override;
    void ShowFindStatus(const QString& text, int timeout) override;
    void FindStateChanged() override;
    void BeginFindProcess() override;
    void EndFindProcess() override;
    void SetFindProgress(int done, int total) override;
    void KeywordHistoryChanged() override;
    void KeywordHistorySaved() override;
    void GrepKeywordTaken(const QString& keyword) override;
    QString CommandShortcutText(const QString& command) const override;

    // ---- The Auto Grep panel in the dock ----
    GrepPanel* GetGrepPanel() const { return grepPanel; }
    // Searches the folder of the current file (added to the path list) in
    // mode 0 normal, 1 header, 2 function.
    void StartAutogrep(int mode);
    // Folder and mask of the current tab's file, then a load.
    void UpdateGrepPanelForTab();
    // What the panel asks of its window.
    QVector<OpenText> GrepOpenTexts() const override;
    void OpenGrepHit(const QString& path, int line, int column) override;
    void ShowGrepStatus(const QString& text, int timeout) override;
    void SetGrepProgress(int percent) override;
    void FocusCurrentEditor() override;
    void EditLanguageFile() override;
    int ShowGrepHitMenu(const QString& resultText, int mode) override;
    void OpenHeaderOfCurrentFile() override;

public slots:
    // ---- Small view, tab moves between windows and dropped files ----
    // Shows or hides the small view of the current tab; nothing without a
    // tab. A split tab shows none (a status message says so).
    void smallviewVisible();
    // Moves the current tab into a new window at the mouse position; the tab
    // bar asks for it when a dragged tab was dropped where no window took
    // it. Nothing for a window with fewer than two tabs.
    void DetachTab();

    // ---- Workgroups, external tools and snippets ----
    // Opens the files of a workgroup file in tabs of this window; asks for
    // the file when path is empty. Also reached by name for "tavrin -w".
    void LoadWorkgroup(const QString& path);
    void WkgrpSave();
    void slotWorkgroupLoad();
    void Tool1exec();
    void Tool2exec();
    void Tool3exec();
    // The sibling grep programs, started on the current document's folder
    // with the selection (else find keyword 1) as the word to search.
    void Pelquor();
    void Slenwick();
    // Reshapes the paragraph at the cursor (or the selected lines) to the
    // block-reshaping column; nothing on a read-only document.
    void ByReturnAuto();
    // Turns automatic reshaping on or off for every window of the process.
    void autoFormatChange();
    // Empties the process's clipboard stack.
    void StackBufClear();
    void OpenSnippets();
    void SaveSnippets();

    // ---- Tabs, files and the status bar ----
    void NewTab();
    void CloseTab();
    void CloseTabAtIndex(int index);
    void CloseTabExcept();
    void TabSwitch(int index);
    void ShowTabMenu(const QPoint& point);
    void EditFullFileNameCopy();
    void EditFileNameCopy();
    void SetEnableActions();
    void EnableActions(bool on);
    void UpdateTabText();

    // Fills the tab at index reload, or a new tab for -1, with a text; an
    // empty path makes a text that no file holds (it stays modified).
    void LoadCompleted(const QString& text, const OpenRequest& request, int reload);

    void OpenFile();
    bool SaveFile();
    bool SaveAsFile();
    void AllSave();
    void SlotOpenFileHistory(QAction* action);

    void CursorInfo(int line, int column, QChar character);
    void SetProgressValue(int value);
    void SetGrepProgressValue(int value);
    void ShowStatusMessage(QString message, int timeout);
    void SetFuncKeyText(int modifier);
    void DoFunctionkey();
    void BeingProcess();
    void EndProcess();
    void BoxselMode(bool mode);
    // The status labels of the current editor's cursor, now.
    void ShowCursorInfo();
    void ShowCursorLabels(const TextEdit* editor, int line, int column, QChar character);

    void CloseWarningBar();
    void OnLangFileEdit();

    // The change-on-disk check, run when an editor gets the focus.
    void FocusInEvent(QFocusEvent* event);

    // ---- Command layer ----
    void Help();
    void SendKorrimMail();
    void About();
    void onUserKeyMenuConvert();
    void onUserKeyMenuJump();
    void onUserKeyMenuTool();

    // ---- Commands on the current document ----
    void Copy();
    void Cut();
    void Paste();
    void SelectAll();
    void Undo();
    void Redo();
    void FirstTab();
    void LastTab();
    void LinePush();
    void StackPaste();
    void SelectPaste();
    void OnEditLock();

    void CvtUpper();
    void CvtLower();
    void CvtHanToZen();
    void CvtZenToHan();
    void CvtHiragana();
    void CvtKatakana();
    void CvtKataHan();
    void CvtKataZen();
    void TabToSpc();
    void SpcToTab();

    // Opens the ".h" file of the current ".cpp" or ".c" file when it exists.
    void SlotOpenHeaderFile();
    // Hands two texts to the compare program: the two views of a split tab
    // from their cursor lines, else the current and the next tab's files.
    void CompareTextEdit();
    // Hands the current file and its cursor line to the compare program's
    // backup chooser.
    void BackupDialogPopup();
    // Searches the current file's backups with a sibling grep program.
    void BackupGrepDialogPopup();

    // ---- Editing tools ----
    // Switches column mode of the current editor and the function-key
    // labels with it.
    void ColsModeChange();
    void AlignLineEnd();

    void KeymacroStart();
    void KeymacroRepeat();
    void KeymacroSave();
    void KeymacroLoad();
    // A recent macro file of the key-macro menu (the sender's tool tip).
    void SlotMacroLoad();

    // ---- User scripts ----
    void SlotScriptUser();
    void SlotAddScript();
    void onEditMenuAction(QAction* act);
    void onDeleteMenuAction(QAction* act);
    void LanguageSnippets();

    // ---- Printing ----
    void Print();
    void PrintPreview();
    void ExportPdf();
    // 1 preview, 2 print through the print dialog, 3 PDF export; nothing
    // without a current editor.
    void PrintOut(int sw);
    // The print settings dialog; on OK the print keys are written.
    void PrintProperty();

    // ---- Settings dialogs: options, font and file property ----
    // The options dialog; on OK the settings file is written, fonts and
    // settings reach the editors of every window and changed keys this
    // window's key table. No document is read again: unsaved edits stay.
    void OptionDialogPopup();
    // Opens this window's modeless font dialog (a new one each time).
    void onFontSelect();
    // Stores and applies the font dialog's font and writes the font keys.
    void onFontChanged(QFont& font);
    // Another code and line break for the current document.
    void PropertyDialogPopup();

    // ---- Find, replace, jumps, bookmarks and the cursor history ----
    void Findnext3();
    void Findprev3();
    void SetFocusTextEditFind();
    void SetFocusTextEdit();
    void SetSearchKeyword(const QString& keyword);
    void SlipKeyword2();
    void SetGrepSearchKeyword(const QString& keyword);
    void Extraction();
    void UnExtraction();
    void FindbarOn();
    void SetFindBar(const QString& keyword, bool chkCase, bool chkWord, bool chkRegexp);
    void SetReplaceBar(const QString& before, const QString& after, bool chkCase, bool chkWord, bool chkRegexp);
    void On_le_keyword1_comboIndexChanged(const QString& text);
    void On_le_keyword2_comboIndexChanged(const QString& text);
    void On_le_keyword3_comboIndexChanged(const QString& text);
    void SetKey1Case(bool on);
    void SetKey1Word(bool on);
    void SetKey1Regexp(bool on);
    void SetKey2Case(bool on);
    void SetKey2Word(bool on);
    void SetKey2Regexp(bool on);
    void SetKey3Case(bool on);
    void SetKey3Word(bool on);
    void SetKey3Regexp(bool on);
    void OnClick_key1_case();
    void OnClick_key1_word();
    void OnClick_key1_regexp();
    void OnClick_key2_case();
    void OnClick_key2_word();
    void OnClick_key2_regexp();
    void OnClick_key3_case();
    void OnClick_key3_word();
    void OnClick_key3_regexp();

    void ReplaceSkip();
    void ReplaceOne();
    void ReplaceAll();
    void ReplacebarOnOff();
    void ReplaceClose();
    void ReplaceChange();

    void JumpCursor();
    void KeySetSiori();
    void KeySioriJump();
    void SioriJump();
    void SioriClear();
    void SioriMenuJump();
    // Inserts a text asked with the input dialog ("Insert-Word").
    void InputWordCommand();

    // ---- The Auto Grep panel in the dock ----
    void Autogrep();
    void CppGrepSearchHeader();
    void CppGrepSearchFunction();

signals:
    // A document was put into a tab.
    void FinishedLoading();

protected:
    // ---- Small view, tab moves between windows and dropped files ----
    // Tabs dragged from a window of this process and files are taken.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    void closeEvent(QCloseEvent* event) override;

private slots:
    // ---- Commands on the current document ----
    void duplicateWin();
    void LineWrapMode();
    // Switches box selection on, or off when it is on.
    void ToggleBoxselMode();
    void SlotReloadFile();
    void SlotSaveUtf8CR();
    void SlotSaveUtf8LF();
    void SearchJump();

    void slotIdle();

private:
    // "＊", in front of a modified document's tab text.
    static constexpr QChar ModifiedMark = QChar(0xFF0A);

    // ---- Small view, tab moves between windows and dropped files ----
    // Takes the tab at index of source into this window at targetIndex and
    // makes it current.
    void MoveTabFrom(MainWin* source, int index, int targetIndex);

    // ---- Command layer ----
    // Connects the action of id to a slot of this window and marks its
    // command as working; EnableActions keeps every other command disabled.
    template <typename Slot>
    void WireAction(const char* id, Slot slot);
    void WireCommands();
    // The place of a menu or tool bar that a feature fills at run time.
    void FillCommandPlace(const QString& place, QWidget* container);
    Commands::WindowState CommandState(bool on) const;

    QHash<QString, QAction*> commandActions;  // every action by id
    QHash<QString, QMenu*> commandMenus;      // every menu by id
    QSet<QString> wiredCommands;              // ids whose command works

    // ---- Commands on the current document ----
    // The current editor when the text of its document may be changed by a
    // command: not read-only and, with lockToo, not edit-locked.
    TextEdit* EditableTextEdit(bool lockToo) const;
    // Runs an operation of that editor; nothing without one.
    void RunOnEditable(void (TextEdit::*operation)(), bool lockToo = false);

    // ---- Editing tools ----
    void WireToolCommands();
    void FillKeymacroFiles(QMenu* menu);
    // Loads a macro file and replays it; a damaged file stops with a
    // message and is not replayed.
    void LoadAndRepeatMacro(const QString& path);
    bool HasMacroEditor() const;
    MacroReplay* macroReplay = nullptr;
    EditTools* editTools = nullptr;

    // ---- User scripts ----
    void WireScriptCommands();
    // Stores a slot's binding in the key table and the settings.
    void StoreUserScript(int index, const QString& shortName, const QString& scriptFile, const QString& shortcut);
    // Actions, menu and enabling after a change of the bindings.
    void RebuildUserScripts();

    // ---- Printing ----
    TextPrinter* Printer();
    TextPrinter* textPrinter = nullptr;

    // ---- Settings dialogs: options, font and file property ----
    QPointer<FontSelectDialog> fontDialog;

    // ---- Find, replace, jumps, bookmarks and the cursor history ----
    void WireFindCommands();
    void CreateFindBar(QToolBar* bar, int part);
    void CreateReplaceBar(QToolBar* bar);
    LineInputWidget* CreateKeywordLine(int index, bool withReplaceHistory);
    void FillKeywordHistory(LineInputWidget* line, bool withReplaceHistory);
    bool FindReplaceTarget(TextEdit* editor, const FindPattern& pattern, int from);
    // Before a far cursor move: stop stepping through the history and
    // record the place.
    void RecordCursorPlace() override;

    FindBarController* findBars;
    CursorHistory* cursorHistory = new CursorHistory(this);
    CursorHistoryWalk historyWalk;

    // ---- The Auto Grep panel in the dock ----
    void CreateGrepPanel();
    // A sibling grep on the current document's folder, with the mask of
    // its type and the selection (else find keyword 1).
    void StartSiblingGrep(const QString& program);
    // Writes the program's parameter file and starts it; a parameter file
    // that cannot be written stops the start with a message.
    void LaunchSiblingGrep(const QString& program, const QString& folder, const QString& mask, const QString& word);
    void WireGrepCommands();
    // The current editor's word into the find bar and the panel, without
    // the auto-search that a keyword take starts: the command searches.
    void TakeKeywordForGrep();

    // ---- Loads in flight ----
    // The order in which loads that open new tabs fill them.
    LoadOrder newTabOrder;
    // What a running load fills when it completes.
    struct PendingLoad {
        OpenRequest request;
        QPointer<TabPage> page;  // the tab to fill; null for a new tab
        bool reload = false;     // page was given (it may be gone since)
        int revision = 0;        // the document's revision when the load began
        QElapsedTimer clock;
        quint64 progressId = 0;  // the load in loadProgress
        std::function<void(TabPage*)> filled;  // the requester's part, once a new tab is filled
    };
    // What fills a page: a text to set into its editor, or the document
    // built from it (the window's until the editor adopts it).
    struct PageContent {
        QString text;
        QTextDocument* document = nullptr;
        // The file as the text was read from it; none for a made text, which
        // takes the file as it is when the tab is filled.
        FileStamp stamp;
    };
    // The loads the status bar tells about.
    LoadProgress loadProgress;
    // The keys typed while new tabs are loading.
    LoadKeyHold* loadKeyHold = new LoadKeyHold(this, [this] { return GetCurrentTextEdit(); });
    // The files that new-tab loads could not open, to be told together.
    OpenFailures openFailures;

    // ---- Construction ----
    // Steps whose commands are built with the command layer.
    void CreateActions();
    void CreateMenus();
    void ApplyKeyAssignments();
    void CreateToolBars();
    void CreateCodeButton(int stretch);
    void CreateLineBreakButton(int stretch);
    void CreateLanguageButtons(int stretch);
    void CreateStatusBar();
    void RestoreLayout();

    // ---- Loading into tabs ----
    void ConnectEditor(TextEdit* editor);
    // A load of request into page (null for a new tab) begins: the status
    // bar tells it until its completion is handled.
    PendingLoad BeginLoad(const OpenRequest& request, TabPage* page);
    void StartLoad(const OpenRequest& request, TabPage* page);
    // Builds the document of a read text on a thread, then hands the load
    // on (a new tab's in the order of new tabs).
    void BuildDocument(const PendingLoad& pending, const FileLoadResult& result, quint64 ticket);
    // Runs handle at once for a reload (ticket 0), else in the order of new tabs.
    void InTabOrder(quint64 ticket, const std::function<void()>& handle);
    // Takes built (the window's): a tab that is filled adopts it, else it goes.
    void HandleLoadResult(const PendingLoad& pending, const FileLoadResult& result, QTextDocument* built);
    // The status-bar message and progress bar of the loads in flight.
    void ShowLoadProgress();
    // Records on the page's document how many bytes of its file did not
    // decode and whether the file mixes line breaks, to be told (with a size
    // too large to highlight, which FillPage notes) by TellLoadFindings; the
    // bar that told an earlier reading's findings goes.
    void NoteLoadFindings(TabPage* page, const FileLoadResult& result);
    // Shows the load warning of a page its user has not seen, once it is
    // the current tab and no new tab is still to come.
    void TellLoadFindings(TabPage* page);
    // Shows what an editor's highlighter reports about its language file.
    void WatchHighlighter(TextEdit* editor);
    void ShowHighlightProblem(const QString& message);
    // The ini files Settings::Load left unread.
    void ShowRefusedSettings();
    void FillPage(TabPage* page, bool isNew, const PageContent& content, const OpenRequest& request, TextFormat format);
    std::optional<LineColumn> RestoreHistoryInto(TextEdit* editor, const QString& path);
    // Fills the new tab of a load, or notes why there is none.
    void FillNewTab(const PendingLoad& pending, const FileLoadResult& result, QTextDocument* built);
    void TellUndecidedCode();
    // The load time, or the loads still running.
    void ShowLoadDone(const PendingLoad& pending);
    // Why path could not be loaded, as its message tells it.
    QString LoadFailureMessage(const QString& path, FileLoadResult::Status status) const;
    void ReportReloadFailure(const QString& path, FileLoadResult::Status status);
    void NoteFailedOpen(const QString& path, FileLoadResult::Status status);
    // The message about the files that could not be opened, when any wait.
    void TellOpenFailures();
    // Asks before a reload replaces a modified document; true to go on.
    bool ConfirmReload(TabPage* page, const QString& path);
    QString TooLargeMessage(const QString& path) const;
    // ---- Tab texts, change on disk and the status-bar buttons ----
    // Tab text and window title for a page's document (modified mark,
    // read-only note).
    void UpdatePageText(TabPage* page);
    static QString PageToolTip(const QString& path);

    QString SaveQuestionText(int index) const;

    // Checks every document of every window once; see FocusInEvent.
    void CheckDocumentsOnDisk();
    bool CheckDocumentOnDisk(TabPage* page);
    // Writes the edited text of a document under its next backup name, in
    // its own code: the backup's path, or nothing (after a message) when
    // that failed.
    std::optional<QString> BackupEditedText(TextEdit* editor);
    // Reads the page's file again into it, at the cursor's place, in the
    // window that holds it now; doneNote is told in the status bar once the
    // text is in.
    static bool ReadPageAgain(TabPage* page, const QString& doneNote = QString());
    // Reads the page's file again; a document with unsaved edits keeps them
    // first in a backup, which the status bar names. False when nothing was
    // read (the backup failed or the tab went).
    bool ReloadKeepingEdits(TabPage* page);
    // A save found that another program changed edit's file and the user
    // chose to take that text: the edited text goes to a backup, then the
    // file is read again into edit's tab.
    void ReadChangedFileAgain(TextEdit* edit);
    // Whether path names the document's own file (a save to it must not
    // overwrite another program's change unasked).
    static bool IsOwnFile(const TextEdit* edit, const QString& path);

    QToolButton* FindStatusButton(const QString& name) const;
    // The code, line-break and language buttons tell the current document's
    // properties: without a tab there is nothing to show, and they hide.
    void ShowDocumentButtons(bool shown);
    // Sets the current document's code and line break (the split view's
    // editor too).
    void SetCurrentEncoding(TextFormat format);
    TextFormat CurrentEncoding() const;
    void CodeButtonChosen(QAction* action);
    void LineBreakButtonChosen(QAction* action);
    void LanguageButtonChosen(QAction* action);

    // ---- Data of the window ----
    Ui_MainWin* form;
    quint64 windowId;
    CmdConfig* cmdConfig;
    QStringList keyFileErrors;
    QStringList colsFuncLabels;
    QString appDir;  // the program folder, as the settings were loaded from it
    QString snippetDir;
    bool monospaceFont = false;
    bool closeCancelled = false;
    bool focusCheckRunning = false;
    int busyDepth = 0;         // BeingProcess calls not yet ended by EndProcess

    QProgressBar* progressBar = nullptr;
    QProgressBar* grepProgressBar = nullptr;
    QLabel* lineCountLabel = nullptr;
    QLabel* charCountLabel = nullptr;
    QLabel* lineLabel = nullptr;
    QLabel* columnLabel = nullptr;
    QLabel* charCodeLabel = nullptr;
    QLabel* selectModeLabel = nullptr;

    QMenu* recentFilesMenu = nullptr;

    GrepPanel* grepPanel = nullptr;
    QString grepLanguage;  // the language the grep panel's mask was made for
    QPointer<TabPage> focusKeepingSwitch;  // see KeepFocusOnSwitchTo
    // The bar that told a tab what the reading of its file found: what a
    // new reading finds replaces it.
    struct ToldFindings {
        QPointer<WarningBar> bar;
        QPointer<TabPage> page;
    } toldFindings;
    bool suppressAutoSearch = false;
};
