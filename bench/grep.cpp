// tavrin-bench grep: loads a folder through the grep engine, searches it and
// prints the result lines as the result view receives them.

#include "bench/benchcommand.h"

#include "core/settings/settings.h"
#include "core/text/findpattern.h"
#include "search/grep/grepcache.h"
#include "search/grep/grepsettings.h"
#include "search/grep/signalspool.h"
#include "search/grep/spoolsearch.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QTextStream>
#include <QThread>

namespace {

struct GrepArgs {
    QString folder;
    QString keyword;
    QString mask;
    bool subdir = true;
    bool regexp = false;
    bool matchCase = false;
    bool word = false;
    int repeat = 0;
};

bool parseArgs(const QStringList& args, GrepArgs* out)
{
    QStringList plain;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--mask") && i + 1 < args.size())
            out->mask = args.at(++i);
        else if (a == QLatin1String("--no-subdir"))
            out->subdir = false;
        else if (a == QLatin1String("--regexp"))
            out->regexp = true;
        else if (a == QLatin1String("--case"))
            out->matchCase = true;
        else if (a == QLatin1String("--word"))
            out->word = true;
        else if (a == QLatin1String("--repeat") && i + 1 < args.size())
            out->repeat = args.at(++i).toInt();
        else if (a.startsWith(QLatin1String("--")))
            return false;
        else
            plain.append(a);
    }
    if (plain.size() != 2)
        return false;
    out->folder = plain.at(0);
    out->keyword = plain.at(1);
    return true;
}

// Runs one load and search as the grep panel does; returns the result lines
// and the two phase times.
QVector<QString> loadAndSearch(SignalSpool* spool, const GrepArgs& a, qint64* loadMs,
                               qint64* searchMs)
{
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    auto loaded = QObject::connect(spool, &SignalSpool::loaderFinished, &loop, &QEventLoop::quit);
    QMetaObject::invokeMethod(spool, "scan", Qt::QueuedConnection,
                              Q_ARG(QStringList, QStringList{a.folder}), Q_ARG(QString, a.mask),
                              Q_ARG(bool, a.subdir));
    loop.exec();
    QObject::disconnect(loaded);
    *loadMs = clock.restart();

    // The lines are taken while the search runs, as the panel takes them:
    // the engine's workers wait once its buffer of results is full.
    const QVector<QString> lines =
        runSpoolSearch(spool, SpoolSearchRequest{{a.folder}, a.mask, a.keyword, !a.matchCase, a.word, a.regexp})
            .lines;
    *searchMs = clock.elapsed();
    return lines;
}

int runGrep(const QStringList& args)
{
    GrepArgs a;
    if (!parseArgs(args, &a)) {
        QTextStream(stderr) << "usage: tavrin-bench grep FOLDER KEYWORD [--mask MASK] [--no-subdir]"
                               " [--regexp] [--case] [--word] [--repeat N]\n";
        return 2;
    }
    // An invalid expression would list nothing: the panel says why instead.
    const QString invalid = FindPattern(a.keyword, FindOptions{!a.matchCase, a.word, a.regexp}).invalidReason();
    if (!invalid.isEmpty()) {
        QTextStream err(stderr);
        err.setCodec("UTF-8");
        err << invalid << '\n';
        return 1;
    }
    Settings::Instance()->Load();
    GrepCache cache;
    QThread spoolThread;
    auto* spool = new SignalSpool;
    spool->setCache(&cache);
    spool->setSettings(GrepSettings::fromRecord(*Settings::Instance()));
    spoolThread.start();
    spool->moveToThread(&spoolThread);

    QTextStream out(stdout);
    out.setCodec("UTF-8");
    QTextStream err(stderr);
    err.setCodec("UTF-8");
    qint64 loadMs = 0;
    qint64 searchMs = 0;
    const QVector<QString> lines = loadAndSearch(spool, a, &loadMs, &searchMs);
    for (const QString& line : lines)
        out << line << '\n';
    out.flush();
    // The files the engine gave up on, as the panel's summary names them:
    // such a run's result is not complete.
    for (const QString& gaveUp : spool->gaveUpSearches())
        err << gaveUp << '\n';
    err << "load ms: " << loadMs << "\nsearch ms: " << searchMs << '\n';
    for (int i = 0; i < a.repeat; ++i) {
        // A repeated search reloads first, as the panel does; unchanged
        // files come from the cache.
        loadAndSearch(spool, a, &loadMs, &searchMs);
        err << "warm search ms: " << loadMs + searchMs << '\n';
    }
    err.flush();

    spoolThread.quit();
    spoolThread.wait();
    delete spool;
    return 0;
}

}  // namespace

static BenchCommand cmd("grep",
                        "FOLDER KEYWORD [--mask MASK] [--no-subdir] [--regexp] [--case] [--word]"
                        " [--repeat N]",
                        runGrep);
