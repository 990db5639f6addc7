#pragma once

// Fills the grep cache: walks folders on a thread pool, reads every file that
// passes the mask and the exclusions, decodes it and stores it compressed.
// A file whose cached time is not older than its modification time is not
// read again. Lives on a thread of its own, driven by a SignalSpool.

#include "search/grep/filenamecheck.h"
#include "search/grep/grepsettings.h"
#include "search/grep/loadsummary.h"

#include <QMutex>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QWaitCondition>

#include <atomic>

class GrepCache;
class QThreadPool;

class TextLoader : public QObject
{
    Q_OBJECT
public:
    explicit TextLoader(QObject* parent = nullptr);
    ~TextLoader() override;

    // Set once before the first scan.
    void setCache(GrepCache* cache) { m_cache = cache; }
    int cachedFileCount() const;
    bool isAbort() const { return m_abort.load(); }

public slots:
    // Ends a running scan first. Finishes with exactly one loadFinished.
    void scan(const QStringList& pathlist, const QString& mask, bool subdir,
              const GrepSettings& settings);
    // Thread-safe: queued work is dropped, workers end after their current
    // item and loadFinished reports aborted.
    void abort();
    void abortBlocking();

signals:
    void progressFileReport(const QString& filename);
    void loadFinished(const GrepLoadSummary& summary);
    void ErrorMsg(const QString& message);
    void WarningMsg(const QString& message);
    void readMask(const QString& pathmask);

private:
    struct Loaded {
        qulonglong chars = 0;
        qulonglong compressed = 0;
        bool read = true;  // false: the file could not be read and is not counted
        bool tooLarge = false;  // left out for its size
    };

    void doWalkDirs();
    void doWork();
    void doWalkSubDirs(const QString& folder, const FileNameCheck& mask);
    Loaded doLoadFile(const QString& path);
    void reportUnreadable(const QString& path, Loaded* loaded);
    void enqueue(const QStringList& folders, const QStringList& files);
    void finishItem();

    GrepCache* m_cache = nullptr;
    QThreadPool* m_pool;

    // What the current scan does; written by scan() while the pool is idle.
    QStringList m_pathlist;
    FileNameCheck m_mask;
    bool m_subdir = true;
    GrepSettings m_settings;
    QStringList m_excludedDirs;

    // Work state, guarded by m_lock. m_pending counts queued items and items
    // being worked on, so the load ends only when nothing can add more work.
    mutable QMutex m_lock;
    QWaitCondition m_wake;
    QStringList m_folderQueue;
    QStringList m_fileQueue;
    QSet<QString> m_visited;    // canonical paths of queued folders
    int m_pending = 0;
    int m_activeRuns = 0;
    bool m_done = false;
    int m_fileCount = 0;
    int m_tooLargeCount = 0;
    qulonglong m_totalChars = 0;
    qulonglong m_totalCompressed = 0;
    std::atomic<bool> m_abort{false};
};
