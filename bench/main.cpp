#include "bench/benchcommand.h"
#include "platform/filesizelimit.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QTextStream>

#ifdef TAVRIN_BENCH_GUI
#include <QApplication>
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <memory>

namespace {

struct Entry {
    QString usage;
    BenchCommand::Run run;
    BenchCommand::Application application;
};

QMap<QString, Entry>& registry()
{
    static QMap<QString, Entry> commands;
    return commands;
}

int usage()
{
    QTextStream err(stderr);
    err << "usage: tavrin-bench COMMAND ARGS...\n";
    for (auto it = registry().cbegin(); it != registry().cend(); ++it)
        err << "  tavrin-bench " << it.key() << ' ' << it.value().usage << '\n';
    return 2;
}

}  // namespace

BenchCommand::BenchCommand(const char* name, const char* usage, Run run, Application application)
{
    registry().insert(QString::fromUtf8(name), {QString::fromUtf8(usage), std::move(run), application});
}

#ifndef TAVRIN_BENCH_GUI
namespace {

// The commands this driver does not hold are in tavrin-bench-gui beside it;
// it takes over the process with the same arguments. Returns only on failure.
void handOverToGuiDriver(char* argv[])
{
    const QString self = QString::fromLocal8Bit(argv[0]);
    const int slash = self.lastIndexOf(QLatin1Char('/'));
    QByteArray gui = QFile::encodeName(self.left(slash + 1)) + "tavrin-bench-gui";
    if (slash < 0) {
        // Started through PATH: the driver is in the folder of this executable.
        char path[4096];
        const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
        if (length <= 0)
            return;
        path[length] = 0;
        gui = QByteArray(path);
        gui = gui.left(gui.lastIndexOf('/') + 1) + "tavrin-bench-gui";
    }
    argv[0] = gui.data();
    execv(gui.constData(), argv);
}

}  // namespace
#endif

int main(int argc, char* argv[])
{
    // A write past the file-size limit fails and is reported, as in the
    // programs, instead of ending the command.
    Platform::ignoreFileSizeSignal();
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
#ifndef TAVRIN_BENCH_GUI
    if (!registry().contains(name) || registry().value(name).application == BenchCommand::Gui)
        handOverToGuiDriver(argv);
#endif
    if (!registry().contains(name)) {
        QCoreApplication app(argc, argv);
        return usage();
    }
    const Entry entry = registry().value(name);

    std::unique_ptr<QCoreApplication> app;
#ifdef TAVRIN_BENCH_GUI
    if (entry.application == BenchCommand::Gui) {
        // The offscreen platform keeps the driver usable without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    }
#endif
    if (!app)
        app = std::make_unique<QCoreApplication>(argc, argv);
    QStringList args = app->arguments();
    args.removeFirst();
    args.removeFirst();
    return entry.run(args);
}
