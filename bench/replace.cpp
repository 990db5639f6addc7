// tavrin-bench replace FILE KEYWORD REPLACEMENT [--regexp] [--text] [--escape-after MS]
//
// Opens FILE in a main window as the open command does, fills the replace
// bar with KEYWORD and REPLACEMENT (ignore case on, as a new bar has it) and
// runs the window's replace-all command from the top of the document.
// Prints the status bar's message ("N個置換しました"), the longest time the
// event loop did not run meanwhile (the status bar shows the progress) and
// whether one undo (the window's undo command) restores the text; the
// command's time goes to standard error, and the undo's on a line of its
// own ("undo_ms: N"). With --text, a line "text:" and the document's text
// after the run follow, as the window held it (lines joined by line
// feeds). Replacing stores the replacement's history in the program folder,
// as the command does: run it with TAVRIN_APPDIR set to a copy of the
// program folder.
//
// With --escape-after MS, Escape is pressed on the window MS ms after the
// command starts, from another thread as a user's key comes whatever the
// window does; "escape_ms: N" then tells how long after the key the
// command returned, "stop_said_ms: N" how long after it the status bar
// said that the run stopped (-1: never), and "text_as_before" whether the
// text is as it was.
// Every stall of the event loop over 100 ms is listed ("stalls_over_100ms",
// from-to on the command's clock).

#include "bench/benchcommand.h"
#include "bench/openinwindow.h"
#include "bench/stallwatch.h"

#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "core/text/findpattern.h"
#include "core/widgets/tabpage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextStream>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

int runReplace(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList rest = args;
    const bool regexp = rest.removeAll(QStringLiteral("--regexp")) > 0;
    const bool printText = rest.removeAll(QStringLiteral("--text")) > 0;
    int escapeAfter = -1;
    const int escapeAt = rest.indexOf(QStringLiteral("--escape-after"));
    if (escapeAt >= 0 && escapeAt + 1 < rest.size()) {
        escapeAfter = rest.at(escapeAt + 1).toInt();
        rest.erase(rest.begin() + escapeAt, rest.begin() + escapeAt + 2);
    }
    if (rest.size() != 3) {
        err << "usage: tavrin-bench replace FILE KEYWORD REPLACEMENT [--regexp] [--text] [--escape-after MS]\n";
        return 2;
    }
    Settings::Instance()->Load();
    MainWin* window = WindowWithFile(rest.at(0));
    if (!window)
        return 1;
    TextEdit* editor = window->GetCurrentTabPage()->MainEditor();
    const QString before = editor->toPlainText();
    window->ReplacebarOnOff();
    FindOptions options;
    options.regexp = regexp;
    window->SetReplaceBar(rest.at(1), rest.at(2), options.ignoreCase, options.wholeWord, options.regexp);
    QApplication::processEvents();

    QElapsedTimer clock;
    StallWatch stalls(clock);
    std::atomic<qint64> pressedAt{-1};
    qint64 stopSaidAt = -1;
    QObject::connect(window->statusBar(), &QStatusBar::messageChanged, window, [&](const QString& message) {
        if (stopSaidAt < 0 && message.startsWith(QStringLiteral("置換を中止しました")))
            stopSaidAt = clock.elapsed();
    });
    std::thread presser;
    clock.start();
    if (escapeAfter >= 0) {
        presser = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(escapeAfter));
            pressedAt = clock.elapsed();
            QCoreApplication::postEvent(window, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        });
    }
    stalls.Start();
    window->ReplaceAll();
    const qint64 returned = clock.elapsed();
    QApplication::processEvents();
    const qint64 ms = clock.elapsed();
    stalls.Stop();
    if (presser.joinable())
        presser.join();

    const QString said = window->statusBar()->currentMessage();
    const QString after = printText ? editor->toPlainText() : QString();
    const bool asBefore = editor->toPlainText() == before;
    // The window's undo command, as Ctrl+Z runs it, until the window has
    // shown its result.
    clock.restart();
    window->Undo();
    QApplication::processEvents();
    const qint64 undoMs = clock.elapsed();
    const bool oneUndo = editor->toPlainText() == before && !editor->document()->isUndoAvailable();
    out << "status: " << said << '\n';
    out << "longest_stall_ms: " << stalls.LongestMs() << '\n';
    out << "one_undo_restores: " << (oneUndo ? "yes" : "no") << '\n';
    out << "stalls_over_100ms: " << stalls.LongStalls().join(QLatin1Char(' ')) << '\n';
    if (escapeAfter >= 0) {
        out << "escape_pressed_ms: " << pressedAt << '\n';
        out << "escape_ms: " << (pressedAt >= 0 && pressedAt <= returned ? returned - pressedAt : -1) << '\n';
        out << "stop_said_ms: " << (pressedAt >= 0 && stopSaidAt >= 0 ? stopSaidAt - pressedAt : -1) << '\n';
        out << "text_as_before: " << (asBefore ? "yes" : "no") << '\n';
    }
    if (printText)
        out << "text:\n" << after;
    err << "ms: " << ms << '\n';
    err << "undo_ms: " << undoMs << '\n';
    editor->document()->setModified(false);
    delete window;
    return 0;
}

const BenchCommand cmd("replace", "FILE KEYWORD REPLACEMENT [--regexp] [--text]", runReplace, BenchCommand::Gui);

}  // namespace
