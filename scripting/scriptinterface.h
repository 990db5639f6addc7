#pragma once

// The editor's JavaScript engine and the API object that scripts see as the
// global object "editor". One per process. Its public slots are the API:
// a thin layer over the operations of the editor window (a ScriptHost) and
// its current editor, so that nothing here knows more of them than their
// own commands.
//
// The class is split by job: scriptinterface.cpp (engine, runs, log, checks),
// scriptapi_cursor.cpp (the private cursor and Find), scriptapi_document.cpp
// (the document, its file and the window's tabs), scriptapi_commands.cpp
// (commands, bars, messages, the popup menu and synthetic input).
//
// Slots whose native form passes values back through reference parameters
// return a script object instead: GetCodeset gives {codeset, lb},
// GetCursorLine {lineno, column} and InputWord {ok, word}.
// ParentKeyPressEvent takes a key name and modifiers as SendKey does.

#include "core/text/findpattern.h"
#include "scripting/scripthost.h"
#include "scripting/scriptsource.h"
#include "scripting/scriptwindows.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QScriptValue>
#include <QScriptable>
#include <QString>
#include <QTextCursor>

#include <functional>

class QMainWindow;
class QMenu;
class QPushButton;
class QScriptEngine;
class QTextDocument;
class QTimer;
class TextEdit;
class WarningLogWindow;

class ScriptInterface : public QObject, public QScriptable
{
    Q_OBJECT

public:
    explicit ScriptInterface(QObject* parent);
    ~ScriptInterface() override;

    // The process's one API object: the first one made (the application
    // object makes it at its start and deletes it at its end); made on first
    // use as a child of the application object when there is none.
    static ScriptInterface* Instance();

    // ---- For the main window and the application object ----

    // The window the API works on; the API lets it go when it is destroyed.
    void SetMainWin(ScriptHost* window);
    ScriptHost* GetMainWin() const;
    // The program's windows, oldest first: where the API looks for a file
    // that is open in any tab and for a window when its own has gone.
    // Without a list it knows its own window only.
    void SetWindowList(std::function<QList<ScriptHost*>()> windows);
    // The next runs go through the debugger until this is set again.
    void SetDebugMode(bool on);
    bool IsDebugMode() const { return m_debugMode; }
    // The program folder's "script" folder, where script names are looked
    // up (no "/" at the end).
    QString ScriptDir() const;

    // How a run ended.
    enum class RunResult {
        Completed,   // the script ran to its end
        Failed,      // an uncaught exception (an error object or any thrown value)
        NotStarted,  // no window, no document, no such file or a bad include
        Aborted,     // stopped by the user
        Busy,        // another script is running
    };
    // Runs one script file against the current document of the API window.
    RunResult Run(const QString& fileName);
    // True when the run failed in any way (Run's result is not Completed).
    bool RunScript(const QString& fileName);
    // True while a script is being evaluated.
    bool IsRunning() const;
    // Stops the running script; the run ends with Aborted.
    void AbortScript();
    // The engine (tests and the debugger).
    QScriptEngine* Engine() const { return m_engine; }
    // The open log panel, null when none is open.
    WarningLogWindow* LogWindow() const;

signals:
    // Every entry written to the log (its prefix and text as plain text),
    // also while the panel is closed; the bench and tests read the log here.
    void LogAppended(const QString& entry);

public slots:
    // ---- Runs and the log (scriptinterface.cpp) ----
    bool ExecuteScript(QString filename, bool debugMode);
    // One plain-text entry in the script log.
    void AppendLog(QString msg);
    void PrintOff();
    void PrintOn();

    // ---- The private cursor (scriptapi_cursor.cpp) ----
    bool AtBlockEnd();
    bool AtBlockStart();
    bool AtEnd();
    bool AtStart();
    int BlockNumber();
    QScriptValue BlockText();
    void ClearSelection();
    int ColumnNumber();
    void DeleteChar();
    void DeletePreviousChar();
    bool HasSelection();
    void InsertText(QString text);
    bool MovePosition(QString moveOperation, QString moveMode);
    bool MovePosition(QString moveOperation);
    int Position();
    int PositionInBlock();
    QScriptValue SelectedText();
    void SetPosition(int pos, QString moveMode);
    void SetPosition(int pos);
    bool TextCursorIsNull();
    void SetTextCursor();
    bool IsModified();
    bool Find(QString srchStr, bool optCase, bool optWord, bool optRegexp);

    // ---- The document, its file and the tabs (scriptapi_document.cpp) ----
    bool Open(QString openName);
    void Close();
    bool Save();
    bool SaveAs(QString newfilename);
    QString GetFileName();
    bool FileExist(QString fname);
    QScriptValue Path(QString fileName);
    QScriptValue Suffix(QString fileName);
    QScriptValue BaseName(QString fileName);
    void AddTab(QString text, QString fileName, int codeset, int lb);
    bool GetModified();
    void SetModified(bool modified);
    QScriptValue GetCodeset();
    bool IsExtractionMode();
    void SetUpdatesEnabled(bool sw);
    QScriptValue GetKeyword();
    QScriptValue GetCursorLine();
    void JumpCursorLineCenter(int lineno, int column);
    void ByReturn(int column, bool bformat);
    int GetTabCount();
    int GetCurrentTab();
    void SetCurrentTab(int idx);
    void NextTab();
    void PreviousTab();
    void FirstTab();
    void LastTab();
    bool CloseAllTabs();
    void CloseTabExcept();

    // ---- Commands, bars, messages, menu and input (scriptapi_commands.cpp) ----
    void Cut();
    void Copy();
    void Paste();
    void SelectAll();
    void Undo();
    void Redo();
    void ColsModeOff();
    void StackBufClear();
    void ByReturn();
    void ByReturnAuto();
    void JumpLineDialogPopup();
    void ContainOptionDialogPopup(int uniqno);
    void UniqOptionDialogPopup(int uniqno);
    void SortOptionDialogPopup();
    void RegexpSelectDialogPopup();
    void GetSearchKeyword();
    void ParentKeyPressEvent(QString keystr, int mode);
    QString GetLeKeyword(int no);
    void SetLeKeyword(int no, QString text);
    QString GetCurrentKeyword();
    void SetFindBar(QString keyword, bool chk_case, bool chk_word, bool chk_regexp);
    void SetReplaceBar(QString before, QString after, bool chk_case, bool chk_word, bool chk_regexp);
    void ShowMessage(QString message, int timeout);
    void ShowMessage(QString message);
    void ShowStatusMessage(QString msg, int timeout);
    void ShowStatusMessage(QString msg);
    void ProgressValue(int per);
    void ProgressValue(int c, int all);
    void BeingProcess();
    void EndProcess();
    void Beep();
    void Critical(QString str);
    void Information(QString str);
    int Question(QString str);
    QScriptValue InputWord(QString word, QString title, QString ininame);
    void MessageBoxKeyPress(QString keystr, int time);
    void ClearMenu();
    void AddMenu(QString item, QString id);
    void AddSeparator();
    QScriptValue MenuExec();
    void SendKey(QString keystr, int mode);
    void MouseLeftClick(QString name);
    void MouseRightClick(QString name);

private:
    // ---- Checks: false after raising the script error (or logging it when
    // no script is running) ----
    bool CheckMainWin();
    bool CheckTextEdit();
    // Raises a script error in the calling script, or logs it when there is
    // none (a run started from the menu).
    void RaiseError(const QString& message);
    // The window's current editor; null (after the window check's error)
    // without a window, null without a tab.
    TextEdit* CurrentEditor();
    // The API window as the parent of boxes; null without one.
    QWidget* ApiWindow() const;
    // The window's operation, or its action of an id as its menu entry
    // runs it, after the window check.
    void RunCommand(ScriptHost::Command command);
    void RunAction(const char* id);
    // The same for a line tool, whose result tab is filled after its
    // action returns: the script goes on once the tab is there.
    void RunLineTool(const char* id);

    // ---- Runs ----
    // A run, the outermost or nested through ExecuteScript (which inside
    // a run evaluates in the same engine).
    RunResult RunFile(const QString& fileName);
    RunResult Evaluate(const ScriptSource::Expanded& source, const QString& scriptFile);
    RunResult RunDebugger(const ScriptSource::Expanded& source);
    // Takes the document context from the API window's current tab.
    void CaptureContext(TextEdit* editor);
    // The program's windows (the API window alone without a list).
    QList<ScriptHost*> Windows() const;
    // The API window, else the oldest window; null when there is none.
    ScriptHost* WindowOrOldest() const;
    // Opens the file at the line in the tab that shows it or a new tab, and
    // waits for the load; false when the window refused or the load did not
    // end in time.
    bool OpenAtLine(const QString& fileName, int line, int column);
    // Waits until the window's last started load has been handled; false
    // when the window went or the time ran out first.
    bool WaitForLoad(ScriptHost* window);
    // Opens a file in a new tab of window and waits for the load; the tab
    // that shows the file then, no tab when the window refused it or the
    // time ran out.
    ScriptWindows::Tab OpenInNewTab(ScriptHost* window, const QString& fileName, int line, int column);
    // Gives the focus back to the widget that had it before a run, or to the
    // API window's current editor when that widget is gone or hidden.
    void RestoreFocus(QWidget* before);
    void ShowStopButton();
    void HideStopButton();
    void AppendLogEntry(const QString& prefix, const QString& text);
    void ApiWindowDestroyed();

    // ---- Synthetic input ----
    static int KeyCode(const QString& name);
    static Qt::KeyboardModifiers KeyModifiers(int mode);
    void MouseClick(const QString& name, Qt::MouseButton button);
    // Presses the button of the answer on the modal dialog over the API
    // window.
    void AnswerDialog(const QString& answer);

    QScriptEngine* m_engine;
    QScriptValue m_lastResult;
    QScriptValue m_globalObject;
    bool m_debugMode = false;
    ScriptHost* m_mainWin = nullptr;
    QPointer<QMainWindow> m_mainWinWindow;  // its window, to know when it goes
    QPointer<WarningLogWindow> m_logWindow;
    QString m_fileName;
    QPointer<TextEdit> m_textEdit;
    QTextCursor m_cursor;
    QPointer<QTextDocument> m_document;
    // What Find selected last, and in which text: while the cursor still
    // selects it, the next Find of the same keyword takes the match after
    // it as a walk over matches does (after an empty one, no empty one at
    // the same place).
    struct LastFound {
        FindMatch match;
        QString keyword;
        FindOptions options;
        QPointer<QTextDocument> document;
        int revision = -1;
    };
    LastFound m_lastFound;
    QMenu* m_popupMenu;
    QMap<QString, QMenu*> m_subMenus;
    QString m_menuResult;
    bool m_printOn = true;
    QString m_appDir;

    int m_runDepth = 0;  // nested runs (ExecuteScript) in progress
    bool m_aborted = false;
    QTimer* m_stopTimer;
    QPointer<QPushButton> m_stopButton;
    QPointer<QMainWindow> m_stopWindow;
    std::function<QList<ScriptHost*>()> m_windowList;
};
