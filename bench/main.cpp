#include "bench/benchcommand.h"

#include <QApplication>
#include <QMap>
#include <QTextStream>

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

int main(int argc, char* argv[])
{
    const QString name = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (!registry().contains(name)) {
        QCoreApplication app(argc, argv);
        return usage();
    }
    const Entry entry = registry().value(name);

    std::unique_ptr<QCoreApplication> app;
    if (entry.application == BenchCommand::Gui) {
        // The offscreen platform keeps the driver usable without a display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = app->arguments();
    args.removeFirst();
    args.removeFirst();
    return entry.run(args);
}
