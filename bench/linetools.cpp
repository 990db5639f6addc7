// tavrin-bench sort FILE
// tavrin-bench uniq FILE
//
// Runs the sort or uniq engine of the line tools with its default options
// (whole lines, case-sensitive) on the whole of FILE (UTF-8). The resulting
// text goes to standard output in UTF-8, the engine's time to standard error.

#include "bench/benchcommand.h"

#include "tools/linetools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

int runLineTool(const QStringList& args, bool sort)
{
    QTextStream err(stderr);
    if (args.size() != 1) {
        err << "usage: tavrin-bench " << (sort ? "sort" : "uniq") << " FILE\n";
        return 2;
    }
    QFile file(args.at(0));
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot read " << args.at(0) << '\n';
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

const BenchCommand sortCommand("sort", "FILE", [](const QStringList& args) { return runLineTool(args, true); });
const BenchCommand uniqCommand("uniq", "FILE", [](const QStringList& args) { return runLineTool(args, false); });

}  // namespace
