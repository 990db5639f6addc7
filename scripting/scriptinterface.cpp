// The engine, script runs, the debugger, the error jump and the script log.

#include "scripting/scriptinterface.h"

#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "platform/debuglog.h"
#include "platform/programfolder.h"
#include "scripting/scriptwidgets.h"
#include "scripting/warninglogwindow.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QScriptContext>
#include <QScriptEngine>
#include <QScriptEngineDebugger>
#include <QStatusBar>
#include <QTimer>

namespace {

// How often a running script lets the window handle its events (painting,
// the stop button, timers).
const int ProcessEventsIntervalMs = 100;
// A script that runs this long shows its stop button.
const int StopButtonDelayMs = 500;
// The longest wait for a file that a script opens.
const int LoadTimeoutMs = 60000;

const QString AbortedMessage = QStringLiteral("スクリプトを中止しました。");

QScriptValue printFunction(QScriptContext* context, QScriptEngine* engine)
{
    QStringList parts;
    for (int i = 0; i < context->argumentCount(); ++i)
        parts << context->argument(i).toString();
    if (auto* api = qobject_cast<ScriptInterface*>(context->callee().data().toQObject()))
        api->AppendLog(parts.join(QLatin1Char(' ')));
    return engine->undefinedValue();
}

}  // namespace

namespace {
ScriptInterface* theInstance = nullptr;
}

ScriptInterface::ScriptInterface(QObject* parent)
    : QObject(parent),
      m_engine(new QScriptEngine),
      m_popupMenu(new QMenu),
      m_stopTimer(new QTimer(this))
{
    m_globalObject = m_engine->globalObject();
    m_appDir = Platform::programFolder();
    m_globalObject.setProperty(QStringLiteral("editor"), m_engine->newQObject(this, QScriptEngine::QtOwnership));
    registerScriptWidgets(m_engine);
    m_engine->setProcessEventsInterval(ProcessEventsIntervalMs);

    m_stopTimer->setSingleShot(true);
    m_stopTimer->setInterval(StopButtonDelayMs);
    connect(m_stopTimer, &QTimer::timeout, this, &ScriptInterface::ShowStopButton);
    if (!theInstance)
        theInstance = this;
}

ScriptInterface::~ScriptInterface()
{
    if (theInstance == this)
        theInstance = nullptr;
    // Deleted with the application object (no owner deleted it earlier),
    // widgets can no longer be deleted: the process is ending.
    if (!QCoreApplication::instance())
        return;
    HideStopButton();
    ClearMenu();
    delete m_popupMenu;
    delete m_engine;
}

ScriptInterface* ScriptInterface::Instance()
{
    if (!theInstance)
        new ScriptInterface(QCoreApplication::instance());
    return theInstance;
}

// ---- Window and mode ----

void ScriptInterface::SetMainWin(ScriptHost* window)
{
    if (m_mainWinWindow)
        disconnect(m_mainWinWindow, &QObject::destroyed, this, nullptr);
    m_mainWin = window;
    m_mainWinWindow = window ? window->ScriptWindow() : nullptr;
    if (m_mainWinWindow)
        connect(m_mainWinWindow, &QObject::destroyed, this, &ScriptInterface::ApiWindowDestroyed);
}

ScriptHost* ScriptInterface::GetMainWin() const
{
    return m_mainWin;
}

void ScriptInterface::SetWindowList(std::function<QList<ScriptHost*>()> windows)
{
    m_windowList = std::move(windows);
}

QList<ScriptHost*> ScriptInterface::Windows() const
{
    if (m_windowList)
        return m_windowList();
    return m_mainWin ? QList<ScriptHost*>{m_mainWin} : QList<ScriptHost*>();
}

ScriptHost* ScriptInterface::WindowOrOldest() const
{
    if (m_mainWin)
        return m_mainWin;
    const QList<ScriptHost*> windows = Windows();
    return windows.isEmpty() ? nullptr : windows.first();
}

void ScriptInterface::ApiWindowDestroyed()
{
    // A script must not go on against a window that is gone; the API moves
    // to the newest window that is left.
    if (IsRunning())
        AbortScript();
    // The window is inside its QObject destructor, its host part is gone:
    // the pointer is only compared from here on, never used.
    const ScriptHost* gone = m_mainWin;
    m_mainWin = nullptr;
    m_mainWinWindow.clear();
    ScriptHost* next = nullptr;
    for (ScriptHost* w : Windows()) {
        if (w != gone)
            next = w;
    }
    SetMainWin(next);
}

void ScriptInterface::SetDebugMode(bool on)
{
    m_debugMode = on;
}

bool ScriptInterface::IsRunning() const
{
    return m_runDepth > 0;
}

void ScriptInterface::AbortScript()
{
    if (!IsRunning())
        return;
    m_aborted = true;
    m_engine->abortEvaluation(QScriptValue(AbortedMessage));
}

QString ScriptInterface::ScriptDir() const
{
    return m_appDir + QStringLiteral("script");
}

// ---- Checks ----

void ScriptInterface::RaiseError(const QString& message)
{
    if (QScriptContext* ctx = context()) {
        ctx->throwError(message);
        return;
    }
    // Started from the menu: no script to raise it in.
    qCWarning(tavrinLog) << "script:" << message;
    if (m_mainWin)
        AppendLogEntry(QStringLiteral("Error "), message);
}

bool ScriptInterface::CheckMainWin()
{
    if (m_mainWin)
        return true;
    RaiseError(QStringLiteral("System error MainWin is null."));
    return false;
}

bool ScriptInterface::CheckTextEdit()
{
    if (m_textEdit)
        return true;
    RaiseError(QStringLiteral("System error TextEdit is null."));
    return false;
}

QWidget* ScriptInterface::ApiWindow() const
{
    return m_mainWin ? m_mainWin->ScriptWindow() : nullptr;
}

TextEdit* ScriptInterface::CurrentEditor()
{
    if (!CheckMainWin())
        return nullptr;
    return m_mainWin->ScriptEditor();
}

// ---- Runs ----

bool ScriptInterface::RunScript(const QString& fileName)
{
    return Run(fileName) != RunResult::Completed;
}

ScriptInterface::RunResult ScriptInterface::Run(const QString& fileName)
{
    if (IsRunning()) {
        if (m_mainWin)
            m_mainWin->ScriptStatusMessage(QStringLiteral("スクリプトの実行中です。"), 3000);
        return RunResult::Busy;
    }
    // The stop button, a script's dialog or the error jump may take the
    // keyboard focus; afterwards the user types where he was.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const RunResult result = RunFile(fileName);
    RestoreFocus(focus);
    return result;
}

void ScriptInterface::RestoreFocus(QWidget* before)
{
    QWidget* target = before && before->isVisible() ? before : nullptr;
    // Gone, or in a tab that the script left: the window's current editor.
    if (!target && m_mainWin)
        target = m_mainWin->ScriptEditor();
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

bool ScriptInterface::ExecuteScript(QString filename, bool debugMode)
{
    m_debugMode = debugMode;
    const RunResult result = RunFile(filename);
    m_debugMode = false;
    return result != RunResult::Completed;
}

void ScriptInterface::CaptureContext(TextEdit* editor)
{
    m_textEdit = editor;
    m_fileName = editor->GetFileName();
    m_cursor = editor->textCursor();
    m_document = editor->document();
}

ScriptInterface::RunResult ScriptInterface::RunFile(const QString& fileName)
{
    if (!m_mainWin) {
        // The newest window, when the one the API had is gone.
        const QList<ScriptHost*> windows = Windows();
        if (!windows.isEmpty())
            SetMainWin(windows.last());
    }
    if (!CheckMainWin())
        return RunResult::NotStarted;
    TextEdit* editor = m_mainWin->ScriptEditor();
    if (!editor) {
        m_textEdit = nullptr;
        CheckTextEdit();
        return RunResult::NotStarted;
    }
    CaptureContext(editor);

    QScriptValue print = m_engine->newFunction(printFunction, 0);
    print.setData(m_engine->newQObject(this, QScriptEngine::QtOwnership));
    m_globalObject.setProperty(QStringLiteral("print"), print);

    const QString scriptDir = ScriptDir();
    const QString path = ScriptSource::resolveScript(fileName, scriptDir);
    if (path.isEmpty()) {
        const QString shown = QFileInfo(fileName).isAbsolute() ? fileName : scriptDir + QLatin1Char('/') + fileName;
        AppendLog(QStringLiteral("スクリプトファイルが見つかりません:") + shown);
        return RunResult::NotStarted;
    }
    const ScriptSource::Expanded source = ScriptSource::expand(path, scriptDir);
    if (!source.ok) {
        for (const QString& error : source.errors) {
            if (m_printOn)
                AppendLogEntry(QStringLiteral("Error "), error);
        }
        return RunResult::NotStarted;
    }
    if (m_debugMode)
        return RunDebugger(source);
    return Evaluate(source, path);
}

ScriptInterface::RunResult ScriptInterface::Evaluate(const ScriptSource::Expanded& source, const QString& scriptFile)
{
    if (m_runDepth++ == 0) {
        m_aborted = false;
        m_stopTimer->start();
    }
    // A nested run (ExecuteScript) would otherwise evaluate in the calling
    // slot's context: its globals must reach the global object.
    const bool nested = m_engine->isEvaluating();
    if (nested) {
        QScriptContext* context = m_engine->pushContext();
        context->setActivationObject(m_globalObject);
        context->setThisObject(m_globalObject);
    }
    m_lastResult = m_engine->evaluate(source.text, scriptFile, 1);
    if (nested)
        m_engine->popContext();
    const bool threw = m_engine->hasUncaughtException();
    const int errorLine = threw ? m_engine->uncaughtExceptionLineNumber() : 0;
    if (threw)
        m_engine->clearExceptions();
    if (--m_runDepth == 0) {
        m_stopTimer->stop();
        HideStopButton();
    }

    if (m_aborted) {
        if (m_runDepth > 0) {
            // The outer script is stopped as well.
            m_engine->abortEvaluation(QScriptValue(AbortedMessage));
        } else {
            AppendLog(AbortedMessage);
            m_aborted = false;
        }
        return RunResult::Aborted;
    }
    if (threw) {
        const ScriptSource::Origin origin = source.origin(errorLine);
        OpenAtLine(origin.file, origin.line, 1);
        if (m_printOn) {
            AppendLogEntry(QStringLiteral("Error line %1").arg(origin.line),
                QStringLiteral(" %1\n:%2").arg(origin.file, m_lastResult.toString()));
        }
        return RunResult::Failed;
    }
    return m_lastResult.isError() ? RunResult::Failed : RunResult::Completed;
}

ScriptInterface::RunResult ScriptInterface::RunDebugger(const ScriptSource::Expanded& source)
{
    QScriptEngineDebugger debugger;
    debugger.attachTo(m_engine);
    debugger.action(QScriptEngineDebugger::InterruptAction)->trigger();
    if (QWidget* code = debugger.widget(QScriptEngineDebugger::CodeWidget)) {
        code->setFont(Settings::Instance()->font_inp);
        code->setStyleSheet(QStringLiteral(
            "color:#000000; background-color:#999999; font: bold 16px; font-family:'Ricty Diminished';"));
    }
    ++m_runDepth;
    m_lastResult = m_engine->evaluate(source.text, source.origin(1).file, 1);
    --m_runDepth;
    const bool threw = m_engine->hasUncaughtException();
    if (threw)
        m_engine->clearExceptions();
    debugger.detach();
    return threw || m_lastResult.isError() ? RunResult::Failed : RunResult::Completed;
}

// ---- The error jump ----

bool ScriptInterface::WaitForLoad(ScriptHost* window)
{
    QPointer<QMainWindow> guarded(window->ScriptWindow());
    QElapsedTimer clock;
    clock.start();
    const auto done = [&] { return !guarded || window->ScriptLoadFinished() || clock.elapsed() > LoadTimeoutMs; };
    if (!done()) {
        // The loop sleeps until the tick looks at the state again.
        QEventLoop loop;
        QTimer tick;
        connect(&tick, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        tick.start(10);
        loop.exec();
    }
    return guarded && window->ScriptLoadFinished();
}

ScriptWindows::Tab ScriptInterface::OpenInNewTab(ScriptHost* window, const QString& fileName, int line, int column)
{
    window->ScriptOpenFile(fileName, line, column);
    // A refused file (over the size limit) starts no load; the window has
    // said why.
    if (window->ScriptLoadFinished() || !WaitForLoad(window))
        return ScriptWindows::Tab();
    // The loader refuses some files only once it has looked at them (no
    // regular file, gone): the load then ends without a tab, and the window
    // has said why.
    return ScriptWindows::findFile(Windows(), fileName);
}

bool ScriptInterface::OpenAtLine(const QString& fileName, int line, int column)
{
    const ScriptWindows::Tab shown = ScriptWindows::findFile(Windows(), fileName);
    if (shown.isValid()) {
        ScriptWindows::activate(shown, line, column);
        return true;
    }
    ScriptHost* target = WindowOrOldest();
    if (!target)
        return false;
    // A name that is no file would become an empty tab of that name.
    if (!QFileInfo(fileName).isFile())
        return false;
    return OpenInNewTab(target, fileName, line, column).isValid();
}

// ---- The stop button ----

void ScriptInterface::ShowStopButton()
{
    if (!IsRunning() || !m_mainWin || m_stopButton)
        return;
    m_stopWindow = m_mainWin->ScriptWindow();
    auto* button = new QPushButton(QStringLiteral("スクリプト停止"), m_stopWindow->statusBar());
    button->setObjectName(QStringLiteral("scriptStopButton"));
    button->setToolTip(QStringLiteral("実行中のスクリプトを中止します"));
    connect(button, &QPushButton::clicked, this, &ScriptInterface::AbortScript);
    m_stopWindow->statusBar()->addPermanentWidget(button);
    button->show();
    m_stopButton = button;
}

void ScriptInterface::HideStopButton()
{
    if (m_stopButton) {
        if (m_stopWindow)
            m_stopWindow->statusBar()->removeWidget(m_stopButton);
        m_stopButton->hide();
        m_stopButton->deleteLater();
    }
    m_stopButton = nullptr;
    m_stopWindow = nullptr;
}

// ---- The log ----

WarningLogWindow* ScriptInterface::LogWindow() const
{
    return m_logWindow;
}

void ScriptInterface::AppendLog(QString msg)
{
    if (!CheckMainWin())
        return;
    if (!m_printOn)
        return;
    AppendLogEntry(QString(), msg);
}

void ScriptInterface::PrintOff()
{
    m_printOn = false;
}

void ScriptInterface::PrintOn()
{
    m_printOn = true;
}

void ScriptInterface::AppendLogEntry(const QString& prefix, const QString& text)
{
    emit LogAppended(prefix + text);
    if (m_logWindow) {
        m_logWindow->AppendEntry(prefix, text);
        return;
    }
    if (!m_mainWin)
        return;
    auto* log = new WarningLogWindow(prefix, text, m_mainWin->ScriptBottomBarsHeight(), m_mainWin->ScriptWindow());
    log->setObjectName(QStringLiteral("scriptLogWindow"));
    connect(log, &WarningLogWindow::WarningLogWindowClose, this, [this, log] {
        if (m_logWindow == log)
            m_logWindow = nullptr;
    });
    m_logWindow = log;
}
