// The application object inside one process: its look, the routing of a
// hand-over to windows and tabs, the window list, the search for open
// files, the shared buffers and the broadcast notices.
//
// The application object is the QApplication of this test, so main builds
// it (with a private program folder and runtime folder) before the tests run.

#include "app/mainwin.h"
#include "app/singleinstance.h"
#include "app/tavsingleton.h"
#include "core/editor/processbuffers.h"
#include "core/settings/settings.h"
#include "core/widgets/prompt.h"
#include "core/widgets/tabpage.h"
#include "core/editor/textedit.h"
#include "platform/broadcast.h"
#include "platform/runtimefolder.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

// Points to a local of main, which outlives the test run.
QTemporaryDir* g_appDir = nullptr;

// Global because a Qt message handler is a plain function and cannot carry state of its own.
QStringList g_log;
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    g_log << text;
}

// The file names of a window's tabs, in tab order.
QStringList TabFiles(MainWin* window)
{
    QStringList files;
    for (int i = 0; i < window->GetTabCount(); ++i)
        files << window->GetTabPage(i)->MainEditor()->GetFileName();
    return files;
}

// A window without a current tab gives an empty name.
QString CurrentFile(MainWin* window)
{
    TabPage* page = window->GetCurrentTabPage();
    return page ? page->MainEditor()->GetFileName() : QString();
}

}  // namespace

// All tests share the one application object that main built, so each must leave it without
// windows and with its settings restored. Files load through the event loop: after NewWindow or
// handleMessage the tabs may still be missing, and a test has to wait with waitForTabs before it
// looks at them.
class TestTavSingleton : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lookFromProgramFolder();
    void handOverArguments_data();
    void handOverArguments();
    void otherProcessAsked_data();
    void otherProcessAsked();
    void primaryDoesNotSendToItself();
    void handOverReachesWindows();
    void handOverRouting_data();
    void handOverRouting();
    void positionAppliesAsRequested();
    void filesOpenInTheOrderGiven_data();
    void filesOpenInTheOrderGiven();
    void missingFilesAreToldOnce_data();
    void missingFilesAreToldOnce();
    void handOverActivatesOpenFile();
    void newWindowActivatesFileOpenElsewhere();
    void activateFileWindowFallback();
    void closedWindowLeavesList();
    void buffersAreTheProcessBuffers();
    void broadcastBetweenProcesses();

private:
    QString makeFile(const QString& relative);
    // Waits until window shows files as its tabs, in any order.
    bool waitForTabs(MainWin* window, QStringList files);
    void closeAllWindows();
    // The rows of a test that opens files both ways: in the first window of
    // a start, and handed over to a window that shows a file already.
    static void addStartAndHandOverRows();
    // Opens names the way handOver says; a hand-over puts the window's own
    // file first in *expected. Null when that file did not open.
    MainWin* openStartedOrHandedOver(bool handOver, const QStringList& names, QStringList* expected);

    // Not owned; main holds the object.
    TavSingleton* app = nullptr;
    // A new folder for each test, so that no file name is left over from the one before.
    std::unique_ptr<QTemporaryDir> files;
};

// Runs before every test function and every data row. A failed check here skips the test itself.
void TestTavSingleton::init()
{
    app = TavSingleton::instance();
    QVERIFY(app);
    files = std::make_unique<QTemporaryDir>();
    // handOverRouting switches this off in one of its rows, so it is set again for each run.
    Settings::Instance()->openInWin = true;
}

// Runs after a failed test as well, so windows left by an early return do not reach the next test.
void TestTavSingleton::cleanup()
{
    closeAllWindows();
}

void TestTavSingleton::closeAllWindows()
{
    for (MainWin* w : app->Windows())
        app->WindowClosed(w);
    // WindowClosed takes the window off the list but leaves the deletion to a deferred event.
    // Sending these events here deletes the windows now instead of during the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(app->Windows().isEmpty());
}

// Makes the missing folders too and returns the full path, or an empty string when the file could
// not be written.
QString TestTavSingleton::makeFile(const QString& relative)
{
    const QString path = files->path() + '/' + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // "line\n" is 5 bytes; fewer written counts as failure.
    if (!f.open(QIODevice::WriteOnly) || f.write("line\n") != 5)
        return QString();
    return path;
}

void TestTavSingleton::addStartAndHandOverRows()
{
    QTest::addColumn<bool>("handOver");
    QTest::newRow("first window of a start") << false;
    QTest::newRow("handed over to a window with a tab") << true;
}

// A start returns at once, with its loads still running, so the caller has to wait in both cases.
MainWin* TestTavSingleton::openStartedOrHandedOver(bool handOver, const QStringList& names, QStringList* expected)
{
    if (!handOver)
        return app->NewWindow(names, 1, 1);
    const QString open = makeFile("open.txt");
    MainWin* window = app->NewWindow({open}, 1, 1);
    // The window must show its own file before the hand-over, otherwise the two loads would run
    // together and the order of the tabs would say nothing about the hand-over.
    if (!waitForTabs(window, {open}))
        return nullptr;
    app->handleMessage(names);
    // The window's own file was there first, so its tab is expected in front of the new ones.
    expected->prepend(open);
    return window;
}

// Compares sorted copies and ignores the order; a test that cares about it compares TabFiles
// afterwards. It returns a bool so that the QVERIFY of the caller reports the place of the
// failure.
bool TestTavSingleton::waitForTabs(MainWin* window, QStringList expected)
{
    // Loads end in any order, and each makes its tab when it ends.
    expected.sort();
    auto tabs = [window] {
        QStringList t = TabFiles(window);
        t.sort();
        return t;
    };
    QElapsedTimer clock;
    clock.start();
    // qWait runs the event loop, which the loads need to end. The first look comes before any
    // waiting, so tabs that are right already cost no time; after 10 seconds it gives up.
    while (tabs() != expected && clock.elapsed() < 10000)
        QTest::qWait(20);
    if (tabs() != expected) {
        qWarning() << "tabs" << TabFiles(window) << "expected" << expected;
        return false;
    }
    return true;
}

// The values come from the two files main writes before it builds the application object.
void TestTavSingleton::lookFromProgramFolder()
{
    QCOMPARE(Settings::Instance()->appDir, g_appDir->path() + '/');
    QCOMPARE(QApplication::palette().color(QPalette::Window), QColor("#123456"));
    // The sheet on disk says "img/b.png". The path is made absolute because Qt would look up a
    // relative one from the working folder, not from the program folder.
    QCOMPARE(app->styleSheet(), "QToolButton { image: url(" + g_appDir->path() + "/img/b.png); }");
}

void TestTavSingleton::handOverArguments_data()
{
    QTest::addColumn<QStringList>("commandLine");
    QTest::addColumn<QStringList>("expected");
    // The program name is dropped, which leaves an empty list. handleMessage answers such a list
    // with a new empty window.
    QTest::newRow("program name only") << QStringList{"tavrin"} << QStringList();
    QTest::newRow("files and position in order") << QStringList{"tavrin", "b.txt", "-j3,4", "a.txt"}
                                                 << QStringList{"b.txt", "-j3,4", "a.txt"};
    QTest::newRow("every -p left out") << QStringList{"tavrin", "-p", "a.txt", "-p"} << QStringList{"a.txt"};
    // Just the exact text "-p" is taken out; a longer option, a blank in front or a capital letter
    // keeps the argument in the list.
    QTest::newRow("only the exact -p") << QStringList{"tavrin", "-px", " -p", "-P"}
                                       << QStringList{"-px", " -p", "-P"};
    QTest::newRow("workgroup kept") << QStringList{"tavrin", "-w", "g.ini"} << QStringList{"-w", "g.ini"};
    // After "--" every argument is a file, "-p" too.
    QTest::newRow("-p after -- kept") << QStringList{"tavrin", "-p", "--", "-p", "a.txt"}
                                      << QStringList{"--", "-p", "a.txt"};
}

// What travels to the editor: a "-p" that stayed in the list would be
// opened as a file named "-p".
void TestTavSingleton::handOverArguments()
{
    QFETCH(QStringList, commandLine);
    QFETCH(QStringList, expected);
    QCOMPARE(TavSingleton::HandOverArguments(commandLine), expected);
}

// Follows the same reading of "-p" as HandOverArguments: it counts anywhere before "--", after a
// file name too.
void TestTavSingleton::otherProcessAsked_data()
{
    QTest::addColumn<QStringList>("commandLine");
    QTest::addColumn<bool>("asked");
    QTest::newRow("none") << QStringList{"tavrin", "a.txt"} << false;
    QTest::newRow("-p after a file") << QStringList{"tavrin", "a.txt", "-p"} << true;
    QTest::newRow("-p before --") << QStringList{"tavrin", "-p", "--", "b"} << true;
    QTest::newRow("-p after -- is a file") << QStringList{"tavrin", "--", "-p"} << false;
    // The search starts behind the first argument, whatever that one looks like.
    QTest::newRow("program name is no option") << QStringList{"-p", "a"} << false;
}

void TestTavSingleton::otherProcessAsked()
{
    QFETCH(QStringList, commandLine);
    QFETCH(bool, asked);
    QCOMPARE(TavSingleton::OtherProcessAsked(commandLine), asked);
}

// The primary instance is the receiver itself, so sendMessage has to return false and no signal
// may come back.
void TestTavSingleton::primaryDoesNotSendToItself()
{
    QVERIFY(app->IsPrimaryInstance());
    QSignalSpy received(app, &TavSingleton::messageReceived);
    QVERIFY(!app->sendMessage({"x"}));
    // Gives a message that was sent after all the time to arrive before the count is read.
    QTest::qWait(50);
    QCOMPARE(received.count(), 0);
}

// Takes the whole way of a hand-over: send in another thread, the server of the application
// object, the messageReceived signal, handleMessage, and at last a tab in the open window.
void TestTavSingleton::handOverReachesWindows()
{
    const QString a = makeFile("a.txt");
    MainWin* first = app->NewWindow({}, 1, 1);
    QSignalSpy received(app, &TavSingleton::messageReceived);
    // The signal is tied to the handler for this test alone and released below. Other tests call
    // handleMessage directly.
    connect(app, &TavSingleton::messageReceived, app, &TavSingleton::handleMessage);

    // Starts as Failed, so that a sender that did not run cannot pass for a delivery.
    SingleInstance::SendResult result = SingleInstance::SendResult::Failed;
    const QString server =
        SingleInstance::serverPath(Platform::runtimeFolder(), SingleInstance::serverKey(SingleInstance::userIdentity(), false));
    // The receiving side lives in this thread. The sender gets a thread of its own while
    // QTRY_VERIFY keeps the event loop here running to take the message. The lambda writes result
    // by reference, so result is read after the thread has finished.
    std::unique_ptr<QThread> sender(QThread::create([&] { result = SingleInstance::send(server, {a}); }));
    sender->start();
    QTRY_VERIFY(sender->isFinished());
    disconnect(app, &TavSingleton::messageReceived, app, &TavSingleton::handleMessage);
    QCOMPARE(result, SingleInstance::SendResult::Delivered);
    QCOMPARE(received.count(), 1);
    QVERIFY(waitForTabs(first, {a}));
    QCOMPARE(app->Windows().size(), 1);
}

// The test opens two empty windows first, so a windowsAfter of 2 means that no window was added
// and 3 that a new one was.
void TestTavSingleton::handOverRouting_data()
{
    QTest::addColumn<bool>("openInWin");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("windowsAfter");
    QTest::addColumn<QStringList>("firstWindowTabs");
    QTest::addColumn<QStringList>("lastWindowTabs");

    // "-j10,4" is a position and must not become a tab.
    QTest::newRow("into the first window") << true << QStringList{"a.txt", "-j10,4", "b.txt"} << 2
                                           << QStringList{"a.txt", "b.txt"} << QStringList();
    QTest::newRow("openInWin off: new window") << false << QStringList{"a.txt", "b.txt"} << 3 << QStringList()
                                               << QStringList{"a.txt", "b.txt"};
    QTest::newRow("empty list: new empty window") << true << QStringList() << 3 << QStringList() << QStringList();
    // g.ini holds nothing but the line makeFile writes, so the new window stays without tabs;
    // a.txt behind the workgroup is not opened either.
    QTest::newRow("workgroup: a new window") << true << QStringList{"-w", "g.ini", "a.txt"} << 3 << QStringList()
                                             << QStringList();
    // The name must reach the window whole and not be split at the ";;".
    QTest::newRow(";; is part of the name") << true << QStringList{"c;;d.txt"} << 2 << QStringList{"c;;d.txt"}
                                            << QStringList();
}

void TestTavSingleton::handOverRouting()
{
    QFETCH(bool, openInWin);
    QFETCH(QStringList, names);
    QFETCH(int, windowsAfter);
    QFETCH(QStringList, firstWindowTabs);
    QFETCH(QStringList, lastWindowTabs);

    // Arguments with a leading "-" go through as they are; the others become real files with a
    // full path.
    QStringList arguments;
    for (const QString& n : names)
        arguments << (n.startsWith('-') ? n : makeFile(n));
    auto paths = [this](const QStringList& list) {
        QStringList p;
        for (const QString& n : list)
            p << files->path() + '/' + n;
        return p;
    };

    Settings::Instance()->openInWin = openInWin;
    MainWin* first = app->NewWindow({}, 1, 1);
    // The second window shows that the hand-over picks the first in the list and not the latest
    // one.
    MainWin* second = app->NewWindow({}, 1, 1);
    app->handleMessage(arguments);

    QCOMPARE(app->Windows().size(), windowsAfter);
    // The old windows keep their places, so a new one is the last in the list.
    QCOMPARE(app->Windows().at(0), first);
    QCOMPARE(app->Windows().at(1), second);
    QVERIFY(waitForTabs(first, paths(firstWindowTabs)));
    QVERIFY(waitForTabs(second, {}));
    if (windowsAfter == 3)
        QVERIFY(waitForTabs(app->Windows().last(), paths(lastWindowTabs)));
}

// The cursor line of the tab that shows path in window.
static int CursorLine(MainWin* window, const QString& path)
{
    for (int i = 0; i < window->GetTabCount(); ++i) {
        TextEdit* edit = window->GetTabPage(i)->MainEditor();
        if (edit->GetFileName() == path) {
            return edit->GetLineColumn().line;
        }
    }
    // No line has this number, so a missing tab fails the compare in the caller.
    return -1;
}

void TestTavSingleton::positionAppliesAsRequested()
{
    const QString a = makeFile("a.txt");
    const QString b = makeFile("b.txt");
    for (const QString& path : {a, b}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("1\n2\n3\n4\n5\n6\n");
    }

    // A new window: the first file at the position, the others at the top.
    MainWin* first = app->NewWindow({a, b}, 4, 1);
    QVERIFY(waitForTabs(first, {a, b}));
    QCOMPARE(CursorLine(first, a), 4);
    QCOMPARE(CursorLine(first, b), 1);
    // The files must be closed first: a hand-over of an open file would activate its tab instead
    // of opening it in the new window.
    closeAllWindows();

    // Handed over into an open window: every file at the position.
    first = app->NewWindow({}, 1, 1);
    // The position stands between the two names but counts for the one before it as well.
    app->handleMessage({a, "-j3,1", b});
    QVERIFY(waitForTabs(first, {a, b}));
    QCOMPARE(CursorLine(first, a), 3);
    QCOMPARE(CursorLine(first, b), 3);
}

void TestTavSingleton::filesOpenInTheOrderGiven_data()
{
    addStartAndHandOverRows();
}

void TestTavSingleton::filesOpenInTheOrderGiven()
{
    QFETCH(bool, handOver);
    // The first file is read last: it is by far the largest.
    QStringList names{makeFile("1"), makeFile("2"), makeFile("3"), makeFile("4")};
    {
        // The inner block closes the file, so all its bytes are on disk before the load starts.
        QFile big(names.first());
        QVERIFY(big.open(QIODevice::WriteOnly));
        const QByteArray line(99, 'x');
        // 100 bytes with the break, 40000 times: 4,000,000 bytes against 5 in each other file.
        for (int i = 0; i < 40000; ++i)
            big.write(line + '\n');
    }
    QStringList expected = names;
    MainWin* window = openStartedOrHandedOver(handOver, names, &expected);
    QVERIFY(window);
    QVERIFY(waitForTabs(window, expected));
    // waitForTabs has accepted any order; this line checks that the tabs stand as the names were
    // given, although the largest file came first.
    QCOMPARE(TabFiles(window), expected);
    // The tab of the last name given is the current one, not that of the load that ended last.
    QCOMPARE(CurrentFile(window), names.last());
}

void TestTavSingleton::missingFilesAreToldOnce_data()
{
    addStartAndHandOverRows();
}

// Thirty files that are not there make one message, not thirty; the file
// that is there opens.
void TestTavSingleton::missingFilesAreToldOnce()
{
    QFETCH(bool, handOver);
    const QString there = makeFile("there.txt");
    QStringList names;
    for (int i = 0; i < 30; ++i)
        names << files->path() + QStringLiteral("/gone-%1.txt").arg(i);
    names << there;
    QList<Prompt::Message> told;
    // Takes each message in place of a user and collects it in told, without giving an answer.
    Prompt::setMessageResponder([&told](const Prompt::Message& m) {
        told << m;
        return m.unanswered();
    });
    QStringList expected{there};
    MainWin* window = openStartedOrHandedOver(handOver, names, &expected);
    // Waits for the end of the load and not for the tabs, since a message could still follow the
    // last tab. A null window skips the wait.
    const bool loaded = window && QTest::qWaitFor([window] { return window->IsLoadFinished(); }, 10000);
    // The responder refers to the local list told, so it must go before any check below can leave
    // the function.
    Prompt::setMessageResponder(nullptr);
    QVERIFY(loaded);
    QCOMPARE(TabFiles(window), expected);
    QCOMPARE(told.size(), 1);
    QVERIFY2(told.first().text.contains(names.first() + QStringLiteral(" (見つかりません)")), qPrintable(told.first().text));
    // The text says "10 others": of the 30 missing files, 20 are listed by name and the rest only
    // counted.
    QVERIFY(told.first().text.contains(QStringLiteral("ほか 10 件")));
}

void TestTavSingleton::handOverActivatesOpenFile()
{
    const QString a = makeFile("a.txt");
    const QString b = makeFile("b.txt");
    MainWin* first = app->NewWindow({}, 1, 1);
    MainWin* second = app->NewWindow({a, b}, 1, 1);
    QVERIFY(waitForTabs(second, {a, b}));
    // Makes b current first, so that the switch to a below is a real change.
    QVERIFY(app->ActivateOpenFile(b, 0, 0));
    QCOMPARE(CurrentFile(second), b);

    // Open in the second window: shown there, not opened in the first.
    app->handleMessage({a});
    // The file is loaded already, so its tab is current as soon as handleMessage returns.
    QCOMPARE(CurrentFile(second), a);
    QVERIFY(waitForTabs(first, {}));
    QCOMPARE(app->Windows().size(), 2);
}

// The second window gets just b. a is open in the first one already and stays there, with a single
// tab.
void TestTavSingleton::newWindowActivatesFileOpenElsewhere()
{
    const QString a = makeFile("a.txt");
    const QString b = makeFile("b.txt");
    MainWin* first = app->NewWindow({a}, 1, 1);
    QVERIFY(waitForTabs(first, {a}));
    MainWin* second = app->NewWindow({a, b}, 1, 1);
    QVERIFY(waitForTabs(second, {b}));
    QVERIFY(waitForTabs(first, {a}));
}

// The last argument decides what happens when no window shows the file: true gives the first
// window of the list, false gives null. With no window at all, both ways end in null.
void TestTavSingleton::activateFileWindowFallback()
{
    const QString a = makeFile("a.txt");
    QCOMPARE(app->ActivateFileWindow(a, 1, 1, true), nullptr);  // no window at all
    MainWin* first = app->NewWindow({}, 1, 1);
    MainWin* second = app->NewWindow({a}, 1, 1);
    QVERIFY(waitForTabs(second, {a}));
    QCOMPARE(app->ActivateFileWindow(a, 0, 0, false), second);
    QCOMPARE(app->ActivateFileWindow(files->path() + "/none.txt", 1, 1, true), first);
    QCOMPARE(app->ActivateFileWindow(files->path() + "/none.txt", 1, 1, false), nullptr);
    QVERIFY(!app->ActivateOpenFile(files->path() + "/none.txt", 1, 1));
    // Paths compare exactly: another case is another file here.
    QVERIFY(!app->ActivateOpenFile(files->path() + "/A.txt", 1, 1));
    QVERIFY(app->ActivateOpenFile(a, 0, 0));
}

void TestTavSingleton::closedWindowLeavesList()
{
    MainWin* first = app->NewWindow({}, 1, 1);
    // QPointer turns null when the object is deleted, which a plain pointer could not show.
    QPointer<MainWin> second = app->NewWindow({}, 1, 1);
    app->WindowClosed(second);
    // The list is shorter at once, while the window object lives on until the deferred delete
    // below.
    QCOMPARE(app->Windows(), QList<MainWin*>{first});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(second.isNull());

    // A window deleted without the call leaves the list as well.
    delete first;
    QVERIFY(app->Windows().isEmpty());
}

// Writes through one side and reads through the other, to show that the application object keeps
// no copy of its own.
void TestTavSingleton::buffersAreTheProcessBuffers()
{
    ProcessBuffers* buffers = ProcessBuffers::Instance();
    // The buffers belong to the process and not to a test, so they are emptied before and after
    // use.
    app->StackBufClear();
    app->StackBufPush("one");
    buffers->StackBufPush("two");
    QCOMPARE(app->StackBufCount(), 2);
    // Index 0 is the oldest entry, while StackBufPop takes the newest.
    QCOMPARE(app->StackBufAt(0), QString("one"));
    QCOMPARE(app->StackBufPop(), QString("two"));
    app->StackBufClear();
    QCOMPARE(buffers->StackBufCount(), 0);

    app->BoxBufClear();
    QVERIFY(!app->BoxBufHasLines());
    buffers->BoxBufAppend("row 1");
    app->BoxBufAppend("row 2");
    QCOMPARE(app->BoxBufCount(), 2);
    QCOMPARE(app->BoxBufAt(1), QString("row 2"));
    // Two rows have the indexes 0 and 1; an index past the end gives an empty string.
    QCOMPARE(app->BoxBufAt(2), QString());
    app->BoxBufClear();
    QCOMPARE(buffers->BoxBufCount(), 0);

    QVERIFY(!app->macroRecording);
    // Both names must stand for the same flag: set on one side it shows on the other, and the same
    // holds for clearing it.
    app->macroRecording = true;
    QVERIFY(buffers->macroRecording);
    buffers->macroRecording = false;
    QVERIFY(!app->macroRecording);
    QVERIFY(app->keymacroStore);
    QCOMPARE(app->keymacroStore, buffers->keymacro());
}

void TestTavSingleton::broadcastBetweenProcesses()
{
    // Another editor process, as far as the channel can tell.
    const QString folder = Platform::privateSubFolder(Platform::runtimeFolder(), "broadcast");
    QVERIFY(!folder.isEmpty());
    // The changed process id makes the channel look like another process, though it lives in this
    // one. With the same id, both would share one identity on the channel.
    Platform::BroadcastChannel other(folder, QCoreApplication::applicationPid() + 100000);
    QVERIFY(other.listen());
    QSignalSpy atOther(&other, &Platform::BroadcastChannel::received);

    g_log.clear();
    // From here on the debug lines go to g_log, where the application object's report of a
    // received notice is looked up.
    QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    app->SendBroadcastMessage(0);
    QTRY_COMPARE(atOther.count(), 1);
    // The first argument of the signal is the process id of the sender.
    QCOMPARE(atOther.at(0).at(0).toLongLong(), QCoreApplication::applicationPid());
    QCOMPARE(other.send(3), 1);
    // The misspelled word is what the program prints, so it has to stay the same on both sides.
    QTRY_VERIFY(g_log.contains(QString("BoradCastMessage %1 3").arg(other.selfId())));
    qInstallMessageHandler(previous);
    // Its own notice never came back to the application object.
    QVERIFY(!g_log.join('\n').contains(QString("BoradCastMessage %1").arg(QCoreApplication::applicationPid())));
}

// Written by hand instead of with QTEST_MAIN, because that macro would build a plain QApplication
// and there can be just one application object.
int main(int argc, char* argv[])
{
    // A private program folder and runtime folder before the application
    // object reads them.
    QTemporaryDir appDir, runDir;
    g_appDir = &appDir;
    // The environment must be set before the application object is built, since it reads these
    // folders while it starts.
    qputenv("TAVRIN_APPDIR", appDir.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", runDir.path().toUtf8());
    // The broadcast notices are read from the program's debug lines.
    qputenv("QT_LOGGING_RULES", "tavrin.debug=true");
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(appDir.path() + '/' + name);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    // These two files feed lookFromProgramFolder; a changed value here needs the same change
    // there. Without them the run ends with 1 before any test.
    if (!write("tavrin.ini", "[palette]\nWindow=#123456\n")
        || !write("harlund.qss", "QToolButton { image: url(img/b.png); }"))
        return 1;

    // Declared after the two folders, so it is destroyed before they are removed.
    TavSingleton app(argc, argv);
    // cleanup closes every window after each test; without this, closing the last one would ask
    // the application to quit in the middle of the run.
    app.setQuitOnLastWindowClosed(false);
    TestTavSingleton test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_tavsingleton.moc"
