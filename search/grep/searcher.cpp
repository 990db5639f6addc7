/*
 * Spreads one search over the threads of a pool. search ends the previous run, stores the job and
 * starts a replicating task; each run of doSearch then draws item indexes from the shared counter
 * m_next, filters by folder, exclusion and mask, and matches the text. The workers read m_job,
 * m_folders and m_mask without a lock, which holds only because search writes them after
 * abortBlocking has emptied the pool. Counts and hits leave by signals emitted on the worker
 * threads.
 */
#include "search/grep/searcher.h"

#include "search/grep/grepcache.h"
#include "search/grep/grepfilereader.h"
#include "search/grep/grepmatcher.h"
#include "search/grep/greppath.h"
#include "search/grep/threadpooltask.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

namespace {

int currentThreadNumber()
{
    return int(qHash(quintptr(QThread::currentThreadId())));
}

}  // namespace

Searcher::Searcher(QObject* parent)
    : QObject(parent)
    , m_pool(new QThreadPool(this))
{
    qRegisterMetaType<GrepSearchJob>();
    qRegisterMetaType<QVector<GrepFileHits>>();
}

Searcher::~Searcher()
{
    // The workers use members of this object, so they must have ended before those are destroyed.
    abort();
    m_pool->waitForDone();
}

void Searcher::setAbort(bool on)
{
    m_abort.storeRelease(on ? 1 : 0);
}

bool Searcher::isAbort() const
{
    return m_abort.loadAcquire() != 0;
}

void Searcher::abort()
{
    setAbort(true);
}

void Searcher::abortBlocking()
{
    setAbort(true);
    m_pool->waitForDone();
    // The flag drops only once the pool is idle; dropped earlier, a worker that had not yet looked
    // at it would go on with the old job.
    setAbort(false);
}

bool Searcher::inFolders(const QString& path, const QStringList& folders, bool subdir)
{
    // The slash stays in the compared part: /src/lib2/a.c gives /src/lib2/, which does not start
    // with /src/lib/. The listed folders must therefore end in a slash too.
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    const QStringRef folder = path.leftRef(slash + 1);
    for (const QString& f : folders) {
        if (subdir ? folder.startsWith(f) : folder == f)
            return true;
    }
    return false;
}

void Searcher::search(const GrepSearchJob& job)
{
    abortBlocking();
    m_job = job;
    m_folders.clear();
    for (const QString& entry : job.pathlist) {
        if (!entry.isEmpty())
            m_folders.append(grepFolder(entry));
    }
    m_mask.setMask(job.mask);
    m_next.storeRelaxed(0);

    const int id = job.id;
    auto* task = new ThreadPoolTask(m_pool, true);
    connect(task, &ThreadPoolTask::start, this, &Searcher::doSearch, Qt::DirectConnection);
    // The id is captured by value, since m_job may already hold a newer search when this runs.
    connect(task, &QObject::destroyed, this, [this, id] { emit finished(id); });
    m_pool->start(task);
}

int Searcher::next()
{
    if (isAbort())
        return -1;
    // Hands out each index once across the workers: with 3 items the calls give 0, 1, 2 and after
    // that -1.
    const int m = m_next.fetchAndAddRelaxed(1);
    return m < m_job.items.size() ? m : -1;
}

void Searcher::doSearch()
{
    const GrepSettings& settings = m_job.settings;
    GrepMatcher matcher(m_job.keyword, m_job.fcase, m_job.fword, m_job.regexp, settings.tabcolm);
    const FileNameCheck mask = m_mask;    // QRegExp is not shared between threads
    const int thread = currentThreadNumber();
    int count = 0;
    int unreported = 0;
    QByteArray buffer;      // uncompressed text, reused from file to file
    QVector<GrepFileHits> found;
    QElapsedTimer sinceReport;
    sinceReport.start();
    // Counts and hits go out in batches (32 files, or what 100 ms gave):
    // one event per small file would cost more than searching it.
    auto report = [&] {
        sinceReport.restart();
        if (unreported > 0) {
            emit progressSrchCount(m_job.id, unreported);
            emit ThreadCount(thread, count);
            unreported = 0;
        }
        if (!found.isEmpty()) {
            // SignalSpool connects this signal directly, so the worker can block here until the
            // reader takes lines.
            emit foundAtList(m_job.id, found);
            found.clear();
        }
    };
    for (int m = next(); m >= 0; m = next()) {
        const GrepSearchItem& item = m_job.items.at(m);
        if (!inFolders(item.path, m_folders, m_job.subdir))
            continue;
        const QString name = item.path.mid(item.path.lastIndexOf(QLatin1Char('/')) + 1);
        if (settings.isExcludedFile(name)) {
            emit WarningMsg(QStringLiteral("Warning exclution file:") + name);
            continue;
        }
        if (!mask.match(name))
            continue;
        ++count;
        // The file is counted before it is searched, so its own hits go out with a later report.
        if (++unreported == 32 || sinceReport.elapsed() >= 100)
            report();
        GrepHits hits;
        if (!item.onDisk) {
            hits = matcher.hitLines(item.text);
        } else if (item.blob.isEmpty()) {
            // Left out of the cache by its bound: read again, one file at a
            // time per thread.
            const GrepFileText file = readGrepFile(item.path, settings);
            if (file.status == GrepFileText::ReadSuccess)
                hits = matcher.hitLinesUtf8(file.utf8.constData(), file.utf8.size());
        } else {
            const int start = GrepBlob::utf8Text(item.blob, &buffer);
            if (start >= 0)
                hits = matcher.hitLinesUtf8(buffer.constData() + start, buffer.size() - start);
        }
        if (!hits.lines.isEmpty() || hits.gaveUpLine) {
            // A file deleted since it was cached is no hit; its entry goes.
            if (item.onDisk && !QFileInfo::exists(item.path)) {
                if (m_cache)
                    m_cache->removeIfSame(item.path, item.blob);
            } else {
                found.append({item.path, hits.lines, hits.gaveUpLine});
            }
        }
        QThread::yieldCurrentThread();
    }
    // Sends what the batches left over: a worker that took 40 files quickly reported 32 above and
    // reports 8 here.
    report();
}
