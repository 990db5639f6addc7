/*
 * Builds compressed blobs with GrepBlob::make and checks that reading them back gives the same
 * text, both as a QString and as UTF-8 bytes in a caller's buffer. Damaged blobs must give an
 * empty text and an offset of -1. The remaining tests store such blobs in a local GrepCache and
 * check replacement, conditional removal, clearing and iteration. A fixed UTC time goes into each
 * blob, so the header bytes can be compared exactly.
 */
#include "search/grep/grepcache.h"

#include <QtTest>

// The cached blobs (compressed with per-thread streams) and the cache index.
class TestGrepCache : public QObject
{
    Q_OBJECT
private slots:
    void blobRoundTrip_data();
    void blobRoundTrip();
    void levelsChangeOnOneThread();
    void damagedBlob_data();
    void damagedBlob();
    void removeIfSameKeepsANewerEntry();
    void forEachVisitsEveryEntry();
};

namespace {

// Single-digit month, day, hour, minute and second make the header's zero padding visible:
// 2024/03/09 07:05:03.
const QDateTime stamp(QDate(2024, 3, 9), QTime(7, 5, 3), Qt::UTC);

}  // namespace

void TestGrepCache::blobRoundTrip_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    // The 𠮷 lies outside the BMP: two QChars in the string but four bytes in UTF-8, so character
    // and byte counts must not be mixed.
    const QString japanese = QString::fromUtf8("一行目\n\t検索と𠮷\nｶﾀｶﾅ\n");
    QTest::newRow("empty text") << 1 << QString();
    QTest::newRow("japanese, level 1") << 1 << japanese;
    QTest::newRow("japanese, stored (level 0)") << 0 << japanese;
    QTest::newRow("japanese, level 9") << 9 << japanese;
    QTest::newRow("zlib default level") << -1 << japanese;
    QTest::newRow("level out of range is clamped") << 42 << japanese;
    QTest::newRow("large text") << 1 << japanese.repeated(20000);
}

void TestGrepCache::blobRoundTrip()
{
    QFETCH(int, level);
    QFETCH(QString, text);
    const QString path = QString::fromUtf8("/tmp/フォルダ/a.txt");
    const QByteArray utf8 = text.toUtf8();
    qint64 rawSize = -1;
    // The 1234 goes into the header as given; it is unrelated to the length of the text.
    const QByteArray blob = GrepBlob::make(path, 1234, stamp, utf8, level, &rawSize);

    QCOMPARE(GrepBlob::text(blob), text);
    QByteArray buffer("left over from an earlier, longer blob: ....................");
    // The result is the offset of the text in the buffer, past the header, so it is above 0 even
    // for an empty text.
    const int start = GrepBlob::utf8Text(blob, &buffer);
    QVERIFY(start > 0);
    QCOMPARE(buffer.mid(start), utf8);

    // The layout of qCompress, with the three header lines before the text.
    const QByteArray head = path.toUtf8() + "\n1234\n2024/03/09 07:05:03\n";
    QCOMPARE(qUncompress(blob), head + utf8);
    // The raw size counts bytes with the header: 49 for the empty text, of which the path takes
    // 23.
    QCOMPARE(rawSize, qint64(head.size() + utf8.size()));
}

void TestGrepCache::levelsChangeOnOneThread()
{
    // Each thread keeps one compression stream; a new level must not leave
    // the old one's state behind.
    const QByteArray utf8 = QString::fromUtf8("検索 search\n").repeated(500).toUtf8();
    QByteArray stored;
    // The order enters and leaves level 0 from both a high and a low level.
    for (int level : {9, 0, 1, 0, 9}) {
        const QByteArray blob = GrepBlob::make("/p", utf8.size(), stamp, utf8, level);
        QCOMPARE(GrepBlob::text(blob), QString::fromUtf8(utf8));
        if (level == 0)
            stored = blob;
    }
    QVERIFY2(stored.size() > utf8.size(), "level 0 stores without compressing");
}

void TestGrepCache::damagedBlob_data()
{
    QTest::addColumn<QByteArray>("blob");
    const QByteArray good = GrepBlob::make("/p", 3, stamp, "abc\n", 1);
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("length only") << good.left(4);
    // The three bytes cut belong to zlib's four-byte checksum at the end.
    QTest::newRow("cut short") << good.left(good.size() - 3);
    // The explicit size keeps the leading zero bytes; the prefix announces 16 bytes, as many as
    // follow it.
    QTest::newRow("not compressed") << QByteArray("\x00\x00\x00\x10plain text here!", 20);
    // This one decompresses, but its third line break is missing.
    QTest::newRow("fewer than three header lines") << qCompress(QByteArray("/p\n3\n"));
}

void TestGrepCache::damagedBlob()
{
    QFETCH(QByteArray, blob);
    QCOMPARE(GrepBlob::text(blob), QString());
    QByteArray buffer;
    // Only this tells damage from an empty text, since text() compares equal for both.
    QCOMPARE(GrepBlob::utf8Text(blob, &buffer), -1);
}

void TestGrepCache::removeIfSameKeepsANewerEntry()
{
    GrepCache cache;
    GrepCacheEntry older;
    older.size = 4;
    older.lastModified = 100;
    older.blob = GrepBlob::make("/p", 4, stamp, "old\n", 1);
    cache.store("/p", older);
    GrepCacheEntry other = older;
    // Both paths hold the same blob, so removing one must go by path as well as by blob.
    cache.store("/q", other);

    // A newer load replaced the entry while a search still held the old blob.
    GrepCacheEntry newer = older;
    newer.lastModified = 200;
    newer.blob = GrepBlob::make("/p", 4, stamp, "new\n", 1);
    cache.store("/p", newer);
    cache.removeIfSame("/p", older.blob);
    GrepCacheEntry found;
    QVERIFY(cache.lookup("/p", &found));
    QCOMPARE(found.lastModified, qint64(200));
    QCOMPARE(GrepBlob::text(found.blob), QString("new\n"));

    cache.removeIfSame("/p", newer.blob);
    QVERIFY(!cache.lookup("/p", &found));
    QCOMPARE(cache.count(), 1);
    QVERIFY(cache.lookup("/q", &found));

    cache.clear();
    QCOMPARE(cache.count(), 0);
}

void TestGrepCache::forEachVisitsEveryEntry()
{
    GrepCache cache;
    for (const QString path : {"/a", "/b/c", "/d"}) {
        GrepCacheEntry entry;
        entry.blob = GrepBlob::make(path, 0, stamp, path.toUtf8(), 1);
        cache.store(path, entry);
    }
    QStringList seen;
    cache.forEach([&](const QString& path, const GrepCacheEntry& entry) {
        // On a mismatch QCOMPARE leaves only the lambda, before the path is appended.
        QCOMPARE(GrepBlob::text(entry.blob), path);
        seen.append(path);
    });
    // Sorted, so the test does not depend on the visiting order.
    seen.sort();
    QCOMPARE(seen, (QStringList{"/a", "/b/c", "/d"}));
}

QTEST_GUILESS_MAIN(TestGrepCache)
#include "tst_grepcache.moc"
