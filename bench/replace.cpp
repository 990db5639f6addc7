// tavrin-bench replace FILE KEYWORD REPLACEMENT [--regexp]
//
// Loads FILE as the editor does into an editor and replaces every match of
// KEYWORD after the top of the document as the replace-all command does
// (escape rules, ignore case on, one edit block, screen updates off,
// progress every 100 replacements with the window painted). Prints
// "replaced: N", the longest time between two progress steps and whether
// one undo restores the text; the whole time goes to standard error.

#include "bench/benchcommand.h"

#include "core/editor/textedit.h"
#include "core/settings/loadsettings.h"
#include "core/settings/settings.h"
#include "core/text/loading.h"
#include "core/text/findpattern.h"
#include "search/keywordescape.h"
#include "search/replaceengine.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>

namespace {

int runReplace(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList rest = args;
    const bool regexp = rest.removeAll(QStringLiteral("--regexp")) > 0;
    if (rest.size() != 3) {
        err << "usage: tavrin-bench replace FILE KEYWORD REPLACEMENT [--regexp]\n";
        return 2;
    }
    Settings::Instance()->Load();
    const FileLoadResult loaded = Loading::ReadFile(LoadSettings::request(*Settings::Instance(), rest.at(0)));
    if (!loaded.ok()) {
        err << "cannot load " << rest.at(0) << '\n';
        return 1;
    }
    TextEdit editor;
    editor.resize(1000, 700);
    editor.show();
    editor.setPlainText(loaded.text);
    editor.SetFileName(QFileInfo(rest.at(0)).absoluteFilePath());
    editor.SetEncoding(loaded.format);
    QApplication::processEvents();

    FindOptions options;
    options.regexp = regexp;
    const FindPattern pattern(regexp ? rest.at(1) : KeywordEscape::apply(rest.at(1)), options);
    const QString replacement = KeywordEscape::apply(rest.at(2));

    QElapsedTimer total;
    QElapsedTimer step;
    qint64 longestStep = 0;
    int steps = 0;
    total.start();
    step.start();
    editor.setUpdatesEnabled(false);
    const ReplaceEngine::Result result = ReplaceEngine::replaceAll(
        editor.document(), 0, pattern, replacement, [&](int, int position, int length) {
            editor.ReportProgress(position, length);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            longestStep = qMax(longestStep, step.elapsed());
            step.start();
            ++steps;
        });
    editor.setUpdatesEnabled(true);
    QApplication::processEvents();
    const qint64 ms = total.elapsed();

    editor.document()->undo();
    const bool oneUndo = editor.toPlainText() == loaded.text && !editor.document()->isUndoAvailable();
    out << "replaced: " << result.count << '\n';
    out << "progress_steps: " << steps << " longest_step_ms: " << longestStep << '\n';
    out << "one_undo_restores: " << (oneUndo ? "yes" : "no") << '\n';
    err << "ms: " << ms << '\n';
    return 0;
}

const BenchCommand cmd("replace", "FILE KEYWORD REPLACEMENT [--regexp]", runReplace, BenchCommand::Gui);

}  // namespace
