// tavrin-bench pdf FILE OUT.pdf [--columns 2] [--linenumbers]: lays FILE out
// with the print settings' defaults as the PDF export command does and
// writes OUT.pdf. Standard error gets the page count, the time of the whole
// export ("ms") and of its pagination ("layout ms").

#include "bench/benchcommand.h"
#include "core/settings/loadsettings.h"
#include "core/settings/settings.h"
#include "core/text/loading.h"
#include "print/printsetup.h"
#include "print/textprinter.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

namespace {

int runPdf(const QStringList& args)
{
    QTextStream err(stderr);
    QStringList files;
    int columns = 0;
    bool lineNumbers = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--columns") && i + 1 < args.size()) {
            columns = args.at(++i).toInt();
        } else if (args.at(i) == QLatin1String("--linenumbers")) {
            lineNumbers = true;
        } else {
            files.append(args.at(i));
        }
    }
    if (files.size() != 2 || (columns != 0 && columns != 1 && columns != 2)) {
        err << "usage: tavrin-bench pdf FILE OUT.pdf [--columns 2] [--linenumbers]\n";
        return 2;
    }
    Settings* s = Settings::Instance();
    s->Load();

    QElapsedTimer timer;
    timer.start();
    FileLoadResult loaded = Loading::ReadFile(LoadSettings::request(*Settings::Instance(), files.at(0)));
    if (!loaded.ok()) {
        err << files.at(0) << ": cannot be read\n";
        return 1;
    }
    const qint64 loadMs = timer.elapsed();

    PageSpec spec = PrintSetup::fromSettings(*s, QFileInfo(files.at(0)).absoluteFilePath());
    if (columns)
        spec.columns = columns;
    if (lineNumbers)
        spec.lineNumbers = true;
    TextPrinter printer;
    printer.setPageSpec(spec);
    const PrintText printText(std::move(loaded.text));
    qint64 layoutMs = -1;
    printer.setProgress([&layoutMs, &timer](int percent) {
        if (percent >= 50 && layoutMs < 0)
            layoutMs = timer.elapsed();
    });
    timer.restart();
    const TextPrinter::Result result = printer.writePdf(printText, files.at(1));
    const qint64 ms = timer.elapsed();
    if (result.status != TextPrinter::Result::Done) {
        err << result.message << '\n';
        return 1;
    }
    err << "load ms: " << loadMs << '\n';
    err << "layout ms: " << layoutMs << '\n';
    err << "pages: " << result.pages << '\n';
    err << "ms: " << ms << '\n';
    return 0;
}

const BenchCommand cmd("pdf", "FILE OUT.pdf [--columns 2] [--linenumbers]", runPdf, BenchCommand::Gui);

}  // namespace
