// tavrin-bench sort FILE
// tavrin-bench uniq FILE [--text]
//
// Runs the sort or uniq engine of the line tools with its default options
// (whole lines, case-sensitive) on the whole of FILE (UTF-8). The resulting
// text goes to standard output in UTF-8, the engine's time to standard error.
// Uniq reads the file line by line as it runs on files; with --text it runs
// on the whole decoded text in memory, as it runs on a document.

#include "bench/benchcommand.h"

#include "tools/linefile.h"
#include "tools/linetools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

int runOnText(const QString& path, bool sort)
{
    QTextStream err(stderr);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot read " << path << '\n';
        return 1;
    }
    const QString text = QString::fromUtf8(file.readAll());
    QElapsedTimer clock;
    clock.start();
    const LineTools::Outcome outcome = sort ? LineTools::Sort(text, LineTools::SortOptions())
                                            : LineTools::Uniq(text, LineTools::Kind::Uniq, LineTools::UniqOptions());
    const qint64 ms = clock.elapsed();
    if (outcome.failure != LineTools::Failure::None) {
        err << "failed\n";
        return 1;
    }
    const QByteArray bytes = outcome.text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    err << "ms: " << ms << '\n';
    return 0;
}

int runUniqOnFile(const QString& path)
{
    QTextStream err(stderr);
    QFile in(path);
    QFile out;
    if (!in.open(QIODevice::ReadOnly) || !out.open(stdout, QIODevice::WriteOnly)) {
        err << "cannot read " << path << '\n';
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    const LineTools::FileOutcome outcome =
        LineTools::UniqFile(&in, &out, LineTools::Kind::Uniq, LineTools::UniqOptions());
    out.flush();
    const qint64 ms = clock.elapsed();
    if (outcome.failure != LineTools::Failure::None || outcome.error != LineTools::StreamError::None) {
        err << "failed\n";
        return 1;
    }
    err << "ms: " << ms << '\n';
    return 0;
}

int runLineTool(QStringList args, bool sort)
{
    const bool onText = sort || args.removeAll(QStringLiteral("--text")) > 0;
    if (args.size() != 1) {
        QTextStream(stderr) << "usage: tavrin-bench " << (sort ? "sort FILE" : "uniq FILE [--text]") << '\n';
        return 2;
    }
    return onText ? runOnText(args.at(0), sort) : runUniqOnFile(args.at(0));
}

const BenchCommand sortCommand("sort", "FILE", [](const QStringList& args) { return runLineTool(args, true); });
const BenchCommand uniqCommand("uniq", "FILE [--text]  (--text: on the whole text in memory)",
    [](const QStringList& args) { return runLineTool(args, false); });

}  // namespace
