/*
 * Packs texts into compressed blobs and keeps them in a hash from path to entry, with a running
 * byte total held under a limit. GrepBlob::make puts three header lines before a text and
 * compresses both; utf8Text and text undo that and skip the header. The hash and the total change
 * together under one mutex, while packing and unpacking work outside it on streams that belong to
 * the calling thread.
 */
#include "search/grep/grepcache.h"

#include "platform/physicalmemory.h"
#include "search/grep/greppath.h"

#include <QMutexLocker>
#include <QtEndian>

#include <zlib.h>

namespace {

// qCompress and qUncompress set up a new zlib stream (a few hundred KB that
// zlib clears) for every call; with thousands of small files on several
// threads that allocating costs more than the compressing. Each thread
// keeps one stream of each kind and resets it instead. The blobs keep the
// qCompress layout: the length as 4 bytes big-endian, then a zlib stream.
struct Deflater {
    z_stream zs{};
    int level = 0;
    bool ready = false;
    ~Deflater()
    {
        if (ready)
            deflateEnd(&zs);
    }
    // deflateReset keeps the compression level, so a stream is reused only for the level it was
    // set up with; another level ends it and starts a new one.
    bool reset(int wanted)
    {
        if (ready && level == wanted)
            return deflateReset(&zs) == Z_OK;
        if (ready)
            deflateEnd(&zs);
        zs = z_stream{};
        ready = deflateInit(&zs, wanted) == Z_OK;
        level = wanted;
        return ready;
    }
};

struct Inflater {
    z_stream zs{};
    bool ready = false;
    ~Inflater()
    {
        if (ready)
            inflateEnd(&zs);
    }
    bool reset()
    {
        if (ready)
            return inflateReset(&zs) == Z_OK;
        zs = z_stream{};
        ready = inflateInit(&zs) == Z_OK;
        return ready;
    }
};

// Compresses head followed by body, without joining them first.
QByteArray compress(const QByteArray& head, const QByteArray& body, int level)
{
    thread_local Deflater deflater;
    thread_local QByteArray buffer;
    const uLong rawSize = uLong(head.size()) + uLong(body.size());
    // Half of INT_MAX leaves room for the bound and the 4 length bytes in an int. Larger input, or
    // a stream that cannot be reset, goes to qCompress, which writes the same layout.
    if (!deflater.reset(level) || rawSize > uLong(INT_MAX) / 2)
        return qCompress(head + body, level);
    const uLong bound = deflateBound(&deflater.zs, rawSize) + 16;
    if (buffer.size() < int(bound) + 4)
        buffer.resize(int(bound) + 4);
    qToBigEndian<quint32>(quint32(rawSize), buffer.data());
    deflater.zs.next_out = reinterpret_cast<Bytef*>(buffer.data() + 4);
    deflater.zs.avail_out = uInt(bound);
    deflater.zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(head.constData()));
    deflater.zs.avail_in = uInt(head.size());
    if (deflate(&deflater.zs, Z_NO_FLUSH) != Z_OK)
        return qCompress(head + body, level);
    deflater.zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    deflater.zs.avail_in = uInt(body.size());
    // Z_FINISH has to complete the stream in this one call; the buffer was sized by deflateBound
    // for head and body together.
    if (deflate(&deflater.zs, Z_FINISH) != Z_STREAM_END)
        return qCompress(head + body, level);
    // total_out counts from the last reset, so it covers both deflate calls.
    return QByteArray(buffer.constData(), int(4 + deflater.zs.total_out));
}

bool uncompress(const QByteArray& blob, QByteArray* raw)
{
    thread_local Inflater inflater;
    if (blob.size() < 4 || !inflater.reset()) {
        *raw = qUncompress(blob);
        return !raw->isEmpty();
    }
    const quint32 size = qFromBigEndian<quint32>(blob.constData());
    // A QByteArray counts its bytes in an int.
    if (size > quint32(INT_MAX))
        return false;
    raw->resize(int(size));
    inflater.zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(blob.constData() + 4));
    inflater.zs.avail_in = uInt(blob.size() - 4);
    inflater.zs.next_out = reinterpret_cast<Bytef*>(raw->data());
    inflater.zs.avail_out = uInt(size);
    const int result = inflate(&inflater.zs, Z_FINISH);
    // Data that stops early, or unpacks to another length than the first 4 bytes state, counts as
    // damaged.
    return result == Z_STREAM_END && inflater.zs.total_out == size;
}

}  // namespace

GrepCache::GrepCache(qint64 byteLimit)
    : m_byteLimit(byteLimit)
{
}

qint64 GrepCache::defaultByteLimit()
{
    const qint64 physical = PhysicalMemoryBytes();
    if (physical <= 0)
        return qint64(1) << 30;
    return physical / 4;
}

qint64 GrepCache::heldBytes() const
{
    QMutexLocker lock(&m_lock);
    return m_heldBytes;
}

bool GrepCache::lookup(const QString& path, GrepCacheEntry* out) const
{
    QMutexLocker lock(&m_lock);
    auto it = m_index.constFind(path);
    if (it == m_index.constEnd())
        return false;
    *out = it.value();
    return true;
}

void GrepCache::store(const QString& path, const GrepCacheEntry& entry)
{
    QMutexLocker lock(&m_lock);
    auto it = m_index.find(path);
    // The bytes of an entry being replaced are given back first: with a limit of 100, 90 held and
    // 30 replaced, a blob of 40 fits (60 + 40), while one of 41 is left out and 60 stay held.
    const qint64 replaced = it != m_index.end() ? it.value().blob.size() : 0;
    if (m_heldBytes - replaced + entry.blob.size() <= m_byteLimit) {
        m_heldBytes += entry.blob.size() - replaced;
        m_index.insert(path, entry);
        return;
    }
    GrepCacheEntry listed = entry;
    listed.blob = QByteArray();
    m_heldBytes -= replaced;
    m_index.insert(path, listed);
}

void GrepCache::removeIfSame(const QString& path, const QByteArray& blob)
{
    QMutexLocker lock(&m_lock);
    auto it = m_index.find(path);
    // Compares addresses, not contents: pass the blob got from lookup, which shares its bytes with
    // the entry. A later load of the same text has its own bytes in memory and stays.
    if (it != m_index.end() && it.value().blob.constData() == blob.constData()) {
        m_heldBytes -= it.value().blob.size();
        m_index.erase(it);
    }
}

int GrepCache::count() const
{
    QMutexLocker lock(&m_lock);
    return m_index.size();
}

void GrepCache::clear()
{
    QMutexLocker lock(&m_lock);
    m_index.clear();
    m_heldBytes = 0;
}

void GrepCache::forEach(const std::function<void(const QString&, const GrepCacheEntry&)>& f) const
{
    QMutexLocker lock(&m_lock);
    for (auto it = m_index.constBegin(); it != m_index.constEnd(); ++it)
        f(it.key(), it.value());
}

namespace GrepBlob {

QByteArray make(const QString& path, qint64 size, const QDateTime& time,
                const QByteArray& utf8Text, int level, qint64* rawSize)
{
    // One line whatever the name holds: the text starts after the third.
    QByteArray head = grepPathLine(path).toUtf8();
    head += '\n';
    head += QByteArray::number(size);
    head += '\n';
    head += time.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss")).toUtf8();
    head += '\n';
    if (rawSize)
        *rawSize = head.size() + utf8Text.size();
    // zlib takes levels from -1, its default, to 9; a 12 becomes 9.
    return compress(head, utf8Text, qBound(-1, level, 9));
}

int utf8Text(const QByteArray& blob, QByteArray* buffer)
{
    if (!uncompress(blob, buffer))
        return -1;
    int pos = 0;
    // Each pass steps past one line break: in "a\n5\nt\nxy" pos goes 2, 4, 6. With an empty text
    // the result is the buffer's length, not -1.
    for (int i = 0; i < 3; ++i) {
        pos = buffer->indexOf('\n', pos);
        if (pos < 0)
            return -1;
        ++pos;
    }
    return pos;
}

QString text(const QByteArray& blob)
{
    QByteArray raw;
    const int pos = utf8Text(blob, &raw);
    return pos < 0 ? QString() : QString::fromUtf8(raw.constData() + pos, raw.size() - pos);
}

}  // namespace GrepBlob
