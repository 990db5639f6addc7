// tavrin-bench extract FILE KEYWORD
//
// Loads FILE (UTF-8) into an editor, shows only the lines that hold KEYWORD
// (the extraction view) and then all lines again. Prints the lines shown,
// the longest time between two progress reports of the extraction and the
// time of leaving the view.

#include "bench/benchcommand.h"
#include "bench/stepwatch.h"

#include "core/settings/settings.h"
#include "core/editor/textedit.h"
#include "search/currentsearch.h"

#include <QElapsedTimer>
#include <QFile>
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
    QFile file(args.at(0));
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot read " << args.at(0) << '\n';
        return 1;
    }
    Settings::Instance()->Load();
    TextEdit editor;
    editor.resize(1000, 700);
    editor.show();
    editor.setPlainText(QString::fromUtf8(file.readAll()));

    StepWatch watch(&editor);
    watch.Start();
    editor.Extraction(FindPattern(args.at(1), CurrentSearch::options()));
    watch.Stop();
    int shown = 0;
    for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
        shown += block.isVisible() ? 1 : 0;

    QElapsedTimer leave;
    leave.start();
    editor.UnExtraction();
    const qint64 leaveMs = leave.elapsed();
    out << "lines " << editor.blockCount() << " shown " << shown << " progress_reports " << watch.Steps() - 1
        << " longest_step_ms " << watch.LongestStepMs() << " unextraction_ms " << leaveMs << '\n';
    err << "ms: " << watch.TotalMs() << '\n';
    return 0;
}

const BenchCommand cmd("extract", "FILE KEYWORD", runExtract, BenchCommand::Gui);

}  // namespace
