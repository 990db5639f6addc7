#include "core/settings/parainifile.h"
#include "common/files.h"
#include "common/testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QtTest>

#include <unistd.h>

class TestParaIniFile : public QObject
{
    Q_OBJECT

private slots:
    void path()
    {
        TestAppDir dir;
        QCOMPARE(ParaIniFile::path(QStringLiteral("mekkel")), dir.path() + QStringLiteral("mekkelpara.ini"));
        QCOMPARE(ParaIniFile::path(QStringLiteral("pelquor")), dir.path() + QStringLiteral("pelquorpara.ini"));
    }

    // The compare program reads the four keys at top level with QSettings
    // and no codec; names outside ASCII travel as QSettings escapes.
    void compareFile()
    {
        TestAppDir dir;
        // A stale file of an earlier start: its other keys must not survive.
        dir.write(QStringLiteral("mekkelpara.ini"), "[General]\nfname2=/old/right.txt\nstale=1\n");
        const QString left = QString::fromUtf8("/home/u/日本語 フォルダ/a \"b\".txt");
        const ParaIniFile::Result r = ParaIniFile::writeCompare(left, QString(), 12, 1);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.path, dir.path() + QStringLiteral("mekkelpara.ini"));

        QSettings ini(r.path, QSettings::IniFormat);
        QCOMPARE(ini.allKeys(), (QStringList{"fname1", "fname2", "line1", "line2"}));
        QCOMPARE(ini.value("fname1").toString(), left);
        QCOMPARE(ini.value("fname2", "unset").toString(), QString());
        QCOMPARE(ini.value("line1").toInt(), 12);
        QCOMPARE(ini.value("line2").toInt(), 1);

        const QByteArray raw = readFile(r.path);
        QVERIFY2(raw.startsWith("[General]\n"), raw.constData());
        QVERIFY2(raw.contains("line1=12\n"), raw.constData());
        // No codec: pure ASCII with escapes.
        QVERIFY2(raw.contains("\\x65e5\\x672c\\x8a9e"), raw.constData());
        for (char c : raw)
            QVERIFY(uchar(c) < 0x80);
    }

    void grepFile()
    {
        TestAppDir dir;
        const QStringList folders = {QStringLiteral("/work/src/bak/")};
        const QString word = QString::fromUtf8("検索, \"語\"");
        const ParaIniFile::Result r =
            ParaIniFile::writeGrep(QStringLiteral("slenwick"), folders, QStringLiteral("a.txt.bak*"), word);
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.path, dir.path() + QStringLiteral("slenwickpara.ini"));
        QSettings ini(r.path, QSettings::IniFormat);
        QCOMPARE(ini.allKeys(), (QStringList{"findword", "mask", "pathlist"}));
        QCOMPARE(ini.value("pathlist").toStringList(), folders);
        QCOMPARE(ini.value("mask").toString(), QStringLiteral("a.txt.bak*"));
        QCOMPARE(ini.value("findword").toString(), word);
    }

    // A link planted at the parameter file's name is replaced by the file;
    // what it pointed to is not written.
    void plantedLinkIsNotFollowed()
    {
        TestAppDir dir;
        dir.write(QStringLiteral("victim.txt"), "must stay");
        QCOMPARE(::symlink("victim.txt", QFile::encodeName(dir.path() + "mekkelpara.ini").constData()), 0);
        const ParaIniFile::Result r = ParaIniFile::writeCompare(QStringLiteral("/a"), QStringLiteral("/b"), 1, 2);
        QVERIFY2(r.ok, qPrintable(r.message));
        QVERIFY(!QFileInfo(r.path).isSymLink());
        QCOMPARE(dir.read(QStringLiteral("victim.txt")), QByteArray("must stay"));
        QCOMPARE(QSettings(r.path, QSettings::IniFormat).value("fname2").toString(), QStringLiteral("/b"));
    }

    // A program folder that cannot take the file (a file stands where a
    // folder should be; permissions would not stop root): a message.
    void unwritableFolder()
    {
        TestAppDir dir;
        dir.write(QStringLiteral("blocker"), "a file");
        qputenv("TAVRIN_APPDIR", QFile::encodeName(dir.path() + QStringLiteral("blocker/sub")));
        const ParaIniFile::Result r = ParaIniFile::writeCompare(QStringLiteral("/a"), QString(), 1, 1);
        QVERIFY(!r.ok);
        QVERIFY2(r.message.contains(QStringLiteral("パラメータファイル")), qPrintable(r.message));
        QCOMPARE(dir.read(QStringLiteral("blocker")), QByteArray("a file"));
    }

    // A sibling program that is not there: a message for the user; the
    // parameter file stays.
    void missingProgram()
    {
        TestAppDir dir;
        QVERIFY(ParaIniFile::writeCompare(QStringLiteral("/a"), QString(), 1, 1).ok);
        const ParaIniFile::Result r = ParaIniFile::start(QStringLiteral("no-such-sibling"));
        QVERIFY(!r.ok);
        QVERIFY(!r.message.isEmpty());
        QVERIFY(QFileInfo::exists(dir.path() + QStringLiteral("mekkelpara.ini")));
    }
};

QTEST_GUILESS_MAIN(TestParaIniFile)
#include "tst_parainifile.moc"
