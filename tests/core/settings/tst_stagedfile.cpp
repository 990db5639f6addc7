// The staged copy of a save: a copy that a killed save left behind goes
// with the next save of that file, because its record proves it the save's
// own; a copy a running save holds, and every file of the user's beside the
// target, whatever its name, stays. Both ways of staging are tried: the
// unnamed copy (O_TMPFILE) and the named one of file systems without it.

#include "core/settings/stagedfile.h"
#include "core/settings/stagedrecord.h"
#include "common/fifoguard.h"
#include "common/files.h"
#include "common/killedsave.h"
#include "common/linkedfolders.h"
#include "common/nobody.h"
#include "common/specialfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Files of the user's beside a.txt that a save must never take for its own
// copies: names of the staged-copy pattern, old and new, and other kinds.
struct UserEntry {
    const char* name;
    const char* kind;  // "file", "folder" or "link"
};

const UserEntry userEntries[] = {
    {"a.txt.tavrin-backup", "file"},
    {"a.txt.tavrin-abc123", "file"},
    {".tavrin-q1w2e3", "file"},
    {"a.txt.tavrin-d1r000", "folder"},
    {"a.txt.tavrin-l1nk00", "link"},
};

// Writes a record of the copy staged for target in a child that ends
// without clearing it, as a killed save leaves one: whole and unlocked.
bool recordOfAnEndedSave(const QString& staged, const QString& target, const StagedIdentity& identity)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        StagedRecord record;
        ::_exit(record.write(staged, target, identity) ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

class TestStagedFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QTemporaryDir runtime;
    int counter = 0;

    // A file in a folder of its own.
    QString fresh(const QString& name)
    {
        const QString folder = dir.path() + QLatin1Char('/') + QString::number(++counter);
        QDir().mkpath(folder);
        return folder + QLatin1Char('/') + name;
    }

    static bool makeUserEntries(const QString& folder)
    {
        for (const UserEntry& e : userEntries) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(e.name);
            const QByteArray kind(e.kind);
            const bool made = kind == "folder" ? QDir().mkdir(path)
                : kind == "link"               ? QFile::link(folder + QStringLiteral("/pointed"), path)
                                               : writeFile(path, QByteArray("mine: ") + e.name);
            if (!made)
                return false;
        }
        return writeFile(folder + QStringLiteral("/pointed"), "pointed");
    }

    static void checkUserEntries(const QString& folder)
    {
        for (const UserEntry& e : userEntries) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(e.name);
            const QByteArray kind(e.kind);
            if (kind == "folder")
                QVERIFY2(QFileInfo(path).isDir(), e.name);
            else if (kind == "link")
                QVERIFY2(QFileInfo(path).isSymLink(), e.name);
            else
                QCOMPARE(readFile(path), QByteArray("mine: ") + e.name);
        }
        QCOMPARE(readFile(folder + QStringLiteral("/pointed")), QByteArray("pointed"));
    }

    static QStringList userNames()
    {
        QStringList names{QStringLiteral("pointed")};
        for (const UserEntry& e : userEntries)
            names << QLatin1String(e.name);
        return names;
    }

    // The entries of folder that are neither the target nor the user's.
    static QStringList strangers(const QString& folder, const QString& target)
    {
        QStringList found = entries(folder);
        found.removeAll(QFileInfo(target).fileName());
        for (const QString& name : userNames())
            found.removeAll(name);
        return found;
    }

    static bool save(const QString& target, const QByteArray& bytes)
    {
        StagedFile staged(target);
        return staged.open() && staged.write(bytes) && staged.finish() && staged.commit();
    }

    bool unnamedSupported()
    {
        StagedFile::setUnnamedCopies(true);
        StagedFile probe(fresh(QStringLiteral("probe")));
        return probe.open() && probe.unnamed();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(runtime.isValid());
        // The records go to a runtime folder of this test's own.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QVERIFY(!StagedRecord::folder().isEmpty());
    }

    void cleanup()
    {
        StagedFile::setUnnamedCopies(true);
        StagedRemovalSeam::setBeforeCheck(nullptr);
    }

    // A killed save leaves a copy beside the file's of the user's; the next
    // save of the file, or its opening (removeLeftovers), removes that copy
    // and nothing else.
    void aKilledSavesCopyGoesAndTheUsersFilesStay_data()
    {
        QTest::addColumn<bool>("unnamed");
        QTest::addColumn<int>("killAt");
        QTest::addColumn<bool>("thenSave");
        QTest::newRow("unnamed copy named, killed at the rename; next save") << true << int(KillAt::AtRename) << true;
        QTest::newRow("unnamed copy named, killed at the rename; opening") << true << int(KillAt::AtRename) << false;
        QTest::newRow("named copy, killed before the commit; next save") << false << int(KillAt::BeforeCommit) << true;
        QTest::newRow("named copy, killed before the commit; opening") << false << int(KillAt::BeforeCommit) << false;
        QTest::newRow("named copy, killed at the rename; next save") << false << int(KillAt::AtRename) << true;
    }

    void aKilledSavesCopyGoesAndTheUsersFilesStay()
    {
        QFETCH(bool, unnamed);
        QFETCH(int, killAt);
        QFETCH(bool, thenSave);
        if (unnamed && !unnamedSupported())
            QSKIP("the temporary folder's file system has no unnamed files");
        const QString target = fresh(QStringLiteral("a.txt"));
        const QString folder = QFileInfo(target).path();
        QVERIFY(writeFile(target, "previous"));
        QVERIFY(makeUserEntries(folder));

        const QByteArray killedContent(1 << 20, 'n');
        QVERIFY(killedSave(target, killedContent, KillAt(killAt), unnamed));
        const QStringList left = strangers(folder, target);
        QCOMPARE(left.size(), 1);
        QVERIFY2(left[0].startsWith(QStringLiteral("a.txt.tavrin-")), qPrintable(left[0]));
        if (KillAt(killAt) == KillAt::AtRename)
            QCOMPARE(readFile(folder + QLatin1Char('/') + left[0]), killedContent);
        QCOMPARE(readFile(target), QByteArray("previous"));

        StagedFile::setUnnamedCopies(unnamed);
        if (thenSave) {
            QVERIFY(save(target, "next"));
            QCOMPARE(readFile(target), QByteArray("next"));
        } else {
            QCOMPARE(StagedFile::removeLeftovers(target), 1);
            QCOMPARE(readFile(target), QByteArray("previous"));
        }
        QCOMPARE(strangers(folder, target), QStringList());
        checkUserEntries(folder);
        QCOMPARE(entries(StagedRecord::folder()), QStringList());
    }

    // Killed while it writes, an unnamed copy leaves nothing at all.
    void anUnnamedCopyOfAKilledSaveLeavesNothing()
    {
        if (!unnamedSupported())
            QSKIP("the temporary folder's file system has no unnamed files");
        const QString target = fresh(QStringLiteral("a.txt"));
        QVERIFY(writeFile(target, "previous"));
        QVERIFY(killedSave(target, QByteArray(1 << 20, 'n'), KillAt::BeforeCommit, true));
        QCOMPARE(entries(QFileInfo(target).path()), QStringList{QStringLiteral("a.txt")});
        QCOMPARE(readFile(target), QByteArray("previous"));
    }

    // The record proves a name only while it holds the very file the save
    // made: a file of the user's put under that name afterwards stays.
    void aNameThatNowHoldsAnotherFileStays_data()
    {
        QTest::addColumn<bool>("unnamed");
        QTest::newRow("unnamed copy") << true;
        QTest::newRow("named copy") << false;
    }

    void aNameThatNowHoldsAnotherFileStays()
    {
        QFETCH(bool, unnamed);
        if (unnamed && !unnamedSupported())
            QSKIP("the temporary folder's file system has no unnamed files");
        const QString target = fresh(QStringLiteral("a.txt"));
        const QString folder = QFileInfo(target).path();
        QVERIFY(writeFile(target, "previous"));
        QVERIFY(killedSave(target, "killed", unnamed ? KillAt::AtRename : KillAt::BeforeCommit, unnamed));
        const QStringList left = strangers(folder, target);
        QCOMPARE(left.size(), 1);
        const QString name = folder + QLatin1Char('/') + left[0];
        QVERIFY(QFile::remove(name));
        QVERIFY(writeFile(name, "the user's"));

        QVERIFY(save(target, "next"));
        QCOMPARE(readFile(name), QByteArray("the user's"));
        QCOMPARE(readFile(target), QByteArray("next"));
        // The record that proves nothing any more is gone as well.
        QCOMPARE(entries(StagedRecord::folder()), QStringList());
    }

    // A record that was not written whole proves nothing.
    void aRecordCutShortProvesNothing()
    {
        const QString target = fresh(QStringLiteral("a.txt"));
        const QString folder = QFileInfo(target).path();
        QVERIFY(writeFile(target, "previous"));
        const QString user = folder + QStringLiteral("/a.txt.tavrin-k3x9q0");
        QVERIFY(writeFile(user, "mine"));
        StagedIdentity identity;
        QVERIFY(StagedIdentity::atPath(QFile::encodeName(user), &identity));
        {
            StagedRecord whole;
            QVERIFY(whole.write(user, target, identity));
            const QStringList records = entries(StagedRecord::folder());
            QCOMPARE(records.size(), 1);
            // The same record without its last line, under a name of its own.
            QByteArray text = readFile(StagedRecord::folder() + records[0]);
            QVERIFY(text.endsWith("\nend\n"));
            text.chop(4);
            QVERIFY(writeFile(StagedRecord::folder() + QStringLiteral("1-cutshort000.rec"), text));
        }
        QCOMPARE(StagedFile::removeLeftovers(target), 0);
        QCOMPARE(readFile(user), QByteArray("mine"));
        QCOMPARE(entries(StagedRecord::folder()), QStringList());
    }

    // A killed save's record outlives its copy when the copy goes another
    // way (the user deletes it, or its folder): a save of any file drops
    // it, while the record of a copy still there waits for its own file.
    void aRecordWhoseCopyIsGoneGoesWithAnySave()
    {
        const QString gone = fresh(QStringLiteral("gone.txt"));
        const QString kept = fresh(QStringLiteral("kept.txt"));
        for (const QString& target : {gone, kept}) {
            QVERIFY(writeFile(target, "previous"));
            QVERIFY(killedSave(target, "killed", KillAt::BeforeCommit, false));
        }
        QCOMPARE(entries(StagedRecord::folder()).size(), 2);
        QVERIFY(QDir(QFileInfo(gone).path()).removeRecursively());

        const QString other = fresh(QStringLiteral("other.txt"));
        QVERIFY(save(other, "other"));
        QCOMPARE(entries(StagedRecord::folder()).size(), 1);
        const QStringList left = strangers(QFileInfo(kept).path(), kept);
        QCOMPARE(left.size(), 1);

        QVERIFY(save(kept, "next"));
        QCOMPARE(strangers(QFileInfo(kept).path(), kept), QStringList());
        QCOMPARE(entries(StagedRecord::folder()), QStringList());
    }

    // Inode numbers are used again: a name that holds a file of the recorded
    // device and inode, born at another time, holds another file. It stays,
    // and the record that proves nothing goes.
    void anotherBirthTimeIsAnotherFile_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<qint64>("nanoseconds");
        QTest::newRow("another second") << qint64(1) << qint64(0);
        QTest::newRow("another nanosecond") << qint64(0) << qint64(1);
    }

    void anotherBirthTimeIsAnotherFile()
    {
        QFETCH(qint64, seconds);
        QFETCH(qint64, nanoseconds);
        const QString target = fresh(QStringLiteral("a.txt"));
        const QString user = QFileInfo(target).path() + QStringLiteral("/a.txt.tavrin-b1rth0");
        QVERIFY(writeFile(target, "previous"));
        QVERIFY(writeFile(user, "mine"));
        StagedIdentity recorded;
        QVERIFY(StagedIdentity::atPath(QFile::encodeName(user), &recorded));
        StagedIdentity same = recorded;
        QVERIFY(same == recorded);
        recorded.bornSeconds += seconds;
        recorded.bornNanoseconds += nanoseconds;
        QVERIFY(!(recorded == same));

        QVERIFY(recordOfAnEndedSave(user, target, recorded));
        QCOMPARE(entries(StagedRecord::folder()).size(), 1);
        QCOMPARE(StagedFile::removeLeftovers(target), 0);
        QCOMPARE(readFile(user), QByteArray("mine"));
        QCOMPARE(entries(StagedRecord::folder()), QStringList());
    }

    // A record whose save clears it while another process reads it (its
    // name goes between the lock and the look at the name) proves nothing:
    // the file it names stays.
    void aRecordClearedWhileItIsReadProvesNothing()
    {
        const QString target = fresh(QStringLiteral("a.txt"));
        const QString copy = QFileInfo(target).path() + QStringLiteral("/a.txt.tavrin-c1ear0");
        QVERIFY(writeFile(target, "previous"));
        QVERIFY(writeFile(copy, "the copy"));
        StagedIdentity identity;
        QVERIFY(StagedIdentity::atPath(QFile::encodeName(copy), &identity));
        QVERIFY(recordOfAnEndedSave(copy, target, identity));
        const QStringList records = entries(StagedRecord::folder());
        QCOMPARE(records.size(), 1);
        const QByteArray record = QFile::encodeName(StagedRecord::folder() + records[0]);
        int seen = 0;
        StagedRemovalSeam::setBeforeCheck([&](const QByteArray& name) {
            if (name == record && ++seen == 1)
                QCOMPARE(::unlink(name.constData()), 0);
        });
        QCOMPARE(StagedFile::removeLeftovers(target), 0);
        QCOMPARE(seen, 1);
        QCOMPARE(readFile(copy), QByteArray("the copy"));
    }

    // A file that takes the name of a discarded copy just before the copy
    // goes (the user's, or another save's) stays.
    void discardLeavesAFileThatTookTheCopysName()
    {
        StagedFile::setUnnamedCopies(false);
        const QString target = fresh(QStringLiteral("a.txt"));
        const QString folder = QFileInfo(target).path();
        QVERIFY(writeFile(target, "previous"));
        StagedFile staged(target);
        QVERIFY(staged.open());
        QVERIFY(staged.write("dropped"));
        QVERIFY(staged.finish());
        QStringList names = entries(folder);
        names.removeAll(QStringLiteral("a.txt"));
        QCOMPARE(names.size(), 1);
        const QString copy = folder + QLatin1Char('/') + names[0];
        const QString user = folder + QStringLiteral("/mine");
        QVERIFY(writeFile(user, "the user's"));
        int seen = 0;
        StagedRemovalSeam::setBeforeCheck([&](const QByteArray& name) {
            if (name == QFile::encodeName(copy) && ++seen == 1)
                QCOMPARE(::rename(QFile::encodeName(user).constData(), name.constData()), 0);
        });
        staged.discard();
        QCOMPARE(seen, 1);
        QCOMPARE(readFile(copy), QByteArray("the user's"));
        QCOMPARE(readFile(target), QByteArray("previous"));
    }

    // A copy that a save still writes is not taken from it.
    void aRunningSaveKeepsItsCopy_data()
    {
        QTest::addColumn<bool>("unnamed");
        QTest::newRow("unnamed copy") << true;
        QTest::newRow("named copy") << false;
    }

    void aRunningSaveKeepsItsCopy()
    {
        QFETCH(bool, unnamed);
        if (unnamed && !unnamedSupported())
            QSKIP("the temporary folder's file system has no unnamed files");
        StagedFile::setUnnamedCopies(unnamed);
        const QString target = fresh(QStringLiteral("busy.txt"));
        const QString folder = QFileInfo(target).path();
        QVERIFY(writeFile(target, "previous"));
        StagedFile running(target);
        QVERIFY(running.open());
        QCOMPARE(running.unnamed(), unnamed);
        QVERIFY(running.write("running"));
        QCOMPARE(StagedFile::removeLeftovers(target), 0);
        // An unnamed copy has no name to be seen while it is written.
        QCOMPARE(entries(folder).size(), unnamed ? 1 : 2);

        StagedFile another(target);
        QVERIFY(another.open());
        QVERIFY(another.write("another"));
        QVERIFY(another.commit());
        QVERIFY(running.commit());
        QCOMPARE(readFile(target), QByteArray("running"));
        QCOMPARE(entries(folder), QStringList{QStringLiteral("busy.txt")});
        QCOMPARE(entries(StagedRecord::folder()), QStringList());
    }

    // A record's lock held by another process: for a moment, as a process
    // settling the records of the same file holds it, the killed save's copy
    // still goes; to the end, as a running save holds it, the copy stays.
    void aRecordLockedByAnotherProcess_data()
    {
        QTest::addColumn<bool>("briefly");
        QTest::newRow("for a moment: another process settles it") << true;
        QTest::newRow("to the end: a running save") << false;
    }

    void aRecordLockedByAnotherProcess()
    {
        QFETCH(bool, briefly);
        const QString target = fresh(QStringLiteral("shared.txt"));
        QVERIFY(writeFile(target, "previous"));
        QVERIFY(killedSave(target, "killed", KillAt::BeforeCommit, false));
        const QStringList records = entries(StagedRecord::folder());
        QCOMPARE(records.size(), 1);

        // A lock of its own open file, as another process takes it.
        const QByteArray record = QFile::encodeName(StagedRecord::folder() + records[0]);
        const int other = ::open(record.constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(other >= 0);
        QCOMPARE(::flock(other, LOCK_EX | LOCK_NB), 0);
        std::thread released([other, briefly] {
            if (briefly) {
                ::usleep(10 * 1000);
                ::close(other);
            }
        });
        const int removed = StagedFile::removeLeftovers(target);
        released.join();
        QCOMPARE(removed, briefly ? 1 : 0);
        QCOMPARE(strangers(QFileInfo(target).path(), target).size(), briefly ? 0 : 1);
        QCOMPARE(entries(StagedRecord::folder()).size(), briefly ? 0 : 1);
        if (!briefly) {
            // The save ended without clearing its record.
            ::close(other);
            QCOMPARE(StagedFile::removeLeftovers(target), 1);
            QCOMPARE(entries(StagedRecord::folder()), QStringList());
        }
    }

    // A discarded copy goes, and nothing else does.
    void discardLeavesTheFolderAsItWas_data() { aRunningSaveKeepsItsCopy_data(); }

    void discardLeavesTheFolderAsItWas()
    {
        QFETCH(bool, unnamed);
        StagedFile::setUnnamedCopies(unnamed);
        const QString target = fresh(QStringLiteral("a.txt"));
        const QString folder = QFileInfo(target).path();
        QVERIFY(writeFile(target, "previous"));
        QVERIFY(makeUserEntries(folder));
        const QStringList before = entries(folder);
        {
            StagedFile staged(target);
            QVERIFY(staged.open());
            QVERIFY(staged.write("dropped"));
            QVERIFY(staged.finish());
        }
        QCOMPARE(entries(folder), before);
        QCOMPARE(readFile(target), QByteArray("previous"));
        QCOMPARE(entries(StagedRecord::folder()), QStringList());
    }

    // The staged writer never puts a file in the place of a folder, a FIFO
    // or a device, and never opens a FIFO; a link is replaced (callers that
    // write through links resolve them first).
    void aTargetThatIsNotARegularFileIsRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << "fifo" << QStringLiteral("通常のファイルではありません");
        QTest::newRow("socket") << "socket" << QStringLiteral("通常のファイルではありません");
        // As the writers of documents, macros and PDF files give it: the
        // link resolved to the device it names.
        QTest::newRow("device through a link") << "link to device" << QStringLiteral("通常のファイルではありません");
        QTest::newRow("folder") << "folder" << StagedFile::describeError(EISDIR);
    }

    void aTargetThatIsNotARegularFileIsRefused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QString target = fresh(QStringLiteral("a.pdf"));
        const QString folder = QFileInfo(target).path();
        std::unique_ptr<FifoGuard> fifo;
        if (kind == QStringLiteral("fifo")) {
            fifo.reset(new FifoGuard(target));
            QVERIFY(fifo->made());
        } else if (kind == QStringLiteral("socket")) {
            QVERIFY(makeSocket(target));
        } else if (kind == QStringLiteral("link to device")) {
            // A device of the null kind, made here so that a fault replaces
            // nothing of the system's.
            const QString device = folder + QStringLiteral("/null");
            if (::mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("no device can be made here");
            QVERIFY(QFile::link(QStringLiteral("null"), target));
            target = StagedFile::resolveLinks(target);
            QCOMPARE(target, device);
        } else {
            QVERIFY(QDir().mkdir(target));
        }
        const QStringList before = entries(folder);
        const mode_t kindBefore = kindOf(target);
        StagedFile staged(target);
        QVERIFY(!staged.open());
        QVERIFY2(staged.errorText().contains(reason), qPrintable(staged.errorText()));
        if (fifo)
            QVERIFY(!fifo->finish());
        QCOMPARE(kindOf(target), kindBefore);
        QVERIFY(!QFileInfo(target).isFile());
        QCOMPARE(entries(folder), before);
    }

    void resolveLinks_data()
    {
        QTest::addColumn<QString>("link");    // what the link points to, relative
        QTest::addColumn<QString>("expected");  // relative to the folder; empty for none
        QTest::newRow("file") << "real.txt" << "real.txt";
        QTest::newRow("chain") << "chain1" << "real.txt";
        QTest::newRow("dangling") << "made.txt" << "made.txt";
        QTest::newRow("loop") << "link" << "";
    }

    void resolveLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, expected);
        const QString folder = QFileInfo(fresh(QStringLiteral("x"))).path();
        QVERIFY(writeFile(folder + QStringLiteral("/real.txt"), "r"));
        QVERIFY(QFile::link(QStringLiteral("real.txt"), folder + QStringLiteral("/chain1")));
        QCOMPARE(::symlink(QFile::encodeName(link).constData(), QFile::encodeName(folder + QStringLiteral("/link")).constData()), 0);
        QCOMPARE(StagedFile::resolveLinks(folder + QStringLiteral("/link")),
            expected.isEmpty() ? QString() : folder + QLatin1Char('/') + expected);
        QCOMPARE(StagedFile::resolveLinks(folder + QStringLiteral("/real.txt")), folder + QStringLiteral("/real.txt"));
    }

    // A copy whose flush to the disk fails may hold less than was written:
    // it never takes the file's name.
    void aCopyTheDiskDidNotTakeIsNotCommitted_data() { aRunningSaveKeepsItsCopy_data(); }

    void aCopyTheDiskDidNotTakeIsNotCommitted()
    {
        QFETCH(bool, unnamed);
        if (unnamed && !unnamedSupported())
            QSKIP("the temporary folder's file system has no unnamed files");
        const QString target = fresh(QStringLiteral("a.txt"));
        QVERIFY(writeFile(target, "previous"));
        const int code = withFailingFlushes([&] {
            StagedFile::setUnnamedCopies(unnamed);
            StagedFile staged(target);
            if (!staged.open() || staged.unnamed() != unnamed || !staged.write("new"))
                return 1;
            if (staged.commit())
                return 2;
            return staged.error() == EIO && staged.errorText() == StagedFile::describeError(EIO) ? 0 : 3;
        });
        QCOMPARE(code, 0);
        QCOMPARE(readFile(target), QByteArray("previous"));
        QCOMPARE(entries(QFileInfo(target).path()), QStringList{QStringLiteral("a.txt")});
        QCOMPARE(entries(StagedRecord::folder()), QStringList());
    }

    // Where a copy has a name from the start (file systems without unnamed
    // files), it is closed to others until it takes the file's bits: a
    // save killed before that leaves nothing readable that the file hid.
    void aNamedCopyKilledBeforeItTakesTheFilesModeIsPrivate()
    {
        const QString target = fresh(QStringLiteral("secret.txt"));
        const QString folder = QFileInfo(target).path();
        QVERIFY(writeFile(target, "previous"));
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0600), 0);
        // A user's usual mask, which lets others read a new file.
        const mode_t mask = ::umask(022);
        const bool killed = killedSave(target, "secret", KillAt::AtModeChange, false);
        ::umask(mask);
        QVERIFY(killed);
        const QStringList left = strangers(folder, target);
        QCOMPARE(left.size(), 1);
        struct stat copy;
        QCOMPARE(::lstat(QFile::encodeName(folder + QLatin1Char('/') + left[0]).constData(), &copy), 0);
        QCOMPARE(readFile(target), QByteArray("previous"));
        // Recorded before its mode was set: the next save takes it away.
        QVERIFY(save(target, "next"));
        QCOMPARE(strangers(folder, target), QStringList());
        // Neither its group nor others could read the copy.
        QCOMPARE(int(copy.st_mode & 077), 0);
    }

    // A commit that keeps a file at the target (a numbered backup) fails
    // when another file took the name meanwhile, and leaves that file; the
    // copy goes.
    void aKeepingCommitLeavesTheFileThatTookTheName_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("unnamed copy") << "unnamed";
        QTest::newRow("named copy") << "named";
        QTest::newRow("second name of the file") << "link";
    }

    void aKeepingCommitLeavesTheFileThatTookTheName()
    {
        QFETCH(QString, way);
        const bool unnamed = way == QLatin1String("unnamed");
        if (unnamed && !unnamedSupported())
            QSKIP("the temporary folder's file system has no unnamed files");
        StagedFile::setUnnamedCopies(unnamed);
        const QString source = fresh(QStringLiteral("a.txt"));
        const QString folder = QFileInfo(source).path();
        const QString backup = source + QStringLiteral(".bak.1");
        QVERIFY(writeFile(source, "previous"));
        StagedFile staged(backup);
        if (way == QLatin1String("link"))
            QVERIFY(staged.openLinkOf(source));
        else
            QVERIFY(staged.open() && staged.write("previous") && staged.finish());
        QCOMPARE(staged.unnamed(), unnamed);

        QVERIFY(writeFile(backup, "another process's backup"));
        QVERIFY(!staged.commit(StagedFile::Existing::Keep));
        QCOMPARE(staged.error(), EEXIST);
        staged.discard();
        QCOMPARE(readFile(backup), QByteArray("another process's backup"));
        QCOMPARE(readFile(source), QByteArray("previous"));
        QCOMPARE(StagedFile::otherLinks(source), 0);
        QCOMPARE(entries(folder), (QStringList{QStringLiteral("a.txt"), QStringLiteral("a.txt.bak.1")}));
        QCOMPARE(entries(StagedRecord::folder()), QStringList());
    }

    // A link's target is taken in the folder the link really lies in, as
    // the kernel takes it: the link "a" lies in deep/x/l1 and is reached as
    // l1/a, through the folder link l1 -> deep/x/l1, so its "../l2/c" is
    // deep/x/l2/c, not the l2/c beside l1. The file written is the file that
    // reading the path gives, the same as realpath(3) names.
    void linksAreFollowedAsTheKernelFollowsThem_data()
    {
        QTest::addColumn<QString>("target");    // of the link "a"; %1 is the fixture's folder
        QTest::addColumn<bool>("decoy");        // l2/c beside the folder link exists
        QTest::addColumn<QString>("expected");  // relative to the fixture; empty where the kernel fails
        QTest::newRow("dot-dot through a linked folder") << "../l2/c" << true << "deep/x/l2/c";
        QTest::newRow("dot-dot, nothing where the text leads") << "../l2/c" << false << "deep/x/l2/c";
        QTest::newRow("absolute, through a linked folder") << "%1/l1/../l2/c" << true << "deep/x/l2/c";
        QTest::newRow("chain of relative links") << "hop" << true << "deep/x/l2/c";
        QTest::newRow("chain through a linked folder") << "%1/l1/hop" << true << "deep/x/l2/c";
        QTest::newRow("dangling, through a linked folder") << "../l2/new" << true << "deep/x/l2/new";
        QTest::newRow("loop") << "a" << true << "";
        QTest::newRow("missing folder on the way") << "../gone/../l2/c" << true << "";
        // Each hop's text is taken in its folder as the kernel resolved it:
        // joined to the unresolved path, the two texts together would pass
        // the longest name the kernel takes, which it never sees.
        QTest::newRow("chain of long relative links")
            << QString(QStringLiteral("./")).repeated(1100) + QStringLiteral("longhop") << true << "deep/x/l2/c";
    }

    void linksAreFollowedAsTheKernelFollowsThem()
    {
        QFETCH(QString, target);
        QFETCH(bool, decoy);
        QFETCH(QString, expected);
        const QString root = QFileInfo(QFileInfo(fresh(QStringLiteral("x"))).path()).canonicalFilePath();
        QVERIFY(LinkedFolders::make(root, "REAL", decoy));
        QVERIFY(LinkedFolders::addLink(root, QStringLiteral("hop"), "../l2/c"));
        QVERIFY(LinkedFolders::addLink(root, QStringLiteral("longhop"), QByteArray("./").repeated(1100) + "../l2/c"));
        const QByteArray linkText = QFile::encodeName(target.contains(QStringLiteral("%1")) ? target.arg(root) : target);
        QVERIFY(LinkedFolders::addLink(root, QStringLiteral("a"), linkText));
        const QString path = root + QStringLiteral("/l1/a");

        int error = 0;
        const QString resolved = StagedFile::resolveLinks(path, &error);
        if (expected.isEmpty()) {
            QCOMPARE(resolved, QString());
            QVERIFY(error != 0);
            return;
        }
        QCOMPARE(error, 0);
        QCOMPARE(resolved, root + QLatin1Char('/') + expected);
        if (char* real = ::realpath(QFile::encodeName(path).constData(), nullptr)) {
            QCOMPARE(resolved, QFile::decodeName(real));
            std::free(real);
        }

        QVERIFY(save(resolved, "NEW"));
        QCOMPARE(readFile(path), QByteArray("NEW"));
        QCOMPARE(readFile(root + QStringLiteral("/l2/c")), decoy ? LinkedFolders::Decoy : QByteArray("<missing>"));
        QVERIFY(QFileInfo(root + QStringLiteral("/deep/x/l1/a")).isSymLink());
    }

    // Both ways keep an existing file's mode.
    void theModeIsKept_data() { aRunningSaveKeepsItsCopy_data(); }

    void theModeIsKept()
    {
        QFETCH(bool, unnamed);
        StagedFile::setUnnamedCopies(unnamed);
        const QString target = fresh(QStringLiteral("a.sh"));
        QVERIFY(writeFile(target, "old"));
        QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0750), 0);
        QVERIFY(save(target, "new"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(target).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0750);
        QCOMPARE(readFile(target), QByteArray("new"));
    }

    // A staged copy belongs to the user who saves: it keeps a file's owner
    // and group only where that user could give them to a new file. Seen
    // by the user nobody, whose group is the fixture's too.
    void anOwnerACopyCannotKeepIsForeseen_data()
    {
        QTest::addColumn<uint>("owner");
        QTest::addColumn<uint>("group");
        QTest::addColumn<bool>("cannotKeep");
        QTest::newRow("the user's own, the user's group") << uint(Nobody::User) << uint(Nobody::Group) << false;
        QTest::newRow("the user's own, another group") << uint(Nobody::User) << 0u << true;
        QTest::newRow("another user's, the user's group") << 0u << uint(Nobody::Group) << true;
        QTest::newRow("another user's, another group") << 0u << 0u << true;
    }

    void anOwnerACopyCannotKeepIsForeseen()
    {
        QFETCH(uint, owner);
        QFETCH(uint, group);
        QFETCH(bool, cannotKeep);
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        const QString target = fresh(QStringLiteral("owned.txt"));
        QVERIFY(writeFile(target, "x"));
        QCOMPARE(::chown(QFile::encodeName(target).constData(), uid_t(owner), gid_t(group)), 0);
        // The way to the file open to nobody, who must see its owner.
        for (const QString& folder : {dir.path(), QFileInfo(target).path()})
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        ActingAsNobody nobody;
        QVERIFY(nobody.acting());
        QCOMPARE(StagedFile::ownerCannotBeKept(target), cannotKeep);
    }
};

QTEST_MAIN(TestStagedFile)
#include "tst_stagedfile.moc"
