#include "bench/benchcommand.h"

#include <QApplication>
#include <QMap>
#include <QTextStream>

#include <cstdio>

namespace {

struct Entry {
    QString usage;
    BenchCommand::Run run;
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

BenchCommand::BenchCommand(const char* name, const char* usage, Run run)
{
    registry().insert(QString::fromUtf8(name), {QString::fromUtf8(usage), std::move(run)});
}

int main(int argc, char* argv[])
{
    // Some engines need a GUI application (fonts, text documents); the
    // offscreen platform keeps the driver usable without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.isEmpty() || !registry().contains(args.first()))
        return usage();
    const Entry entry = registry().value(args.takeFirst());
    return entry.run(args);
}
