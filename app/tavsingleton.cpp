/*
 * Sets up the services of the process in a fixed order and routes requests for files to a window.
 * The arguments of a first start come in through OpenFirstWindow(), those of a later one through
 * handleMessage(); both read them with parseHandOver() and reach OpenFiles() directly or by way of
 * NewWindow(). OpenFiles() tries to activate a tab that already shows a file before it opens a new
 * one. Window lookups go to WindowList and the shared buffers to ProcessBuffers, so that state is
 * not held in this object.
 */
#include "app/tavsingleton.h"

#include "app/mainwin.h"
#include "app/resources.h"
#include "app/singleinstance.h"
#include "app/windowlist.h"
#include "core/settings/applook.h"
#include "core/editor/processbuffers.h"
#include "core/settings/settings.h"
#include "core/widgets/qttranslation.h"
#include "platform/broadcast.h"
#include "platform/runtimefolder.h"
#include "platform/debuglog.h"
#include "scripting/scriptinterface.h"
#include "search/grep/grepcache.h"
#include "search/keywordhistorymerge.h"

// QApplication refers to argc and argv for its whole life, so both must outlive this object.
// macroRecording is bound as a reference: setting it here sets the flag in ProcessBuffers.
TavSingleton::TavSingleton(int& argc, char** argv)
    : QApplication(argc, argv),
      macroRecording(ProcessBuffers::Instance()->macroRecording),
      keymacroStore(ProcessBuffers::Instance()->keymacro())
{
    // arguments() needs the QApplication base, which is built by now. The server key below depends
    // on this flag.
    m_otherProcess = OtherProcessAsked(arguments());
    // Before any window or message box exists.
    installQtTranslation(this);
    initTavrinResources();

    m_broadcast = new Platform::BroadcastChannel(this);
    m_broadcast->listen();
    connect(m_broadcast, &Platform::BroadcastChannel::received, this, &TavSingleton::onBoradCastMessage);

    Settings* settings = Settings::Instance();
    // The settings must be loaded before the look is applied, because apply() is given them.
    settings->Load();
    // A refused style sheet is told with the refused settings files.
    const QString refusedSheet = AppLook::apply(*settings, settings->appDir);
    if (!refusedSheet.isEmpty())
        settings->refusedFiles.append(refusedSheet);

    // Without a private runtime folder the process runs on its own: it
    // neither listens nor hands over, rather than use a shared place.
    m_runtimeFolder = Platform::runtimeFolder();
    // A "-p" process gets another key, so its lock and socket never meet those of a normal start.
    // All "-p" processes of one user share that second key.
    m_serverKey = SingleInstance::serverKey(SingleInstance::userIdentity(), m_otherProcess);
    m_instance = new SingleInstance(this);
    if (m_runtimeFolder.isEmpty())
        qCDebug(tavrinLog) << "single instance: no private runtime folder";
    else
        m_instance->start(m_runtimeFolder, m_serverKey);
    connect(m_instance, &SingleInstance::messageReceived, this, &TavSingleton::messageReceived);
    m_scripts = new ScriptInterface(this);
    m_scripts->SetWindowList(&MainWin::ScriptHosts);
}

TavSingleton::~TavSingleton()
{
    // Lock and sockets go first, so that a new start can take over at once.
    delete m_instance;
    // These objects are children of this one. Deleting a child takes it off its parent's list, so
    // the base destructor does not delete it a second time.
    delete m_broadcast;
    // The script engine and the widgets scripts made go while the
    // application still exists.
    delete m_scripts;
}

GrepCache* TavSingleton::GetGrepCache()
{
    // Built on the first call and kept until the process ends, independent of the application
    // object.
    static GrepCache cache;
    return &cache;
}

TavSingleton* TavSingleton::instance()
{
    // Gives null as well when the application object is of another class, not only when there is
    // none.
    return qobject_cast<TavSingleton*>(QCoreApplication::instance());
}

bool TavSingleton::OtherProcessAsked(const QStringList& commandLine)
{
    const QStringList arguments = commandLine.mid(1);
    // The search stops at the first "--", so a file that is really named "-p" can be given after
    // it.
    return arguments.mid(0, optionsEnd(arguments)).contains(QStringLiteral("-p"));
}

QStringList TavSingleton::HandOverArguments(const QStringList& commandLine)
{
    const QStringList arguments = commandLine.mid(1);
    const int end = optionsEnd(arguments);
    QStringList passed;
    for (int i = 0; i < arguments.size(); ++i) {
        // "-p", "a.txt", "--", "-p" has its options end at index 2 and becomes "a.txt", "--",
        // "-p". The "--" has to travel along, or the receiver could not tell that the last entry
        // is a file name.
        if (i >= end || arguments.at(i) != QLatin1String("-p"))
            passed << arguments.at(i);
    }
    return passed;
}

// ---- Start and hand-over ----

bool TavSingleton::IsPrimaryInstance() const
{
    // Also false when no runtime folder was found, since start() is not called then.
    return m_instance->holdsLock();
}

bool TavSingleton::sendMessage(const QStringList& arguments)
{
    // The holder of the lock would otherwise connect to its own socket and wait for an answer that
    // it cannot give while it waits.
    if (m_instance->holdsLock() || m_runtimeFolder.isEmpty())
        return false;
    QString error;
    const auto result =
        SingleInstance::send(SingleInstance::serverPath(m_runtimeFolder, m_serverKey), arguments,
            SingleInstance::ConnectTimeoutMs, SingleInstance::AcknowledgeTimeoutMs, &error);
    if (result == SingleInstance::SendResult::Delivered)
        return true;
    // A missing server and a missing confirmation look the same to the caller; only the log keeps
    // the reason.
    qCDebug(tavrinLog) << "handover failed:" << error;
    return false;
}

void TavSingleton::OpenFirstWindow(const QStringList& arguments, bool otherProcess)
{
    m_otherProcess = otherProcess;
    const HandOverRequest request = parseHandOver(arguments);
    if (request.workgroup)
        OpenWorkgroup(request.workgroupFile);
    else
        NewWindow(request.files, request.line, request.column);
}

void TavSingleton::handleMessage(const QStringList& arguments)
{
    const HandOverRequest request = parseHandOver(arguments);
    if (request.workgroup) {
        OpenWorkgroup(request.workgroupFile);
        return;
    }
    const QList<MainWin*> windows = WindowList::Windows();
    // A later start without files still gets a window of its own, even when files are set to open
    // in an existing one.
    if (request.files.isEmpty() || !Settings::Instance()->openInWin || windows.isEmpty()) {
        // A new window takes the files; the position is not applied here.
        NewWindow(request.files, 1, 1);
        return;
    }
    // The first window in the list is the oldest. Passing false for newWindow lets the position
    // apply to a file that is already open, too.
    OpenFiles(windows.first(), request.files, request.line, request.column, false);
}

void TavSingleton::OpenWorkgroup(const QString& path)
{
    qCDebug(tavrinLog) << "workgroup" << path;
    // The window is made without files first, because the workgroup is loaded into an existing
    // window.
    NewWindow(QStringList(), 1, 1)->LoadWorkgroup(path);
}

// ---- Windows ----

MainWin* TavSingleton::NewWindow(const QStringList& files, int line, int column)
{
    // The window joins the window list as it is built.
    auto* window = new MainWin();
    window->show();
    // Scripts work on the window that was opened last.
    ScriptInterface::Instance()->SetMainWin(window);
    OpenFiles(window, files, line, column, true);
    return window;
}

void TavSingleton::OpenFiles(MainWin* window, const QStringList& files, int line, int column, bool newWindow)
{
    // Paired with ReleaseOpenFailures() after the loop; a return from inside the loop would skip
    // it.
    window->HoldOpenFailures();
    for (const QString& file : files) {
        // For a new window a file that is open elsewhere is only shown there,
        // its cursor untouched.
        if (ActivateOpenFile(file, newWindow ? 0 : line, column)) {
            qCDebug(tavrinLog).noquote() << "activate file:" << file;
        } else {
            qCDebug(tavrinLog).noquote() << "open file:" << file;
            window->OpenFileInNewTab(file, line, column, false);
        }
        // In a new window only the first file goes to the position.
        if (newWindow) {
            line = 1;
            column = 1;
        }
    }
    window->ReleaseOpenFailures();
}

QList<MainWin*> TavSingleton::Windows() const
{
    return WindowList::Windows();
}

void TavSingleton::WindowClosed(QObject* window)
{
    // The window leaves the list at once, so nobody finds it there while its deletion waits for
    // the event loop. The late deletion lets a window call this from its own code. The cast is
    // unchecked: window must be a MainWin.
    WindowList::Remove(static_cast<MainWin*>(window));
    window->deleteLater();
}

bool TavSingleton::ActivateOpenFile(const QString& path, int line, int column)
{
    return WindowList::ActivateOpenFile(path, line, column);
}

MainWin* TavSingleton::ActivateFileWindow(const QString& path, int line, int column, bool fallbackFirst)
{
    MainWin* window = nullptr;
    // FindFile() is asked first because ActivateOpenFile() reports only success, not which window
    // has the tab.
    if (WindowList::FindFile(path, &window, nullptr)) {
        WindowList::ActivateOpenFile(path, line, column);
        return window;
    }
    const QList<MainWin*> windows = WindowList::Windows();
    // The fallback window is only returned, not brought to the front.
    return fallbackFirst && !windows.isEmpty() ? windows.first() : nullptr;
}

bool TavSingleton::MarkSameNameTabs(const QString& fileName, const QString& path)
{
    return WindowList::MarkSameNameTabs(fileName, path);
}

// ---- Broadcast ----

void TavSingleton::SendBroadcastMessage(uint command)
{
    m_broadcast->send(command);
}

void TavSingleton::onBoradCastMessage(qint64 sender, quint32 command)
{
    qCDebug(tavrinLog).noquote() << QStringLiteral("BoradCastMessage %1 %2").arg(sender).arg(command);
    // Command 0: another editor wrote its keyword history.
    Settings* s = Settings::Instance();
    // keywordHistory can be null and the merge dereferences it, so the check must stay. Any other
    // command ends with the log entry above.
    if (command == 0 && s->keywordHistory) {
        mergeKeywordHistoryFile(*s->keywordHistory);
        for (MainWin* window : WindowList::Windows())
            window->ReloadKeywordHistories();
    }
}

// ---- Buffers ----

void TavSingleton::StackBufPush(const QString& text)
{
    ProcessBuffers::Instance()->StackBufPush(text);
}

QString TavSingleton::StackBufPop()
{
    return ProcessBuffers::Instance()->StackBufPop();
}

int TavSingleton::StackBufCount() const
{
    return ProcessBuffers::Instance()->StackBufCount();
}

QString TavSingleton::StackBufAt(int index) const
{
    // The index is passed on as it is; no range check happens at this level.
    return ProcessBuffers::Instance()->StackBufAt(index);
}

void TavSingleton::StackBufClear()
{
    ProcessBuffers::Instance()->StackBufClear();
}

void TavSingleton::BoxBufClear()
{
    ProcessBuffers::Instance()->BoxBufClear();
}

bool TavSingleton::BoxBufHasLines() const
{
    return ProcessBuffers::Instance()->BoxBufHasLines();
}

void TavSingleton::BoxBufAppend(const QString& row)
{
    ProcessBuffers::Instance()->BoxBufAppend(row);
}

int TavSingleton::BoxBufCount() const
{
    return ProcessBuffers::Instance()->BoxBufCount();
}

QString TavSingleton::BoxBufAt(int row) const
{
    // As in StackBufAt(), the row is not checked here.
    return ProcessBuffers::Instance()->BoxBufAt(row);
}
