// What the status bar tells about the loads in flight: the file's name and
// the loads' mean progress, reading weighed against building the document.

#include "app/loadprogress.h"

#include <QtTest>

// Drives a LoadProgress directly, with no window or real file: Start gives an id, Reading and
// Building report percentages under that id, and Finish drops the load. After such steps the tests
// compare Percent, Message and Active with fixed values. Each test makes its own object, so no
// load carries over from one to another.
class TestLoadProgress : public QObject
{
    Q_OBJECT

private slots:
    void percentOfOneLoad_data()
    {
        QTest::addColumn<int>("reading");   // -1: no report
        QTest::addColumn<int>("building");  // -1: no report
        QTest::addColumn<int>("percent");
        QTest::newRow("just started") << -1 << -1 << 0;
        QTest::newRow("half read") << 50 << -1 << 10;
        QTest::newRow("read") << 100 << -1 << 20;
        // Reading counts for a fifth and building for the rest: 100 * 0.2 + 50 * 0.8 = 60.
        QTest::newRow("half built") << 100 << 50 << 60;
        QTest::newRow("built") << 100 << 100 << 100;
        QTest::newRow("out of range is bounded") << 250 << 130 << 100;
    }

    void percentOfOneLoad()
    {
        QFETCH(int, reading);
        QFETCH(int, building);
        QFETCH(int, percent);
        LoadProgress progress;
        const quint64 id = progress.Start("/some/where/a.txt");
        // A negative column means the call is left out, so a load with no report yet is tested,
        // not one reported as -1.
        if (reading >= 0)
            progress.Reading(id, reading);
        if (building >= 0)
            progress.Building(id, building);
        QVERIFY(progress.Active());
        QCOMPARE(progress.Percent(), percent);
    }

    void severalLoads()
    {
        LoadProgress progress;
        QVERIFY(!progress.Active());
        QCOMPARE(progress.Message(), QString());
        const quint64 a = progress.Start("/x/a.txt");
        QCOMPARE(progress.Message(), QStringLiteral("読み込み中: a.txt"));
        const quint64 b = progress.Start("/y/b.txt");
        const quint64 c = progress.Start("/y/c.txt");
        QCOMPARE(progress.Message(), QStringLiteral("読み込み中: a.txt ほか 2 件"));
        progress.Reading(a, 100);
        progress.Building(a, 50);
        progress.Reading(b, 50);
        // a stands at 20 + 40 = 60, b at 10 and the unreported c at 0; the whole-number division
        // gives 23.
        QCOMPARE(progress.Percent(), (60 + 10 + 0) / 3);
        progress.Finish(a);
        // The name shown passes to the earliest started load still running, and the count covers
        // only the others.
        QCOMPARE(progress.Message(), QStringLiteral("読み込み中: b.txt ほか 1 件"));
        QCOMPARE(progress.Percent(), (10 + 0) / 2);
        progress.Finish(b);
        progress.Finish(c);
        QVERIFY(!progress.Active());
        QCOMPARE(progress.Percent(), 0);
        QCOMPARE(progress.Message(), QString());
        // A finished load's late report changes nothing.
        progress.Reading(c, 80);
        // Would fail if a report for an id already finished entered that load again.
        QVERIFY(!progress.Active());
    }

    void aTextWithoutAFileIsNotNamed()
    {
        LoadProgress progress;
        const quint64 unnamed = progress.Start(QString());
        QCOMPARE(progress.Message(), QStringLiteral("読み込み中"));
        progress.Start("/x/a.txt");
        // The unnamed load still holds first place, so a.txt is only counted until that load
        // finishes.
        QCOMPARE(progress.Message(), QStringLiteral("読み込み中 ほか 1 件"));
        progress.Finish(unnamed);
        QCOMPARE(progress.Message(), QStringLiteral("読み込み中: a.txt"));
    }
};

QTEST_GUILESS_MAIN(TestLoadProgress)
#include "tst_loadprogress.moc"
