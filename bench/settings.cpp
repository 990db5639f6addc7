// tavrin-bench settings
//
// Reads the program folder's files as tavrin's start does: "tavrin.ini" with
// the file history, the user scripts and the keyword history
// (Settings::Load), then the key files of a window (CmdConfig::Load); the
// style sheet, which only a GUI application can apply, is left out. Prints
// the files that were refused, the languages, the shortcuts and the key-file
// error lines; the time of both reads goes to standard error.

#include "bench/benchcommand.h"
#include "core/settings/cmdconfig.h"
#include "core/settings/settings.h"

#include <QElapsedTimer>
#include <QTextStream>

namespace {

int runSettings(const QStringList&)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QElapsedTimer timer;
    timer.start();
    Settings* settings = Settings::Instance();
    settings->Load();
    const qint64 settingsMs = timer.elapsed();
    CmdConfig keys;
    const QStringList errors = keys.Load();
    const qint64 keysMs = timer.elapsed() - settingsMs;

    for (const QString& refused : qAsConst(settings->refusedFiles))
        out << "refused " << QString(refused).replace(QLatin1Char('\n'), QLatin1Char(' ')) << '\n';
    out << "languages " << settings->langlistNames.size() << " shortcuts " << keys.shortcuts.size()
        << " shortnames " << keys.shortNames.size() << " error_lines " << errors.size() << '\n';
    err << "settings_ms: " << settingsMs << " keys_ms: " << keysMs << '\n';
    err << "ms: " << timer.elapsed() << '\n';
    return 0;
}

}  // namespace

static BenchCommand settings("settings", "(reads the program folder of TAVRIN_APPDIR)", runSettings);
