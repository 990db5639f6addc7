// tavrin-bench reshape FILE WIDTH [--rules] [--all]
//
// Loads FILE (UTF-8) into an editor and folds the whole text at WIDTH as
// the fold command does (ByReturn). --rules turns the reshaping rules on,
// --all also switches on every rule of the settings (paragraph and
// continuation indents, kinsoku, line merge, Latin runs and spacing).
// Prints the line counts before and after and the longest time between two
// progress reports, the time the window waits at most.

#include "bench/benchcommand.h"
#include "bench/stepwatch.h"

#include "core/settings/settings.h"
#include "core/editor/textedit.h"

#include <QFile>
#include <QTextStream>

namespace {

int runReshape(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList plain;
    bool rules = false;
    bool all = false;
    for (const QString& arg : args) {
        if (arg == QLatin1String("--rules"))
            rules = true;
        else if (arg == QLatin1String("--all"))
            rules = all = true;
        else
            plain << arg;
    }
    if (plain.size() != 2 || plain.at(1).toInt() <= 0) {
        err << "usage: tavrin-bench reshape FILE WIDTH [--rules] [--all]\n";
        return 2;
    }
    QFile file(plain.at(0));
    if (!file.open(QIODevice::ReadOnly)) {
        err << "cannot read " << plain.at(0) << '\n';
        return 1;
    }
    Settings* s = Settings::Instance();
    s->Load();
    if (all) {
        s->chk_blocktop = s->chk_format = s->grp_kinsoku = s->grp_linemerge = true;
        s->chk_alphabet = s->chk_alphaspc = true;
    }
    TextEdit editor;
    editor.resize(1000, 700);
    editor.show();
    editor.setPlainText(QString::fromUtf8(file.readAll()));
    const int before = editor.blockCount();

    StepWatch watch(&editor);
    watch.Start();
    editor.ByReturn(plain.at(1).toInt(), rules);
    watch.Stop();
    out << "lines " << before << " -> " << editor.blockCount() << " progress_reports " << watch.Steps() - 1
        << " longest_step_ms " << watch.LongestStepMs() << '\n';
    err << "ms: " << watch.TotalMs() << '\n';
    return 0;
}

const BenchCommand cmd("reshape", "FILE WIDTH [--rules] [--all]", runReshape, BenchCommand::Gui);

}  // namespace
