#include "compare/startparams.h"
#include "common/files.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestStartParams : public QObject
{
    Q_OBJECT

private slots:
    void commandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("leftLine");
        QTest::addColumn<int>("rightLine");
        QTest::newRow("two files with lines")
            << QStringList{"-l1", "20", "-l2", "35", "a.txt", "b.txt"} << "/w/a.txt" << "/w/b.txt" << 20 << 35;
        QTest::newRow("left line only") << QStringList{"-l1", "20", "a.txt", "b.txt"} << "/w/a.txt" << "/w/b.txt"
                                        << 20 << 1;
        QTest::newRow("option last") << QStringList{"a.txt", "b.txt", "-l1"} << "/w/a.txt" << "/w/b.txt" << 1 << 1;
        QTest::newRow("longer option") << QStringList{"-l1x", "5", "a.txt", "b.txt"} << "/w/a.txt" << "/w/b.txt"
                                       << 5 << 1;
        // Not a number: the line would be 0, which no file has.
        QTest::newRow("line not a number") << QStringList{"-l1", "abc", "a.txt", "b.txt"} << "/w/a.txt"
                                           << "/w/b.txt" << 1 << 1;
        QTest::newRow("three names") << QStringList{"a.txt", "b.txt", "c.txt"} << "/w/a.txt" << "/w/c.txt" << 1 << 1;
        QTest::newRow("one name") << QStringList{"a.txt"} << "/w/a.txt" << "" << 1 << 1;
        QTest::newRow("quoted, absolute") << QStringList{"\"/x/a b.txt\"", "../b.txt"} << "/x/a b.txt" << "/b.txt"
                                          << 1 << 1;
        QTest::newRow("nothing") << QStringList{} << "" << "" << 1 << 1;
    }

    void commandLine()
    {
        QFETCH(QStringList, arguments);
        StartParams p = StartParams::fromCommandLine(arguments);
        p.normalize(QStringLiteral("/w"));
        QTEST(p.left, "left");
        QTEST(p.right, "right");
        QTEST(p.leftLine, "leftLine");
        QTEST(p.rightLine, "rightLine");
    }

    void paramFileWinsAndIsDeleted()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        {
            QSettings ini(folder + "mekkelpara.ini", QSettings::IniFormat);
            ini.setValue("fname1", "/data/左.txt");
            ini.setValue("fname2", "/data/right.txt");
            ini.setValue("line1", 12);
            ini.setValue("line2", 40);
        }
        const StartParams p = StartParams::read(folder, {"x.txt", "y.txt"}, "/w");
        QCOMPARE(p.left, QString("/data/左.txt"));
        QCOMPARE(p.right, QString("/data/right.txt"));
        QCOMPARE(p.leftLine, 12);
        QCOMPARE(p.rightLine, 40);
        QVERIFY(!QFileInfo::exists(folder + "mekkelpara.ini"));
    }

    void paramFileWithOneNameChoosesBackups()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        writeFile(folder + "mekkelpara.ini", "[General]\nfname1=/data/a.txt\nline1=0\n");
        const StartParams p = StartParams::read(folder, {}, "/w");
        QVERIFY(p.chooseBackup());
        QCOMPARE(p.left, QString("/data/a.txt"));
        QCOMPARE(p.leftLine, 1);
        QVERIFY(!QFileInfo::exists(folder + "mekkelpara.ini"));
    }

    void commandLineWithoutParamFile()
    {
        QTemporaryDir dir;
        const StartParams p = StartParams::read(dir.path() + '/', {"-l2", "3", "a", "b"}, "/w");
        QCOMPARE(p.left, QString("/w/a"));
        QCOMPARE(p.right, QString("/w/b"));
        QCOMPARE(p.rightLine, 3);
    }

    // Before, a FIFO in the parameter file's place blocked the start for
    // good; now it is refused by name and the command line is used.
    void paramFileThatIsNoRegularFileIsRefused()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        const QString para = folder + "mekkelpara.ini";
        QVERIFY(::mkfifo(QFile::encodeName(para).constData(), 0600) == 0);
        const StartParams p = StartParams::read(folder, {"a", "b"}, "/w");
        QCOMPARE(p.left, QString("/w/a"));
        QCOMPARE(p.right, QString("/w/b"));
        QVERIFY2(p.refusedParaFile.contains(para), qPrintable(p.refusedParaFile));
        QVERIFY(!QFileInfo::exists(para));
    }
};

QTEST_GUILESS_MAIN(TestStartParams)
#include "tst_startparams.moc"
