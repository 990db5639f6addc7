// tavrin-bench sort FILE
// tavrin-bench uniq FILE [--ununiq | --only | --contain PATTERN | --notcontain PATTERN]
//
// Reads FILE as the loading thread reads a file for a tab (its code
// detected; its lines must end in LF, as a tab's document ends them) and
// runs on that text the engine of the tools menu's command,
// LineTools::Sort or LineTools::Uniq, with the options' defaults (whole
// lines, case-sensitive). The result goes to standard output in UTF-8, the
// engine's time to standard error.

#include "bench/benchcommand.h"

#include "core/settings/loadsettings.h"
#include "core/settings/settings.h"
#include "core/text/loading.h"
#include "tools/linetools.h"

#include <QElapsedTimer>
#include <QTextStream>

#include <cstdio>

namespace {

using LineTools::Kind;

const char* const SortUsage = "FILE";
const char* const UniqUsage = "FILE [--ununiq | --only | --contain PATTERN | --notcontain PATTERN]";

struct Run {
    QString path;
    Kind kind = Kind::Sort;
    QString pattern;
};

bool parseUniq(const QStringList& args, Run* run)
{
    run->kind = Kind::Uniq;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--ununiq")) {
            run->kind = Kind::UnUniq;
        } else if (a == QLatin1String("--only")) {
            run->kind = Kind::Only;
        } else if ((a == QLatin1String("--contain") || a == QLatin1String("--notcontain")) && i + 1 < args.size()) {
            run->kind = a == QLatin1String("--contain") ? Kind::Contain : Kind::NotContain;
            run->pattern = args.at(++i);
        } else if (a.startsWith(QLatin1String("--")) || !run->path.isEmpty()) {
            return false;
        } else {
            run->path = a;
        }
    }
    return !run->path.isEmpty();
}

int runLineTool(const Run& run)
{
    QTextStream err(stderr);
    // The size limit of the settings applies as it does to opening.
    Settings::Instance()->Load();
    const FileLoadResult loaded = Loading::ReadFile(LoadSettings::request(*Settings::Instance(), run.path));
    if (!loaded.ok()) {
        err << "cannot load " << run.path << '\n';
        return 1;
    }
    // A tab's document ends its lines with LF whatever the file's line
    // breaks are: only then is the loaded text the text the command gets.
    if (loaded.text.contains(QLatin1Char('\r')) || loaded.text.contains(QChar::ParagraphSeparator)) {
        err << run.path << ": line breaks other than LF; the window's text would differ\n";
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    const LineTools::Outcome outcome = run.kind == Kind::Sort
        ? LineTools::Sort(loaded.text, LineTools::SortOptions())
        : LineTools::Uniq(loaded.text, run.kind, LineTools::UniqOptions(), run.pattern);
    const qint64 ms = clock.elapsed();
    if (outcome.failure != LineTools::Failure::None) {
        err << "failed";
        if (!outcome.invalidReason.isEmpty())
            err << ": " << outcome.invalidReason;
        err << '\n';
        return 1;
    }
    const QByteArray bytes = outcome.text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
    err << "ms: " << ms << '\n';
    return 0;
}

int usage(const char* name, const char* arguments)
{
    QTextStream(stderr) << "usage: tavrin-bench " << name << ' ' << arguments << '\n';
    return 2;
}

const BenchCommand sortCommand("sort", SortUsage, [](const QStringList& args) {
    if (args.size() != 1)
        return usage("sort", SortUsage);
    return runLineTool(Run{args.first(), Kind::Sort, QString()});
});

const BenchCommand uniqCommand("uniq", UniqUsage, [](const QStringList& args) {
    Run run;
    if (!parseUniq(args, &run))
        return usage("uniq", UniqUsage);
    return runLineTool(run);
});

}  // namespace
