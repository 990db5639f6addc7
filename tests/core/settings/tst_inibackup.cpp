/*
 * Tests the frame through which ini files are written: IniFile::write() takes the lock beside the
 * file, hands the caller a QSettings on a private working copy, and puts the result in place only
 * if it is whole. Around this it covers the daily rotation of ".bak" files, the rewrite to a
 * byte-order mark and LF, and the results and messages of failed writes. The rotation depends on a
 * clock that init() fixes before each test and cleanup() takes away. Several tests fork, because a
 * kill, a mount or another user must not touch the test process itself.
 */
#include "core/settings/inifile.h"
#include "core/settings/iniworkfolder.h"
#include "core/settings/stagedfile.h"
#include "common/fifoguard.h"
#include "common/fileopenwatch.h"
#include "common/environmentset.h"
#include "common/filesizelimit.h"
#include "common/scratchplaces.h"
#include "common/testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>
#include <QSettings>
#include <QTextCodec>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A value QSettings has no ini form for: it has no stream operators.
struct NoIniForm {
    int n = 0;
};

// Qt Test stores row values in QVariants, so a type used as a column, or passed to
// QVariant::fromValue(), must be declared to the meta-type system.
Q_DECLARE_METATYPE(IniFile::Backup)
Q_DECLARE_METATYPE(NoIniForm)

namespace {

const QByteArray Bom("\xEF\xBB\xBF");

// invalidChars counts sequences that do not decode, remainingChars a sequence cut off at the end
// of the data. Without the second test a file that ends in the middle of a character would pass.
bool isUtf8(const QByteArray& bytes)
{
    QTextCodec::ConverterState state;
    QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    return state.invalidChars == 0 && state.remainingChars == 0;
}

// Hidden brings in the dot names of work folders, and System brings in FIFOs and links to nothing,
// which QDir otherwise leaves out. A leftover of any such kind thus shows up in the comparisons.
QStringList entriesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

QStringList filesIn(const TestAppDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
}

// A fixed "now" for the rotation.
const QDateTime Today(QDate(2030, 6, 15), QTime(12, 0));

void setModified(const QString& path, const QDateTime& time)
{
    QFile f(path);
    // ReadWrite keeps the contents, where WriteOnly alone would empty the file. setFileTime()
    // works only on an open file.
    QVERIFY2(f.open(QIODevice::ReadWrite), qPrintable(path));
    QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
}

QDateTime modified(const QString& path)
{
    return QFileInfo(path).lastModified();
}

// Which of the files ".bak1" to ".bak4" exist, with their contents, as
// "1:a 2:b".
QString backups(const TestAppDir& dir)
{
    QStringList found;
    // A number that is missing is simply left out, so a gap can be read from the text: "1:b1 3:b3"
    // means that there is no .bak2.
    for (int n = 1; n <= 4; ++n) {
        const QString name = QStringLiteral("t.ini.bak%1").arg(n);
        if (QFileInfo::exists(dir.path() + name))
            found << QStringLiteral("%1:%2").arg(n).arg(QString::fromUtf8(dir.read(name)));
    }
    return found.join(' ');
}

}  // namespace

class TestIniBackup : public QObject
{
    Q_OBJECT

private slots:
    void init() { IniFile::setClock([] { return Today; }); }
    // rotationOverSeveralDays() sets a clock that refers to one of its local variables; it must be
    // gone before another test asks for the time.
    void cleanup() { IniFile::setClock(nullptr); }

    // Each row gives the state before the rotation and expects the result code and the backups
    // after it. A file age of n days means 11:00 on that day, an hour before the fixed noon, and
    // each .bak file is one day older than the one numbered before it.
    void rotation_data()
    {
        QTest::addColumn<int>("fileAgeDays");  // -1: no file
        QTest::addColumn<QStringList>("existing");  // contents of .bak1, .bak2, ...; empty: none
        QTest::addColumn<int>("bak1AgeDays");       // age of the existing .bak1
        QTest::addColumn<int>("backupCount");
        QTest::addColumn<IniFile::Backup>("result");
        QTest::addColumn<QString>("after");

        // The day of the file's last change decides, not the hours passed: a file changed at 11:00
        // today is not backed up at noon, even though .bak1 is five days old.
        QTest::newRow("written today: nothing moves")
            << 0 << QStringList{"old"} << 5 << 3 << IniFile::Backup::SameDay << "1:old";
        QTest::newRow("yesterday, no backups: first backup made")
            << 1 << QStringList() << 0 << 3 << IniFile::Backup::Copied << "1:cur";
        // Three are kept: b1 moves to .bak2, b2 to .bak3, b3 is dropped, and the current file
        // becomes .bak1.
        QTest::newRow("yesterday with three backups: oldest dropped")
            << 1 << QStringList{"b1", "b2", "b3"} << 4 << 3 << IniFile::Backup::Copied << "1:cur 2:b1 3:b2";
        QTest::newRow("yesterday with one backup of four kept")
            << 1 << QStringList{"b1"} << 4 << 4 << IniFile::Backup::Copied << "1:cur 2:b1";
        // The file dates from 11:00 and .bak1 from 12:00 of the same day, three days ago. The
        // state counts as saved already, so a second rotation does not push out older backups for
        // another copy of it.
        QTest::newRow("state already backed up: nothing moves")
            << 3 << QStringList{"b1", "b2"} << 3 << 3 << IniFile::Backup::AlreadyBackedUp << "1:b1 2:b2";
        // With a count of 1 there is no second place to move b1 to. It is kept and no new copy is
        // made, so the single backup stays the oldest state, not the latest.
        QTest::newRow("backupcnt 1 keeps the old first backup")
            << 1 << QStringList{"b1"} << 4 << 1 << IniFile::Backup::FirstKept << "1:b1";
        // A count of zero or less does not switch the backup off: as long as there is none, one is
        // made.
        QTest::newRow("backupcnt 0 without backups still makes one")
            << 1 << QStringList() << 0 << 0 << IniFile::Backup::Copied << "1:cur";
        QTest::newRow("backupcnt -1 without backups still makes one")
            << 1 << QStringList() << 0 << -1 << IniFile::Backup::Copied << "1:cur";
        // Without a file there is nothing to copy, but the older backups still move up, which
        // leaves number 1 free.
        QTest::newRow("missing file: backups move, no new first one")
            << -1 << QStringList{"b1", "b2"} << 4 << 3 << IniFile::Backup::NoFile << "2:b1 3:b2";
        // A rotation killed half-way leaves a gap: the next one fills it and
        // drops nothing.
        QTest::newRow("gap in the middle is filled")
            << 1 << QStringList{"b1", "", "b2"} << 4 << 3 << IniFile::Backup::Copied << "1:cur 2:b1 3:b2";
        // The free first number is all that the new copy needs, so b2 and b3 stay where they are.
        QTest::newRow("gap at the first number: nothing moves")
            << 1 << QStringList{"", "b2", "b3"} << 4 << 3 << IniFile::Backup::Copied << "1:cur 2:b2 3:b3";
        // Only the backups below the gap move: b1 to 2 and b2 to 3, while b4 keeps its place.
        // Moving all of them would have dropped b4 for nothing.
        QTest::newRow("gap below the last of four")
            << 1 << QStringList{"b1", "b2", "", "b4"} << 4 << 4 << IniFile::Backup::Copied << "1:cur 2:b1 3:b2 4:b4";
        QTest::newRow("missing file with a gap")
            << -1 << QStringList{"b1", "", "b3"} << 4 << 3 << IniFile::Backup::NoFile << "2:b1 3:b3";
    }

    void rotation()
    {
        QFETCH(int, fileAgeDays);
        QFETCH(QStringList, existing);
        QFETCH(int, bak1AgeDays);
        QFETCH(int, backupCount);
        QFETCH(IniFile::Backup, result);
        QFETCH(QString, after);

        TestAppDir dir;
        const QString path = dir.path() + "t.ini";
        for (int i = 0; i < existing.size(); ++i) {
            // An empty text stands for a gap: this number gets no file.
            if (existing[i].isEmpty())
                continue;
            const QString name = QStringLiteral("t.ini.bak%1").arg(i + 1);
            dir.write(name, existing[i].toUtf8());
            // Higher numbers are older: with bak1AgeDays 4, .bak1 is 4 days old, .bak2 5 and .bak3
            // 6.
            setModified(dir.path() + name, Today.addDays(-bak1AgeDays - i));
        }
        if (fileAgeDays >= 0) {
            dir.write("t.ini", "cur");
            // One hour before noon keeps the file on the intended day while its time differs from
            // that of any backup, so a comparison of exact times instead of days would be noticed.
            setModified(path, Today.addDays(-fileAgeDays).addSecs(-3600));
        }

        QCOMPARE(IniFile::rotateBackups(path, backupCount), result);
        QCOMPARE(backups(dir), after);
        // The copy must carry the time of the file it was made from. The rows for a state already
        // backed up rest on this: with the time of copying, the next rotation could not recognize
        // the state.
        if (result == IniFile::Backup::Copied)
            QCOMPARE(modified(path + ".bak1"), modified(path));
    }

    // Day by day, as the writers use it: one generation a day, and the copy
    // carries the day of the state it holds.
    void rotationOverSeveralDays()
    {
        TestAppDir dir;
        const QString path = dir.path() + "t.ini";
        QDateTime now = Today;
        // The clock refers to the variable, so changing now below moves the day for IniFile
        // without setting a new clock.
        IniFile::setClock([&now] { return now; });
        IniFile::WriteOptions options;
        options.rotate = true;
        options.backupCount = 3;

        // A write stamps the file with the real time: pin it to the clock.
        const auto writeDay = [&](const QString& text) {
            const IniWriteResult r = IniFile::write(path, options, [&](QSettings& ini) { ini.setValue("v", text); });
            QVERIFY(r.ok());
            // This must follow the write, since the next rotation compares this time with the
            // clock. Left at the real time, the file would not belong to any day of the test.
            setModified(path, now);
        };

        writeDay("day1");
        QVERIFY(!QFileInfo::exists(path + ".bak1"));
        // The rotation comes before the write and saves what the file held then. The first state
        // is overwritten by day1b on the same day and so never reaches a backup.
        writeDay("day1b");  // same day: no backup of the first state
        QVERIFY(!QFileInfo::exists(path + ".bak1"));

        now = now.addDays(1);
        writeDay("day2");
        // The first write of a new day saves the last state of the day before, day1b, and not the
        // text being written.
        QVERIFY(dir.read("t.ini.bak1").contains("day1b"));
        QCOMPARE(modified(path + ".bak1").date(), Today.date());
        writeDay("day2b");
        QVERIFY(dir.read("t.ini.bak1").contains("day1b"));
        // The second write of day 2 finds a file changed on that day and moves nothing; otherwise
        // several saves a day would soon use up the three places.
        QVERIFY(!QFileInfo::exists(path + ".bak2"));

        now = now.addDays(1);
        writeDay("day3");
        // Both backups are now the last states of their days: day2b of the second day in .bak1,
        // day1b of the first in .bak2.
        QVERIFY(dir.read("t.ini.bak1").contains("day2b"));
        QVERIFY(dir.read("t.ini.bak2").contains("day1b"));
        QCOMPARE(modified(path + ".bak1").date(), Today.date().addDays(1));
    }

    void normalize_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("BOM and LF stay the same") << Bom + "[a]\nx=1\n" << Bom + "[a]\nx=1\n";
        // Only a CR directly before an LF is removed, and the byte-order mark is added when it is
        // missing.
        QTest::newRow("CR LF becomes LF, BOM added") << QByteArray("[a]\r\nx=1\r\n") << Bom + "[a]\nx=1\n";
        QTest::newRow("BOM kept once with CR LF") << Bom + "x=1\r\ny=2" << Bom + "x=1\ny=2";
        QTest::newRow("lone CR stays") << QByteArray("x=1\ry=2\n") << Bom + "x=1\ry=2\n";
        // The two CRs are not treated alike: the first has no LF after it in the input and stays,
        // the second goes, and the result is CR LF.
        QTest::newRow("CR CR LF keeps one CR") << QByteArray("x\r\r\n") << Bom + "x\r\n";
        QTest::newRow("non-ASCII unchanged") << QByteArray("k=日本語\r\n") << Bom + QByteArray("k=日本語\n");
        // The rewrite works on bytes and does not decode them. Decoding would replace such bytes
        // by a substitute character and lose what the user had in the file.
        QTest::newRow("invalid UTF-8 bytes kept") << QByteArray("k=\x82\xa0\n") << Bom + "k=\x82\xa0\n";
        QTest::newRow("empty file gets a BOM") << QByteArray() << Bom;
    }

    void normalize()
    {
        QFETCH(QByteArray, input);
        QFETCH(QByteArray, expected);
        TestAppDir dir;
        dir.write("t.ini", input);
        const IniWriteResult r = IniFile::normalize(dir.path() + "t.ini");
        QVERIFY(r.ok());
        QCOMPARE(dir.read("t.ini"), expected);
    }

    void normalizeOfMissingFileChangesNothing()
    {
        TestAppDir dir;
        const IniWriteResult r = IniFile::normalize(dir.path() + "none.ini");
        // A rewrite needs something to read; it reports the missing file and does not create one
        // holding only a byte-order mark.
        QCOMPARE(r.status, IniWriteResult::ReadFailed);
        QVERIFY(!QFileInfo::exists(dir.path() + "none.ini"));
    }

    void writeSetsOnlyItsKeys()
    {
        TestAppDir dir;
        // The file starts with CR LF ends and without a byte-order mark, so the write has to bring
        // keys of others through both the change of values and the rewrite.
        dir.write("t.ini", "[General]\r\nkeep=1\r\nmine=old\r\n[other]\r\nx=日本\r\n");
        IniFile::WriteOptions options;
        options.normalize = true;
        const IniWriteResult r = IniFile::write(dir.path() + "t.ini", options, [](QSettings& ini) {
            ini.setValue("mine", "new");
            ini.setValue("grp/text", QStringLiteral("値"));
        });
        QVERIFY(r.ok());
        const QByteArray bytes = dir.read("t.ini");
        QVERIFY(bytes.startsWith(Bom));
        QVERIFY(!bytes.contains("\r\n"));
        QSettings ini(dir.path() + "t.ini", QSettings::IniFormat);
        // Without a codec QSettings reads the bytes above 127 one by one, and the Japanese values
        // would not compare equal.
        ini.setIniCodec("UTF-8");
        QCOMPARE(ini.value("keep").toString(), QString("1"));
        QCOMPARE(ini.value("mine").toString(), QString("new"));
        QCOMPARE(ini.value("other/x").toString(), QStringLiteral("日本"));
        QCOMPARE(ini.value("grp/text").toString(), QStringLiteral("値"));
        // The frame's lock is gone once the write is done.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"t.ini"});
    }

    // While QSettings works on its copy, nothing of the write but the
    // frame's lock lies beside the file: a write killed then leaves no file
    // among the user's that nothing could prove ours.
    // QSettings works on a copy in a private work folder, never beside the
    // file and never in TMPDIR: in the user's runtime folder, or, without
    // one, in a folder of its own (mode 0700, with the record that proves it
    // ours) inside the file's folder, which goes with the write.
    void theWorkingCopyLiesInAPrivateFolder_data()
    {
        QTest::addColumn<bool>("runtimeFolder");
        QTest::newRow("in the runtime folder") << true;
        QTest::newRow("beside the file, without a runtime folder") << false;
    }

    void theWorkingCopyLiesInAPrivateFolder()
    {
        QFETCH(bool, runtimeFolder);
        TestAppDir dir;
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        // A TMPDIR that does not exist makes any use of it fail at once. The empty value for
        // XDG_RUNTIME_DIR stands for a system without a runtime folder.
        const EnvironmentSet env{{"TMPDIR", "/nonexistent/tmp"},
            {"XDG_RUNTIME_DIR", runtimeFolder ? runtime.path().toUtf8() : QByteArray()}};
        dir.write("t.ini", "[General]\nk=old\n");
        QStringList during;
        QStringList workDuring;
        QFile::Permissions workMode;
        QStringList workFiles;
        int removedDuring = -1;
        // The callback runs in the middle of the write, with the lock held and the working copy in
        // use, which makes it the place to look at the folders. QVERIFY would only leave the
        // callback, so the findings are collected and compared afterwards.
        const IniWriteResult r = IniFile::write(dir.path() + "t.ini", IniFile::WriteOptions(), [&](QSettings& ini) {
            ini.setValue("k", "new");
            // Makes QSettings write its file now. It otherwise waits until later, and the working
            // copy might not show up in the listing.
            ini.sync();
            during = entriesIn(dir.path());
            const QString place = runtimeFolder ? runtime.path() + "/tavrin/ini/" : dir.path();
            workDuring = QDir(place).entryList({".tavrin-work-*"}, QDir::AllEntries | QDir::Hidden);
            if (workDuring.size() == 1) {
                workMode = QFileInfo(place + workDuring[0]).permissions();
                workFiles = entriesIn(place + workDuring[0]);
            }
            // A running write's folder is not a leftover.
            removedDuring = IniWorkFolder::removeLeftovers(place);
        });
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(workDuring.size(), 1);
        // Qt reports the owner's rights and those of the current user as separate flags, so mode
        // 0700 shows up as both groups when the owner asks.
        QCOMPARE(workMode, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                | QFile::ExeUser);
        QVERIFY2(workFiles.contains(".tavrin-work") && workFiles.contains("work.ini"), qPrintable(workFiles.join(' ')));
        QCOMPARE(removedDuring, 0);
        if (runtimeFolder)
            QCOMPARE(during, (QStringList{"t.ini", "t.ini.lock"}));
        else
            QCOMPARE(during, (QStringList{workDuring[0], "t.ini", "t.ini.lock"}));
        // The lock and, where there was one, the folder beside the file are gone; the runtime
        // folder is likewise left empty.
        QCOMPARE(entriesIn(dir.path()), QStringList{"t.ini"});
        QCOMPARE(QDir(runtime.path() + "/tavrin/ini").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
        QSettings ini(dir.path() + "t.ini", QSettings::IniFormat);
        QCOMPARE(ini.value("k").toString(), QString("new"));
    }

    // A work folder that a killed write left is removed by the next write;
    // folders of the user's with the same kind of name stay: one whose
    // record does not name it, one without a record, one with an empty
    // record beside a file, one open to others.
    void aKilledWritesWorkFolderGoesAndTheUsersStay()
    {
        TestAppDir dir;
        const EnvironmentSet env{{"XDG_RUNTIME_DIR", ""}};
        dir.write("t.ini", "[General]\nk=old\n");
        dir.write(".tavrin-work-abc123/mine.txt", "mine");
        dir.write(".tavrin-work-def456/.tavrin-work", "tavrin ini work folder 1\nfolder 1 2 3 4\nend\n");
        dir.write(".tavrin-work-jkl012/.tavrin-work", "");
        dir.write(".tavrin-work-jkl012/mine.txt", "");
        QVERIFY(QDir(dir.path()).mkdir(".tavrin-work-ghi789"));  // open to others
        // With mode 0700 these three look like work folders in name and rights. What keeps them
        // must therefore be the record, which names another folder, is missing or is empty; the
        // folder made above is the one that differs by its mode.
        for (const char* name : {".tavrin-work-abc123", ".tavrin-work-def456", ".tavrin-work-jkl012"})
            QVERIFY(QFile::setPermissions(dir.path() + name, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QStringList users = entriesIn(dir.path());

        // The child gets a copy of the unflushed output buffers; emptying them first keeps the
        // same text from being printed twice.
        std::fflush(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            // The child dies inside the callback, after sync() has written the working copy and
            // before anything was put in place. SIGKILL cannot be caught, so no destructor gets to
            // remove the folder or the lock.
            IniFile::write(dir.path() + "t.ini", IniFile::WriteOptions(), [](QSettings& ini) {
                ini.setValue("k", "lost");
                ini.sync();
                ::raise(SIGKILL);
            });
            ::_exit(1);
        }
        int status = 0;
        // Waiting also removes the dead child from the process table, so the process that held the
        // lock no longer exists when the next write meets it.
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const QStringList left = entriesIn(dir.path());
        QCOMPARE(left.size(), users.size() + 2);  // the work folder, and the lock
        // The killed write worked on its copy only; the user's file still has its old contents.
        QCOMPARE(dir.read("t.ini"), QByteArray("[General]\nk=old\n"));

        const IniWriteResult r = IniFile::write(
            dir.path() + "t.ini", IniFile::WriteOptions(), [](QSettings& ini) { ini.setValue("k", "new"); });
        QVERIFY2(r.ok(), qPrintable(r.message()));
        // The second write got past the lock of the dead process and removed exactly the two
        // things it had left: what remains is the list taken before the fork.
        QCOMPARE(entriesIn(dir.path()), users);
        QCOMPARE(dir.read(".tavrin-work-abc123/mine.txt"), QByteArray("mine"));
        QVERIFY(QFileInfo::exists(dir.path() + ".tavrin-work-def456/.tavrin-work"));
        QVERIFY(QFileInfo::exists(dir.path() + ".tavrin-work-jkl012/.tavrin-work"));
    }

    // A private folder of the user's named like a work folder, empty or
    // holding only an empty file of the record's name, is nobody's leftover:
    // a write beside it leaves it.
    void aUsersEmptyPrivateFolderStays_data()
    {
        QTest::addColumn<bool>("emptyRecord");
        QTest::newRow("empty") << false;
        QTest::newRow("an empty record") << true;
    }

    void aUsersEmptyPrivateFolderStays()
    {
        QFETCH(bool, emptyRecord);
        TestAppDir dir;
        const EnvironmentSet env{{"XDG_RUNTIME_DIR", ""}};
        dir.write("t.ini", "[General]\nk=old\n");
        QVERIFY(QDir(dir.path()).mkdir(".tavrin-work-mine01"));
        if (emptyRecord)
            dir.write(".tavrin-work-mine01/.tavrin-work", "");
        // Mode 0700 takes away the easy reason to spare the folder; name and rights now match a
        // real work folder, and only the lack of a valid record is left.
        QVERIFY(QFile::setPermissions(dir.path() + ".tavrin-work-mine01", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const IniWriteResult r = IniFile::write(
            dir.path() + "t.ini", IniFile::WriteOptions(), [](QSettings& ini) { ini.setValue("k", "new"); });
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(entriesIn(dir.path()), (QStringList{".tavrin-work-mine01", "t.ini"}));
        // The contents stay as they were in both directions: an empty record is not deleted, and
        // none is added to the empty folder.
        QCOMPARE(QFileInfo::exists(dir.path() + ".tavrin-work-mine01/.tavrin-work"), emptyRecord);
    }

    // A write that fails says where and why: the folder the work copy or
    // the lock could not be made in, with the system's reason.
    void aFailureNamesThePlaceAndTheCause_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("place");   // the failing place, after the folder's path
        QTest::addColumn<QString>("reason");
        QTest::newRow("file size limit") << "limit" << QString::fromUtf8(" に作れませんでした")
                                         << QString::fromUtf8("ファイルの大きさが上限を超えました");
        QTest::newRow("full disk") << "full" << "/t.ini.lock" << QString::fromUtf8("ディスクの空き容量が足りません");
        QTest::newRow("folder not writable, as nobody") << "nobody" << "/t.ini.lock"
                                                        << QString::fromUtf8("書き込みの権限がありません");
    }

    void aFailureNamesThePlaceAndTheCause()
    {
        QFETCH(QString, how);
        QFETCH(QString, place);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Mode 0705: the owner may do everything, while others may enter and list the folder but
        // not create a file in it, which the row for nobody needs.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                | QFile::ReadOther | QFile::ExeOther));
        const QString path = dir.path() + "/t.ini";
        // In the full-disk case the child mounts another file system over this folder, which would
        // hide a file written here.
        if (how != "full")
            QVERIFY(writeFile(path, "[General]\nk=old\n"));
        // The user's own file, in a folder where the user may not make one.
        if (how == "nobody" && ::getuid() == 0)
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        const EnvironmentSet env{{"XDG_RUNTIME_DIR", ""}};
        std::fflush(nullptr);
        // The size limit, the mount and the change of user last for the rest of a process, so each
        // is tried in a child that ends afterwards. The child reports through its exit code, since
        // a failed QCOMPARE there would not reach this process.
        const pid_t child = ::fork();
        if (child == 0) {
            std::unique_ptr<FileSizeLimit> limit;
            if (how == "limit")
                limit = std::make_unique<FileSizeLimit>(200);
            // A system that refuses the mount gives an exit code of its own, which the parent
            // turns into a skipped test instead of a failed one.
            if (how == "full" && !ScratchDetail::mountFull(QFile::encodeName(dir.path())))
                ::_exit(ScratchUnavailable);
            if (how == "nobody" && ::getuid() == 0 && !becomeNobody())
                ::_exit(90);
            const IniWriteResult r = IniFile::write(path, IniFile::WriteOptions(), [](QSettings& ini) {
                // A value of 1000 letters is well above the limit of 200 bytes.
                ini.setValue("k", QString(1000, QLatin1Char('n')));
            });
            const QString message = r.message();
            // Success needs all three: the status, the folder with the failing place after it, and
            // the system's reason. Otherwise the message goes to stderr, where it shows what was
            // said instead.
            if (r.status == IniWriteResult::WriteFailed && message.contains(dir.path() + place) && message.contains(reason))
                ::_exit(0);
            std::fprintf(stderr, "%s\n", message.toUtf8().constData());
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        if (WEXITSTATUS(status) == ScratchUnavailable)
            QSKIP("a full file system needs a tmpfs mounted in a mount namespace, which this system refuses");
        QCOMPARE(WEXITSTATUS(status), 0);
        // The failed write must leave the old text in place; in the full-disk case no file was
        // made to compare.
        if (how != "full")
            QCOMPARE(readFile(path), QByteArray("[General]\nk=old\n"));
    }

    // Something else at the lock's name (a link, a folder, a FIFO) is not
    // the user's to lose, nor a lock: it stays, and the message names it
    // and says what lets the settings save again.
    void somethingElseAtTheLockNameIsNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("told");
        QTest::newRow("link to nothing") << "dangling" << QString::fromUtf8("シンボリックリンク");
        QTest::newRow("link to a file") << "link" << QString::fromUtf8("シンボリックリンク");
        QTest::newRow("folder") << "folder" << QString::fromUtf8("フォルダー");
        QTest::newRow("fifo") << "fifo" << QString::fromUtf8("FIFO");
    }

    void somethingElseAtTheLockNameIsNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, told);
        TestAppDir dir;
        dir.write("t.ini", "[General]\nk=old\n");
        dir.write("other.txt", "mine\n");
        const QString path = dir.path() + "t.ini";
        const QString lock = path + ".lock";
        if (kind == "dangling")
            QVERIFY(QFile::link("nowhere", lock));
        else if (kind == "link")
            QVERIFY(QFile::link("other.txt", lock));
        else if (kind == "folder")
            QVERIFY(QDir().mkdir(lock));
        // Declared outside the branch so that the FIFO is there until the end of the test.
        std::unique_ptr<FifoGuard> fifo;
        if (kind == "fifo")
            fifo = std::make_unique<FifoGuard>(lock);
        // exists() follows links and is false for a link to nothing, so isSymLink() has to be
        // asked first.
        QCOMPARE(QFileInfo(lock).isSymLink() || QFileInfo::exists(lock), true);

        const IniWriteResult r =
            IniFile::write(path, IniFile::WriteOptions(), [](QSettings& ini) { ini.setValue("k", "new"); });
        QCOMPARE(r.status, IniWriteResult::WriteFailed);
        const QString message = r.message();
        // The message must name the lock's path, say what kind of thing lies there, and speak of
        // deleting it, as that is what the user has to do before settings can be saved again.
        QVERIFY2(message.contains(lock) && message.contains(told) && message.contains(QStringLiteral("削除")),
            qPrintable(message));
        QCOMPARE(dir.read("t.ini"), QByteArray("[General]\nk=old\n"));
        QCOMPARE(dir.read("other.txt"), QByteArray("mine\n"));
        const QFileInfo left(lock);
        // What lay at the name is still of the same kind: no link was replaced by a lock file and
        // no folder removed.
        QCOMPARE(left.isSymLink(), kind == "dangling" || kind == "link");
        QCOMPARE(left.isDir(), kind == "folder");
    }

    void freshWriteHoldsOnlyItsKeys()
    {
        TestAppDir dir;
        dir.write("t.ini", "[General]\nstale=1\nk=old\n[grp]\nx=2\n");
        IniFile::WriteOptions options;
        options.fresh = true;
        const IniWriteResult r =
            IniFile::write(dir.path() + "t.ini", options, [](QSettings& ini) { ini.setValue("k", "new"); });
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QSettings ini(dir.path() + "t.ini", QSettings::IniFormat);
        // A fresh write does not start from the old file, so stale and the whole group grp are
        // gone and only the key set by the callback is left.
        QCOMPARE(ini.allKeys(), QStringList{"k"});
        QCOMPARE(ini.value("k").toString(), QString("new"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"t.ini"});
    }

    // The settings file may be a link the user made: it is written through.
    // A fresh file replaces a link of its name and leaves its target alone.
    void linkAtTheName_data()
    {
        QTest::addColumn<bool>("fresh");
        QTest::addColumn<bool>("linkStays");
        QTest::newRow("written through to the target") << false << true;
        QTest::newRow("fresh file replaces the link") << true << false;
    }

    void linkAtTheName()
    {
        QFETCH(bool, fresh);
        QFETCH(bool, linkStays);
        TestAppDir dir;
        dir.write("target.ini", "[General]\nold=1\n");
        // The link's text is relative and is resolved from the folder the link is in, so both
        // names lie in the test folder.
        QVERIFY(QFile::link("target.ini", dir.path() + "t.ini"));
        IniFile::WriteOptions options;
        options.fresh = fresh;
        const IniWriteResult r =
            IniFile::write(dir.path() + "t.ini", options, [](QSettings& ini) { ini.setValue("k", 1); });
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(QFileInfo(dir.path() + "t.ini").isSymLink(), linkStays);
        QCOMPARE(QSettings(dir.path() + "t.ini", QSettings::IniFormat).value("k").toInt(), 1);
        // The new key reaches the target only if the write went through the link. Putting a new
        // file in place by a plain rename would replace the link and fail the first row here.
        QCOMPARE(QSettings(dir.path() + "target.ini", QSettings::IniFormat).contains("k"), linkStays);
        // In both rows the target keeps its old key: either the new key was added beside it, or
        // the target was not touched.
        QCOMPARE(QSettings(dir.path() + "target.ini", QSettings::IniFormat).value("old").toInt(), 1);
    }

    // The daily copy of a settings file that is a link holds the file the
    // link leads to, with that file's day, as a copy of a plain file would.
    void theDailyCopyOfALinkHoldsItsTarget()
    {
        TestAppDir dir;
        dir.write("target.ini", "[General]\nold=1\n");
        // The day is taken from the file behind the link. Dated yesterday, it makes a backup due;
        // the link itself was made just now.
        setModified(dir.path() + "target.ini", Today.addDays(-1));
        QVERIFY(QFile::link("target.ini", dir.path() + "t.ini"));
        IniFile::WriteOptions options;
        options.rotate = true;
        const IniWriteResult r =
            IniFile::write(dir.path() + "t.ini", options, [](QSettings& ini) { ini.setValue("k", 1); });
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QVERIFY(QFileInfo(dir.path() + "t.ini").isSymLink());
        QCOMPARE(dir.read("t.ini.bak1"), QByteArray("[General]\nold=1\n"));
        // Copying the link instead of the file would give a backup that changes with every later
        // write, and so holds no earlier state.
        QVERIFY(!QFileInfo(dir.path() + "t.ini.bak1").isSymLink());
        QCOMPARE(modified(dir.path() + "t.ini.bak1"), Today.addDays(-1));
    }

    // A link to a file the user made read-only: written through, the file's
    // bits count and both stay as they are, backups too; a fresh file
    // replaces the link and leaves its target alone.
    void linkToAReadOnlyFile_data()
    {
        QTest::addColumn<bool>("fresh");
        QTest::newRow("written through: left as it is") << false;
        QTest::newRow("fresh file replaces the link") << true;
    }

    void linkToAReadOnlyFile()
    {
        QFETCH(bool, fresh);
        TestAppDir dir;
        const QByteArray kept("[General]\nold=1\n");
        dir.write("target.ini", kept);
        // Three days of age make a backup due, so that a refusal which came only after the
        // rotation would leave a .bak1 behind and fail the comparison of the folder's entries.
        setModified(dir.path() + "target.ini", Today.addDays(-3));
        QCOMPARE(::chmod(QFile::encodeName(dir.path() + "target.ini").constData(), 0444), 0);
        QVERIFY(QFile::link("target.ini", dir.path() + "t.ini"));
        const QStringList before = entriesIn(dir.path());
        IniFile::WriteOptions options;
        options.fresh = fresh;
        options.rotate = true;
        options.backupCount = 3;
        options.normalize = true;
        const IniWriteResult r =
            IniFile::write(dir.path() + "t.ini", options, [](QSettings& ini) { ini.setValue("k", 1); });
        QCOMPARE(dir.read("target.ini"), kept);
        struct stat target;
        QCOMPARE(::stat(QFile::encodeName(dir.path() + "target.ini").constData(), &target), 0);
        // The mask leaves out the file type and keeps the permission bits with the set-id and
        // sticky bits, so a write that loosened the mode for a moment and set it back wrongly is
        // seen.
        QCOMPARE(int(target.st_mode & 07777), 0444);
        if (fresh) {
            QVERIFY2(r.ok(), qPrintable(r.message()));
            QVERIFY(!QFileInfo(dir.path() + "t.ini").isSymLink());
            QCOMPARE(QSettings(dir.path() + "t.ini", QSettings::IniFormat).value("k").toInt(), 1);
            return;
        }
        // The refusal has a status of its own and is not reported as a failed write; the message
        // names the link, which is the path the caller knows.
        QCOMPARE(int(r.status), int(IniWriteResult::ReadOnly));
        QVERIFY2(r.message().contains(dir.path() + "t.ini"), qPrintable(r.message()));
        QVERIFY(QFileInfo(dir.path() + "t.ini").isSymLink());
        // Neither a backup nor a lock or work folder is left: the folder holds what it held before
        // the call.
        QCOMPARE(entriesIn(dir.path()), before);
    }

    void failedWriteIsReported_data()
    {
        QTest::addColumn<QString>("relativePath");
        // The status is passed as a number, since its enum is not declared as a meta-type in this
        // program.
        QTest::addColumn<int>("status");
        QTest::newRow("parent is a regular file") << "plain/t.ini" << int(IniWriteResult::WriteFailed);
        QTest::newRow("missing folder") << "gone/t.ini" << int(IniWriteResult::WriteFailed);
        // The first two rows fail because nothing can be made at the path; here something is there
        // already, but it cannot be read as a file, which gives the other status.
        QTest::newRow("target is a folder") << "folder" << int(IniWriteResult::ReadFailed);
    }

    void failedWriteIsReported()
    {
        QFETCH(QString, relativePath);
        QFETCH(int, status);
        TestAppDir dir;
        dir.write("plain", "not a folder");
        QDir(dir.path()).mkdir("folder");
        const QString path = dir.path() + relativePath;
        IniFile::WriteOptions options;
        options.rotate = true;
        options.normalize = true;
        const IniWriteResult r = IniFile::write(path, options, [](QSettings& ini) { ini.setValue("k", 1); });
        QCOMPARE(int(r.status), status);
        QVERIFY(!r.ok());
        // The result carries the path as the caller gave it, and the message repeats it, so the
        // user learns which of several files failed.
        QCOMPARE(r.path, path);
        QVERIFY(r.message().contains(path));
        // Neither thing in the way was removed or replaced to make room for the file.
        QVERIFY(QFileInfo(dir.path() + "plain").isFile());
        QVERIFY(QFileInfo(dir.path() + "folder").isDir());
    }

    // A FIFO in place of an ini file would hold the writer (and the window
    // closing with it) until some other program writes into it.
    void fifoInPlaceOfTheFileIsNotRead()
    {
        TestAppDir dir;
        const QString path = dir.path() + "t.ini";
        // The FIFO is given valid ini text, so a writer that did read from it would find keys and
        // could seem to succeed.
        FifoGuard fifo(path, "[General]\nk=2\n");
        QVERIFY(fifo.made());
        IniFile::WriteOptions options;
        options.rotate = true;
        options.backupCount = 3;
        options.normalize = true;
        const IniWriteResult written = IniFile::write(path, options, [](QSettings& ini) { ini.setValue("k", 1); });
        const IniWriteResult normalized = IniFile::normalize(path);
        QVERIFY(!fifo.finish());
        QCOMPARE(int(written.status), int(IniWriteResult::ReadFailed));
        QVERIFY2(written.message().contains(path), qPrintable(written.message()));
        QCOMPARE(int(normalized.status), int(IniWriteResult::ReadFailed));
        // The rotation refuses the FIFO on its own as well, and the next line shows that no
        // partial backup was left by any of the three calls.
        QCOMPARE(IniFile::rotateBackups(path, 3), IniFile::Backup::CopyFailed);
        QCOMPARE(backups(dir), QString());
    }

    void writeOfAFileWithUnparsableLines_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("setKey");
        // The keys expected afterwards, sorted as allKeys() gives them. Lines that cannot be
        // parsed are no keys, so the third row expects none at all.
        QTest::addColumn<QStringList>("keys");

        QTest::newRow("a key set") << QByteArray("junk line\nkeep=1\n") << true << QStringList{"k", "keep"};
        QTest::newRow("nothing set") << QByteArray("junk line\nkeep=1\n") << false << QStringList{"keep"};
        QTest::newRow("nothing set, no keys") << QByteArray("junk line\n") << false << QStringList();
        QTest::newRow("stray byte-order mark line") << QByteArray("keep=1\n\xEF\xBB\xBF\n") << true
                                                    << QStringList{"k", "keep"};
    }

    // QSettings flags a file with lines it cannot parse and then reports no
    // write error of its own; the frame still tells success from failure.
    void writeOfAFileWithUnparsableLines()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, setKey);
        QFETCH(QStringList, keys);
        TestAppDir dir;
        dir.write("t.ini", file);
        const IniWriteResult r = IniFile::write(dir.path() + "t.ini", IniFile::WriteOptions(), [setKey](QSettings& ini) {
            if (setKey)
                ini.setValue("k", 2);
        });
        // The junk line must not turn a good write into a failure, even when the callback sets
        // nothing.
        QVERIFY(r.ok());
        QSettings ini(dir.path() + "t.ini", QSettings::IniFormat);
        QCOMPARE(ini.allKeys(), keys);
        if (keys.contains("keep"))
            QCOMPARE(ini.value("keep").toInt(), 1);
    }

    // A file we rewrote starts with a byte-order mark, which QSettings does
    // not expect: the next write must still work and keep every key.
    void writeAfterRewriteKeepsEveryKey()
    {
        TestAppDir dir;
        dir.write("t.ini", Bom + "first=1\n[g]\nsecond=2\n");
        IniFile::WriteOptions options;
        options.normalize = true;
        // The first round meets a mark that was there before, the second the file that the first
        // one wrote. Only two rounds show whether marks pile up.
        for (int round = 1; round <= 2; ++round) {
            const IniWriteResult r = IniFile::write(
                dir.path() + "t.ini", options, [round](QSettings& ini) { ini.setValue("round", round); });
            QVERIFY(r.ok());
        }
        const QByteArray bytes = dir.read("t.ini");
        QVERIFY(bytes.startsWith(Bom));
        QCOMPARE(bytes.count(Bom), 1);
        QSettings ini(dir.path() + "t.ini", QSettings::IniFormat);
        // This key stands directly behind the mark. If the mark were taken as part of the name,
        // this is the key that would be lost.
        QCOMPARE(ini.value("first").toInt(), 1);
        QCOMPARE(ini.value("g/second").toInt(), 2);
        QCOMPARE(ini.value("round").toInt(), 2);
    }

    void firstFailureIsKept()
    {
        IniWriteResult sum;
        // Adding a success changes nothing, before a failure or after it: the sum keeps the status
        // and path of "a", though "b" failed later with another status.
        sum += IniWriteResult();
        sum += IniWriteResult::failure(IniWriteResult::WriteFailed, "a");
        sum += IniWriteResult::failure(IniWriteResult::LockFailed, "b");
        sum += IniWriteResult();
        QCOMPARE(sum.status, IniWriteResult::WriteFailed);
        QCOMPARE(sum.path, QString("a"));
    }

    void messageNamesEveryFailedFile()
    {
        IniWriteResult sum;
        sum += IniWriteResult::failure(IniWriteResult::WriteFailed, "/app/tavrin.ini", "reason one");
        sum += IniWriteResult();
        sum += IniWriteResult::failure(IniWriteResult::WriteFailed, "/app/filehistory.ini", "reason two");
        // The status keeps one failure, but the message must hold them all, each with its path and
        // its reason, or the user would learn of one lost file and not of the other.
        const QString message = sum.message();
        for (const char* part : {"/app/tavrin.ini", "reason one", "/app/filehistory.ini", "reason two"})
            QVERIFY2(message.contains(part), qPrintable(message));
    }

    // The system cuts a write short at the file size limit (as on a full
    // disk) while QSettings and QSaveFile take it for a whole one: the file
    // stays as it was, nothing is left beside it, and the message names the
    // file and the reason.
    void shortWriteLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<QByteArray>("old");  // empty: no file
        QTest::addColumn<int>("keys");        // keys the writer sets
        QTest::addColumn<int>("valueLength");
        QTest::addColumn<bool>("normalize");
        QTest::addColumn<bool>("limitAtWhatQSettingsWrites");  // else 1024 bytes
        QTest::addColumn<QString>("text");                     // of each value, valueLength times

        // 200 keys with values of 10 letters take at least 14 bytes a line, 2800 in all, far above
        // the 1024 allowed.
        QTest::newRow("keys written cut short")
            << QByteArray("[General]\nold=1\n") << 200 << 10 << false << false << "v";
        QTest::newRow("new file cut short") << QByteArray() << 200 << 10 << false << false << "v";
        // The old file alone is over the limit, so the write already fails when the working copy
        // is made, before the one short key matters.
        QTest::newRow("copy of the old file cut short")
            << QByteArray("[General]\nold=" + QByteArray(2000, 'o') + "\n") << 1 << 1 << false << false << "v";
        // The keys fit exactly; the byte-order mark of the rewrite does not.
        QTest::newRow("rewrite cut short") << QByteArray() << 1 << 1000 << true << true << "v";
        // Their UTF-8 is shorter than what QSettings wrote at the limit.
        QTest::newRow("keys of emoji cut short")
            << QByteArray("[General]\nold=1\n") << 200 << 5 << false << false << QString::fromUtf8("😀");
    }

    void shortWriteLeavesTheFileAsItWas()
    {
        QFETCH(QByteArray, old);
        QFETCH(int, keys);
        QFETCH(int, valueLength);
        QFETCH(bool, normalize);
        QFETCH(bool, limitAtWhatQSettingsWrites);
        QFETCH(QString, text);
        TestAppDir dir;
        const QString path = dir.path() + "t.ini";
        if (!old.isEmpty())
            dir.write("t.ini", old);
        // One function sets the keys for the trial file and for the real write, so the size
        // measured from the first fits the second exactly.
        const auto setKeys = [keys, valueLength, text](QSettings& ini) {
            for (int i = 0; i < keys; ++i)
                ini.setValue(QString("k%1").arg(i), text.repeated(valueLength));
        };
        rlim_t bytes = 1024;
        if (limitAtWhatQSettingsWrites) {
            {
                // QSettings writes its file at the latest when it is destroyed; the block ends its
                // life before the size is read.
                QSettings plain(dir.path() + "plain.ini", QSettings::IniFormat);
                setKeys(plain);
            }
            // The limit is exactly the size of the keys, so QSettings finishes its part and only
            // the three bytes of the byte-order mark go over it.
            bytes = rlim_t(QFileInfo(dir.path() + "plain.ini").size());
            QVERIFY(QFile::remove(dir.path() + "plain.ini"));
        }
        IniFile::WriteOptions options;
        options.normalize = normalize;

        IniWriteResult r;
        {
            // The limit applies to all files the process writes, so its block is kept as small as
            // possible: the comparisons and the log output of the test come after it has ended.
            FileSizeLimit limit(bytes);
            QVERIFY(limit.active());
            r = IniFile::write(path, options, setKeys);
        }
        QCOMPARE(int(r.status), int(IniWriteResult::WriteFailed));
        QVERIFY2(r.message().contains(path), qPrintable(r.message()));
        // The reason must be the one for a file that is too large, taken from the same function
        // that words the system's errors in the program.
        QVERIFY2(r.message().contains(StagedFile::describeError(EFBIG)), qPrintable(r.message()));
        QCOMPARE(dir.read("t.ini"), old);
        const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        // Hidden files are listed too: neither a lock nor a part of the new file is left, and
        // where there was no file before, none appears.
        QCOMPARE(left, old.isEmpty() ? QStringList() : QStringList{"t.ini"});
    }

    // The check of what was written must not refuse a whole write: every
    // kind of value the programs store reads back as what was given.
    void everyKindOfValueIsWritten_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("utf8");

        QTest::newRow("number") << QVariant(42) << true;
        QTest::newRow("negative number") << QVariant(-7) << true;
        QTest::newRow("switch") << QVariant(true) << true;
        QTest::newRow("fraction") << QVariant(0.1) << true;
        QTest::newRow("text with commas and quotes") << QVariant(QString("a, \"b\"; c")) << true;
        // QSettings stores an invalid value as this very text, so the same letters given by a user
        // have to be escaped, or they would read back as no value.
        QTest::newRow("text of the invalid notation") << QVariant(QString("@Invalid()")) << true;
        QTest::newRow("Japanese text") << QVariant(QString("全角　空白")) << true;
        QTest::newRow("Japanese text without codec") << QVariant(QString("全角　空白")) << false;
        QTest::newRow("empty text") << QVariant(QString()) << true;
        QTest::newRow("empty list") << QVariant(QStringList()) << true;
        QTest::newRow("one-item list") << QVariant(QStringList{"only"}) << true;
        QTest::newRow("list with an empty item") << QVariant(QStringList{"", "b"}) << true;
        QTest::newRow("list") << QVariant(QStringList{"a", "b, c"}) << true;
        QTest::newRow("list of numbers") << QVariant(QVariantList{1, 2, 3}) << true;
        // The length is given because the array starts with a zero byte, at which a plain literal
        // would end.
        QTest::newRow("bytes") << QVariant(QByteArray("\0\x01\xff", 3)) << true;
        QTest::newRow("no bytes") << QVariant(QByteArray()) << true;
        QTest::newRow("size") << QVariant(QSize(980, 500)) << true;
        QTest::newRow("point") << QVariant(QPoint(-3, 4)) << true;
    }

    void everyKindOfValueIsWritten()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, utf8);
        TestAppDir dir;
        dir.write("t.ini", "[g]\nold=1\n");
        IniFile::WriteOptions options;
        options.utf8 = utf8;
        const IniWriteResult r
            = IniFile::write(dir.path() + "t.ini", options, [&value](QSettings& ini) { ini.setValue("g/k", value); });
        // This is what the test is about: the frame reads the values back before it puts the file
        // in place, and a comparison that is too strict would refuse a good write. Whether the
        // value is exact is tested by textIsStoredExactly().
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QSettings ini(dir.path() + "t.ini", QSettings::IniFormat);
        if (utf8)
            ini.setIniCodec("UTF-8");
        QVERIFY(ini.contains("g/k"));
        QCOMPARE(ini.value("g/old").toInt(), 1);
    }

    // Text of every kind is stored exactly and reads back the same: a
    // character outside the Basic Multilingual Plane as its UTF-8 in a
    // UTF-8 file, and in a file without codec (QSettings' escapes) as well.
    void textIsStoredExactly_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("utf8");
        QTest::addColumn<QByteArray>("held");  // bytes a UTF-8 file holds; empty: not looked at

        const QChar bom(0xFEFF);
        const QString smile = QString::fromUtf8("😀");
        QString privateUse;
        // All 6400 characters from U+E000 to U+F8FF go into one text, so no private-use character
        // is left that could serve as a marker without clashing with the value.
        for (ushort c = 0xE000; c <= 0xF8FF; ++c)
            privateUse += QChar(c);
        // Each call makes two rows, one in UTF-8 and one with QSettings' escapes. The bytes in
        // held are looked for only in the first, since the second does not hold the characters
        // themselves.
        const auto row = [](const char* name, const QString& key, const QVariant& value, const QByteArray& held) {
            QTest::newRow(qPrintable(QString("%1 (UTF-8)").arg(name))) << key << value << true << held;
            QTest::newRow(qPrintable(QString("%1 (escapes)").arg(name))) << key << value << false << QByteArray();
        };

        row("kanji outside the BMP", "g/k", QString::fromUtf8("𠮷野家.txt"), "=𠮷野家.txt\n");
        row("emoji", "g/k", QString::fromUtf8("😀txt"), "=😀txt\n");
        row("emojis side by side", "g/k", smile + smile + QString::fromUtf8("𠮷"), "=😀😀𠮷\n");
        // QSettings' \x escapes have no fixed length and take in all hex digits that follow. The
        // control character is written as such an escape, so what comes after it must not be read
        // as a part of it.
        row("emoji after an escape", "g/k", QString("\x01") + smile + "1", "\\x1😀");
        row("emoji and quotes", "g/k", QString::fromUtf8("\"😀\", x"), "😀");
        row("emoji in a list", "g/k", QStringList{QString::fromUtf8("a😀"), QString::fromUtf8("😀, b")}, "a😀");
        row("emoji in a list of values", "g/k", QVariantList{smile, QString("b")}, "=😀, b\n");
        row("text starting with @ and an emoji", "g/k", QString("@") + smile, "😀");
        row("text with a NUL and an emoji", "g/k", QString("a") + QChar(0) + smile, "😀");
        row("U+FEFF first", "g/k", QString(bom) + "abc", QByteArray());
        // Four hex digits follow the character, then a z. Written as an escape directly before
        // them, it would run on into the digits and read back as something else.
        row("U+FEFF before hex digits", "g/k", QString(bom) + "12abz", QByteArray());
        row("U+FEFF after a comma of a list", "g/k", QStringList{"a", QString(bom) + "b"}, QByteArray());
        row("U+FEFF after a comma in quotes", "g/k", QString("a,") + bom + "b", QByteArray());
        row("U+FEFF after an escaped quote", "g/k", QString("\"") + bom + "x", QByteArray());
        row("U+FEFF only", "g/k", QString(bom), QByteArray());
        // Half a surrogate pair is no character and has no form in UTF-8, yet a QString can hold
        // it. It has to survive, with the hex digits 1 and f right after it.
        row("lone high surrogate before hex digits", "g/k", QString(QChar(0xD800)) + "1fz", QByteArray());
        row("lone low surrogate at the end", "g/k", QString("x") + QChar(0xDC00), QByteArray());
        row("pair the wrong way round", "g/k", QString(QChar(0xDE00)) + QChar(0xD83D), QByteArray());
        row("every private-use character and an emoji", "g/k", privateUse + smile, QByteArray());
        row("NaN", "g/k", qQNaN(), QByteArray());
        row("infinity", "g/k", -qInf(), QByteArray());
        // Keys are encoded by rules of their own in an ini file, so the difficult characters are
        // tried in names as well as in values.
        row("key of an emoji", QString("g/") + smile, QString("v"), QByteArray());
        row("key of a lone surrogate", QString("g/") + QChar(0xD800), QString("v"), QByteArray());
        row("key of U+FEFF", QString(bom) + "k", QString(bom), QByteArray());
    }

    void textIsStoredExactly()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, value);
        QFETCH(bool, utf8);
        QFETCH(QByteArray, held);
        TestAppDir dir;
        dir.write("t.ini", "[g]\nold=1\n");
        IniFile::WriteOptions options;
        options.utf8 = utf8;
        options.normalize = utf8;
        const IniWriteResult r
            = IniFile::write(dir.path() + "t.ini", options, [&](QSettings& ini) { ini.setValue(key, value); });
        QVERIFY2(r.ok(), qPrintable(r.message()));

        const QByteArray bytes = dir.read("t.ini");
        // The file must be valid UTF-8 in both modes; the one with escapes holds nothing but ASCII
        // for these texts.
        QVERIFY2(isUtf8(bytes), bytes.constData());
        if (!held.isEmpty())
            QVERIFY2(bytes.contains(held), bytes.constData());
        QSettings ini(dir.path() + "t.ini", QSettings::IniFormat);
        if (utf8)
            ini.setIniCodec("UTF-8");
        QVERIFY2(ini.allKeys().contains(key), qPrintable(ini.allKeys().join(' ')));
        // Values are read with IniFile::readKey() and not with value(), so the test covers the
        // pair of writing and reading that belongs together.
        const QVariant read = IniFile::readKey(ini, key);
        if (value.userType() == QMetaType::Double) {
            const double number = read.toDouble();
            // NaN is not equal to itself, so it needs its own question; infinity compares as
            // usual, with its sign.
            QVERIFY(std::isnan(value.toDouble()) ? std::isnan(number) : number == value.toDouble());
        } else if (value.userType() == QMetaType::QString) {
            QCOMPARE(read.toString(), value.toString());
        } else {
            // The list rows hold texts, whether given as QStringList or QVariantList, so comparing
            // them as text lists loses nothing.
            QCOMPARE(read.toStringList(), value.toStringList());
        }
        QCOMPARE(ini.value("g/old").toInt(), 1);
        QCOMPARE(filesIn(dir), QStringList{"t.ini"});
    }

    // A file a user edited by hand may hold such characters already: a
    // write of other keys keeps them as they are.
    void fileHoldingTextOutsideTheBmpIsWritten()
    {
        TestAppDir dir;
        // The whole group is compared byte for byte further down, so neither the spelling nor the
        // order of its lines may change when keys of another group are set.
        const QByteArray langlist = "[langlist]\nEmoji=😀txt\nKanji=𠮷/txt\nPerl=pl\n";
        dir.write("t.ini", Bom + "[General]\nkeep=1\n\n" + langlist);
        IniFile::WriteOptions options;
        options.normalize = true;
        const IniWriteResult r = IniFile::write(dir.path() + "t.ini", options, [](QSettings& ini) {
            // These bytes are no text and not valid UTF-8. They have to come through the same
            // write that keeps the emoji.
            ini.setValue("geometry", QByteArray("\x01\xd8\xd0", 3));
            ini.setValue("tabcolm", 8);
        });
        QVERIFY2(r.ok(), qPrintable(r.message()));
        const QByteArray bytes = dir.read("t.ini");
        QVERIFY2(bytes.contains(langlist), bytes.constData());
        QSettings ini(dir.path() + "t.ini", QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        QCOMPARE(ini.value("langlist/Emoji").toString(), QString::fromUtf8("😀txt"));
        QCOMPARE(ini.value("langlist/Kanji").toString(), QString::fromUtf8("𠮷/txt"));
        QCOMPARE(ini.value("tabcolm").toInt(), 8);
        QCOMPARE(ini.value("geometry").toByteArray(), QByteArray("\x01\xd8\xd0", 3));
    }

    // A value the format cannot give back is named by its key; it keeps
    // what the file held, every other key is written, and the message does
    // not blame the disk.
    void valueThatCannotBeStoredIsNamed_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QString>("kept");  // what the file holds of the key afterwards; empty: no key

        // The old value is kept instead of being removed: a setting that cannot be stored anew
        // still has its last good value at the next start.
        QTest::newRow("key the file held keeps its value") << QByteArray("[g]\nold=1\nbad=before\n") << "before";
        QTest::newRow("new key stays out") << QByteArray("[g]\nold=1\n") << "";
    }

    void valueThatCannotBeStoredIsNamed()
    {
        QFETCH(QByteArray, old);
        QFETCH(QString, kept);
        TestAppDir dir;
        const QString path = dir.path() + "t.ini";
        dir.write("t.ini", old);
        IniFile::WriteOptions options;
        options.normalize = true;
        // QVariant warns when it meets the type without stream operators. ignoreMessage() keeps
        // the warnings out of the log and also fails the test if they do not come.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QVariant::save: unable to save type 'NoIniForm'"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QVariant::load: unable to load type"));
        const IniWriteResult r = IniFile::write(path, options, [](QSettings& ini) {
            ini.setValue("g/good", QString::fromUtf8("😀"));
            ini.setValue("g/bad", QVariant::fromValue(NoIniForm{7}));
            ini.setValue("g/number", 3);
        });
        QCOMPARE(int(r.status), int(IniWriteResult::ValuesNotStored));
        // Only the key that could not be stored is named, although it stands between two that
        // were.
        QCOMPARE(r.unstoredKeys, QStringList{"g/bad"});
        const QString message = r.message();
        QVERIFY2(message.contains(path), qPrintable(message));
        QVERIFY2(message.contains("g/bad"), qPrintable(message));
        // The disk did nothing wrong here, so none of the texts for a full disk, a file too large
        // or an input/output error may appear.
        for (int error : {ENOSPC, EFBIG, EIO})
            QVERIFY2(!message.contains(StagedFile::describeError(error)), qPrintable(message));
        QVERIFY2(!message.contains(QStringLiteral("最後まで")), qPrintable(message));

        QSettings ini(path, QSettings::IniFormat);
        ini.setIniCodec("UTF-8");
        QCOMPARE(ini.value("g/good").toString(), QString::fromUtf8("😀"));
        QCOMPARE(ini.value("g/number").toInt(), 3);
        QCOMPARE(ini.value("g/old").toInt(), 1);
        // With an empty kept, the key must be missing altogether; an empty entry would hide the
        // program's default value at the next read.
        QCOMPARE(ini.contains("g/bad"), !kept.isEmpty());
        QCOMPARE(ini.value("g/bad").toString(), kept);
        QCOMPARE(filesIn(dir), QStringList{"t.ini"});
    }

    // The other program of the suite writes the same file: a writer waits
    // while it holds the file's lock and then works on what it wrote, so
    // neither write loses the other's keys.
    void writeWaitsForTheOtherWriter()
    {
        TestAppDir dir;
        dir.write("t.ini", "[a]\nkeep=1\n");
        const QString path = dir.path() + "t.ini";
        QLockFile other(path + ".lock");
        // Takes the lock without waiting and holds it in the name of the other program until
        // unlock() below.
        QVERIFY(other.tryLock(0));
        // A writer that finds the lock taken reads who holds it.
        FileOpenWatch lockRead(path + ".lock");
        // The watch is set up after the lock was taken, so that the opening it reports is the
        // writer's and not that of the lock being made.
        QVERIFY(lockRead.isValid());

        // Starts as a failure, so a thread that did not get to run the write cannot pass as a
        // success.
        IniWriteResult result = IniWriteResult::failure(IniWriteResult::WriteFailed, path);
        std::unique_ptr<QThread> writer(QThread::create([&] {
            result = IniFile::write(path, IniFile::WriteOptions(), [](QSettings& ini) { ini.setValue("a/mine", 2); });
        }));
        writer->start();
        // Ends as soon as the writer has looked at the lock or has finished. A fixed pause would
        // be too short on a slow machine; the next line then requires that the writer is still
        // waiting.
        QTRY_VERIFY_WITH_TIMEOUT(lockRead.opened() || writer->isFinished(), 60000);
        QVERIFY(!writer->isFinished());
        QCOMPARE(dir.read("t.ini"), QByteArray("[a]\nkeep=1\n"));

        // The other program's write, made while it holds the lock.
        dir.write("t.ini", "[a]\nkeep=1\nothers=3\n");
        other.unlock();
        // The thread must have ended before result is read, because it is a plain variable that
        // the writer thread assigns.
        QVERIFY(writer->wait(10000));
        QVERIFY2(result.ok(), qPrintable(result.message()));
        QSettings ini(path, QSettings::IniFormat);
        QCOMPARE(ini.value("a/keep").toInt(), 1);
        // This key was written while the writer was already waiting. It survives only if the file
        // is read after the lock is taken; a copy made earlier would have put the old state back.
        QCOMPARE(ini.value("a/others").toInt(), 3);
        QCOMPARE(ini.value("a/mine").toInt(), 2);
    }
};

// The tests need no window, so a core application is enough and they run without a display.
QTEST_GUILESS_MAIN(TestIniBackup)
#include "tst_inibackup.moc"
