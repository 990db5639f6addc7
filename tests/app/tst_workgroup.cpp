// Workgroup files and the launcher files that open them.

#include "app/launcherfile.h"
#include "app/workgroup.h"
#include "common/killedsave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

// Exercises saving a list of tabs to an INI file and loading it back, and building the desktop
// entry that starts the editor on such a list. The tests write through Workgroup::write or as raw
// bytes, then look at the outcome through Workgroup::read or QSettings, so that both the stored
// keys and their reading are checked. They share one temporary folder that is not emptied between
// them, so a new test needs file names of its own. QtTest runs initTestCase first and skips the
// tests when it fails.
class TestWorkgroup : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }

    // Puts exact bytes on disk, for keys that Workgroup::write would not produce. The result is
    // empty when the file cannot be opened or takes fewer bytes than given, so callers check it
    // first. The QFile closes on return, which flushes the bytes before the caller reads them.
    QString writeRaw(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return QString();
        return f.fileName();
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void unnamedTabKeepsLaterFiles()
    {
        const QString ini = path("gap.ini");
        QVERIFY(Workgroup::write(ini, {"/w/a.txt", QString(), "/w/b.txt"}, 2).ok());
        QSettings raw(ini, QSettings::IniFormat);
        QCOMPARE(raw.value("count").toInt(), 3);
        // The gap shows as an absent key, not as a key with an empty value; "count" still includes
        // it.
        QVERIFY(!raw.contains("file01"));
        const WorkgroupContents read = Workgroup::read(ini).contents;
        QCOMPARE(read.files, QStringList({"/w/a.txt", "/w/b.txt"}));
        // currentTab counts tabs, gaps included: here it is 2 while files has only indexes 0 and
        // 1. It must not be used as an index into files.
        QCOMPARE(read.currentTab, 2);
    }

    void olderLongerWorkgroupLeavesNoStaleKeys()
    {
        const QString ini = path("reuse.ini");
        QVERIFY(Workgroup::write(ini, {"/old/1", "/old/2", "/old/3", "/old/4"}, 3).ok());
        // Four tabs are replaced by two, the second unnamed. A leftover file01 lies below the new
        // count of 2 and would come back as "/old/2".
        QVERIFY(Workgroup::write(ini, {"/new/1", QString()}, 0).ok());
        const WorkgroupContents read = Workgroup::read(ini).contents;
        QCOMPARE(read.count, 2);
        QCOMPARE(read.files, QStringList({"/new/1"}));
        // A leftover file02 would be hidden from the read by the count, so the stored keys are
        // looked at directly.
        QVERIFY(!QSettings(ini, QSettings::IniFormat).contains("file02"));
    }

    // Non-ASCII characters are tried both in the name of the INI file and in a stored value, which
    // also holds a blank.
    void japaneseNamesRoundTrip()
    {
        const QString ini = path("日本語.ini");
        QVERIFY(Workgroup::write(ini, {"/作業/メモ 1.txt"}, 0).ok());
        QCOMPARE(Workgroup::read(ini).contents.files, QStringList({"/作業/メモ 1.txt"}));
    }

    void missingCountReadsOneTab()
    {
        const QString ini = path("bare.ini");
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[General]\nfile00=/x/a.txt\nfile01=/x/b.txt\n");
        // Closing flushes the buffered text; without it the read below could find an empty file.
        f.close();
        const WorkgroupContents read = Workgroup::read(ini).contents;
        // Without "count" one tab is assumed, so file00 is taken and file01 is ignored although
        // its key is there.
        QCOMPARE(read.files, QStringList({"/x/a.txt"}));
        // The absent "tabno" reads as 1, not 0.
        QCOMPARE(read.currentTab, 1);
    }

    // A count of a billion tabs with three keys: the read looks at the keys
    // held, not at every claimed index.
    void hugeCountReadsTheKeysHeld()
    {
        // Tabs count from 0, so 999999999 is the last index that a count of 1000000000 allows.
        const QString ini = writeRaw("huge.ini",
            "[General]\ncount=1000000000\ntabno=5\nfile00=/x/a.txt\nfile05=/x/b.txt\nfile999999999=/x/c.txt\n");
        QVERIFY(!ini.isEmpty());
        const WorkgroupRead read = Workgroup::read(ini);
        QVERIFY(read.ok());
        QCOMPARE(read.contents.files, QStringList({"/x/a.txt", "/x/b.txt", "/x/c.txt"}));
        // tabno=5 is matched to the key file05, which is the second entry of files; a lookup by
        // position in the list would miss it.
        QCOMPARE(read.contents.currentFile, QString("/x/b.txt"));
    }

    // Only the exact key of a tab below "count" names a file, in tab order
    // whatever the order of the keys in the file.
    void onlyTabKeysNameFiles()
    {
        // With count=12 the last valid key is file11, and file12 is the first one beyond. Numbers
        // below ten need two digits, so file1 is not taken for file01.
        const QString ini = writeRaw("stray.ini",
            "[General]\ncount=12\ntabno=0\nfile11=/x/last.txt\nfile1=/x/one-digit.txt\nfile12=/x/beyond.txt\n"
            "file-1=/x/negative.txt\nfilex=/x/letter.txt\nfile03=/x/third.txt\nfile00=/x/first.txt\n");
        QVERIFY(!ini.isEmpty());
        const WorkgroupContents read = Workgroup::read(ini).contents;
        QCOMPARE(read.files, QStringList({"/x/first.txt", "/x/third.txt", "/x/last.txt"}));
        QCOMPARE(read.currentFile, QString("/x/first.txt"));
    }

    // The current tab was unnamed, or lies beyond the tabs: no current file.
    void currentFileOfTheSavedTab_data()
    {
        QTest::addColumn<int>("tabno");
        QTest::addColumn<QString>("currentFile");
        // Tab 2 is "/w/b.txt" although only two names are stored: the gap at tab 1 keeps its
        // number.
        QTest::newRow("named tab after a gap") << 2 << "/w/b.txt";
        QTest::newRow("unnamed tab") << 1 << QString();
        QTest::newRow("beyond the tabs") << 7 << QString();
    }

    // The rows rewrite one file with the same three tabs; only the saved tab number differs.
    void currentFileOfTheSavedTab()
    {
        QFETCH(int, tabno);
        QFETCH(QString, currentFile);
        const QString ini = path("current.ini");
        QVERIFY(Workgroup::write(ini, {"/w/a.txt", QString(), "/w/b.txt"}, tabno).ok());
        QCOMPARE(Workgroup::read(ini).contents.currentFile, currentFile);
    }

    // A FIFO in the workgroup's place would block its reader for good.
    void fifoIsRefused()
    {
        const QString fifo = path("fifo.ini");
        // mkfifo takes the name as bytes in the file system's encoding and returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const WorkgroupRead read = Workgroup::read(fifo);
        QVERIFY(!read.ok());
        QCOMPARE(read.file.status, RegularFile::ReadResult::NotRegular);
        // The message has to name the refused path, so that the user can tell which file is meant.
        QVERIFY(read.file.message().contains(fifo));
        QVERIFY(read.contents.files.isEmpty());
    }

    // A file that is not there has a status of its own, apart from NotRegular. No test may create
    // none.ini.
    void missingFileIsMissing()
    {
        const WorkgroupRead read = Workgroup::read(path("none.ini"));
        QCOMPARE(read.file.status, RegularFile::ReadResult::Missing);
    }

    void resolvePath_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("resolved");
        QTest::newRow("program folder") << "wkgrp/a.ini" << "/app/wkgrp/a.ini";
        QTest::newRow("backslashes") << "wkgrp\\a.ini" << "/app/wkgrp/a.ini";
        QTest::newRow("absolute") << "/home/u/wkgrp/a.ini" << "/home/u/wkgrp/a.ini";
        // Only a relative path under wkgrp is joined to the program folder; another relative path
        // is left as given.
        QTest::newRow("relative elsewhere") << "other/a.ini" << "other/a.ini";
    }

    void resolvePath()
    {
        QFETCH(QString, given);
        QFETCH(QString, resolved);
        // The program folder is passed with its final slash, and the result must not double it.
        QCOMPARE(Workgroup::resolvePath(given, "/app/"), resolved);
    }

    void execArgumentQuoting_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("blank") << "/w/my group.ini" << "\"/w/my group.ini\"";
        QTest::newRow("double quote") << "/w/a\"b.ini" << "\"/w/a\\\"b.ini\"";
        // Inside the double quotes, "$" and the backtick each get a backslash, while blanks and
        // parentheses need none.
        QTest::newRow("shell characters") << "/w/$(rm x)`y`.ini" << "\"/w/\\$(rm x)\\`y\\`.ini\"";
        // A single "%" would start a field code in an Exec line, so a literal one is written as
        // "%%".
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
        // Every argument is quoted, even "-w", which has no character that needs it.
        QVERIFY(text.contains("\nExec=\"/opt/tavrin/tavrin\" \"-w\" \"/w/my group.ini\"\n"));
        QVERIFY(text.contains("\nPath=/opt/tavrin/\n"));
        QVERIFY(QFile::permissions(r.path) & QFile::ExeOwner);
    }

    void launcherBackslashIsEscapedTwice()
    {
        // Exec quoting doubles it, and the value escaping doubles it again.
        const QString text = LauncherFile::entryText("g", "/t", {"a\\b"}, QString());
        // The literal stands for four backslashes in the file: the argument's one becomes two,
        // then four.
        QVERIFY(text.contains("Exec=\"/t\" \"a\\\\\\\\b\"\n"));
    }

    // A launcher whose name is a chain of links is written at the chain's
    // end, as every file of ours: the links stay links.
    void launcherThroughLinksWritesTheirTarget()
    {
        QVERIFY(QDir().mkpath(path("real")));
        // Both link texts are relative to the folder holding the link, and the target does not
        // exist yet: the write has to create it through two links.
        QVERIFY(QFile::link("real/target.desktop", path("middle.desktop")));
        QVERIFY(QFile::link("middle.desktop", path("linked.desktop")));
        const LauncherFile::Result r = LauncherFile::write(dir.path(), "linked", "/t", {}, QString());
        QVERIFY2(r.ok, qPrintable(r.message));
        // A writer that renamed its new file over the launcher's name would leave a regular file
        // here instead of the link.
        QVERIFY(QFileInfo(path("linked.desktop")).isSymLink());
        QVERIFY(QFileInfo(path("middle.desktop")).isSymLink());
        QFile f(path("real/target.desktop"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("[Desktop Entry]\n"));
        QVERIFY(QFile::permissions(path("real/target.desktop")) & QFile::ExeOwner);
    }

    // A launcher written by a process killed at any of its steps: the name
    // never holds it without the owner's right to run it.
    void killedLauncherWriteNeverShowsItUnrunnable()
    {
        std::unique_ptr<QTemporaryDir> folder;
        bool sawLauncher = false;
        // The setup callback replaces the folder, and dropping the old QTemporaryDir removes what
        // an earlier run left in it.
        const int killed = killAtEveryStep([&] { folder = std::make_unique<QTemporaryDir>(); },
            [&] { return LauncherFile::write(folder->path(), "g", "/opt/tavrin/tavrin", {"-w", "/w/g.ini"}, QString()).ok; },
            [&](bool) {
                const QString launcher = folder->path() + "/g.desktop";
                // No launcher under the name is a valid outcome of a killed write; only one that
                // is visible has to be complete and runnable.
                if (!QFileInfo::exists(launcher))
                    return;
                sawLauncher = true;
                QVERIFY(QFile::permissions(launcher) & QFile::ExeOwner);
                QFile f(launcher);
                QVERIFY(f.open(QIODevice::ReadOnly));
                // "Terminal=false" is the entry's last line, so finding it at the end shows that
                // the text was not cut short.
                QVERIFY(f.readAll().endsWith("Terminal=false\n"));
            });
        QVERIFY(killed > 0);
        // Without a launcher seen at least once, the checks above would have passed without ever
        // running.
        QVERIFY(sawLauncher);
    }

    void launcherIntoMissingFolderFails()
    {
        const LauncherFile::Result r = LauncherFile::write(path("nowhere"), "g", "/t", {}, QString());
        QVERIFY(!r.ok);
        QVERIFY(!r.message.isEmpty());
        // The missing folder must not be created on the way to the failure.
        QVERIFY(!QFile::exists(path("nowhere/g.desktop")));
    }
};

QTEST_GUILESS_MAIN(TestWorkgroup)
#include "tst_workgroup.moc"
