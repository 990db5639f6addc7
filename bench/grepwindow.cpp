// tavrin-bench grepwindow FOLDER KEYWORD
//
// Greps FOLDER from the Auto Grep panel of a main window, as the search
// button does, while a key is typed into an editor tab every 20 ms. Prints
//   the panel's summary lines (files with hits / files searched, hit lines)
//   load_ms N              from the search command until the folder is loaded
//   grep_ms N              from the search command until the results are shown
//   longest_stall_ms N     the longest time the event loop did not run
//   stalls_over_100ms      when the event loop stalled for longer, from-to in ms
//   longest_key_ms N       the longest time from a key press until it was typed
//   keys_typed N / M       keys that reached the document / keys pressed
// Typing must never wait for more than one tick of the panel's timers.

#include "bench/benchcommand.h"
#include "bench/stallwatch.h"

#include "app/mainwin.h"
#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "search/grepeditor.h"
#include "search/greppanel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMutex>
#include <QPlainTextEdit>
#include <QQueue>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextStream>
#include <QThread>
#include <QTimer>

namespace {

int runGrepWindow(const QStringList& args)
{
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: tavrin-bench grepwindow FOLDER KEYWORD\n";
        return 2;
    }
    Settings::Instance()->Load();
    auto* window = new MainWin;
    window->show();
    window->NewTab();
    QApplication::processEvents();
    TextEdit* editor = window->GetCurrentTextEdit();
    GrepPanel* panel = window->GetGrepPanel();
    auto* paths = panel->findChild<QPlainTextEdit*>(QStringLiteral("pltePath"));
    if (!editor || !paths) {
        QTextStream(stderr) << "no editor or no grep panel\n";
        return 1;
    }
    QString folder = args.at(0);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    paths->setPlainText(folder);
    panel->SetKeyword(args.at(1));

    QElapsedTimer clock;
    StallWatch stalls(clock);

    // The keys are pressed from a thread of their own, as the display
    // server sends them, so that a blocked event loop makes them wait; a
    // key's wait ends when the document has it.
    QMutex pressLock;
    QQueue<qint64> pressedAt;
    qint64 longestKey = 0;
    int pressed = 0;
    int typed = 0;
    QObject::connect(editor->document(), &QTextDocument::contentsChange, [&](int, int, int added) {
        QMutexLocker lock(&pressLock);
        for (int i = 0; i < added && !pressedAt.isEmpty(); ++i) {
            longestKey = qMax(longestKey, clock.elapsed() - pressedAt.dequeue());
            ++typed;
        }
    });
    QThread keyboard;
    QTimer typist;
    typist.setInterval(20);
    typist.moveToThread(&keyboard);
    QObject::connect(&typist, &QTimer::timeout, [&] {
        {
            QMutexLocker lock(&pressLock);
            pressedAt.enqueue(clock.elapsed());
            ++pressed;
        }
        QApplication::postEvent(editor, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier,
                                                      QStringLiteral("a")));
    });
    QObject::connect(&keyboard, &QThread::started, &typist, qOverload<>(&QTimer::start));
    QObject::connect(&keyboard, &QThread::finished, &typist, &QTimer::stop);

    qint64 loadMs = -1;
    QObject::connect(panel, &GrepPanel::loadDone, [&] { loadMs = clock.elapsed(); });
    QEventLoop loop;
    QObject::connect(panel, &GrepPanel::searchDone, &loop, &QEventLoop::quit);
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    clock.start();
    stalls.Start();
    keyboard.start();
    panel->GrepSearch();
    loop.exec();
    const qint64 total = clock.elapsed();
    keyboard.quit();
    keyboard.wait();
    // The last keys and one more tick show a stall that ended with the search.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 100)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    stalls.Stop();

    QMutexLocker lock(&pressLock);
    QTextStream out(stdout);
    // The summary stands in the last lines: reading the whole result out
    // would add a copy of it to the peak memory that the search is timed by.
    QStringList summary;
    QTextBlock block = panel->NormalView()->document()->lastBlock();
    for (int i = 0; i < 10 && block.isValid(); ++i, block = block.previous()) {
        if (block.text().startsWith(QStringLiteral("該当")))
            summary.prepend(block.text());
    }
    for (const QString& line : summary)
        out << line << '\n';
    out << "load_ms " << loadMs << '\n';
    out << "grep_ms " << total << '\n';
    out << "longest_stall_ms " << stalls.LongestMs() << '\n';
    out << "stalls_over_100ms " << stalls.LongStalls().join(QLatin1Char(' ')) << '\n';
    out << "longest_key_ms " << longestKey << '\n';
    out << "keys_typed " << typed << " / " << pressed << '\n';
    editor->document()->setModified(false);
    window->close();
    delete window;
    return 0;
}

const BenchCommand cmd("grepwindow", "FOLDER KEYWORD", runGrepWindow, BenchCommand::Gui);

}  // namespace
