#pragma once

// Runs one keyword over a snapshot of the grep cache on a thread pool and
// delivers the hit lines of each file. Lives on a thread of its own, driven
// by a SignalSpool.

#include "search/grep/filenamecheck.h"
#include "search/grep/grepsettings.h"

#include <QAtomicInt>
#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <optional>

class GrepCache;
class QThreadPool;

// One text to search: a cached file (compressed blob) or an open tab's text.
struct GrepSearchItem {
    QString path;
    QByteArray blob;    // cached file; empty when the cache holds no text of it
    QString text;       // open tab's text
    bool onDisk = true; // false for an open tab: searched whether or not the file exists
};

// The hit lines of one file.
struct GrepFileHits {
    QString path;
    QStringList lines;
    // The expression engine gave up the search of the file in this line.
    std::optional<int> gaveUpLine;
};

Q_DECLARE_METATYPE(QVector<GrepFileHits>)

// Everything one search needs, taken when it starts; the running search
// shares nothing with later loads or searches.
struct GrepSearchJob {
    int id = 0;
    QStringList pathlist;
    QString mask;
    QString keyword;
    bool fcase = false;     // ignore case
    bool fword = false;     // whole words
    bool regexp = false;    // keyword is a QRegExp pattern
    bool subdir = true;     // files in subfolders of pathlist count
    GrepSettings settings;
    QVector<GrepSearchItem> items;
};

Q_DECLARE_METATYPE(GrepSearchJob)

class Searcher : public QObject
{
    Q_OBJECT
public:
    explicit Searcher(QObject* parent = nullptr);
    ~Searcher() override;

    // Used to drop entries of files deleted since they were cached.
    void setCache(GrepCache* cache) { m_cache = cache; }
    void setAbort(bool on);
    bool isAbort() const;

    // True when the file lies in one of the folders (or, with subdir, below
    // one of them); folders are compared as whole path components.
    static bool inFolders(const QString& path, const QStringList& folders, bool subdir);

public slots:
    void search(const GrepSearchJob& job);
    void abort();
    void abortBlocking();

signals:
    // Each signal carries the number of its search, so that the end and the
    // hits of a search replaced by a newer one can be told apart.
    void finished(int jobId);
    // Files with hits, handed over a few at a time.
    void foundAtList(int jobId, const QVector<GrepFileHits>& files);
    // count files searched since the last report (reported in batches, so
    // that thousands of small files do not flood the receiver with events).
    void progressSrchCount(int jobId, int count);
    void ThreadCount(int threadid, int count);
    void WarningMsg(const QString& message);

protected:
    int next();
    void doSearch();

private:
    GrepCache* m_cache = nullptr;
    QThreadPool* m_pool;
    GrepSearchJob m_job;        // written only while the pool is idle
    QStringList m_folders;      // m_job.pathlist normalised
    FileNameCheck m_mask;
    QAtomicInt m_next;
    QAtomicInt m_abort;
};
