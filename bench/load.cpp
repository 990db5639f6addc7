// tavrin-bench load FILE: detect and decode a whole file as the loading
// thread does; prints the number of UTF-16 characters decoded.

#include "bench/benchcommand.h"
#include "core/text/loading.h"
#include "core/settings/loadsettings.h"
#include "core/settings/settings.h"

#include <QElapsedTimer>
#include <QMetaEnum>
#include <QTextStream>

namespace {

int runLoad(const QStringList& args)
{
    if (args.size() != 1) {
        QTextStream(stderr) << "usage: tavrin-bench load FILE\n";
        return 2;
    }
    Settings::Instance()->Load();
    QElapsedTimer timer;
    timer.start();
    const FileLoadResult result = Loading::ReadFile(LoadSettings::request(*Settings::Instance(), args.first()));
    const qint64 ms = timer.elapsed();
    if (!result.ok()) {
        QTextStream(stderr) << args.first() << ": "
                            << QMetaEnum::fromType<FileLoadResult::Status>().valueToKey(result.status) << '\n';
        return 1;
    }
    QTextStream(stdout) << "chars: " << result.text.size() << '\n';
    QTextStream(stderr) << "ms: " << ms << '\n';
    return 0;
}

const BenchCommand cmd("load", "FILE", runLoad);

}  // namespace
