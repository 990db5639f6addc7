// tavrin-bench macro FILE
//
// Replays the key-macro file FILE in a new tab of a main window, as the
// command "キーマクロを読込して実行" does (the file chooser answered with
// FILE), and watches the GUI thread while it happens. Prints
//   events N             keys in the macro
//   chars N              characters of the document afterwards
//   replay_ms N          from the command until the replay has ended
//   longest_stall_ms N   the longest time the event loop did not run
//   long_stalls ...      the stalls over 100 ms, as from-to times (reading
//                        the file is one of them for a large macro)
// The window must get its turns during a long replay: it repaints, and
// Escape reaches it.

#include "bench/benchcommand.h"
#include "bench/stallwatch.h"

#include "app/macroreplay.h"
#include "app/mainwin.h"
#include "core/editor/keymacro.h"
#include "core/editor/processbuffers.h"
#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "core/widgets/prompt.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QTextDocument>
#include <QTextStream>

namespace {

int runMacro(const QStringList& args)
{
    if (args.size() != 1) {
        QTextStream(stderr) << "usage: tavrin-bench macro FILE\n";
        return 2;
    }
    const QString path = args.first();
    Settings::Instance()->Load();
    auto* window = new MainWin;
    window->show();
    window->NewTab();
    window->EnableActions(true);
    QApplication::processEvents();
    Prompt::setFileResponder([path](const Prompt::FileRequest&) { return QStringList{path}; });
    // A damaged file is reported, not waited for.
    Prompt::setMessageResponder([](const Prompt::Message& m) {
        QTextStream(stderr) << m.text << '\n';
        return QMessageBox::Ok;
    });

    QElapsedTimer clock;
    StallWatch stalls(clock);
    clock.start();
    stalls.Start();
    window->Action(QStringLiteral("keymacroLoadAct"))->trigger();
    while (MacroReplay::AnyRunning())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 total = clock.elapsed();
    stalls.Stop();

    TextEdit* editor = window->GetCurrentTextEdit();
    QTextStream out(stdout);
    out << "events " << ProcessBuffers::Instance()->keymacro()->Count() << '\n';
    out << "chars " << (editor ? editor->document()->characterCount() - 1 : 0) << '\n';
    out << "replay_ms " << total << '\n';
    out << "longest_stall_ms " << stalls.LongestMs() << '\n';
    out << "long_stalls " << stalls.LongStalls().join(QLatin1Char(' ')) << '\n';
    QTextStream(stderr) << "ms: " << total << '\n';
    delete window;
    return 0;
}

const BenchCommand cmd("macro", "FILE", runMacro, BenchCommand::Gui);

}  // namespace
