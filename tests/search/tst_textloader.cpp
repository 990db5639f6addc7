/*
 * Runs a TextLoader over real folder trees and checks what ends up in the cache and in the report.
 * A test builds its files in a TestTree, hands the loader a GrepCache with setCache, and starts
 * the load through a LoaderRun, which gives back a LoadReport with counts, warnings and errors.
 * The cache must be set before the run and outlive it, because the loader holds a pointer to it.
 * Several tests run the same loader again, with or without clearing the cache, so they also check
 * that nothing is carried over from one load to the next.
 */
#include "greptestutil.h"

#include <QSet>

// The loader fills the cache from folder trees.
class TestTextLoader : public QObject
{
    Q_OBJECT
private slots:
    void masksAndSubfolders();
    void excludedFilesAndFolders();
    void noSubdirReportsNoExcludedFolders();
    void refusedFilesAreReported();
    void filesLeftOutForTheirSizeAreCounted();
    void unreadableFileIsReportedNotCounted();
    void fileWithoutEndIsRefusedWithItsReason();
    void badFolderIsSkipped_data();
    void badFolderIsSkipped();
    void linkedFolderCycle();
    void cacheReuseByModificationTime();
    void abortDuringLoad();
    void noFileIsLost();

private:
    // Gives the paths as a set, so that the tests compare which files were loaded and not the
    // order in which they came in.
    static QSet<QString> cachedPaths(const GrepCache& cache);
};

QSet<QString> TestTextLoader::cachedPaths(const GrepCache& cache)
{
    QSet<QString> paths;
    cache.forEach([&](const QString& path, const GrepCacheEntry&) { paths.insert(path); });
    return paths;
}

void TestTextLoader::masksAndSubfolders()
{
    TestTree tree;
    tree.writeText("a.txt", "a");
    tree.writeText("b.cpp", "b");
    // The upper-case suffix must match the mask *.txt, so masks ignore case. b.cpp is the one file
    // the mask leaves out.
    tree.writeText("sub/c.TXT", "c");
    tree.writeText("sub/deeper/d.txt", "d");
    GrepCache cache;
    TextLoader loader;
    loader.setCache(&cache);
    LoaderRun run(&loader);

    LoadReport r = run.run({tree.root()}, "*.txt", true);
    QVERIFY(r.finished);
    QVERIFY(!r.aborted);
    QCOMPARE(r.fileCount, 3);
    QCOMPARE(cachedPaths(cache), (QSet<QString>{tree.path("a.txt"), tree.path("sub/c.TXT"),
                                                tree.path("sub/deeper/d.txt")}));
    QCOMPARE(loader.cachedFileCount(), 3);

    // Without clearing, the three entries of the first run would still be there and hide what the
    // run without subfolders loaded.
    cache.clear();
    r = run.run({tree.root()}, "*.txt", false);
    QCOMPARE(cachedPaths(cache), QSet<QString>{tree.path("a.txt")});

    // A folder given with backslashes and without the trailing slash.
    cache.clear();
    // Turns the last separator into a backslash. The expected paths below have forward slashes, so
    // the loader must normalise the folder before it builds the keys.
    r = run.run({tree.path("sub").replace("/sub", "\\sub")}, "", true);
    QCOMPARE(cachedPaths(cache), (QSet<QString>{tree.path("sub/c.TXT"), tree.path("sub/deeper/d.txt")}));

    // The blob holds path, size and time lines, then the text.
    GrepCacheEntry entry;
    QVERIFY(cache.lookup(tree.path("sub/c.TXT"), &entry));
    QCOMPARE(GrepBlob::text(entry.blob), QString("c"));
    QCOMPARE(entry.size, qint64(1));
    // The text "c" has no line break of its own, so the split gives exactly four parts: path, "1",
    // time and "c". A longer text would give more parts.
    const QList<QByteArray> parts = qUncompress(entry.blob).split('\n');
    QCOMPARE(parts.size(), 4);
    QCOMPARE(QString::fromUtf8(parts.at(0)), tree.path("sub/c.TXT"));
    QCOMPARE(parts.at(1), QByteArray("1"));
    QVERIFY(QDateTime::fromString(QString::fromUtf8(parts.at(2)), "yyyy/MM/dd hh:mm:ss").isValid());
}

void TestTextLoader::excludedFilesAndFolders()
{
    TestTree tree;
    tree.writeText("keep.txt", "k");
    // The pattern .tmp stands in the middle of this name, so an exclusion pattern matches anywhere
    // in a file name and not just at its end.
    tree.writeText("notes.tmp.txt", "x");
    tree.writeText("obj/skip.txt", "o");
    tree.writeText("bak/skip.txt", "b");
    tree.writeText("src/obj/skip.txt", "o");
    tree.writeText("src/objects/keep.txt", "k");
    GrepSettings settings = testSettings();
    settings.excusionfile = QStringList{".tmp", ""};
    // A folder is excluded by its whole name at any depth: obj and src/obj are left out, while
    // src/objects stays in.
    settings.excusiondir = QStringList{"obj"};
    // The backup folder is left out and reported like an excluded folder, although it is not in
    // the list above.
    settings.backuppath = "bak";
    GrepCache cache;
    TextLoader loader;
    loader.setCache(&cache);
    LoaderRun run(&loader);
    const LoadReport r = run.run({tree.root()}, "", true, settings);

    QCOMPARE(cachedPaths(cache), (QSet<QString>{tree.path("keep.txt"), tree.path("src/objects/keep.txt")}));
    QSet<QString> warnings(r.warnings.begin(), r.warnings.end());
    // A file warning carries the bare file name, a folder warning the full path with a trailing
    // slash.
    QCOMPARE(warnings, (QSet<QString>{"Warning exclution file:notes.tmp.txt",
                                      "Warning exclution folder:" + tree.path("obj/"),
                                      "Warning exclution folder:" + tree.path("bak/"),
                                      "Warning exclution folder:" + tree.path("src/obj/")}));
    // The set above would swallow duplicates. The count makes sure that each exclusion is reported
    // once.
    QCOMPARE(r.warnings.size(), 4);
}

void TestTextLoader::noSubdirReportsNoExcludedFolders()
{
    TestTree tree;
    tree.writeText("a.txt", "a");
    tree.writeText("obj/b.txt", "b");
    GrepSettings settings = testSettings();
    settings.excusiondir = QStringList{"obj"};
    GrepCache cache;
    TextLoader loader;
    loader.setCache(&cache);
    LoaderRun run(&loader);
    const LoadReport r = run.run({tree.root()}, "", false, settings);
    // Without subfolders obj is not entered in any case, so its exclusion changes nothing and must
    // not raise a warning.
    QCOMPARE(r.warnings, QStringList());
    QCOMPARE(cachedPaths(cache), QSet<QString>{tree.path("a.txt")});
}

void TestTextLoader::refusedFilesAreReported()
{
    TestTree tree;
    // 1048577 is 1024 * 1024 + 1, one byte over the limit. exact.txt below has exactly 1048576
    // bytes and must still be loaded, so the limit itself is allowed.
    tree.write("big.txt", QByteArray(1048577, 'a'));
    tree.write("exact.txt", QByteArray(1048576, 'a'));
    // The length 8 has to be given: without it the array would end at the first zero byte and hold
    // just "ab", which is plain text.
    tree.write("bin.dat", QByteArray("ab\0\0\0\0cd", 8));
    GrepCache cache;
    TextLoader loader;
    loader.setCache(&cache);
    LoaderRun run(&loader);
    const LoadReport r = run.run({tree.root()});
    QSet<QString> errors(r.errors.begin(), r.errors.end());
    QCOMPARE(errors, (QSet<QString>{"Error File size over 1 MByte:" + tree.path("big.txt"),
                                    "Error GetFileCode:" + tree.path("bin.dat")}));
    QCOMPARE(cachedPaths(cache), QSet<QString>{tree.path("exact.txt")});
    // Refused files count too: three files were handled, though one is in the cache.
    QCOMPARE(r.fileCount, 3);
}

// The end of a load says how many files it left out for their size, and
// the limit; a later load counts afresh.
void TestTextLoader::filesLeftOutForTheirSizeAreCounted()
{
    TestTree tree;
    tree.write("big.txt", QByteArray(1048577, 'a'));
    // 2 * 1048576 + 1 is 2097153 bytes, one over a limit of 2 MByte. The file is therefore refused
    // under the limits 1 and 2 and fits under 3.
    tree.write("sub/bigger.txt", QByteArray(2 * 1048576 + 1, 'b'));
    tree.write("exact.txt", QByteArray(1048576, 'c'));
    tree.write("bin.dat", QByteArray("ab\0\0\0\0cd", 8));
    tree.writeText("small.txt", "needle");
    GrepCache cache;
    TextLoader loader;
    loader.setCache(&cache);
    LoaderRun run(&loader);
    GrepSettings settings = testSettings();
    LoadReport r = run.run({tree.root()}, QString(), true, settings);
    // big.txt and sub/bigger.txt. bin.dat is refused as well, but for its content, so it must not
    // be counted here.
    QCOMPARE(r.tooLargeCount, 2);
    QCOMPARE(r.sizeLimitMb, 1);

    settings.bigsize = 2;
    r = run.run({tree.root()}, QString(), true, settings);
    // big.txt now fits and sub/bigger.txt is left. A count that went on from the first load would
    // give 3.
    QCOMPARE(r.tooLargeCount, 1);
    QCOMPARE(r.sizeLimitMb, 2);

    settings.bigsize = 3;
    r = run.run({tree.root()}, QString(), true, settings);
    QCOMPARE(r.tooLargeCount, 0);
    // Of the five files bin.dat alone is still missing, since raising the size limit does not make
    // it text.
    QCOMPARE(cachedPaths(cache).size(), 4);
}

void TestTextLoader::unreadableFileIsReportedNotCounted()
{
    // A regular file whose read fails, as a file deleted after the listing
    // does: /proc/self/mem lists as a regular file and gives an error at
    // offset 0.
    TestTree tree;
    tree.writeText("a.txt", "a");
    QVERIFY(QFile::link("/proc/self/mem", tree.path("gone.txt")));
    GrepCache cache;
    TextLoader loader;
    loader.setCache(&cache);
    LoaderRun run(&loader);
    const LoadReport r = run.run({tree.root()});
    QCOMPARE(r.errors, QStringList{QStringLiteral("Error ファイルを読み込めません:") + tree.path("gone.txt")});
    QCOMPARE(cachedPaths(cache), QSet<QString>{tree.path("a.txt")});
    // A file that could not be read is left out of the count, unlike the refused files in
    // refusedFilesAreReported, which are counted.
    QCOMPARE(r.fileCount, 1);
}

void TestTextLoader::fileWithoutEndIsRefusedWithItsReason()
{
    // /proc/self/pagemap reports the size 0 and reads on for gigabytes.
    TestTree tree;
    tree.writeText("a.txt", "needle");
    // With a reported size of 0 the file passes a check of the listed size, so the limit has to
    // hold while reading too. Otherwise the load would go on for gigabytes.
    QVERIFY(QFile::link("/proc/self/pagemap", tree.path("pm.txt")));
    GrepCache cache;
    TextLoader loader;
    loader.setCache(&cache);
    LoaderRun run(&loader);
    const LoadReport r = run.run({tree.root()});
    QVERIFY(r.finished);
    QCOMPARE(r.errors, QStringList{"Error File size over 1 MByte:" + tree.path("pm.txt")});
    QCOMPARE(cachedPaths(cache), QSet<QString>{tree.path("a.txt")});
}

void TestTextLoader::badFolderIsSkipped_data()
{
    QTest::addColumn<QString>("bad");
    QTest::newRow("missing folder") << "missing/";
    // This path exists, so a test for existence alone would not catch it. The loader has to find
    // out that it is no folder.
    QTest::newRow("a file, not a folder") << "plain.txt";
}

void TestTextLoader::badFolderIsSkipped()
{
    QFETCH(QString, bad);
    TestTree tree;
    tree.writeText("plain.txt", "p");
    tree.writeText("good/a.txt", "a");
    tree.writeText("good2/b.txt", "b");
    GrepCache cache;
    TextLoader loader;
    loader.setCache(&cache);
    LoaderRun run(&loader);
    // The bad folder comes first; the others are still loaded.
    const LoadReport r = run.run({tree.path(bad), tree.path("good"), tree.path("good2")});
    QVERIFY(!r.aborted);
    QCOMPARE(cachedPaths(cache), (QSet<QString>{tree.path("good/a.txt"), tree.path("good2/b.txt")}));
    QCOMPARE(r.warnings.size(), 1);
    QVERIFY2(r.warnings.first().startsWith("Warning cannot read folder:"), qPrintable(r.warnings.first()));
    QVERIFY(r.warnings.first().contains(QFileInfo(tree.path(bad)).fileName()));
}

void TestTextLoader::linkedFolderCycle()
{
    TestTree tree;
    tree.writeText("a/one.txt", "1");
    tree.writeText("outside/two.txt", "2");
    // Two links that lead back: a/loop points to its own parent folder, and a/up to the root,
    // which contains a again. A walk that followed either one would come round to a without end.
    QVERIFY(QFile::link(tree.path("a"), tree.path("a/loop")));
    QVERIFY(QFile::link(tree.root(), tree.path("a/up")));
    GrepCache cache;
    TextLoader loader;
    loader.setCache(&cache);
    LoaderRun run(&loader);
    const LoadReport r = run.run({tree.path("a")});
    QVERIFY(r.finished);
    // outside/two.txt can be reached from a through the link up alone, so its absence shows that
    // links met during the walk are not followed.
    QCOMPARE(cachedPaths(cache), QSet<QString>{tree.path("a/one.txt")});

    // A folder named twice, once inside the other, is walked once.
    cache.clear();
    const LoadReport twice = run.run({tree.root(), tree.path("a")});
    // The root already covers a. Walking a once more would count one.txt twice and give 3.
    QCOMPARE(twice.fileCount, 2);
    QCOMPARE(cachedPaths(cache), (QSet<QString>{tree.path("a/one.txt"), tree.path("outside/two.txt")}));

    // A link the user names is followed.
    cache.clear();
    run.run({tree.path("a/up/outside")});
    // The key keeps the path as the user named it, through the link, and not the path of the
    // link's target.
    QCOMPARE(cachedPaths(cache), QSet<QString>{tree.path("a/up/outside/two.txt")});
}

void TestTextLoader::cacheReuseByModificationTime()
{
    TestTree tree;
    tree.writeText("f.txt", "first");
    const QString path = tree.path("f.txt");
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-3600);
    auto setTime = [&](const QDateTime& t) {
        QFile f(path);
        // ReadWrite keeps the content. WriteOnly alone would truncate the file before its time is
        // set.
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(t, QFileDevice::FileModificationTime));
    };
    setTime(t0);
    GrepCache cache;
    TextLoader loader;
    loader.setCache(&cache);
    LoaderRun run(&loader);
    run.run({tree.root()});
    GrepCacheEntry entry;
    QVERIFY(cache.lookup(path, &entry));
    QCOMPARE(GrepBlob::text(entry.blob), QString("first"));

    // Same time: taken from the cache, the file is not read again.
    tree.writeText("f.txt", "second");
    // Writing has moved the modification time on to now. Putting it back to t0 makes the file look
    // unchanged, so that the old text "first" proves the cache was used.
    setTime(t0);
    run.run({tree.root()});
    QVERIFY(cache.lookup(path, &entry));
    QCOMPARE(GrepBlob::text(entry.blob), QString("first"));

    // A time that went back is also taken from the cache.
    setTime(t0.addSecs(-60));
    run.run({tree.root()});
    QVERIFY(cache.lookup(path, &entry));
    QCOMPARE(GrepBlob::text(entry.blob), QString("first"));

    // A later time, even by a millisecond, reads the file again.
    setTime(t0.addMSecs(1));
    run.run({tree.root()});
    QVERIFY(cache.lookup(path, &entry));
    QCOMPARE(GrepBlob::text(entry.blob), QString("second"));
}

void TestTextLoader::abortDuringLoad()
{
    TestTree tree;
    // Spreads 3000 files over 30 folders, 100 in each: i = 31 gives d1/f31.txt.
    for (int i = 0; i < 3000; ++i)
        tree.writeText(QString("d%1/f%2.txt").arg(i % 30).arg(i), QString("text %1\n").arg(i).repeated(50));
    GrepCache cache;
    TextLoader loader;
    loader.setCache(&cache);
    LoaderRun run(&loader);
    bool aborted = false;
    // The direct connection runs the lambda inside the emit, while the load is still under way. A
    // queued call would wait for the event loop and could come after the last file. The flag keeps
    // later reports from calling abort again.
    connect(&loader, &TextLoader::progressFileReport, &loader, [&] {
        if (!aborted) {
            aborted = true;
            loader.abort();
        }
    }, Qt::DirectConnection);
    run.start({tree.root()}, "", true, testSettings());
    QVERIFY(run.wait());
    QVERIFY(run.report.aborted);
    // An aborted load must also end with exactly one finished signal, or whoever waits for it
    // would hang or go on twice.
    QCOMPARE(run.report.finishedSignals, 1);
    QVERIFY2(cache.count() < 3000, qPrintable(QString::number(cache.count())));

    // The next scan runs in full.
    disconnect(&loader, &TextLoader::progressFileReport, &loader, nullptr);
    // The cache is not cleared, so this run starts from a partly filled one and has to complete it
    // to 3000.
    const LoadReport full = run.run({tree.root()});
    QVERIFY(!full.aborted);
    QCOMPARE(cache.count(), 3000);
    QCOMPARE(full.finishedSignals, 1);
}

void TestTextLoader::noFileIsLost()
{
    // A deep tree of small files: folder listings and file loads interleave
    // in every way; the load may only end when every file is in.
    TestTree tree;
    QSet<QString> expected;
    int n = 0;
    // Calls itself, hence the std::function. Depths 0 to 6 with three subfolders each make 1 + 3 +
    // 9 + ... + 729 = 1093 folders, and three files in each make 3279. The counter n runs through
    // the whole tree, so file names do not repeat.
    std::function<void(const QString&, int)> make = [&](const QString& folder, int depth) {
        for (int i = 0; i < 3; ++i) {
            const QString name = QString("%1f%2.txt").arg(folder).arg(n++);
            tree.writeText(name, "x");
            expected.insert(tree.path(name));
        }
        if (depth < 6) {
            for (int i = 0; i < 3; ++i)
                make(QString("%1s%2/").arg(folder).arg(i), depth + 1);
        }
        // An empty folder brings no files to load. Its listing must still be accounted for, or the
        // load would end too early or not at all.
        if (depth == 6)
            tree.mkdir(folder + "empty");
    };
    make(QString(), 0);
    QVERIFY(expected.size() > 3000);

    TextLoader loader;
    LoaderRun run(&loader);
    // A lost file would depend on timing, so the load is repeated. The new cache in each round
    // forces every file to be read again, while the loader stays the same and must start each
    // round afresh.
    for (int round = 0; round < 25; ++round) {
        GrepCache cache;
        loader.setCache(&cache);
        const LoadReport r = run.run({tree.root()});
        QVERIFY(!r.aborted);
        QCOMPARE(r.fileCount, expected.size());
        const QSet<QString> got = cachedPaths(cache);
        if (got != expected) {
            const QSet<QString> missing = expected - got;
            QFAIL(qPrintable(QString("round %1: %2 files lost, e.g. %3")
                                 .arg(round).arg(missing.size()).arg(*missing.begin())));
        }
    }
}

QTEST_GUILESS_MAIN(TestTextLoader)
#include "tst_textloader.moc"
