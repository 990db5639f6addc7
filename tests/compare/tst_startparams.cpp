/*
 * Settles which two files a start compares and at which lines, and checks the answer for both
 * sources: the argument list and mekkelpara.ini in the program folder. The commandLine cases parse
 * with fromCommandLine and then call normalize with "/w" as the working folder; the other tests go
 * through read, which chooses between the two sources. A name in the arguments rules the parameter
 * file out, and options alone do not. Tests that need a parameter file write it into a temporary
 * folder of their own before calling read, and several check that it is gone afterwards.
 */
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
    // The expected values hold after both parsing and normalizing: names are absolute paths below
    // /w, and a line that is not given is 1. QtTest runs this slot before commandLine, which
    // fetches the columns by name, so the names and types must agree in both.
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
        // An option's value is a number: without one, the option is a name.
        QTest::newRow("option last") << QStringList{"a.txt", "-l1"} << "/w/a.txt" << "/w/-l1" << 1 << 1;
        // Only the whole argument is an option: these are files.
        QTest::newRow("longer option") << QStringList{"-l1x", "5", "a.txt", "b.txt"} << "/w/-l1x" << "/w/b.txt"
                                       << 1 << 1;
        QTest::newRow("name that begins like an option, then a number")
            << QStringList{"-l1.txt", "2"} << "/w/-l1.txt" << "/w/2" << 1 << 1;
        // Neither -l2.txt nor 7 is taken as an option or its value, so there are three names; the
        // first becomes left and the last right, which is why 7 is expected and -l2.txt appears on
        // neither side.
        QTest::newRow("name that begins like the right option, then a number")
            << QStringList{"a.txt", "-l2.txt", "7"} << "/w/a.txt" << "/w/7" << 1 << 1;
        QTest::newRow("line not a number") << QStringList{"-l1", "abc"} << "/w/-l1" << "/w/abc" << 1 << 1;
        QTest::newRow("name that begins like an option")
            << QStringList{"-l1.txt", "r.txt"} << "/w/-l1.txt" << "/w/r.txt" << 1 << 1;
        // -5 is still a number, so it is taken as the value of -l2 and not as a name; a and b
        // remain as the names, and the line goes from -5 up to 1.
        QTest::newRow("negative line raised to 1") << QStringList{"-l2", "-5", "a", "b"} << "/w/a" << "/w/b" << 1 << 1;
        QTest::newRow("names after --")
            << QStringList{"-l1", "3", "--", "-l2", "7"} << "/w/-l2" << "/w/7" << 3 << 1;
        // Only the first -- ends the options; the second is already a file name.
        QTest::newRow("-- as the only option") << QStringList{"--", "--", "b"} << "/w/--" << "/w/b" << 1 << 1;
        QTest::newRow("three names") << QStringList{"a.txt", "b.txt", "c.txt"} << "/w/a.txt" << "/w/c.txt" << 1 << 1;
        // A missing name stays empty: it must not turn into the working folder /w, or a start with
        // one name would look like one with two.
        QTest::newRow("one name") << QStringList{"a.txt"} << "/w/a.txt" << "" << 1 << 1;
        // An absolute name ignores the working folder, and the parent step is worked out against
        // it: /w/../b.txt is /b.txt.
        QTest::newRow("absolute, parent") << QStringList{"/x/a b.txt", "../b.txt"} << "/x/a b.txt" << "/b.txt"
                                          << 1 << 1;
        // A name is the file the system passed: a quote is part of it.
        QTest::newRow("quote inside a name") << QStringList{"q\"x.txt", "r.txt"} << "/w/q\"x.txt" << "/w/r.txt"
                                             << 1 << 1;
        QTest::newRow("quotes around a name") << QStringList{"\"a.txt\"", "b.txt"} << "/w/\"a.txt\""
                                              << "/w/b.txt" << 1 << 1;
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

    // Without arguments the parameter file is the only source, so all four values must come from
    // it, including a name outside ASCII.
    void paramFileOfAStartWithoutNamesIsReadAndDeleted()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        {
            // The inner block matters: QSettings writes its pending values to disk at the latest
            // when it is destroyed, so it has to go before read looks for the file.
            QSettings ini(folder + "mekkelpara.ini", QSettings::IniFormat);
            ini.setValue("fname1", "/data/左.txt");
            ini.setValue("fname2", "/data/right.txt");
            ini.setValue("line1", 12);
            ini.setValue("line2", 40);
        }
        const StartParams p = StartParams::read(folder, {}, "/w");
        QCOMPARE(p.left, QString("/data/左.txt"));
        QCOMPARE(p.right, QString("/data/right.txt"));
        QCOMPARE(p.leftLine, 12);
        QCOMPARE(p.rightLine, 40);
        QVERIFY(!QFileInfo::exists(folder + "mekkelpara.ini"));
    }

    // A parameter file left from an earlier start that never read it is no
    // part of a start that names its files: they are compared, and the file
    // is removed unread.
    void namesOnTheCommandLineWinOverALeftoverParamFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("leftLine");
        // The leftover file below says line1=3, so the expected 1 shows that not even its line
        // number is mixed into a start that names files.
        QTest::newRow("two names") << QStringList{"p1.txt", "p2.txt"} << "/w/p1.txt" << "/w/p2.txt" << 1;
        QTest::newRow("names and a line") << QStringList{"-l1", "7", "p1.txt", "p2.txt"} << "/w/p1.txt"
                                          << "/w/p2.txt" << 7;
        // The right side stays empty although the leftover file has an fname2: a missing name is
        // not filled in from there.
        QTest::newRow("one name") << QStringList{"p1.txt"} << "/w/p1.txt" << "" << 1;
    }

    void namesOnTheCommandLineWinOverALeftoverParamFile()
    {
        QFETCH(QStringList, arguments);
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        // The write is checked because without the file the test would pass and prove nothing
        // about a leftover one.
        QVERIFY(writeFile(folder + "mekkelpara.ini",
            "[General]\nfname1=/etc/hostname\nfname2=/etc/os-release\nline1=3\n"));
        const StartParams p = StartParams::read(folder, arguments, "/w");
        QTEST(p.left, "left");
        QTEST(p.right, "right");
        QTEST(p.leftLine, "leftLine");
        // Leaving the file unread is no refusal, so nothing is reported about it.
        QVERIFY(p.refusedParaFile.isEmpty());
        QVERIFY(!QFileInfo::exists(folder + "mekkelpara.ini"));
    }

    // The file's own quoting, as the parameter file's values may carry it,
    // is undone; a quote inside a name stays.
    // "L/../g.txt" with L a link to real/sub names real/g.txt, the file
    // `cat` reads, from the command line and from the parameter file alike.
    void parentAfterALinkedFolderIsTheKernels_data()
    {
        QTest::addColumn<bool>("paraFile");
        QTest::newRow("command line") << false;
        QTest::newRow("parameter file") << true;
    }

    // Cleaning the path as text would drop "L/.." and give base/g.txt. Following the link first
    // gives real/sub/.., which is real. Neither g.txt nor r.txt is created, so the result must not
    // depend on the files being there.
    void parentAfterALinkedFolderIsTheKernels()
    {
        QFETCH(bool, paraFile);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The temporary folder may itself lie behind a link; with its canonical path as base, the
        // expected paths below hold only the link made here.
        const QString base = QFileInfo(dir.path()).canonicalFilePath();
        QVERIFY(QDir(base).mkpath("real/sub"));
        // The link's target is relative, so it is resolved from the folder that holds L, which is
        // base.
        QVERIFY(QFile::link("real/sub", base + "/L"));
        const QString folder = base + "/prog/";
        QVERIFY(QDir(base).mkpath("prog"));
        // One relative and one absolute name: the first is resolved against base, the working
        // folder given to read, the second stands on its own.
        QStringList arguments{"L/../g.txt", base + "/L/../r.txt"};
        if (paraFile) {
            QSettings ini(folder + "mekkelpara.ini", QSettings::IniFormat);
            ini.setValue("fname1", arguments.at(0));
            ini.setValue("fname2", arguments.at(1));
            // The arguments must be empty here, since names in them would win and the parameter
            // file would go unread.
            arguments.clear();
        }
        const StartParams p = StartParams::read(folder, arguments, base);
        QCOMPARE(p.left, base + "/real/g.txt");
        QCOMPARE(p.right, base + "/real/r.txt");
    }

    void paramFileNames_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("left");
        QTest::newRow("plain") << "/data/a b.txt" << "/data/a b.txt";
        QTest::newRow("quoted") << "\"/data/a b.txt\"" << "/data/a b.txt";
        QTest::newRow("quote inside") << "/data/q\"x.txt" << "/data/q\"x.txt";
        // A lone quote is the first and the last character at once, but not a pair. It stays as a
        // name of one character, relative to /w.
        QTest::newRow("one quote") << "\"" << "/w/\"";
        // Quotes are undone only as a pair around the whole name.
        QTest::newRow("quote at the end only") << "/data/a b.txt\"" << "/data/a b.txt\"";
        // With the quote kept, the name no longer begins with a slash, so it counts as relative
        // and goes below /w.
        QTest::newRow("quote at the start only") << "\"/data/a b.txt" << "/w/\"/data/a b.txt";
    }

    void paramFileNames()
    {
        QFETCH(QString, written);
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        {
            QSettings ini(folder + "mekkelpara.ini", QSettings::IniFormat);
            ini.setValue("fname1", written);
            ini.setValue("fname2", "/data/r.txt");
        }
        const StartParams p = StartParams::read(folder, {}, "/w");
        QTEST(p.left, "left");
        QCOMPARE(p.right, QString("/data/r.txt"));
    }

    // One name in the file leaves the other side open, which chooseBackup reports. The line1=0
    // lies below the first line and comes back as 1.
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
    // good; now it is refused by name (or not looked at, when the command
    // line names the files) and removed.
    void paramFileThatIsNoRegularFileIsRefused()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + '/';
        const QString para = folder + "mekkelpara.ini";
        // Opening a FIFO to read waits until something opens it to write, and nothing here does,
        // so a read that simply opened it would hang the test.
        QVERIFY(::mkfifo(QFile::encodeName(para).constData(), 0600) == 0);
        const StartParams p = StartParams::read(folder, {"-l1", "4"}, "/w");
        QVERIFY(p.left.isEmpty());
        QCOMPARE(p.leftLine, 4);
        QVERIFY2(p.refusedParaFile.contains(para), qPrintable(p.refusedParaFile));
        QVERIFY(!QFileInfo::exists(para));

        // This succeeds only if the first read removed the FIFO, since mkfifo fails on a path that
        // exists.
        QVERIFY(::mkfifo(QFile::encodeName(para).constData(), 0600) == 0);
        const StartParams named = StartParams::read(folder, {"a", "b"}, "/w");
        QCOMPARE(named.left, QString("/w/a"));
        QCOMPARE(named.right, QString("/w/b"));
        QVERIFY(named.refusedParaFile.isEmpty());
        QVERIFY(!QFileInfo::exists(para));
    }
};

QTEST_GUILESS_MAIN(TestStartParams)
#include "tst_startparams.moc"
