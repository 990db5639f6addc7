#include "greptestutil.h"

// The engine front as the grep panel drives it: load, then search, results
// polled from the spool.
class TestSignalSpool : public QObject
{
    Q_OBJECT
private slots:
    void resultLines();
    void searchOptions_data();
    void searchOptions();
    void searchMaskAndExclusions();
    void openTextsShadowFiles();
    void deletedFilesAreNoHits();
    void folderFilterIsAPathPrefix();
    void noSubdirLeavesCachedSubfoldersOut();
    void emptyCacheStillFinishes();
    void abortDuringSearch();
    void takeResultLinesInPortions();
    void scanClearsErrorsButNotWarnings();
    void twoWindowsSearchAtOnce();
    void textsPastTheCacheBoundAreSearchedFromDisk();
    void bufferStaysWithinItsBound();
    void abortOrANewSearchEndsTheWaitForRoom_data();
    void abortOrANewSearchEndsTheWaitForRoom();
    void aReaderWithoutAWindowGetsEveryHitPastTheBound();
    void aReaderWithoutAWindowIsToldOfAnAbort();
    void searchesTheEngineGaveUpAreListed();
};

namespace {

constexpr int BoundedFiles = 300;
constexpr int BoundedLines = 500;   // hit lines per file

// A tree whose hits are far more text than the small bound the spool gets.
void writeManyHits(TestTree* tree)
{
    for (int i = 0; i < BoundedFiles; ++i)
        tree->writeText(QString("f%1.txt").arg(i, 3, 10, QLatin1Char('0')), QString("hit line\n").repeated(BoundedLines));
}

}  // namespace

void TestSignalSpool::resultLines()
{
    TestTree tree;
    tree.writeText("a.txt", QString::fromUtf8("no\nfind me\n\tfind\nあfind\n"));
    tree.writeText("b.txt", "nothing here\n");
    tree.write("c.txt", "one find\rtwo find\rthree");
    GrepCache cache;
    SpoolRun run(&cache);
    QVERIFY(run.scan({tree.root()}));
    QCOMPARE(run.spool->loadedFileCount(), 3);
    const QVector<QString> lines = run.search({tree.root()}, "find");
    QCOMPARE(run.searchesFinished, 1);
    QVERIFY(!run.searchAborted);

    const QMap<QString, QStringList> files = byFile(lines);
    QCOMPARE(files.keys(), (QStringList{tree.path("a.txt"), tree.path("c.txt")}));
    QCOMPARE(files.value(tree.path("a.txt")),
             (QStringList{"      2:    1:find me", "      3:    5:\tfind",
                          QString::fromUtf8("      4:    3:あfind")}));
    // CR-only line breaks split the file into its lines.
    QCOMPARE(files.value(tree.path("c.txt")),
             (QStringList{"      1:    5:one find", "      2:    5:two find"}));
    QCOMPARE(lines.size(), 2 + 5);
    QCOMPARE(run.spool->foundFileCount(), 2);
    QCOMPARE(run.spool->foundLineCount(), 5);
    QCOMPARE(run.spool->searchedCount(), 3);
}

void TestSignalSpool::searchOptions_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<bool>("word");
    QTest::addColumn<bool>("regexp");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("plain") << "Alpha" << false << false << false
                           << QStringList{"      1:    1:Alpha beta", "      3:    1:Alphabet"};
    QTest::newRow("ignore case") << "alpha" << true << false << false
                                 << QStringList{"      1:    1:Alpha beta", "      2:    1:alpha",
                                                "      3:    1:Alphabet"};
    QTest::newRow("whole word") << "Alpha" << false << true << false
                                << QStringList{"      1:    1:Alpha beta"};
    QTest::newRow("regexp") << "^A.*t$" << false << false << true
                            << QStringList{"      3:    1:Alphabet"};
    QTest::newRow("regexp whole word") << "[Aa]lpha" << false << true << true
                                       << QStringList{"      1:    1:Alpha beta", "      2:    1:alpha"};
}

void TestSignalSpool::searchOptions()
{
    QFETCH(QString, keyword);
    QFETCH(bool, ignoreCase);
    QFETCH(bool, word);
    QFETCH(bool, regexp);
    QFETCH(QStringList, expected);
    TestTree tree;
    tree.writeText("f.txt", "Alpha beta\nalpha\nAlphabet\n");
    GrepCache cache;
    SpoolRun run(&cache);
    QVERIFY(run.scan({tree.root()}));
    const QMap<QString, QStringList> files =
        byFile(run.search({tree.root()}, keyword, QString(), ignoreCase, word, regexp));
    QCOMPARE(files.value(tree.path("f.txt")), expected);
}

void TestSignalSpool::searchMaskAndExclusions()
{
    TestTree tree;
    tree.writeText("a.txt", "hit\n");
    tree.writeText("b.cpp", "hit\n");
    tree.writeText("c.old.cpp", "hit\n");
    GrepCache cache;
    GrepSettings settings = testSettings();
    SpoolRun run(&cache, settings);
    QVERIFY(run.scan({tree.root()}));
    QCOMPARE(byFile(run.search({tree.root()}, "hit", "*.cpp")).keys(),
             (QStringList{tree.path("b.cpp"), tree.path("c.old.cpp")}));
    settings.excusionfile = QStringList{".old"};
    run.spool->setSettings(settings);
    QCOMPARE(byFile(run.search({tree.root()}, "hit", "*.cpp")).keys(),
             QStringList{tree.path("b.cpp")});
    QCOMPARE(byFile(run.search({tree.root()}, "hit", "^*.cpp")).keys(),
             QStringList{tree.path("a.txt")});
}

void TestSignalSpool::openTextsShadowFiles()
{
    TestTree tree;
    tree.writeText("saved.txt", "old text on disk\n");
    tree.writeText("other.txt", "old other\n");
    GrepCache cache;
    SpoolRun run(&cache);
    run.spool->addOpenText(tree.path("saved.txt"), "new unsaved text\n");
    run.spool->addOpenText(tree.path("unsaved-new.txt"), "new file never saved\n");
    run.spool->addOpenText(QString(), "new in an unnamed tab\n");
    QVERIFY(run.scan({tree.root()}));

    QCOMPARE(byFile(run.search({tree.root()}, "new")).keys(),
             (QStringList{tree.path("saved.txt"), tree.path("unsaved-new.txt")}));
    QCOMPARE(byFile(run.search({tree.root()}, "old")).keys(), QStringList{tree.path("other.txt")});

    // The tab is closed without saving: the file's own text is found again.
    run.spool->clearOpenTexts();
    QVERIFY(run.scan({tree.root()}));
    QCOMPARE(byFile(run.search({tree.root()}, "old")).keys(),
             (QStringList{tree.path("other.txt"), tree.path("saved.txt")}));
    QCOMPARE(byFile(run.search({tree.root()}, "new")).keys(), QStringList());
}

void TestSignalSpool::deletedFilesAreNoHits()
{
    TestTree tree;
    tree.writeText("stays.txt", "word\n");
    tree.writeText("goes.txt", "word\n");
    GrepCache cache;
    SpoolRun run(&cache);
    QVERIFY(run.scan({tree.root()}));
    QCOMPARE(cache.count(), 2);
    QVERIFY(QFile::remove(tree.path("goes.txt")));
    // Searched without a new load, and again after one.
    QCOMPARE(byFile(run.search({tree.root()}, "word")).keys(), QStringList{tree.path("stays.txt")});
    QCOMPARE(cache.count(), 1);
    QVERIFY(run.scan({tree.root()}));
    QCOMPARE(byFile(run.search({tree.root()}, "word")).keys(), QStringList{tree.path("stays.txt")});
    QCOMPARE(run.spool->foundFileCount(), 1);
}

void TestSignalSpool::folderFilterIsAPathPrefix()
{
    TestTree tree;
    tree.writeText("src/a.txt", "hit\n");
    tree.writeText("src/deep/b.txt", "hit\n");
    tree.writeText("other/src/c.txt", "hit\n");
    tree.writeText("src2/d.txt", "hit\n");
    GrepCache cache;
    SpoolRun run(&cache);
    QVERIFY(run.scan({tree.root()}));
    QCOMPARE(cache.count(), 4);
    const QStringList expected{tree.path("src/a.txt"), tree.path("src/deep/b.txt")};
    QCOMPARE(byFile(run.search({tree.path("src/")}, "hit")).keys(), expected);
    QCOMPARE(byFile(run.search({tree.path("src")}, "hit")).keys(), expected);
    QString backslashed = tree.path("src");
    backslashed.replace('/', '\\');
    backslashed[0] = '/';
    QCOMPARE(byFile(run.search({backslashed}, "hit")).keys(), expected);
    QCOMPARE(byFile(run.search({"/src/"}, "hit")).keys(), QStringList());
}

void TestSignalSpool::noSubdirLeavesCachedSubfoldersOut()
{
    TestTree tree;
    tree.writeText("top.txt", "hit\n");
    tree.writeText("sub/below.txt", "hit\n");
    GrepCache cache;
    SpoolRun run(&cache);
    QVERIFY(run.scan({tree.root()}, QString(), true));
    QVERIFY(run.scan({tree.root()}, QString(), false));
    QCOMPARE(cache.count(), 2);
    QCOMPARE(byFile(run.search({tree.root()}, "hit")).keys(), QStringList{tree.path("top.txt")});
}

void TestSignalSpool::emptyCacheStillFinishes()
{
    TestTree tree;
    GrepCache cache;
    SpoolRun run(&cache);
    QVERIFY(run.scan({tree.root()}));
    QCOMPARE(run.search({tree.root()}, "x"), QVector<QString>());
    QCOMPARE(run.searchesFinished, 1);
    QVERIFY(!run.searchAborted);

    // No cache handed over at all.
    SpoolRun bare(nullptr);
    QCOMPARE(bare.search({tree.root()}, "x"), QVector<QString>());
    QCOMPARE(bare.searchesFinished, 1);
}

void TestSignalSpool::abortDuringSearch()
{
    TestTree tree;
    for (int i = 0; i < 400; ++i)
        tree.writeText(QString("f%1.txt").arg(i), QString("hit line\n").repeated(2000));
    GrepCache cache;
    SpoolRun run(&cache);
    QVERIFY(run.scan({tree.root()}));
    run.startSearch({tree.root()}, "hit");
    QVERIFY(SpoolRun::waitFor([&] { return run.spool->foundFileCount() > 0 || run.searchesFinished; }));
    run.spool->abort();
    QVERIFY(SpoolRun::waitFor([&] { return run.searchesFinished == 1; }));
    QVERIFY(run.searchAborted);
    QVERIFY2(run.spool->searchedCount() < 400, qPrintable(QString::number(run.spool->searchedCount())));
    // After the abort lines are removed but not handed over.
    QVector<QString> out;
    const int removed = run.spool->takeResultLines(&out, 0);
    QVERIFY(removed > 0);
    QVERIFY(out.isEmpty());

    // The next search runs in full.
    QCOMPARE(byFile(run.search({tree.root()}, "hit")).size(), 400);
    QVERIFY(!run.searchAborted);
}

void TestSignalSpool::takeResultLinesInPortions()
{
    TestTree tree;
    tree.writeText("f.txt", QString("hit\n").repeated(249));
    GrepCache cache;
    SpoolRun run(&cache);
    QVERIFY(run.scan({tree.root()}));
    run.startSearch({tree.root()}, "hit");
    QVERIFY(SpoolRun::waitFor([&] { return run.searchesFinished == 1; }));
    QVector<QString> out;
    QCOMPARE(run.spool->takeResultLines(&out, 100), 100);
    QCOMPARE(out.size(), 100);
    QCOMPARE(out.first(), "::" + tree.path("f.txt"));
    QCOMPARE(out.at(1), QString("      1:    1:hit"));
    QCOMPARE(run.spool->takeResultLines(&out, -1), 150);
    QCOMPARE(out.size(), 250);
    QCOMPARE(out.last(), QString("    249:    1:hit"));
    QCOMPARE(run.spool->takeResultLines(&out, 100), 0);
}

void TestSignalSpool::scanClearsErrorsButNotWarnings()
{
    TestTree tree;
    tree.write("bin.dat", QByteArray(8, '\0'));
    GrepCache cache;
    SpoolRun run(&cache);
    QVERIFY(run.scan({tree.path("missing"), tree.root()}));
    QCOMPARE(run.spool->errors(), QStringList{"Error GetFileCode:" + tree.path("bin.dat")});
    QCOMPARE(run.spool->warnings().size(), 1);
    QVERIFY(QFile::remove(tree.path("bin.dat")));
    QVERIFY(run.scan({tree.path("missing"), tree.root()}));
    QCOMPARE(run.spool->errors(), QStringList());
    QCOMPARE(run.spool->warnings().size(), 2);
}

void TestSignalSpool::twoWindowsSearchAtOnce()
{
    // Two windows share the cache; each search keeps its own snapshot.
    TestTree tree;
    for (int i = 0; i < 300; ++i) {
        tree.writeText(QString("a/f%1.txt").arg(i), QString("apple %1\n").arg(i).repeated(200));
        tree.writeText(QString("b/g%1.txt").arg(i), QString("banana %1\n").arg(i).repeated(200));
    }
    GrepCache cache;
    SpoolRun one(&cache);
    SpoolRun two(&cache);
    for (int round = 0; round < 5; ++round) {
        one.startScan({tree.path("a")});
        two.startScan({tree.path("b")});
        QVERIFY(SpoolRun::waitFor([&] {
            return one.loadsFinished == round + 1 && two.loadsFinished == round + 1;
        }));
        one.startSearch({tree.path("a")}, "apple");
        two.startSearch({tree.path("b")}, "banana");
        QVERIFY(SpoolRun::waitFor([&] {
            return one.searchesFinished == round + 1 && two.searchesFinished == round + 1;
        }));
        QVector<QString> a;
        QVector<QString> b;
        one.spool->takeResultLines(&a, 0);
        two.spool->takeResultLines(&b, 0);
        QCOMPARE(a.size(), 300 * 201);
        QCOMPARE(b.size(), 300 * 201);
        QCOMPARE(byFile(a).size(), 300);
        QCOMPARE(byFile(b).size(), 300);
        QVERIFY(byFile(a).firstKey().startsWith(tree.path("a/")));
        QVERIFY(byFile(b).firstKey().startsWith(tree.path("b/")));
    }
}

void TestSignalSpool::textsPastTheCacheBoundAreSearchedFromDisk()
{
    // Each text compresses to well over 100 bytes: a bound of 300 holds two
    // of the eight.
    TestTree tree;
    QMap<QString, QStringList> expected;
    for (int i = 0; i < 8; ++i) {
        QString text = QStringLiteral("x\nneedle %1\n").arg(i);
        for (int k = 0; k < 40; ++k)
            text += QString::number(k * 7919 + i * 104729, 36) + QLatin1Char('\n');
        const QString name = QStringLiteral("d%1/f%2.txt").arg(i % 2).arg(i);
        tree.writeText(name, text);
        expected[tree.path(name)] = QStringList{QStringLiteral("      2:    1:needle %1").arg(i)};
    }
    const qint64 bound = 300;
    GrepCache cache(bound);
    SpoolRun run(&cache);
    QVERIFY(run.scan({tree.root()}));
    QCOMPARE(cache.count(), 8);
    QVERIFY(cache.heldBytes() > 0);
    QVERIFY(cache.heldBytes() <= bound);
    int withoutText = 0;
    cache.forEach([&](const QString&, const GrepCacheEntry& entry) { withoutText += entry.blob.isEmpty(); });
    QVERIFY(withoutText >= 5);

    QCOMPARE(byFile(run.search({tree.root()}, QStringLiteral("needle"))), expected);
    // A second load of the unchanged tree keeps the bound.
    QVERIFY(run.scan({tree.root()}));
    QVERIFY(cache.heldBytes() <= bound);
    QCOMPARE(byFile(run.search({tree.root()}, QStringLiteral("needle"))), expected);
}


// While nobody takes result lines, the searcher's workers wait once the
// buffer holds its bound: it never holds more than the bound and one batch
// of files (at most 32), and taking lines lets the search run to its end
// with every line delivered.
void TestSignalSpool::bufferStaysWithinItsBound()
{
    TestTree tree;
    writeManyHits(&tree);
    GrepCache cache;
    SpoolRun run(&cache);
    QVERIFY(run.scan({tree.root()}));
    const qint64 bound = 16 * 1024;
    run.spool->setPendingBound(bound);
    // One file's lines as the buffer counts them, well over its text.
    const qint64 fileBytes = BoundedLines * (qint64(sizeof(QChar)) * 40 + 32);
    const qint64 limit = bound + 32 * fileBytes;
    QVERIFY(limit * 4 < BoundedFiles * fileBytes);

    run.startSearch({tree.root()}, "hit");
    QVERIFY(SpoolRun::waitFor([&] { return run.spool->isFull() || run.searchesFinished > 0; }));
    QVector<QString> lines;
    while (run.searchesFinished == 0 || run.spool->pendingBytes() > 0) {
        QVERIFY2(run.spool->pendingBytes() <= limit, qPrintable(QString::number(run.spool->pendingBytes())));
        if (run.spool->takeResultLines(&lines, 50) == 0)
            QVERIFY(SpoolRun::waitFor([&] { return run.spool->pendingBytes() > 0 || run.searchesFinished > 0; }));
    }
    QVERIFY(!run.searchAborted);
    const QMap<QString, QStringList> files = byFile(lines);
    QCOMPARE(files.size(), BoundedFiles);
    for (const QStringList& hits : files)
        QCOMPARE(hits.size(), BoundedLines);
    QCOMPARE(run.spool->foundLineCount(), BoundedFiles * BoundedLines);
}

void TestSignalSpool::abortOrANewSearchEndsTheWaitForRoom_data()
{
    QTest::addColumn<bool>("abort");
    QTest::newRow("aborted") << true;
    QTest::newRow("replaced by a new search") << false;
}

// Workers waiting for room in a full buffer must not hold up the end of
// their search, nor put their hits into the next search's buffer.
void TestSignalSpool::abortOrANewSearchEndsTheWaitForRoom()
{
    QFETCH(bool, abort);
    TestTree tree;
    writeManyHits(&tree);
    tree.writeText("other.txt", "other\n");
    GrepCache cache;
    SpoolRun run(&cache);
    QVERIFY(run.scan({tree.root()}));
    run.spool->setPendingBound(16 * 1024);
    run.startSearch({tree.root()}, "hit");
    QVERIFY(SpoolRun::waitFor([&] { return run.spool->isFull(); }));
    if (abort) {
        run.spool->abort();
        QVERIFY(SpoolRun::waitFor([&] { return run.searchesFinished == 1; }));
        QVERIFY(run.searchAborted);
        return;
    }
    const QVector<QString> lines = run.search({tree.root()}, "other");
    QCOMPARE(lines, (QVector<QString>{"::" + tree.path("other.txt"), QString("      1:    1:other")}));
}

// A reader without a window (tavrin-bench) takes the lines while the search
// runs: with hits far past the bound, the search ends by itself and every
// line is delivered.
void TestSignalSpool::aReaderWithoutAWindowGetsEveryHitPastTheBound()
{
    TestTree tree;
    writeManyHits(&tree);
    GrepCache cache;
    SpoolRun run(&cache);
    QVERIFY(run.scan({tree.root()}));
    run.spool->setPendingBound(16 * 1024);
    // A search that waits for room for ever is ended, so that the fault
    // fails this test instead of holding up the suite.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [&] { run.spool->abort(); });
    watchdog.start(20000);
    const SpoolSearchResult result = runSpoolSearch(run.spool, {{tree.root()}, QString(), "hit"});
    QVERIFY2(!result.aborted, "the search waited for room until the watchdog ended it");
    const QMap<QString, QStringList> files = byFile(result.lines);
    QCOMPARE(files.size(), BoundedFiles);
    for (const QStringList& hits : files)
        QCOMPARE(hits.size(), BoundedLines);
}

// A search aborted while such a reader takes its lines says so. It is
// aborted once more files are found than the bound and one batch hold, so
// the reader has taken lines and most hits are still to hand over.
void TestSignalSpool::aReaderWithoutAWindowIsToldOfAnAbort()
{
    TestTree tree;
    writeManyHits(&tree);
    GrepCache cache;
    SpoolRun run(&cache);
    QVERIFY(run.scan({tree.root()}));
    run.spool->setPendingBound(16 * 1024);
    const int abortAfterFiles = BoundedFiles / 4;
    QTimer aborter;
    connect(&aborter, &QTimer::timeout, [&] {
        if (run.spool->foundFileCount() > abortAfterFiles) {
            run.spool->abort();
            aborter.stop();
        }
    });
    aborter.start(0);
    const SpoolSearchResult result = runSpoolSearch(run.spool, {{tree.root()}, QString(), "hit"});
    QVERIFY2(!aborter.isActive(), "the search ended before the abort");
    QVERIFY(result.aborted);
    // The lines taken before the abort, and not all of them.
    QVERIFY(!result.lines.isEmpty());
    QVERIFY2(byFile(result.lines).size() < BoundedFiles, qPrintable(QString::number(byFile(result.lines).size())));
}

// The expression is too much for the engine in the second line of one
// file, which has no hit: the file is named with that line beside the
// results, not as a header of them, and the next search starts a new list.
void TestSignalSpool::searchesTheEngineGaveUpAreListed()
{
    TestTree tree;
    tree.writeText("hit.txt", "aaaac\n");
    tree.writeText("runaway.txt", "aaaad\n" + QString(40, 'a') + "bc\n");
    GrepCache cache;
    SpoolRun run(&cache);
    QVERIFY(run.scan({tree.root()}));
    const QVector<QString> lines = run.search({tree.root()}, "(a|aa)+c", QString(), false, false, true);
    QCOMPARE(lines, (QVector<QString>{"::" + tree.path("hit.txt"), "      1:    1:aaaac"}));
    QCOMPARE(run.spool->gaveUpSearches(),
        QStringList{tree.path("runaway.txt")
            + ": 検索式の照合が複雑になりすぎたため、2行目で検索を中止しました。式を簡単にしてやり直してください。"});

    QCOMPARE(run.search({tree.root()}, "aaaac").size(), 2);
    QCOMPARE(run.spool->gaveUpSearches(), QStringList());
}

QTEST_GUILESS_MAIN(TestSignalSpool)
#include "tst_signalspool.moc"
