// tavrin-bench extract FILE KEYWORD
//
// Opens FILE in a main window as the open command does, puts KEYWORD into
// the first find bar and runs the window's extraction command (only the
// lines that hold KEYWORD shown), then its command that shows all lines
// again. Prints the lines shown, the longest time between two progress
// reports of the extraction and the time of leaving the view.

#include "bench/benchcommand.h"
#include "bench/openinwindow.h"
#include "bench/stepwatch.h"

#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "core/widgets/tabpage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextStream>

namespace {

int runExtract(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.size() != 2) {
        err << "usage: tavrin-bench extract FILE KEYWORD\n";
        return 2;
    }
    Settings::Instance()->Load();
    MainWin* window = WindowWithFile(args.at(0));
    if (!window)
        return 1;
    TextEdit* editor = window->GetCurrentTabPage()->MainEditor();
    // The keyword in the first bar, ignore case on as a new bar has it.
    window->SetFindBar(args.at(1), true, false, false);
    QApplication::processEvents();

    StepWatch watch(editor);
    watch.Start();
    window->Extraction();
    watch.Stop();
    int shown = 0;
    for (QTextBlock block = editor->document()->begin(); block.isValid(); block = block.next())
        shown += block.isVisible() ? 1 : 0;

    QElapsedTimer leave;
    leave.start();
    window->UnExtraction();
    const qint64 leaveMs = leave.elapsed();
    out << "lines " << editor->blockCount() << " shown " << shown << " progress_reports " << watch.Steps() - 1
        << " longest_step_ms " << watch.LongestStepMs() << " unextraction_ms " << leaveMs << '\n';
    err << "ms: " << watch.TotalMs() << '\n';
    delete window;
    return 0;
}

const BenchCommand cmd("extract", "FILE KEYWORD", runExtract, BenchCommand::Gui);

}  // namespace
