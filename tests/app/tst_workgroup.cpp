// Workgroup files and the launcher files that open them.

#include "app/launcherfile.h"
#include "app/workgroup.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestWorkgroup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void unnamedTabKeepsLaterFiles()
    {
        const QString ini = path("gap.ini");
        QVERIFY(Workgroup::write(ini, {"/w/a.txt", QString(), "/w/b.txt"}, 2).ok());
        QSettings raw(ini, QSettings::IniFormat);
        QCOMPARE(raw.value("count").toInt(), 3);
        QVERIFY(!raw.contains("file01"));
        const WorkgroupContents read = Workgroup::read(ini);
        QCOMPARE(read.files, QStringList({"/w/a.txt", "/w/b.txt"}));
        QCOMPARE(read.currentTab, 2);
    }

    void olderLongerWorkgroupLeavesNoStaleKeys()
    {
        const QString ini = path("reuse.ini");
        QVERIFY(Workgroup::write(ini, {"/old/1", "/old/2", "/old/3", "/old/4"}, 3).ok());
        QVERIFY(Workgroup::write(ini, {"/new/1", QString()}, 0).ok());
        const WorkgroupContents read = Workgroup::read(ini);
        QCOMPARE(read.count, 2);
        QCOMPARE(read.files, QStringList({"/new/1"}));
        QVERIFY(!QSettings(ini, QSettings::IniFormat).contains("file02"));
    }

    void japaneseNamesRoundTrip()
    {
        const QString ini = path("日本語.ini");
        QVERIFY(Workgroup::write(ini, {"/作業/メモ 1.txt"}, 0).ok());
        QCOMPARE(Workgroup::read(ini).files, QStringList({"/作業/メモ 1.txt"}));
    }

    void missingCountReadsOneTab()
    {
        const QString ini = path("bare.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[General]\nfile00=/x/a.txt\nfile01=/x/b.txt\n");
        f.close();
        const WorkgroupContents read = Workgroup::read(ini);
        QCOMPARE(read.files, QStringList({"/x/a.txt"}));
        QCOMPARE(read.currentTab, 1);
    }

    void resolvePath_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("program folder") << "wkgrp/a.ini" << "/app/wkgrp/a.ini";
        QTest::newRow("backslashes") << "wkgrp\\a.ini" << "/app/wkgrp/a.ini";
        QTest::newRow("absolute") << "/home/u/wkgrp/a.ini" << "/home/u/wkgrp/a.ini";
        QTest::newRow("relative elsewhere") << "other/a.ini" << "other/a.ini";
    }

    void resolvePath()
    {
        QFETCH(QString, given);
        QFETCH(QString, resolved);
        QCOMPARE(Workgroup::resolvePath(given, "/app/"), resolved);
    }

    void execArgumentQuoting_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("blank") << "/w/my group.ini" << "\"/w/my group.ini\"";
        QTest::newRow("double quote") << "/w/a\"b.ini" << "\"/w/a\\\"b.ini\"";
        QTest::newRow("shell characters") << "/w/$(rm x)`y`.ini" << "\"/w/\\$(rm x)\\`y\\`.ini\"";
        QTest::newRow("field code") << "/w/%f.ini" << "\"/w/%%f.ini\"";
        QTest::newRow("backslash") << "/w/a\\b.ini" << "\"/w/a\\\\b.ini\"";
    }

    void execArgumentQuoting()
    {
        QFETCH(QString, argument);
        QFETCH(QString, quoted);
        QCOMPARE(LauncherFile::quoteExecArgument(argument), quoted);
    }

    void launcherStartsEditorWithWorkgroup()
    {
        const LauncherFile::Result r =
            LauncherFile::write(dir.path(), "my group", "/opt/tavrin/tavrin", {"-w", "/w/my group.ini"}, "/opt/tavrin/");
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.path, path("my group.desktop"));
        QFile f(r.path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(f.readAll());
        QVERIFY(text.startsWith("[Desktop Entry]\n"));
        QVERIFY(text.contains("\nExec=\"/opt/tavrin/tavrin\" \"-w\" \"/w/my group.ini\"\n"));
        QVERIFY(text.contains("\nPath=/opt/tavrin/\n"));
        QVERIFY(QFile::permissions(r.path) & QFile::ExeOwner);
    }

    void launcherBackslashIsEscapedTwice()
    {
        // Exec quoting doubles it, and the value escaping doubles it again.
        const QString text = LauncherFile::entryText("g", "/t", {"a\\b"}, QString());
        QVERIFY(text.contains("Exec=\"/t\" \"a\\\\\\\\b\"\n"));
    }

    void launcherIntoMissingFolderFails()
    {
        const LauncherFile::Result r = LauncherFile::write(path("nowhere"), "g", "/t", {}, QString());
        QVERIFY(!r.ok);
        QVERIFY(!r.message.isEmpty());
        QVERIFY(!QFile::exists(path("nowhere/g.desktop")));
    }
};

QTEST_GUILESS_MAIN(TestWorkgroup)
#include "tst_workgroup.moc"
