/*
 * Passes scans and searches on to the loader and the searcher as queued calls and gathers what
 * they send back for a polling reader. Progress and end signals arrive as events on the spool's
 * own thread, while hits are written by the searcher's workers straight into m_results under
 * m_resultsLock. Each search gets a new number in m_jobId, and counts, hits and ends bearing an
 * older number are dropped. A full buffer puts workers to sleep on m_resultsRoom, so whatever
 * frees room, aborts or replaces a search has to wake them.
 */
#include "search/grep/signalspool.h"

#include "core/settings/settings.h"
#include "core/text/searchgaveup.h"
#include "search/grep/grepcache.h"
#include "search/grep/greppath.h"
#include "search/grep/searcher.h"
#include "search/grep/textloader.h"

#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

SignalSpool::SignalSpool(QObject* parent)
    : QObject(parent)
    , m_settings(GrepSettings::fromRecord(*Settings::Instance()))
{
    qRegisterMetaType<GrepSettings>();
    qRegisterMetaType<GrepSearchJob>();

    // Created without a parent, because Qt refuses to move an object that has one to another
    // thread. The searcher below is made the same way.
    m_loader = new TextLoader;
    connect(m_loader, &TextLoader::loadFinished, this, &SignalSpool::onLoaderFinished);
    connect(m_loader, &TextLoader::progressFileReport, this, &SignalSpool::progressFileReport);
    connect(m_loader, &TextLoader::readMask, this, &SignalSpool::readMask);
    connect(m_loader, &TextLoader::ErrorMsg, this, &SignalSpool::onErrorMsg);
    connect(m_loader, &TextLoader::WarningMsg, this, &SignalSpool::onWarningMsg);
    m_loaderThread = new QThread;
    m_loaderThread->start(QThread::InheritPriority);
    m_loader->moveToThread(m_loaderThread);

    m_searcher = new Searcher;
    connect(m_searcher, &Searcher::finished, this, &SignalSpool::onSearchFinished);
    connect(m_searcher, &Searcher::ThreadCount, this, &SignalSpool::slotThreadCount);
    connect(m_searcher, &Searcher::progressSrchCount, this, &SignalSpool::onSrchCount);
    // Direct: the worker that found the hits is the one that waits while the
    // buffer is full, so nothing queues up between the workers and the spool.
    connect(m_searcher, &Searcher::foundAtList, this, &SignalSpool::showSearchResultList,
            Qt::DirectConnection);
    m_searcherThread = new QThread;
    m_searcherThread->start(QThread::InheritPriority);
    m_searcher->moveToThread(m_searcherThread);
}

SignalSpool::~SignalSpool()
{
    // Comes first so that workers asleep on a full buffer wake up; otherwise the searcher's
    // destructor, which waits for its pool, would never return.
    abort();
    m_loaderThread->exit(0);
    m_loaderThread->wait();
    delete m_loaderThread;
    delete m_loader;
    m_searcherThread->exit(0);
    m_searcherThread->wait();
    delete m_searcherThread;
    // Its workers call showSearchResultList on this spool, so the searcher has to go while the
    // buffer and its lock still exist.
    delete m_searcher;
}

void SignalSpool::setCache(GrepCache* cache)
{
    m_cache = cache;
    m_loader->setCache(cache);
    m_searcher->setCache(cache);
}

void SignalSpool::setSettings(const GrepSettings& settings)
{
    // Pairs with settingsCopy: the GUI thread may write here while the spool's thread copies the
    // values for a load or search.
    QMutexLocker lock(&m_settingsLock);
    m_settings = settings;
}

GrepSettings SignalSpool::settingsCopy() const
{
    QMutexLocker lock(&m_settingsLock);
    return m_settings;
}

void SignalSpool::abort()
{
    m_loader->abort();
    m_searcher->setAbort(true);
    // Workers waiting for room end their wait; their hits are not handed over.
    QMutexLocker lock(&m_resultsLock);
    // The abort flag is set before the lock is taken. A worker tests the flag with the lock held,
    // so it either sees the flag or is already asleep and gets this wake-up.
    m_resultsRoom.wakeAll();
}

void SignalSpool::clearOpenTexts()
{
    QMutexLocker lock(&m_openTextLock);
    m_openNames.clear();
    m_openTexts.clear();
}

void SignalSpool::addOpenText(const QString& fileName, const QString& text)
{
    QMutexLocker lock(&m_openTextLock);
    m_openNames.append(fileName);
    m_openTexts.append(text);
}

int SignalSpool::loadedFileCount()
{
    // Reads the cache's own count on each call, so the number grows during a load; it covers the
    // whole cache, not just the files of this load.
    m_cachedFileCount.storeRelaxed(m_loader->cachedFileCount());
    return m_cachedFileCount.loadRelaxed();
}

int SignalSpool::takeResultLines(QVector<QString>* out, int max)
{
    QMutexLocker lock(&m_resultsLock);
    int n = m_results.size();
    if (max > 0 && max < n)
        n = max;
    // Once an abort is seen, this stays false for the rest of the call, so out receives an
    // unbroken run of lines from the front. The return value still counts the discarded ones.
    bool handOver = true;
    for (int i = 0; i < n; ++i) {
        m_resultBytes -= lineBytes(m_results.at(i));
        handOver = handOver && !m_searcher->isAbort();
        if (handOver)
            out->append(m_results.at(i));
    }
    m_results.erase(m_results.begin(), m_results.begin() + n);
    // Erasing keeps the vector's capacity; this gives the memory of a large result back.
    if (m_results.isEmpty())
        m_results.squeeze();
    m_resultsRoom.wakeAll();
    return n;
}

qint64 SignalSpool::pendingBytes() const
{
    QMutexLocker lock(&m_resultsLock);
    return m_resultBytes;
}

QString SignalSpool::currentFile() const
{
    QMutexLocker lock(&m_currentFileLock);
    return m_currentFile;
}

QStringList SignalSpool::errors() const
{
    QMutexLocker lock(&m_errorsLock);
    return m_errors;
}

QStringList SignalSpool::gaveUpSearches() const
{
    QMutexLocker lock(&m_resultsLock);
    return m_gaveUp;
}

QStringList SignalSpool::warnings() const
{
    QMutexLocker lock(&m_warningsLock);
    return m_warnings;
}

void SignalSpool::resetSearchState()
{
    m_searchedCount.storeRelaxed(0);
    m_foundFileCount.storeRelaxed(0);
    m_foundLineCount.storeRelaxed(0);
    {
        QMutexLocker lock(&m_currentFileLock);
        m_currentFile.clear();
    }
    {
        QMutexLocker lock(&m_resultsLock);
        m_results.clear();
        m_gaveUp.clear();
        m_resultBytes = 0;
        // Workers waiting for room test the job number again. When search has raised it they leave
        // without adding hits, which lets the searcher's wait for its old workers end.
        m_resultsRoom.wakeAll();
    }
    m_threadCounts.clear();
}

void SignalSpool::scan(const QStringList& pathlist, const QString& mask, bool subdir)
{
    m_cachedFileCount.storeRelaxed(0);
    resetSearchState();
    {
        QMutexLocker lock(&m_errorsLock);
        m_errors.clear();
    }
    // The warnings of earlier loads stay.
    m_subdir = subdir;
    QMetaObject::invokeMethod(m_loader, "scan", Qt::QueuedConnection,
                              Q_ARG(QStringList, pathlist), Q_ARG(QString, mask),
                              Q_ARG(bool, subdir), Q_ARG(GrepSettings, settingsCopy()));
}

void SignalSpool::search(const QStringList& pathlist, const QString& mask, const QString& keyword,
                         bool fcase, bool fword, bool regexp)
{
    GrepSearchJob job;
    // The end and the hits of an earlier search no longer count; numbered
    // before the buffer is emptied, so that a worker of that search which
    // waited for room cannot fill the emptied buffer.
    job.id = m_jobId.fetchAndAddRelaxed(1) + 1;
    resetSearchState();
    job.pathlist = pathlist;
    job.mask = mask;
    job.keyword = keyword;
    job.fcase = fcase;
    job.fword = fword;
    job.regexp = regexp;
    job.subdir = m_subdir;
    job.settings = settingsCopy();

    // This search's own snapshot: the cached files, with the open tabs'
    // texts in place of their files. Nothing is written into the cache, so
    // searches of other windows and later loads cannot disturb it.
    QHash<QString, QString> open;
    {
        QMutexLocker lock(&m_openTextLock);
        for (int i = 0; i < m_openNames.size(); ++i) {
            // If two tabs share a name, the text added last replaces the earlier one.
            if (!m_openNames.at(i).isEmpty())
                open.insert(m_openNames.at(i), m_openTexts.at(i));
        }
    }
    if (m_cache) {
        m_cache->forEach([&](const QString& path, const GrepCacheEntry& entry) {
            // A cached file that is also open is skipped here and added below with the tab's text,
            // so it is searched once. Paths are compared as exact strings.
            if (!path.isEmpty() && !open.contains(path))
                job.items.append({path, entry.blob, QString(), true});
        });
        m_cachedFileCount.storeRelaxed(m_cache->count());
    }
    for (auto it = open.constBegin(); it != open.constEnd(); ++it)
        job.items.append({it.key(), QByteArray(), it.value(), false});

    if (job.items.isEmpty()) {
        // Nothing to search still ends the search, so the panel's wait ends.
        m_searcher->setAbort(true);
        // An earlier search stopped by the flag reports its end under an old number, which
        // onSearchFinished drops, so the end has to be announced here.
        emit searchFinished(false);
        return;
    }
    QMetaObject::invokeMethod(m_searcher, "search", Qt::QueuedConnection,
                              Q_ARG(GrepSearchJob, job));
}

void SignalSpool::progressFileReport(const QString& filename)
{
    QMutexLocker lock(&m_currentFileLock);
    // The loader sends the folder it is about to list, so this holds a folder path.
    m_currentFile = filename;
}

void SignalSpool::onErrorMsg(const QString& errmsg)
{
    QMutexLocker lock(&m_errorsLock);
    m_errors.append(errmsg);
}

void SignalSpool::onWarningMsg(const QString& errmsg)
{
    QMutexLocker lock(&m_warningsLock);
    m_warnings.append(errmsg);
}

void SignalSpool::slotThreadCount(int threadid, int cnt)
{
    // cnt is the worker's running total for its search and replaces the old value, whereas
    // onSrchCount receives increments and adds them.
    m_threadCounts[threadid] = cnt;
}

void SignalSpool::onLoaderFinished(const GrepLoadSummary& summary)
{
    emit loaderFinished(summary);
}

void SignalSpool::onSearchFinished(int jobId)
{
    // If search 3 is asked for while 2 is still running, the end of 2 arrives here and is ignored.
    if (jobId == m_jobId.loadRelaxed())
        emit searchFinished(m_searcher->isAbort());
}

void SignalSpool::showSearchResultList(int jobId, const QVector<GrepFileHits>& files)
{
    QMutexLocker lock(&m_resultsLock);
    const auto current = [&] { return jobId == m_jobId.loadRelaxed(); };
    // The bound is tested before a batch is added, and the batch then goes in whole: with a bound
    // of 64 MB and 63 MB buffered, a 5 MB batch brings it to 68 MB and the next worker waits. A
    // loop is needed since another worker may fill the room first. After an abort the lines are
    // still added, and takeResultLines discards them.
    while (current() && !m_searcher->isAbort() && m_resultBytes >= pendingBound())
        m_resultsRoom.wait(&m_resultsLock);
    if (!current())
        return;
    // A file's header and its hit lines always stand together.
    for (const GrepFileHits& file : files) {
        if (file.gaveUpLine)
            m_gaveUp.append(grepPathLine(file.path) + QStringLiteral(": ")
                + SearchGaveUp::message(QStringLiteral("検索"), *file.gaveUpLine));
        // A file given up before its first hit appears only in m_gaveUp; it gets no header and
        // does not count as found.
        if (file.lines.isEmpty())
            continue;
        m_results.append(QStringLiteral("::") + grepPathLine(file.path));
        m_resultBytes += lineBytes(m_results.last());
        for (const QString& line : file.lines) {
            m_results.append(line);
            m_resultBytes += lineBytes(line);
        }
        m_foundFileCount.fetchAndAddRelaxed(1);
        // Headers are not counted: a file with 3 hits adds 4 lines to the buffer but 3 to this
        // counter.
        m_foundLineCount.fetchAndAddRelaxed(file.lines.size());
    }
}

void SignalSpool::onSrchCount(int jobId, int count)
{
    if (jobId != m_jobId.loadRelaxed())
        return;
    m_searchedCount.fetchAndAddRelaxed(count);
}
