#pragma once

// The process-wide grep cache: the decoded texts of loaded files, kept
// compressed and keyed by path. Whoever creates grep engines (the
// application object, a test, tavrin-bench) owns one GrepCache and hands it
// to every engine; all access goes through its lock.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>

struct GrepCacheEntry {
    qint64 size = 0;            // file size in bytes when it was loaded
    qint64 lastModified = 0;    // file modification time when loaded, in ns (file clock)
    QByteArray blob;            // GrepBlob form, compressed, never changed once stored;
                                // empty when the cache's bound left it out
};

class GrepCache
{
public:
    // The compressed texts are held up to byteLimit bytes in all. A file
    // past the bound keeps its entry (path, size, time) without its text
    // and is read from disk again when searched, so that a tree larger
    // than memory cannot exhaust it.
    explicit GrepCache(qint64 byteLimit = defaultByteLimit());
    // A quarter of the physical memory.
    static qint64 defaultByteLimit();
    // The bytes of the texts held.
    qint64 heldBytes() const;

    // Copies the entry of path into out; false when there is none.
    bool lookup(const QString& path, GrepCacheEntry* out) const;
    // Stores the entry; its blob is dropped when it does not fit the bound.
    void store(const QString& path, const GrepCacheEntry& entry);
    // Drops the entry of path when it still holds this blob (an entry
    // replaced meanwhile by a newer load is kept).
    void removeIfSame(const QString& path, const QByteArray& blob);
    int count() const;
    void clear();
    // Calls f for every entry while holding the lock; f must not call back
    // into the cache.
    void forEach(const std::function<void(const QString&, const GrepCacheEntry&)>& f) const;

private:
    mutable QMutex m_lock;
    QHash<QString, GrepCacheEntry> m_index;
    const qint64 m_byteLimit;
    qint64 m_heldBytes = 0;
};

// The blob of one cached text: path, size and time lines, then the text with
// "\n" line breaks, as UTF-8, compressed. Split at "\n", element 3 onwards
// are the text lines.
namespace GrepBlob {
// rawSize, when given, receives the length before compression.
QByteArray make(const QString& path, qint64 size, const QDateTime& time,
                const QByteArray& utf8Text, int level, qint64* rawSize = nullptr);
// The text part of a blob (everything after the three header lines); an
// empty string for a damaged blob.
QString text(const QByteArray& blob);
// The same as UTF-8 bytes, uncompressed into buffer (kept by the caller
// for the next blob); returns the offset of the text in it, or -1 for a
// damaged blob.
int utf8Text(const QByteArray& blob, QByteArray* buffer);
}  // namespace GrepBlob
