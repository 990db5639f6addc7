/*
 * Runs backups and document saves against real files in temporary folders and checks what lies on
 * disk afterwards. Most tests make a fresh case folder, lay out the files, save through
 * DocumentWriter or call Backups directly, then compare names and contents. The order under test
 * is: choose a name, make the backup while the document keeps its own name, put the new content in
 * place, prune old generations. The later tests interrupt that order, either by stopping at a step
 * while another process takes a name or by killing the save there. File times are set by hand
 * where age decides.
 */
#include "core/settings/backups.h"
#include "core/settings/documentwriter.h"
#include "core/settings/settings.h"
#include "common/files.h"
#include "common/killedsave.h"
#include "common/testenv.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets a file's modification time, so that "newest" does not depend on
// how fast the test runs.
void setTime(const QString& path, const QDateTime& time)
{
    // Qt can set a file's time only while it is open, and ReadWrite opens it without emptying it.
    // A failing QVERIFY here records the failure and leaves this helper, but the calling test goes
    // on.
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
}

// The device number tells whether two folders share a file system, which decides whether a hard
// link between them is possible. Symbolic links are followed. A failed stat gives 0.
dev_t deviceOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : dev_t(0);
}

// A document save as the editor makes it, with a backup of the previous file.
SaveRequest documentRequest(const QString& path, const QString& text)
{
    SaveRequest request;
    request.path = path;
    request.text = text;
    request.format = TextFormat{Codeset::Utf8, LineBreak::LF};
    request.backup = true;
    return request;
}

// The default arguments give backups beside the file with a limit of 50, high enough that nothing
// is pruned in tests that do not care about it.
BackupSettings settings(bool numbered, const QString& subfolder = QString(), int max = 50)
{
    BackupSettings s;
    s.numbered = numbered;
    s.subfolder = subfolder;
    s.maxGenerations = max;
    return s;
}

}  // namespace

class TestBackups : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    QTemporaryDir root;
    // Numbers the case folders. The kill test also uses it, after folder() has raised it, to name
    // a matching folder on the other file system.
    int counter = 0;

    // A new folder for one case.
    QString folder()
    {
        const QString f = root.path() + QStringLiteral("/case") + QString::number(++counter);
        QDir().mkpath(f);
        return f;
    }

    // A document save as the editor makes it: backup of the previous file.
    SaveResult save(const BackupSettings& s, const QString& path, const QString& text)
    {
        // A new writer for every save, so a later save can learn about earlier generations only
        // from the files on disk.
        return DocumentWriter(s).save(documentRequest(path, text));
    }

private slots:
    void nextBackupName_data()
    {
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QString>("subfolder");
        QTest::addColumn<QStringList>("existing");  // files in the case folder
        QTest::addColumn<QString>("name");          // relative to the case folder
        QTest::addColumn<QString>("backupFolder");  // relative, "." for the folder itself

        QTest::newRow("first numbered backup") << true << QString() << QStringList() << "a.txt.bak.1" << ".";
        QTest::newRow("next free number") << true << QString() << QStringList{"a.txt.bak.1", "a.txt.bak.2"}
                                          << "a.txt.bak.3" << ".";
        // The lowest free number is taken, not the highest plus one: with .2 alone present the
        // answer is .1. A number is therefore no measure of age, and pruning has to go by time.
        QTest::newRow("a deleted number is used again") << true << QString() << QStringList{"a.txt.bak.2"}
                                                        << "a.txt.bak.1" << ".";
        // Neither another file's .bak.1 nor this file's unnumbered .bak occupies a number.
        QTest::newRow("other files' backups do not count")
            << true << QString() << QStringList{"b.txt.bak.1", "a.txt.bak"} << "a.txt.bak.1" << ".";
        QTest::newRow("unnumbered") << false << QString() << QStringList() << "a.txt.bak" << ".";
        QTest::newRow("unnumbered with an existing backup: same name")
            << false << QString() << QStringList{"a.txt.bak"} << "a.txt.bak" << ".";
        // Numbers are looked for in the folder the backup goes to. The a.txt.bak.1 beside the
        // document does not count, so the subfolder starts at 1.
        QTest::newRow("subfolder") << true << "bak" << QStringList{"a.txt.bak.1"} << "bak/a.txt.bak.1" << "bak";
        QTest::newRow("subfolder with numbers in it")
            << true << "bak" << QStringList{"bak/a.txt.bak.1"} << "bak/a.txt.bak.2" << "bak";
        // Both levels of the path are missing at first, so the folder has to be made with its
        // parents.
        QTest::newRow("nested subfolder, unnumbered") << false << "old/bak" << QStringList() << "old/bak/a.txt.bak"
                                                      << "old/bak";
    }

    void nextBackupName()
    {
        QFETCH(bool, numbered);
        QFETCH(QString, subfolder);
        QFETCH(QStringList, existing);
        QFETCH(QString, name);
        QFETCH(QString, backupFolder);
        const QString f = folder();
        for (const QString& e : existing)
            QVERIFY(writeFile(f + '/' + e, "old backup"));
        const QString path = f + QStringLiteral("/a.txt");
        QVERIFY(writeFile(path, "text"));

        QString made;
        // The call already creates the backup folder, which the isDir check below relies on, but
        // it does not touch the files in it.
        const QString next = Backups(settings(numbered, subfolder)).nextBackupName(path, &made);
        QCOMPARE(next, f + '/' + name);
        // cleanPath removes the "." of the rows without a subfolder, so that "case1/." compares
        // equal to "case1".
        QCOMPARE(made, QDir::cleanPath(f + '/' + backupFolder));
        QVERIFY(QFileInfo(made).isDir());
        for (const QString& e : existing)
            QCOMPARE(readFile(f + '/' + e), QByteArray("old backup"));
    }

    void networkPathKeepsBackupsBeside()
    {
        const Backups backups(settings(true, QStringLiteral("bak")));
        QString made;
        // A path that begins with two slashes names a network share. The subfolder from the
        // settings is ignored there and the backup goes beside the file.
        QCOMPARE(backups.nextBackupName(QStringLiteral("//server/share/a.txt"), &made),
            QStringLiteral("//server/share/a.txt.bak.1"));
        QCOMPARE(made, QStringLiteral("//server/share"));
        QCOMPARE(backups.backupFolder(QStringLiteral("/w/a.txt")), QStringLiteral("/w/bak"));
        QCOMPARE(Backups(settings(true)).backupFolder(QStringLiteral("/w/a.txt")), QStringLiteral("/w"));
    }

    // Saving a.txt three times with the defaults: three generations beside
    // it, each with the content it had before that save.
    void numberedGenerations()
    {
        const QString f = folder();
        const QString path = f + QStringLiteral("/a.txt");
        QVERIFY(writeFile(path, "v0"));
        const BackupSettings s = settings(true);
        // Save number i writes v(i) and moves the content before it into .bak.(i). After the third
        // save .bak.1 to .bak.3 hold v0 to v2 and the file holds v3.
        for (int i = 1; i <= 3; ++i) {
            const SaveResult r = save(s, path, QStringLiteral("v%1").arg(i));
            QVERIFY2(r.saved(), qPrintable(r.message()));
            QCOMPARE(r.backupPath, path + QStringLiteral(".bak.%1").arg(i));
        }
        QCOMPARE(entries(f), (QStringList{"a.txt", "a.txt.bak.1", "a.txt.bak.2", "a.txt.bak.3"}));
        QCOMPARE(readFile(path + ".bak.1"), QByteArray("v0"));
        QCOMPARE(readFile(path + ".bak.2"), QByteArray("v1"));
        QCOMPARE(readFile(path + ".bak.3"), QByteArray("v2"));
        QCOMPARE(readFile(path), QByteArray("v3"));
    }

    // Unnumbered: exactly one a.txt.bak, always the content before the last save.
    void unnumberedReplacesTheBackup()
    {
        const QString f = folder();
        const QString path = f + QStringLiteral("/a.txt");
        QVERIFY(writeFile(path, "v0"));
        const BackupSettings s = settings(false);
        for (int i = 1; i <= 3; ++i) {
            QVERIFY(save(s, path, QStringLiteral("v%1").arg(i)).saved());
            // Checked after every save, so that a second generation or a leftover working file
            // would show even if a later save removed it.
            QCOMPARE(entries(f), (QStringList{"a.txt", "a.txt.bak"}));
            QCOMPARE(readFile(path + ".bak"), QStringLiteral("v%1").arg(i - 1).toLatin1());
        }
    }

    // backuppath "bak": the folder is made on the first save, and the
    // backups go there.
    void backupSubfolder()
    {
        const QString f = folder();
        const QString path = f + QStringLiteral("/a.txt");
        QVERIFY(writeFile(path, "v0"));
        const BackupSettings s = settings(true, QStringLiteral("bak"));
        QVERIFY(save(s, path, QStringLiteral("v1")).saved());
        QVERIFY(save(s, path, QStringLiteral("v2")).saved());
        // The document's folder gets the subfolder and nothing else; both generations are inside
        // it, numbered on from each other.
        QCOMPARE(entries(f), (QStringList{"a.txt", "bak"}));
        QCOMPARE(entries(f + "/bak"), (QStringList{"a.txt.bak.1", "a.txt.bak.2"}));
        QCOMPARE(readFile(f + "/bak/a.txt.bak.2"), QByteArray("v1"));
    }

    // A subfolder that cannot be made: the backup goes beside the file.
    void blockedSubfolderFallsBackBesideTheFile()
    {
        const QString f = folder();
        const QString path = f + QStringLiteral("/a.txt");
        QVERIFY(writeFile(path, "v0"));
        // A plain file under the subfolder's name makes creating the folder fail for root as well,
        // which taking away permissions would not do.
        QVERIFY(writeFile(f + QStringLiteral("/bak"), "a file, not a folder"));
        const SaveResult r = save(settings(true, QStringLiteral("bak")), path, QStringLiteral("v1"));
        QVERIFY2(r.saved(), qPrintable(r.message()));
        QCOMPARE(r.backupPath, path + QStringLiteral(".bak.1"));
        QCOMPARE(readFile(path + ".bak.1"), QByteArray("v0"));
        // The file in the way belongs to the user and must come through unchanged.
        QCOMPARE(readFile(f + "/bak"), QByteArray("a file, not a folder"));
    }

    void pruning_data()
    {
        QTest::addColumn<int>("max");
        QTest::addColumn<QStringList>("kept");  // numbered backups after the save

        // Five generations whose times run .3 (oldest), .1, .5, .2, .4
        // (newest); the save adds .6.
        QTest::newRow("max 2: the new one and the newest old one") << 2 << QStringList{"a.txt.bak.4", "a.txt.bak.6"};
        // By time the old ones run .3, .1, .5, .2, .4. The new .6 takes one of the three places,
        // which leaves two for the newest old ones, .4 and .2.
        QTest::newRow("max 3") << 3 << QStringList{"a.txt.bak.2", "a.txt.bak.4", "a.txt.bak.6"};
        QTest::newRow("max 1: only the new one") << 1 << QStringList{"a.txt.bak.6"};
        // A limit of 0 cannot mean that the backup just made is deleted again, so it works like 1.
        QTest::newRow("max 0 counts as 1") << 0 << QStringList{"a.txt.bak.6"};
        // Five old generations and the new one make exactly six, the largest number that still
        // deletes nothing.
        QTest::newRow("max 6: nothing deleted")
            << 6 << QStringList{"a.txt.bak.1", "a.txt.bak.2", "a.txt.bak.3", "a.txt.bak.4", "a.txt.bak.5", "a.txt.bak.6"};
    }

    // Old generations go by time, oldest first, and only after the new
    // backup exists; what is not a numbered backup of this file stays.
    void pruning()
    {
        QFETCH(int, max);
        QFETCH(QStringList, kept);
        const QString f = folder();
        const QString path = f + QStringLiteral("/a.txt");
        const QDateTime base = QDateTime::currentDateTime().addDays(-10);
        // The position in this list is the age and the value is the number. Index 0 gives .3 the
        // time base, and index 4 gives .4 a time 240 seconds later. Number and age disagree on
        // purpose, so pruning by number would fail the rows.
        const QList<int> oldestFirst = {3, 1, 5, 2, 4};
        for (int i = 0; i < oldestFirst.size(); ++i) {
            const QString b = path + QStringLiteral(".bak.%1").arg(oldestFirst[i]);
            QVERIFY(writeFile(b, "old"));
            setTime(b, base.addSecs(60 * i));
        }
        // Near misses of the name pattern: no number, a word, a number with a tail, another file,
        // and a longer name that ends alike. They get times far older than the real generations,
        // so they would be the first to go if they counted.
        const QStringList foreign = {"a.txt.bak", "a.txt.bak.keep", "a.txt.bak.1x", "b.txt.bak.1", "xa.txt.bak.1"};
        for (const QString& name : foreign) {
            QVERIFY(writeFile(f + '/' + name, "not ours"));
            setTime(f + '/' + name, base.addDays(-100));
        }
        QVERIFY(writeFile(path, "current"));

        const SaveResult r = save(settings(true, QString(), max), path, QStringLiteral("new"));
        QVERIFY2(r.saved(), qPrintable(r.message()));
        // The number is 6 even when the limit removes lower ones, because 1 to 5 are still there
        // when the name is chosen. Pruning comes afterwards.
        QCOMPARE(r.backupPath, path + QStringLiteral(".bak.6"));

        QStringList expected = kept + foreign;
        expected << "a.txt";
        expected.sort();
        QCOMPARE(entries(f), expected);
        QCOMPARE(readFile(path + ".bak.6"), QByteArray("current"));
    }

    // A backup is always the file itself or a copy of it: a symbolic link or
    // a FIFO named like an old generation was made by the user and is never
    // pruned.
    void aLinkOrFifoNamedLikeABackupIsNotPruned()
    {
        const QString f = folder();
        const QString path = f + QStringLiteral("/a.txt");
        QVERIFY(writeFile(f + "/elsewhere", "the user's"));
        setTime(f + "/elsewhere", QDateTime::currentDateTime().addDays(-100));
        // The link is relative and its target is made 100 days old. Judged by the time of its
        // target, it would be the oldest generation and go first.
        QVERIFY(QFile::link(QStringLiteral("elsewhere"), path + ".bak.7"));
        QCOMPARE(::mkfifo(QFile::encodeName(path + ".bak.8").constData(), 0600), 0);
        QVERIFY(writeFile(path + ".bak.1", "old"));
        setTime(path + ".bak.1", QDateTime::currentDateTime().addDays(-50));
        QVERIFY(writeFile(path, "current"));
        QVERIFY(save(settings(true, QString(), 1), path, QStringLiteral("new")).saved());
        // With a limit of 1 the real generation .1 goes and the new backup stays. It is called .2
        // because .1 still existed when the name was chosen; the link and the FIFO take up numbers
        // 7 and 8 but are not counted as generations.
        QCOMPARE(entries(f), (QStringList{"a.txt", "a.txt.bak.2", "a.txt.bak.7", "a.txt.bak.8", "elsewhere"}));
        QVERIFY(QFileInfo(path + ".bak.7").isSymLink());
        QCOMPARE(readFile(f + "/elsewhere"), QByteArray("the user's"));
    }

    // The new backup stays even when an older one carries a later time.
    void pruningKeepsTheBackupJustMade()
    {
        const QString f = folder();
        const QString path = f + QStringLiteral("/a.txt");
        QVERIFY(writeFile(path + ".bak.1", "touched later"));
        setTime(path + ".bak.1", QDateTime::currentDateTime().addDays(1));
        QVERIFY(writeFile(path, "current"));
        // The backup takes over the document's modification time. With the document dated
        // yesterday and .bak.1 tomorrow, the new backup is the older of the two by time, and
        // sorting by time alone would delete it.
        setTime(path, QDateTime::currentDateTime().addDays(-1));
        QVERIFY(save(settings(true, QString(), 1), path, QStringLiteral("new")).saved());
        QCOMPARE(entries(f), (QStringList{"a.txt", "a.txt.bak.2"}));
        QCOMPARE(readFile(path + ".bak.2"), QByteArray("current"));
    }

    void pruneInTheSubfolder()
    {
        const QString f = folder();
        const QString path = f + QStringLiteral("/a.txt");
        QVERIFY(writeFile(path, "v0"));
        const BackupSettings s = settings(true, QStringLiteral("bak"), 2);
        // Spreads the generations over distinct times after every save, because saves in quick
        // succession could share one. The higher number gets the later time.
        for (int i = 1; i <= 4; ++i) {
            QVERIFY(save(s, path, QStringLiteral("v%1").arg(i)).saved());
            // Distinct times for the generations already made.
            for (const QString& b : entries(f + "/bak"))
                setTime(f + "/bak/" + b, QDateTime::currentDateTime().addSecs(-1000 + 10 * b.section('.', -1).toInt()));
        }
        QCOMPARE(entries(f + "/bak").size(), 2);
        // Contents are compared, not names, because a pruned number is used again. The third save
        // adds v2 as .3 and removes .1; the fourth puts v3 into the free .1 and removes .2. What
        // is left is .1 with v3 and .3 with v2.
        QStringList contents;
        for (const QString& b : entries(f + "/bak"))
            contents << QString::fromLatin1(readFile(f + "/bak/" + b));
        contents.sort();
        QCOMPARE(contents, (QStringList{"v2", "v3"}));
    }

    // The backup is made while the file keeps its name: a second name of the
    // very file, or a copy where no link can be made. A save that then
    // fails takes its backup back, and only while the backup's name still
    // holds what was made.
    void takeBackRemovesOnlyTheBackupMade_data()
    {
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QString>("subfolder");
        // The enum travels as an int, which needs no metatype declaration, and is cast back in the
        // test.
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("replaced");  // another file took the backup's name meanwhile
        QTest::newRow("numbered, beside the file") << true << QString() << int(Backups::Way::LinkOrCopy) << false;
        QTest::newRow("unnumbered, in the subfolder") << false << QStringLiteral("bak") << int(Backups::Way::LinkOrCopy) << false;
        QTest::newRow("a copy") << true << QString() << int(Backups::Way::Copy) << false;
        QTest::newRow("another file under the backup's name is kept")
            << true << QString() << int(Backups::Way::LinkOrCopy) << true;
    }

    void takeBackRemovesOnlyTheBackupMade()
    {
        QFETCH(bool, numbered);
        QFETCH(QString, subfolder);
        QFETCH(int, way);
        QFETCH(bool, replaced);
        const QString f = folder();
        const QString path = f + QStringLiteral("/a.txt");
        QVERIFY(writeFile(path, "previous"));

        // Calls the backup step alone, without the save that normally follows. The document
        // therefore still has its name and content, as it would when a save fails right after this
        // step.
        const BackupOutcome outcome = Backups(settings(numbered, subfolder)).backup(path, Backups::Way(way));
        QVERIFY(outcome.made);
        // The identity is what takeBack later compares with the file then found under the backup's
        // name.
        QVERIFY(outcome.identity);
        QCOMPARE(readFile(path), QByteArray("previous"));
        QCOMPARE(readFile(outcome.backup), QByteArray("previous"));
        struct stat file;
        struct stat backup;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &file), 0);
        QCOMPARE(::stat(QFile::encodeName(outcome.backup).constData(), &backup), 0);
        // A hard link shares the inode number with the document and a copy has its own. Both files
        // are on one file system in these rows, so the number alone is enough to compare.
        QCOMPARE(file.st_ino == backup.st_ino, Backups::Way(way) == Backups::Way::LinkOrCopy);
        if (replaced) {
            // Removing and writing anew puts a different file under the same name, as another
            // process might do between the backup and the failure.
            QVERIFY(QFile::remove(outcome.backup));
            QVERIFY(writeFile(outcome.backup, "the user's"));
        }

        // The return value tells whether something was removed. With a foreign file under the name
        // it is false and that file stays.
        QCOMPARE(Backups::takeBack(outcome), !replaced);
        QCOMPARE(readFile(path), QByteArray("previous"));
        QCOMPARE(readFile(outcome.backup), replaced ? QByteArray("the user's") : QByteArray("<missing>"));
        // The file stands alone again.
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &file), 0);
        // A link count of 1 shows that no further name of the document is left, for instance a
        // staged one outside the backup pattern.
        QCOMPARE(int(file.st_nlink), 1);
        // An outcome whose backup was never made takes nothing back.
        BackupOutcome failed = outcome;
        // The remaining fields still describe a backup, so the flag alone has to stop the removal.
        failed.made = false;
        QVERIFY(!Backups::takeBack(failed));
    }

    // Another process may take the backup's number at any step of the
    // backup: its file stays, and the backup takes the next number.
    void aNumberTakenMeanwhileIsPassedOver_data()
    {
        QTest::addColumn<int>("way");
        // Whether a copy is written as a file without a name and gets its name at the end, or
        // carries a working name from the start. The two ways have different steps at which
        // another process can come in between.
        QTest::addColumn<bool>("unnamed");
        QTest::newRow("hard link") << int(Backups::Way::LinkOrCopy) << false;
        QTest::newRow("copy") << int(Backups::Way::Copy) << true;
        QTest::newRow("copy, named while it is written") << int(Backups::Way::Copy) << false;
    }

    void aNumberTakenMeanwhileIsPassedOver()
    {
        QFETCH(int, way);
        QFETCH(bool, unnamed);
        // Unnamed files depend on the file system, so the support is tested in the folder the
        // cases really use.
        if (unnamed && !unnamedCopiesIn(root.path()))
            QSKIP("the temporary folder's file system has no unnamed files");
        const QByteArray another("another process's backup\n");
        QString f;
        QString path;
        QString first;
        bool taken = false;
        bool sawTaken = false;
        // Starts over in a new folder and resets taken. The other lambdas hold these variables by
        // reference and so see the paths of the current run.
        const auto prepare = [&] {
            f = folder();
            path = f + QStringLiteral("/a.txt");
            first = path + QStringLiteral(".bak.1");
            taken = false;
            QVERIFY(writeFile(path, "previous"));
        };
        const auto backup = [&] {
            // The switch is static and keeps its value between rows, so it is set directly before
            // the backup that depends on it.
            StagedFile::setUnnamedCopies(unnamed);
            return Backups(settings(true)).backup(path, Backups::Way(way)).made;
        };
        const auto takeTheNumber = [&] {
            QFile other(first);
            // NewOnly makes the open fail if the name exists. taken is therefore true only when
            // this process was first, and a finished backup is not overwritten by the test itself.
            taken = other.open(QIODevice::WriteOnly | QIODevice::NewOnly) && other.write(another) == another.size();
        };
        const int held = pauseAtEveryStep(prepare, backup, takeTheNumber, [&](bool) {
            QCOMPARE(readFile(path), QByteArray("previous"));
            QStringList expected{QStringLiteral("a.txt"), QStringLiteral("a.txt.bak.1")};
            // Two correct outcomes, depending on who came first. If the other process did, its
            // file is untouched and the backup is .2; otherwise the backup already has .1 and no
            // .2 exists.
            if (taken) {
                QCOMPARE(readFile(first), another);
                QCOMPARE(readFile(path + QStringLiteral(".bak.2")), QByteArray("previous"));
                expected << QStringLiteral("a.txt.bak.2");
            } else {
                QCOMPARE(readFile(first), QByteArray("previous"));
            }
            // The full listing also shows that no staged file is left behind after a lost race.
            QCOMPARE(entries(f), expected);
            sawTaken = sawTaken || taken;
        });
        QVERIFY(held > 0);
        // Without this the test could pass with pauses that all came after the backup had its
        // name, and the collision would not have been tried at all.
        QVERIFY(sawTaken);
    }

    // The backup keeps the previous file's bytes, owner, mode and times,
    // as a hard link and as a copy (asked for, or where the backup folder
    // lies on another file system).
    void theBackupKeepsBytesOwnerModeAndTimes_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<bool>("elsewhere");
        QTest::newRow("hard link") << int(Backups::Way::LinkOrCopy) << false;
        QTest::newRow("copy") << int(Backups::Way::Copy) << false;
        QTest::newRow("copy in a subfolder on another file system") << int(Backups::Way::LinkOrCopy) << true;
    }

    void theBackupKeepsBytesOwnerModeAndTimes()
    {
        QFETCH(int, way);
        QFETCH(bool, elsewhere);
        const QString f = folder();
        const QString path = f + QStringLiteral("/a.txt");
        // The pattern does not repeat every 256 bytes: the second term raises the value by one
        // every 251 bytes. A block copied to the wrong place or left out therefore changes the
        // content, which a constant fill would hide.
        QByteArray bytes(200000, '\0');
        for (int i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 7 + i / 251);
        QVERIFY(writeFile(path, bytes));
        const QByteArray native = QFile::encodeName(path);
        QCOMPARE(::chmod(native.constData(), 0640), 0);
        // Only root may give a file to another owner, so the owner is changed and checked just in
        // that case. The name hides the class member for the rest of this function.
        const bool root = ::geteuid() == 0;
        if (root)
            QCOMPARE(::chown(native.constData(), 65534, 65534), 0);
        // utimensat takes the access time first and the modification time second. The two differ,
        // so swapping them is noticed, and the nanoseconds use all nine digits, so a copy that
        // rounds to microseconds fails.
        const struct timespec times[2] = {{1500000000, 123456789}, {1400000000, 987654321}};
        // Set after the write, which would move the modification time to the present.
        QCOMPARE(::utimensat(AT_FDCWD, native.constData(), times, 0), 0);

        QTemporaryDir other(QStringLiteral("/dev/shm/tavrin-backups-XXXXXX"));
        QString subfolder;
        if (elsewhere) {
            // /dev/shm may be missing or share the device of the temporary folder. In either case
            // a hard link could work and the row would not test the copy.
            if (!other.isValid() || deviceOf(other.path()) == deviceOf(f))
                QSKIP("no other file system for the backup folder (/dev/shm)");
            // The subfolder is a symbolic link into the other file system. LinkOrCopy cannot make
            // a hard link across the two and has to fall back to copying.
            QVERIFY(QFile::link(other.path(), f + QStringLiteral("/bak")));
            subfolder = QStringLiteral("bak");
        }
        const BackupOutcome outcome = Backups(settings(true, subfolder)).backup(path, Backups::Way(way));
        QVERIFY2(outcome.made, qPrintable(outcome.message()));
        // The outcome names the backup through the link, as the settings spell the folder, and not
        // by the resolved path.
        QCOMPARE(outcome.backup, f + (elsewhere ? QStringLiteral("/bak") : QString()) + QStringLiteral("/a.txt.bak.1"));

        struct stat st;
        // The stat comes before the contents are read, since reading can move the access time that
        // is compared below.
        QCOMPARE(::stat(QFile::encodeName(outcome.backup).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0640);
        if (root) {
            QCOMPARE(int(st.st_uid), 65534);
            QCOMPARE(int(st.st_gid), 65534);
        }
        QCOMPARE(qint64(st.st_mtim.tv_sec), qint64(times[1].tv_sec));
        QCOMPARE(qint64(st.st_mtim.tv_nsec), qint64(times[1].tv_nsec));
        QCOMPARE(qint64(st.st_atim.tv_sec), qint64(times[0].tv_sec));
        QCOMPARE(qint64(st.st_atim.tv_nsec), qint64(times[0].tv_nsec));
        QCOMPARE(readFile(outcome.backup), bytes);
        QCOMPARE(readFile(path), bytes);
    }

    // A save killed at any of its steps leaves the file's name holding the
    // previous content or the new one, whole; once the name holds the new
    // one, the backup holds the previous one, and an unnumbered backup is
    // replaced only by the new backup. Backups beside the file, in the
    // subfolder, and in a subfolder on another file system (a copy, where
    // no hard link can reach); staged copies with and without a name.
    void aSaveKilledAtAnyStepKeepsTheOldOrTheNewFile_data()
    {
        // numbered and subfolder choose where the backup goes, and unnamed chooses the kind of
        // staged file. The last row joins the least favourable values: one backup name to replace,
        // no hard link, and named working files.
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QString>("subfolder");  // "", "bak", or "elsewhere": bak links to another file system
        QTest::addColumn<bool>("unnamed");
        QTest::newRow("numbered, beside") << true << QString() << true;
        QTest::newRow("numbered, beside, named copies") << true << QString() << false;
        QTest::newRow("unnumbered, beside") << false << QString() << true;
        QTest::newRow("unnumbered, beside, named copies") << false << QString() << false;
        QTest::newRow("numbered, subfolder") << true << QStringLiteral("bak") << true;
        QTest::newRow("unnumbered, subfolder") << false << QStringLiteral("bak") << true;
        QTest::newRow("numbered, subfolder on another file system") << true << QStringLiteral("elsewhere") << true;
        QTest::newRow("unnumbered, subfolder on another file system, named copies")
            << false << QStringLiteral("elsewhere") << false;
    }

    void aSaveKilledAtAnyStepKeepsTheOldOrTheNewFile()
    {
        QFETCH(bool, numbered);
        QFETCH(QString, subfolder);
        QFETCH(bool, unnamed);
        if (unnamed && !unnamedCopiesIn(root.path()))
            QSKIP("the temporary folder's file system has no unnamed files");
        const bool elsewhere = subfolder == QStringLiteral("elsewhere");
        QTemporaryDir other(QStringLiteral("/dev/shm/tavrin-backups-XXXXXX"));
        if (elsewhere && (!other.isValid() || deviceOf(other.path()) == deviceOf(root.path())))
            QSKIP("no other file system for the backup folder (/dev/shm)");

        // Three different contents, so that the check can tell from the bytes alone which file
        // ended up under a name.
        const QByteArray older("an older backup\n");
        const QByteArray previous("precious old\n");
        const QByteArray next("NEW WORK\nprecious old\n");
        QString path;
        QString backupFolder;
        const auto prepare = [&] {
            const QString f = folder();
            path = f + QStringLiteral("/g.txt");
            QVERIFY(writeFile(path, previous));
            backupFolder = f;
            if (elsewhere) {
                // A folder of its own for every run. Otherwise a backup left by an earlier killed
                // run would take the number the check looks at.
                backupFolder = other.path() + QLatin1Char('/') + QString::number(counter);
                QVERIFY(QDir().mkpath(backupFolder));
                QVERIFY(QFile::link(backupFolder, f + QStringLiteral("/bak")));
            } else if (!subfolder.isEmpty()) {
                backupFolder = f + QLatin1Char('/') + subfolder;
                QVERIFY(QDir().mkpath(backupFolder));
            }
            // An unnumbered backup has something to lose, so an older one is put in place first.
            // The check then notices if it disappears before the new one is there.
            if (!numbered)
                QVERIFY(writeFile(backupFolder + QStringLiteral("/g.txt.bak"), older));
        };
        // For "elsewhere" the setting is still "bak", because that is the name of the link inside
        // the document's folder.
        const BackupSettings s = settings(numbered, subfolder.isEmpty() ? QString() : QStringLiteral("bak"));
        const auto save = [&] {
            StagedFile::setUnnamedCopies(unnamed);
            return DocumentWriter(s).save(documentRequest(path, QString::fromLatin1(next))).saved();
        };
        const auto check = [&](bool killed) {
            const QByteArray now = readFile(path);
            const QByteArray backup =
                readFile(backupFolder + (numbered ? QStringLiteral("/g.txt.bak.1") : QStringLiteral("/g.txt.bak")));
            // A save that ran to its end must show the new content; just a killed one may still
            // show the old. A missing, empty or mixed file matches neither and fails.
            QVERIFY2(now == next || (killed && now == previous), now.constData());
            // The new content under the name means that the old one has left it, so the backup
            // must be complete by then. As long as the old content is there, a numbered backup may
            // be missing and an unnumbered one may still be the older one, but neither may be
            // partly written.
            if (now == next)
                QCOMPARE(backup, previous);
            else if (numbered)
                QVERIFY2(backup == "<missing>" || backup == previous, backup.constData());
            else
                QVERIFY2(backup == older || backup == previous, backup.constData());
        };
        const int killed = killAtEveryStep(prepare, save, check);
        // At least one kill has to have taken place; otherwise only complete saves were checked.
        QVERIFY(killed > 0);
    }

    // The save after one killed at any step goes through without a
    // question: the killed save's second name of the file (its backup link,
    // staged or already under the backup name) is no other name to ask
    // about. It ends with the new content, one backup of the content it
    // replaced, and no stray name.
    void theSaveAfterAKilledOneAsksNothing_data()
    {
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QString>("subfolder");
        QTest::addColumn<bool>("unnamed");
        QTest::newRow("numbered, beside") << true << QString() << true;
        QTest::newRow("numbered, beside, named copies") << true << QString() << false;
        QTest::newRow("unnumbered, beside") << false << QString() << true;
        QTest::newRow("unnumbered, beside, named copies") << false << QString() << false;
        QTest::newRow("numbered, subfolder") << true << QStringLiteral("bak") << true;
        QTest::newRow("unnumbered, subfolder, named copies") << false << QStringLiteral("bak") << false;
    }

    void theSaveAfterAKilledOneAsksNothing()
    {
        QFETCH(bool, numbered);
        QFETCH(QString, subfolder);
        QFETCH(bool, unnamed);
        if (unnamed && !unnamedCopiesIn(root.path()))
            QSKIP("the temporary folder's file system has no unnamed files");
        const QByteArray previous("precious old\n");
        const QByteArray next("NEW WORK\nprecious old\n");
        const QByteArray after("AFTER\n");
        QString f;
        QString path;
        QString backupFolder;
        const auto prepare = [&] {
            f = folder();
            path = f + QStringLiteral("/g.txt");
            QVERIFY(writeFile(path, previous));
            backupFolder = subfolder.isEmpty() ? f : f + QLatin1Char('/') + subfolder;
            // Makes the subfolder in advance, so that the listing below works even when the kill
            // came before the save would have made it. Without a subfolder this is the existing
            // case folder.
            QVERIFY(QDir().mkpath(backupFolder));
        };
        // Prepared once and shared by the killed save and the one after it, so both look for
        // backups in the same place.
        const BackupSettings s = settings(numbered, subfolder);
        const auto save = [&] {
            StagedFile::setUnnamedCopies(unnamed);
            return DocumentWriter(s).save(documentRequest(path, QString::fromLatin1(next))).saved();
        };
        const auto check = [&](bool) {
            // Read before the second save, because this content tells how far the killed one got
            // and which backups are to be expected.
            const QByteArray before = readFile(path);
            const SaveResult result = DocumentWriter(s).save(documentRequest(path, QString::fromLatin1(after)));
            QVERIFY2(result.saved(), qPrintable(result.message()));
            QCOMPARE(readFile(path), after);
            struct stat st;
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
            // The new content has a single name. A staged link that the killed save left must not
            // end up as a second name of the document.
            QCOMPARE(int(st.st_nlink), 1);
            // One backup per content the name held, the newest of what it
            // held before this save.
            QStringList backups;
            // Runs parallel to backups: entry i is the content expected in the backup with that
            // index.
            QList<QByteArray> held;
            // An unnumbered backup is replaced by the second save, so it holds what the document
            // held just before, whichever content that was.
            if (!numbered) {
                backups << QStringLiteral("g.txt.bak");
                held << before;
            } else if (before == previous) {
                backups << QStringLiteral("g.txt.bak.1");
                // Killed before the new content was in place. The killed save may already have
                // made .bak.1 from the same content, and the second save must not add another copy
                // of it as .bak.2.
                held << previous;
            } else {
                // Killed after the new content was in place. The first backup is from the killed
                // save and the second one, with its content, from the save after it.
                backups << QStringLiteral("g.txt.bak.1") << QStringLiteral("g.txt.bak.2");
                held << previous << next;
            }
            QStringList expected = backups;
            // With backups beside the document, the document is in the same listing. With a
            // subfolder its own folder is compared separately below.
            if (subfolder.isEmpty())
                expected << QStringLiteral("g.txt");
            expected.sort();
            // A named copy killed between its making and its record stays,
            // empty: nothing proves it the save's.
            const auto listed = [&](const QString& folder) {
                QStringList found = entries(folder);
                if (!unnamed) {
                    // Drops just empty files with the working prefix, and just in the rows with
                    // named copies. A leftover with content still appears in the listing and fails
                    // the comparison.
                    found.erase(std::remove_if(found.begin(), found.end(), [&](const QString& name) {
                        return name.startsWith(QStringLiteral("g.txt.tavrin-"))
                            && QFileInfo(folder + QLatin1Char('/') + name).size() == 0;
                    }), found.end());
                }
                return found;
            };
            QCOMPARE(listed(backupFolder), expected);
            if (!subfolder.isEmpty())
                QCOMPARE(listed(f), (QStringList{subfolder, QStringLiteral("g.txt")}));
            for (int i = 0; i < backups.size(); ++i)
                QCOMPARE(readFile(backupFolder + QLatin1Char('/') + backups[i]), held[i]);
        };
        QVERIFY(killAtEveryStep(prepare, save, check) > 0);
    }

    void searchMask_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("found");

        // The mask keeps the full file name. One cut at the first dot would find the backup of
        // x.txt here and miss those of x.y.txt.
        QTest::newRow("two dots in the name")
            << "x.y.txt" << "x.y.txt.bak*" << QStringList{"x.y.txt.bak", "x.y.txt.bak.1", "x.txt.bak.1", "x.y.txt"}
            << QStringList{"x.y.txt.bak", "x.y.txt.bak.1"};
        // Without a suffix no additional dot may be put in front of .bak, which the file with two
        // dots would reveal.
        QTest::newRow("no suffix") << "Makefile" << "Makefile.bak*"
                                   << QStringList{"Makefile.bak.2", "Makefile", "Makefile..bak.1"}
                                   << QStringList{"Makefile.bak.2"};
        QTest::newRow("plain backup found") << "a.txt" << "a.txt.bak*" << QStringList{"a.txt.bak", "b.txt.bak"}
                                            << QStringList{"a.txt.bak"};
    }

    void searchMask()
    {
        QFETCH(QString, file);
        QFETCH(QString, mask);
        QFETCH(QStringList, present);
        QFETCH(QStringList, found);
        const QString f = folder();
        for (const QString& p : present)
            QVERIFY(writeFile(f + '/' + p, "x"));
        // The mask comes back without the folder, since a name filter applies inside one folder.
        QCOMPARE(Backups::searchMask(f + '/' + file), mask);
        // The mask is tried with Qt's own file matching, so the test covers what it finds and not
        // just how it is spelt.
        QCOMPARE(QDir(f).entryList({mask}, QDir::Files, QDir::Name), found);
    }

    void settingsRecord()
    {
        Settings* s = Settings::Instance();
        // The settings object is shared within the process, so it is loaded first to start from
        // known values.
        s->Load();
        QCOMPARE(BackupSettings::current().numbered, true);
        QCOMPARE(BackupSettings::current().maxGenerations, 50);
        QVERIFY(BackupSettings::current().subfolder.isEmpty());
        QCOMPARE(Backups().grepProgram(), QStringLiteral("pelquor"));
        s->backno = false;
        s->backuppath = QStringLiteral("old");
        s->backfilemax = 7;
        s->bakslenwick = true;
        // Taken anew after the fields were changed, to show that the record follows the shared
        // settings.
        const BackupSettings b = BackupSettings::current();
        QCOMPARE(b.numbered, false);
        QCOMPARE(b.subfolder, QStringLiteral("old"));
        QCOMPARE(b.maxGenerations, 7);
        // The same call gave the other program further up; bakslenwick alone decides between the
        // two.
        QCOMPARE(Backups().grepProgram(), QStringLiteral("slenwick"));
        // Loads the shared settings again so that the four changed fields do not carry over into a
        // test that runs later.
        s->Load();
    }
};

QTEST_GUILESS_MAIN(TestBackups)
#include "tst_backups.moc"
