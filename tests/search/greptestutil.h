/*
 * Puts files on disk for a test, loads them through a TextLoader or a SignalSpool, and gathers
 * what comes back. Results arrive as queued calls, so LoaderRun and SpoolRun both run the event
 * loop of the test's thread until a flag or counter changes or the time is up. LoaderRun collects
 * one load in a LoadReport, while SpoolRun counts finished loads and searches. The lines of a
 * search can then be sorted under their file headers by byFile.
 */
#pragma once

// Shared fixtures of the grep engine tests: a temporary folder tree, a
// synchronous load through TextLoader and a SignalSpool on a thread of its
// own, as the grep panel drives it.

#include "search/grep/grepcache.h"
#include "search/grep/grepsettings.h"
#include "search/grep/signalspool.h"
#include "search/grep/spoolsearch.h"
#include "search/grep/textloader.h"

#include <QDir>
#include <QFile>
#include <QMetaObject>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

// The folder and all in it are deleted with this object, so it has to outlive every load that
// reads from it.
class TestTree
{
public:
    TestTree() { QVERIFY2(m_dir.isValid(), "no temporary folder"); }

    // Absolute path with a trailing "/".
    QString root() const { return m_dir.path() + '/'; }
    QString path(const QString& name) const { return root() + name; }

    // A failed check marks the test as failed but returns from this function only; the caller goes
    // on.
    void write(const QString& name, const QByteArray& bytes) const
    {
        const QString full = path(name);
        // Opening a file creates no folders: for "a/b/c.txt" both "a" and "a/b" have to be made
        // first.
        QDir().mkpath(QFileInfo(full).absolutePath());
        QFile f(full);
        QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(full));
        // The destructor of f closes the file, so the bytes are written out before the caller
        // starts a load.
        QCOMPARE(f.write(bytes), qint64(bytes.size()));
    }
    // Writes UTF-8 without a byte order mark and leaves line ends as they are; other encodings go
    // through write().
    void writeText(const QString& name, const QString& text) const { write(name, text.toUtf8()); }
    void mkdir(const QString& name) const { QVERIFY(QDir().mkpath(path(name))); }

private:
    QTemporaryDir m_dir;
};

// Settings values of a test: defaults, nothing excluded.
inline GrepSettings testSettings()
{
    GrepSettings s;
    s.bigsize = 1;
    s.compression = 1;
    s.tabcolm = 4;
    return s;
}

// Everything one load reported.
struct LoadReport {
    bool finished = false;
    bool aborted = false;
    int fileCount = 0;
    int tooLargeCount = 0;
    int sizeLimitMb = 0;
    // Counts the signals, as the finished flag would look the same after a second one.
    int finishedSignals = 0;
    QStringList warnings;
    QStringList errors;
};

// Runs a TextLoader scan on the calling thread and waits for its end.
class LoaderRun : public QObject
{
public:
    explicit LoaderRun(TextLoader* loader)
        : m_loader(loader)
    {
        // Queued although the loader may live on this thread: the report changes only while events
        // are processed, never in the middle of scan().
        connect(loader, &TextLoader::loadFinished, this,
                [this](const GrepLoadSummary& summary) {
                    report.finished = true;
                    report.aborted = summary.aborted;
                    report.fileCount = summary.fileCount;
                    report.tooLargeCount = summary.tooLargeCount;
                    report.sizeLimitMb = summary.sizeLimitMb;
                    ++report.finishedSignals;
                },
                Qt::QueuedConnection);
        connect(loader, &TextLoader::WarningMsg, this,
                [this](const QString& m) { report.warnings.append(m); }, Qt::QueuedConnection);
        connect(loader, &TextLoader::ErrorMsg, this,
                [this](const QString& m) { report.errors.append(m); }, Qt::QueuedConnection);
    }

    void start(const QStringList& paths, const QString& mask, bool subdir,
               const GrepSettings& settings)
    {
        // Reset before the scan. Signals still queued from an earlier load would land in the new
        // report, so wait for that load first.
        report = LoadReport();
        m_loader->scan(paths, mask, subdir, settings);
    }

    bool wait(int ms = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        // Returns as soon as no event is pending, so this polls rather than sleeps.
        while (!report.finished && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Signals emitted before loadFinished are queued ahead of it.
        QCoreApplication::processEvents();
        return report.finished;
    }

    LoadReport run(const QStringList& paths, const QString& mask = QString(), bool subdir = true,
                   const GrepSettings& settings = testSettings())
    {
        // A load that runs out of time gives only a warning and a report whose finished is false;
        // the test has to check it.
        start(paths, mask, subdir, settings);
        if (!wait())
            qWarning("load did not finish");
        return report;
    }

    LoadReport report;

private:
    TextLoader* m_loader;
};

// A SignalSpool on a thread of its own, driven as the panel drives it.
class SpoolRun : public QObject
{
public:
    explicit SpoolRun(GrepCache* cache, const GrepSettings& settings = testSettings())
    {
        spool = new SignalSpool;
        // Set by direct calls while the spool still belongs to this thread; after the move it is
        // driven by queued calls.
        spool->setCache(cache);
        spool->setSettings(settings);
        m_thread.start();
        spool->moveToThread(&m_thread);
        // Emitted on the spool's thread, these reach the handlers through this thread's event
        // loop, so the counters need no lock.
        connect(spool, &SignalSpool::loaderFinished, this,
                [this](const GrepLoadSummary& summary) {
                    loadAborted = summary.aborted;
                    ++loadsFinished;
                });
        connect(spool, &SignalSpool::searchFinished, this, [this](bool aborted) {
            searchAborted = aborted;
            ++searchesFinished;
        });
    }
    ~SpoolRun() override
    {
        // The order matters: quit() lets a running slot end first, wait() has no time limit, and
        // only then may the spool be deleted from this thread.
        m_thread.quit();
        m_thread.wait();
        delete spool;
    }

    void startScan(const QStringList& paths, const QString& mask = QString(), bool subdir = true)
    {
        // Looked up by name at run time: a renamed slot or changed parameter type still compiles,
        // and shows only as a warning and a wait that times out.
        QMetaObject::invokeMethod(spool, "scan", Qt::QueuedConnection, Q_ARG(QStringList, paths),
                                  Q_ARG(QString, mask), Q_ARG(bool, subdir));
    }
    void startSearch(const QStringList& paths, const QString& keyword, const QString& mask = QString(),
                     bool ignoreCase = false, bool word = false, bool regexp = false)
    {
        QMetaObject::invokeMethod(spool, "search", Qt::QueuedConnection,
                                  Q_ARG(QStringList, paths), Q_ARG(QString, mask),
                                  Q_ARG(QString, keyword), Q_ARG(bool, ignoreCase),
                                  Q_ARG(bool, word), Q_ARG(bool, regexp));
    }

    static bool waitFor(const std::function<bool()>& done, int ms = 30000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    bool scan(const QStringList& paths, const QString& mask = QString(), bool subdir = true)
    {
        // Taken before the start, so that with 2 loads behind it the wait ends at 3. An aborted
        // load counts too; loadAborted tells them apart.
        const int before = loadsFinished;
        startScan(paths, mask, subdir);
        return waitFor([&] { return loadsFinished > before; });
    }

    // Searches and returns every result line, in the order the view gets them.
    QVector<QString> search(const QStringList& paths, const QString& keyword,
                            const QString& mask = QString(), bool ignoreCase = false,
                            bool word = false, bool regexp = false)
    {
        return runSpoolSearch(spool, {paths, mask, keyword, ignoreCase, word, regexp}).lines;
    }

    SignalSpool* spool;
    int loadsFinished = 0;
    int searchesFinished = 0;
    bool loadAborted = false;
    bool searchAborted = false;

private:
    QThread m_thread;
};

// Result lines grouped by file: header path -> hit lines.
inline QMap<QString, QStringList> byFile(const QVector<QString>& lines)
{
    QMap<QString, QStringList> files;
    QString current;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1String("::"))) {
            current = line.mid(2);
            // Makes an entry even without hits: "::/a", "x", "::/b" gives "/a" with "x" and "/b"
            // with an empty list. Lines before the first header go under an empty path.
            files[current];
        } else {
            files[current].append(line);
        }
    }
    return files;
}
