// tavrin-bench linewindow FILE PATTERN [sort] [uniq] [notcontain]
//
// Opens FILE in a new tab of an offscreen main window as the open command
// does, then runs the window's own Sort, Uniq and NotContain commands on it
// (those named, else all three, in this order) as the tools menu triggers
// them: the option dialogs are accepted with
// whole-line keys and case-sensitive, NotContain is given PATTERN. Each runs
// from the source tab; its tab is then closed unsaved. Prints
//   open_ms N                       opening FILE (as tavrin-bench winopen)
//   sort_ms N shown_ms N lines N longest_stall_ms N
//                                   the command until its result tab is
//                                   filled (as winopen's load_ms), until
//                                   the tab has been painted, the lines of
//                                   the result, and the longest time the
//                                   event loop did not run meanwhile
//   uniq_ms ...
//   notcontain_ms ...
// Each command should take no longer than its engine (tavrin-bench sort,
// uniq) and opening a file that holds its result (tavrin-bench winopen).
// Accepting the dialogs stores their settings and input history in the
// program folder, as the commands do: run it with TAVRIN_APPDIR set to a
// copy of the program folder.

#include "bench/benchcommand.h"
#include "bench/openinwindow.h"
#include "bench/paintwatch.h"
#include "bench/stallwatch.h"

#include "app/mainwin.h"
#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "core/widgets/prompt.h"
#include "core/widgets/tabpage.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextStream>
#include <QTimer>

namespace {

struct CommandTimes {
    qint64 readyMs = -1;  // until the result tab is filled
    qint64 shownMs = -1;  // until it has been painted
    qint64 longestStallMs = 0;
    int lines = -1;       // lines of the result; -1: no result tab came
};

// Triggers one tools-menu command on the source tab and waits until its
// result tab has been painted.
CommandTimes runCommand(MainWin* window, const char* action)
{
    CommandTimes times;
    window->SetCurrentTab(0);
    QApplication::processEvents();
    QAction* command = window->Action(QString::fromLatin1(action));
    if (!command || !command->isEnabled())
        return times;
    QElapsedTimer clock;
    StallWatch stalls(clock);
    QEventLoop loop;
    const QMetaObject::Connection filled = QObject::connect(window, &MainWin::FinishedLoading, [&] {
        times.readyMs = clock.elapsed();
        loop.quit();
    });
    clock.start();
    stalls.Start();
    command->trigger();
    // The result tab is filled once its document is built, after the
    // command has returned; a filter that ends with a message opens none.
    if (times.readyMs < 0 && !window->IsLoadFinished()) {
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        QTimer ended;
        QObject::connect(&ended, &QTimer::timeout, [&] {
            if (window->IsLoadFinished())
                loop.quit();
        });
        ended.start(10);
        loop.exec();
    }
    QObject::disconnect(filled);
    TabPage* result = window->GetTabCount() == 2 ? window->GetCurrentTabPage() : nullptr;
    if (!result || window->GetCurrentTab() == 0)
        return times;
    PaintWatch watch(result->MainEditor()->viewport());
    result->MainEditor()->viewport()->update();
    watch.Wait();
    times.shownMs = clock.elapsed();
    stalls.Stop();
    times.longestStallMs = stalls.LongestMs();
    times.lines = result->MainEditor()->blockCount() - 1;
    // Unsaved on purpose: the tab goes without the save question.
    result->MainEditor()->document()->setModified(false);
    window->CloseTabAtIndex(window->IndexOfPage(result));
    return times;
}

int runLineWindow(const QStringList& args)
{
    QTextStream err(stderr);
    const std::pair<const char*, const char*> commands[]
        = {{"sort", "sortAct"}, {"uniq", "uniqAct"}, {"notcontain", "notcontainAct"}};
    QStringList chosen = args.mid(2);
    for (const auto& command : commands)
        chosen.removeAll(QString::fromLatin1(command.first));
    if (args.size() < 2 || !chosen.isEmpty()) {
        err << "usage: tavrin-bench linewindow FILE PATTERN [sort] [uniq] [notcontain]\n";
        return 2;
    }
    // A command runs in a window whose heap the earlier results have used:
    // naming one alone measures it as the first.
    chosen = args.size() > 2 ? args.mid(2) : QStringList{"sort", "uniq", "notcontain"};
    Settings* s = Settings::Instance();
    s->Load();
    // Whole lines, case-sensitive: the results compare with sort and uniq.
    s->sort_sort_len1 = s->sort_sort_len2 = s->sort_sort_len3 = 0;
    s->sort_sort_case = false;
    s->uniq_uniq_len1 = s->uniq_uniq_len2 = s->uniq_uniq_len3 = 0;
    s->uniq_uniq_case = false;
    const QString pattern = args.at(1);
    // A message (a filter's expression that ran away) is printed, and the
    // command gives no result tab.
    Prompt::setMessageResponder([&err](const Prompt::Message& m) {
        err << "message: " << m.title << ": " << m.text << '\n';
        err.flush();
        return QMessageBox::Ok;
    });
    Prompt::setDialogResponder([&pattern](QDialog* dialog) {
        if (auto* input = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit")))
            input->setText(pattern);
        return int(QDialog::Accepted);
    });

    qint64 openMs = 0;
    MainWin* window = WindowWithFile(args.at(0), &openMs);
    if (!window)
        return 1;
    QTextStream out(stdout);
    out << "open_ms " << openMs << '\n';
    out.flush();

    int status = 0;
    qint64 total = 0;
    for (const auto& command : commands) {
        if (!chosen.contains(QString::fromLatin1(command.first)))
            continue;
        const CommandTimes times = runCommand(window, command.second);
        if (times.lines < 0) {
            err << command.first << ": no result tab\n";
            status = 1;
            continue;
        }
        total += times.shownMs;
        out << command.first << "_ms " << times.readyMs << " shown_ms " << times.shownMs << " lines " << times.lines
            << " longest_stall_ms " << times.longestStallMs << '\n';
        out.flush();
    }
    err << "ms: " << total << '\n';
    delete window;
    Prompt::setDialogResponder(nullptr);
    Prompt::setMessageResponder(nullptr);
    return status;
}

const BenchCommand cmd("linewindow", "FILE PATTERN [sort] [uniq] [notcontain]", runLineWindow, BenchCommand::Gui);

}  // namespace
