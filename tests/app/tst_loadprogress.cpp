// What the status bar tells about the loads in flight: the file's name and
// the loads' mean progress, reading weighed against building the document.

#include "app/loadprogress.h"

#include <QtTest>

using Kind = LoadProgress::Kind;

class TestLoadProgress : public QObject
{
    Q_OBJECT

private slots:
    void percentOfOneLoad_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("reading");   // -1: no report
        QTest::addColumn<int>("building");  // -1: no report
        QTest::addColumn<int>("percent");
        QTest::newRow("just started") << int(Kind::ReadAndBuild) << -1 << -1 << 0;
        QTest::newRow("reload half read") << int(Kind::ReadOnly) << 50 << -1 << 50;
        QTest::newRow("reload read") << int(Kind::ReadOnly) << 100 << -1 << 100;
        QTest::newRow("new tab half read") << int(Kind::ReadAndBuild) << 50 << -1 << 10;
        QTest::newRow("new tab read") << int(Kind::ReadAndBuild) << 100 << -1 << 20;
        QTest::newRow("new tab half built") << int(Kind::ReadAndBuild) << 100 << 50 << 60;
        QTest::newRow("new tab built") << int(Kind::ReadAndBuild) << 100 << 100 << 100;
        QTest::newRow("a reload builds nothing") << int(Kind::ReadOnly) << 40 << 90 << 40;
        QTest::newRow("out of range is bounded") << int(Kind::ReadAndBuild) << 250 << 130 << 100;
    }

    void percentOfOneLoad()
    {
        QFETCH(int, kind);
        QFETCH(int, reading);
        QFETCH(int, building);
        QFETCH(int, percent);
        LoadProgress progress;
        const quint64 id = progress.Start("/some/where/a.txt", Kind(kind));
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
        const quint64 a = progress.Start("/x/a.txt", Kind::ReadOnly);
        QCOMPARE(progress.Message(), QStringLiteral("読み込み中: a.txt"));
        const quint64 b = progress.Start("/y/b.txt", Kind::ReadOnly);
        const quint64 c = progress.Start("/y/c.txt", Kind::ReadOnly);
        QCOMPARE(progress.Message(), QStringLiteral("読み込み中: a.txt ほか 2 件"));
        progress.Reading(a, 90);
        progress.Reading(b, 30);
        QCOMPARE(progress.Percent(), 40);
        progress.Finish(a);
        QCOMPARE(progress.Message(), QStringLiteral("読み込み中: b.txt ほか 1 件"));
        QCOMPARE(progress.Percent(), 15);
        progress.Finish(b);
        progress.Finish(c);
        QVERIFY(!progress.Active());
        QCOMPARE(progress.Percent(), 0);
        QCOMPARE(progress.Message(), QString());
        // A finished load's late report changes nothing.
        progress.Reading(c, 80);
        QVERIFY(!progress.Active());
    }

    void aTextWithoutAFileIsNotNamed()
    {
        LoadProgress progress;
        const quint64 unnamed = progress.Start(QString(), Kind::ReadAndBuild);
        QCOMPARE(progress.Message(), QStringLiteral("読み込み中"));
        progress.Start("/x/a.txt", Kind::ReadOnly);
        QCOMPARE(progress.Message(), QStringLiteral("読み込み中 ほか 1 件"));
        progress.Finish(unnamed);
        QCOMPARE(progress.Message(), QStringLiteral("読み込み中: a.txt"));
    }
};

QTEST_GUILESS_MAIN(TestLoadProgress)
#include "tst_loadprogress.moc"
