// tavrin-bench reshape FILE WIDTH [--rules] [--all]
//
// Opens FILE in a main window as the open command does and runs the
// window's fold command on it, its dialog answered with WIDTH. --rules
// turns the reshaping rules on, --all also switches on every rule of the
// settings (paragraph and continuation indents, kinsoku, line merge, Latin
// runs and spacing). Prints the line counts before and after and the
// longest time between two progress reports, the time the window waits at
// most. The fold width is stored in the settings, as the command does: run
// it with TAVRIN_APPDIR set to a copy of the program folder.

#include "bench/benchcommand.h"
#include "bench/openinwindow.h"
#include "bench/stepwatch.h"

#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "core/widgets/prompt.h"
#include "core/widgets/tabpage.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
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
    Settings* s = Settings::Instance();
    s->Load();
    s->grp_format = rules;
    if (all) {
        s->chk_blocktop = s->chk_format = s->grp_kinsoku = s->grp_linemerge = true;
        s->chk_alphabet = s->chk_alphaspc = true;
    }
    MainWin* window = WindowWithFile(plain.at(0));
    if (!window)
        return 1;
    TextEdit* editor = window->GetCurrentTabPage()->MainEditor();
    const int before = editor->blockCount();
    const QString width = plain.at(1);
    Prompt::setDialogResponder([&width](QDialog* dialog) {
        if (auto* input = dialog->findChild<QLineEdit*>(QStringLiteral("lineEdit")))
            input->setText(width);
        return int(QDialog::Accepted);
    });

    QAction* fold = window->Action(QStringLiteral("byreturnAct"));
    if (!fold || !fold->isEnabled()) {
        err << "the fold command is not available\n";
        delete window;
        return 1;
    }
    StepWatch watch(editor);
    watch.Start();
    fold->trigger();
    watch.Stop();
    Prompt::setDialogResponder(nullptr);
    out << "lines " << before << " -> " << editor->blockCount() << " progress_reports " << watch.Steps() - 1
        << " longest_step_ms " << watch.LongestStepMs() << '\n';
    err << "ms: " << watch.TotalMs() << '\n';
    editor->document()->setModified(false);
    delete window;
    return 0;
}

const BenchCommand cmd("reshape", "FILE WIDTH [--rules] [--all]", runReshape, BenchCommand::Gui);

}  // namespace
