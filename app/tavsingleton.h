#pragma once

// The application object of tavrin: one per process, built by main before
// anything else. It gives the process its look, reads the settings, opens
// windows, owns the single-instance hand-over and the broadcast channel, and
// forwards to the window list and to the buffers that all windows share.

#include <QApplication>
#include <QList>
#include <QString>
#include <QStringList>

class GrepCache;
class Keymacro;
class MainWin;
class ScriptInterface;
class SingleInstance;
namespace Platform {
class BroadcastChannel;
}

class TavSingleton : public QApplication
{
    Q_OBJECT

public:
    TavSingleton(int& argc, char** argv);
    ~TavSingleton() override;

    // The application object of the process (null before it exists).
    static TavSingleton* instance();

    // ---- Start and hand-over ----

    // True when the command line holds "-p": this process runs on its own
    // and never hands its files to another one.
    bool IsOtherProcess() const { return m_otherProcess; }
    // The arguments of a command line that travel to the editor: all after
    // the program name except "-p" before a "--", in order.
    static QStringList HandOverArguments(const QStringList& commandLine);
    // Whether a command line asks for a process of its own: "-p" before
    // any "--".
    static bool OtherProcessAsked(const QStringList& commandLine);

    // Hands arguments to the editor process that is already running and
    // returns true once it has confirmed them. False in the running process
    // itself, without one, or when it does not confirm in time.
    bool sendMessage(const QStringList& arguments);
    // Opens the first window of this process with what arguments ask for.
    void OpenFirstWindow(const QStringList& arguments, bool otherProcess);
    // Whether this process is the one that later starts hand over to.
    bool IsPrimaryInstance() const;

    // ---- Windows ----

    // A new shown window, with files opened in it (or activated where a tab
    // already shows them); the first file at line and column.
    MainWin* NewWindow(const QStringList& files, int line, int column);
    // Called by a window that closes: it leaves the list and is deleted later.
    void WindowClosed(QObject* window);
    // Open windows, oldest first.
    QList<MainWin*> Windows() const;

    // Makes the tab that shows path (exact, case-sensitive) current, brings
    // its window to the front and, for line > 0, moves the cursor there.
    // False when no tab of any window shows the file.
    bool ActivateOpenFile(const QString& path, int line, int column);
    // The same; returns the window that shows the file, else the first
    // window when fallbackFirst is set, else null.
    MainWin* ActivateFileWindow(const QString& path, int line, int column, bool fallbackFirst);
    // Titles every other tab that shows a file named fileName, from another
    // folder than path, as "folder/fileName"; true when there was one.
    bool MarkSameNameTabs(const QString& fileName, const QString& path);

    // ---- Broadcast between editor processes ----

    void SendBroadcastMessage(uint command);

    // ---- Buffers shared by all windows ----

    void StackBufPush(const QString& text);
    QString StackBufPop();
    int StackBufCount() const;
    QString StackBufAt(int index) const;
    void StackBufClear();

    void BoxBufClear();
    bool BoxBufHasLines() const;
    void BoxBufAppend(const QString& row);
    int BoxBufCount() const;
    QString BoxBufAt(int row) const;

    // The grep cache of the process, shared by the grep engines of all
    // windows (there is one even before the application object exists, for
    // windows made by tests).
    static GrepCache* GetGrepCache();

    // True while a key macro is recorded; the key-macro store.
    bool& macroRecording;
    Keymacro* const keymacroStore;

signals:
    // A later start of the editor handed over its arguments.
    void messageReceived(const QStringList& arguments);

public slots:
    // Opens what a later start handed over.
    void handleMessage(const QStringList& arguments);
    // A broadcast notice of another editor process: logged only.
    void onBoradCastMessage(qint64 sender, quint32 command);

private:
    // Opens files in window, or activates the tabs that already show them.
    // For a new window the position applies to its first file only.
    void OpenFiles(MainWin* window, const QStringList& files, int line, int column, bool newWindow);
    void OpenWorkgroup(const QString& path);

    bool m_otherProcess = false;
    QString m_runtimeFolder;
    QString m_serverKey;
    SingleInstance* m_instance = nullptr;
    Platform::BroadcastChannel* m_broadcast = nullptr;
    ScriptInterface* m_scripts = nullptr;
};
