// tavrin-bench winopen FILE
//
// Opens FILE in a new tab of a main window, as the open command does, and
// watches the GUI thread while it happens. Prints
//   chars N              characters of the document
//   load_ms N            from the open request until the tab is ready
//   longest_stall_ms N   the longest time the event loop did not run
//   fill_ms N            time to put the text into the tab
// The window must stay responsive while the file is read and decoded; it
// may stall only while the text is set into the widget (fill_ms).

#include "bench/benchcommand.h"
#include "bench/openinwindow.h"
#include "bench/stallwatch.h"

#include "app/mainwin.h"
#include "core/settings/settings.h"
#include "core/widgets/tabpage.h"
#include "core/widgets/tabwidget.h"
#include "core/editor/textedit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextStream>

namespace {

int runWinOpen(const QStringList& args)
{
    if (args.size() != 1) {
        QTextStream(stderr) << "usage: tavrin-bench winopen FILE\n";
        return 2;
    }
    Settings::Instance()->Load();
    auto* window = new MainWin;
    window->show();
    QApplication::processEvents();

    QElapsedTimer clock;
    StallWatch stalls(clock);

    qint64 fillStart = -1;
    qint64 fillMs = 0;
    QObject::connect(window, &MainWin::FinishedLoading, [&] { fillMs = clock.elapsed() - fillStart; });
    // The fill starts when the new tab is made.
    QObject::connect(window->GetTabWidget(), &QTabWidget::currentChanged, [&] {
        if (fillStart < 0)
            fillStart = clock.elapsed();
    });

    clock.start();
    stalls.Start();
    qint64 total = 0;
    const bool opened = OpenInWindow(window, args.first(), &total);
    stalls.Stop();

    TabPage* page = window->GetCurrentTabPage();
    if (!opened || !page) {
        QTextStream(stderr) << args.first() << ": refused\n";
        delete window;
        return 1;
    }
    QTextStream out(stdout);
    out << "chars " << page->MainEditor()->document()->characterCount() - 1 << '\n';
    out << "load_ms " << total << '\n';
    out << "longest_stall_ms " << stalls.LongestMs() << '\n';
    out << "fill_ms " << fillMs << '\n';
    QTextStream(stderr) << "ms: " << total << '\n';
    delete window;
    return 0;
}

const BenchCommand cmd("winopen", "FILE", runWinOpen, BenchCommand::Gui);

}  // namespace
