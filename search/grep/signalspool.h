#pragma once

// The front of one window's grep engine. Owns a TextLoader and a Searcher,
// each on a thread of its own; turns their signals into counters and a
// buffer of result lines that the panel polls, and reports the end of each
// phase by a signal.
//
// Use from the GUI thread: construct, setCache, move to a thread of its own;
// before each load setSettings (a copy of the settings record) and the open
// tabs (clearOpenTexts, addOpenText); then invoke scan and, after
// loaderFinished, search with Qt::QueuedConnection. abort, the counters and
// takeResultLines may be called at any time.
//
// The buffer of result lines is bounded: once it holds pendingBound() bytes
// of text, the searcher's workers wait until the panel takes lines (or the
// search is aborted or replaced), so a search never queues more than the
// bound and one batch of files' hits beyond what the panel has shown.

#include "search/grep/grepsettings.h"
#include "search/grep/loadsummary.h"

#include <QAtomicInt>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QStringList>
#include <QVector>
#include <QWaitCondition>

class GrepCache;
struct GrepFileHits;
class QThread;
class Searcher;
class TextLoader;

class SignalSpool : public QObject
{
    Q_OBJECT
public:
    explicit SignalSpool(QObject* parent = nullptr);
    ~SignalSpool() override;

    void setCache(GrepCache* cache);
    // The settings values the next load and search use; taken from the
    // settings record when the spool is constructed.
    void setSettings(const GrepSettings& settings);
    void abort();

    // Open tabs: their texts are searched instead of the files on disk.
    // An unnamed tab (empty name) is never searched.
    void clearOpenTexts();
    void addOpenText(const QString& fileName, const QString& text);

    int loadedFileCount();
    int searchedCount() const { return m_searchedCount.loadRelaxed(); }
    int foundFileCount() const { return m_foundFileCount.loadRelaxed(); }
    int foundLineCount() const { return m_foundLineCount.loadRelaxed(); }
    // Moves up to max buffered result lines (every line for max <= 0) to out
    // and returns how many were removed; after an abort lines are removed
    // without being handed over.
    int takeResultLines(QVector<QString>* out, int max);
    // The files of this search that the expression engine gave up on, each
    // with what the user is told.
    QStringList gaveUpSearches() const;

    // Bytes of text in the buffer of result lines, and the bound at which
    // the searcher's workers wait for room.
    static constexpr qint64 DefaultPendingBound = 64 * 1024 * 1024;
    qint64 pendingBytes() const;
    qint64 pendingBound() const { return m_pendingBound.loadRelaxed(); }
    void setPendingBound(qint64 bytes) { m_pendingBound.storeRelaxed(bytes); }
    // True when the workers wait (or would wait) for the panel to take lines.
    bool isFull() const { return pendingBytes() >= pendingBound(); }

    // For inspection.
    QString currentFile() const;
    QStringList errors() const;
    QStringList warnings() const;

public slots:
    void scan(const QStringList& pathlist, const QString& mask, bool subdir);
    // fcase: ignore case; fword: whole words; regexp: keyword is a QRegExp.
    void search(const QStringList& pathlist, const QString& mask, const QString& keyword,
                bool fcase, bool fword, bool regexp);

signals:
    void loaderFinished(const GrepLoadSummary& summary);
    void searchFinished(bool aborted);
    void readMask(const QString& pathmask);

private slots:
    void progressFileReport(const QString& filename);
    void onErrorMsg(const QString& errmsg);
    void onWarningMsg(const QString& errmsg);
    void slotThreadCount(int threadid, int cnt);
    void onLoaderFinished(const GrepLoadSummary& summary);
    void onSearchFinished(int jobId);
    // Called on the searcher's worker threads; waits while the buffer is full.
    void showSearchResultList(int jobId, const QVector<GrepFileHits>& files);
    void onSrchCount(int jobId, int count);

private:
    GrepSettings settingsCopy() const;
    void resetSearchState();
    // What a buffered line costs: its text and the string's own record.
    static qint64 lineBytes(const QString& line) { return qint64(line.size()) * qint64(sizeof(QChar)) + 32; }

    TextLoader* m_loader;
    Searcher* m_searcher;
    QThread* m_loaderThread;
    QThread* m_searcherThread;
    GrepCache* m_cache = nullptr;

    QAtomicInt m_cachedFileCount;
    QAtomicInt m_searchedCount;
    QAtomicInt m_foundFileCount;
    QAtomicInt m_foundLineCount;

    mutable QMutex m_currentFileLock;
    mutable QMutex m_resultsLock;
    mutable QMutex m_errorsLock;
    mutable QMutex m_warningsLock;
    mutable QMutex m_openTextLock;
    mutable QMutex m_settingsLock;

    QString m_currentFile;
    QVector<QString> m_results;
    QStringList m_gaveUp;               // under the results lock
    qint64 m_resultBytes = 0;           // lineBytes of m_results, under the results lock
    QAtomicInteger<qint64> m_pendingBound{DefaultPendingBound};
    QWaitCondition m_resultsRoom;       // woken when lines go or the search ends
    QStringList m_errors;
    QStringList m_warnings;
    QHash<int, int> m_threadCounts;

    bool m_subdir = true;       // of the last scan; a search without it leaves subfolders out
    QAtomicInt m_jobId{0};      // read by the searcher's workers
    QStringList m_openNames;
    QStringList m_openTexts;
    GrepSettings m_settings;
};
