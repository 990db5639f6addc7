// tavrin-bench script SCRIPT FILE
//
// Opens FILE in a new tab of an offscreen main window as the editor does,
// runs SCRIPT against it as the user-script command does, then prints the
// document's text on standard output and the script log on standard error,
// followed by "result: completed|failed|not started|aborted" and "ms: N".
// Message boxes the script opens are answered with their default button.
// Exit code 0 when the script completed, 1 otherwise, 2 on bad arguments.

#include "bench/benchcommand.h"
#include "bench/openinwindow.h"

#include "app/mainwin.h"
#include "core/editor/textedit.h"
#include "core/settings/settings.h"
#include "platform/absolutename.h"
#include "scripting/scriptinterface.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QPointer>
#include <QTextStream>

#include <cstdio>

namespace {

const char* resultName(ScriptInterface::RunResult result)
{
    switch (result) {
    case ScriptInterface::RunResult::Completed:
        return "completed";
    case ScriptInterface::RunResult::Failed:
        return "failed";
    case ScriptInterface::RunResult::NotStarted:
        return "not started";
    case ScriptInterface::RunResult::Aborted:
        return "aborted";
    case ScriptInterface::RunResult::Busy:
        return "busy";
    }
    return "?";
}

int runScript(const QStringList& args)
{
    QTextStream err(stderr);
    err.setCodec("UTF-8");
    if (args.size() != 2) {
        err << "usage: tavrin-bench script SCRIPT FILE\n";
        return 2;
    }
    const QString script = Platform::absoluteName(args.at(0), QDir::currentPath());
    const QString file = Platform::absoluteName(args.at(1), QDir::currentPath());
    Settings::Instance()->Load();
    int status = 1;
    {
        ScriptInterface scripts(nullptr);
        scripts.SetWindowList(&MainWin::ScriptHosts);
        QStringList log;
        QObject::connect(&scripts, &ScriptInterface::LogAppended, [&log](const QString& entry) { log << entry; });
        auto* window = new MainWin;
        window->show();
        scripts.SetMainWin(window);
        QApplication::processEvents();

        const bool opened = OpenInWindow(window, file);
        const QPointer<TextEdit> document = window->GetCurrentTextEdit();
        if (!opened || !document) {
            err << "cannot open " << file << '\n';
            delete window;
            return 1;
        }

        QElapsedTimer clock;
        clock.start();
        const ScriptInterface::RunResult result = scripts.Run(script);
        const qint64 ms = clock.elapsed();

        QTextStream out(stdout);
        out.setCodec("UTF-8");
        // The error jump may have opened the script in a tab of its own.
        if (document)
            out << document->toPlainText() << '\n';
        out.flush();
        for (const QString& entry : log)
            err << entry << '\n';
        err << "result: " << resultName(result) << '\n';
        err << "ms: " << ms << '\n';
        status = result == ScriptInterface::RunResult::Completed ? 0 : 1;
        // Unsaved edits stay unsaved: the window goes without asking.
        window->hide();
        delete window;
    }
    return status;
}

BenchCommand script("script", "SCRIPT FILE", runScript, BenchCommand::Gui);

}  // namespace
