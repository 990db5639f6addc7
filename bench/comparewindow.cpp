// tavrin-bench comparewindow LEFT RIGHT
//
// Compares two files in mekkel's compare surface, as the compare window does
// when it has started, and prints
//   rows N                 rows of the compare result
//   compare_ms N           from the compare until its result is painted
// The window shows the result of a pair within a few times the engine's own
// time (tavrin-bench diff).

#include "bench/benchcommand.h"

#include "compare/compareeditor.h"
#include "compare/comparesettings.h"
#include "compare/comparewidget.h"
#include "core/widgets/prompt.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextStream>

namespace {

int runCompareWindow(const QStringList& args)
{
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: tavrin-bench comparewindow LEFT RIGHT\n";
        return 2;
    }
    CompareSettings* settings = CompareSettings::Instance();
    settings->Load();
    settings->Install();
    // No one answers a box here: a notice about a file (missing, binary)
    // goes to standard error.
    Prompt::setMessageResponder([](const Prompt::Message& m) {
        QTextStream(stderr) << "message: " << m.text << '\n';
        return QMessageBox::Ok;
    });
    CompareWidget widget(args.at(0), args.at(1), false);
    widget.resize(1200, 800);
    widget.show();
    QApplication::processEvents();

    QElapsedTimer clock;
    clock.start();
    widget.RunCompare(0, 0);
    // The result counts as shown once it has been painted.
    widget.repaint();
    QApplication::processEvents();
    const qint64 ms = clock.elapsed();

    QTextStream out(stdout);
    out << "rows " << widget.LeftEditor()->document()->blockCount() << '\n';
    out << "compare_ms " << ms << '\n';
    QTextStream(stderr) << "ms: " << ms << '\n';
    // Nothing was edited: leave without the save questions.
    widget.LeftEditor()->document()->setModified(false);
    widget.RightEditor()->document()->setModified(false);
    return 0;
}

const BenchCommand cmd("comparewindow", "LEFT RIGHT", runCompareWindow, BenchCommand::Gui);

}  // namespace
