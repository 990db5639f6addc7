// tavrin-bench pdf FILE OUT.pdf [--columns 1|2] [--linenumbers]
//
// Opens FILE in a main window as the open command does and runs the
// window's PDF export on it, its file dialog answered with OUT.pdf, with the
// print settings of the program folder (--columns and --linenumbers change
// them for this run). Standard error gets the page count of the written
// file, the time of the whole export ("ms") and of its pagination ("layout
// ms": until the progress passes half way).

#include "bench/benchcommand.h"
#include "bench/openinwindow.h"

#include "core/settings/settings.h"
#include "core/widgets/prompt.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextStream>

namespace {

// The pages of a PDF file: its page objects.
int pdfPages(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    return bytes.count("/Type /Page") - bytes.count("/Type /Pages");
}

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
    if (files.size() != 2 || !files.at(1).endsWith(QLatin1String(".pdf")) || (columns != 0 && columns != 1 && columns != 2)) {
        err << "usage: tavrin-bench pdf FILE OUT.pdf [--columns 1|2] [--linenumbers]\n";
        return 2;
    }
    Settings* s = Settings::Instance();
    s->Load();
    if (columns)
        s->print_columnlayout = columns == 2;
    if (lineNumbers)
        s->print_lineno = true;
    MainWin* window = WindowWithFile(files.at(0));
    if (!window)
        return 1;
    const QString out = files.at(1);
    QFile::remove(out);
    Prompt::setFileResponder([&out](const Prompt::FileRequest&) { return QStringList{out}; });

    QElapsedTimer timer;
    qint64 layoutMs = -1;
    auto* progress = window->statusBar()->findChild<QProgressBar*>(QStringLiteral("progressBar"));
    if (progress) {
        QObject::connect(progress, &QProgressBar::valueChanged, [&layoutMs, &timer](int percent) {
            if (percent >= 50 && layoutMs < 0)
                layoutMs = timer.elapsed();
        });
    }
    timer.start();
    window->Action(QStringLiteral("expPdfAct"))->trigger();
    const qint64 ms = timer.elapsed();
    Prompt::setFileResponder(nullptr);
    // The file is complete once the window's printer is gone.
    delete window;
    const int pages = pdfPages(out);
    if (pages <= 0) {
        err << out << ": not written\n";
        return 1;
    }
    err << "layout ms: " << layoutMs << '\n';
    err << "pages: " << pages << '\n';
    err << "ms: " << ms << '\n';
    return 0;
}

const BenchCommand cmd("pdf", "FILE OUT.pdf [--columns 1|2] [--linenumbers]", runPdf, BenchCommand::Gui);

}  // namespace
