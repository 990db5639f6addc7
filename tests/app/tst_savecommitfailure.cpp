// A save whose last step, the rename of the new file into place, fails
// after the backup was made: the previous file never left its name, and the
// backup made of it goes again (a hard link would otherwise leave the file
// with a second name).
//
// The failure comes from this executable's own rename(), which the
// writer's calls reach before the C library's.

#include "core/settings/documentwriter.h"
#include "common/files.h"
#include "common/testenv.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray failRenameTo;  // rename() to this path fails
QByteArray failUnlinkOf;  // unlink() of this path fails

// Saves "new content" over path with a backup, numbered or not.
SaveResult saveNewContent(const QString& path, bool numbered)
{
    BackupSettings settings;
    settings.numbered = numbered;
    settings.maxGenerations = 5;
    SaveRequest request;
    request.path = path;
    request.text = QStringLiteral("new content\n");
    request.format = TextFormat{Codeset::Utf8, LineBreak::LF};
    request.backup = true;
    return DocumentWriter(settings).save(request);
}

}  // namespace

extern "C" int unlink(const char* path) noexcept
{
    if (!failUnlinkOf.isEmpty() && failUnlinkOf == path) {
        errno = EBUSY;
        return -1;
    }
    return unlinkat(AT_FDCWD, path, 0);
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    if (!failRenameTo.isEmpty() && failRenameTo == to) {
        errno = EIO;
        return -1;
    }
    return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

class TestSaveCommitFailure : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;

private slots:
    void cleanup()
    {
        failRenameTo.clear();
        failUnlinkOf.clear();
    }

    void theFileStaysAndItsBackupGoes_data()
    {
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<QStringList>("left");  // the folder's entries after the failed save
        QTest::newRow("numbered backup") << true << QStringList{QStringLiteral("doc.txt"), QStringLiteral("doc.txt.bak.1")};
        QTest::newRow("unnumbered backup, none before") << false << QStringList{QStringLiteral("doc.txt")};
    }

    void theFileStaysAndItsBackupGoes()
    {
        QFETCH(bool, numbered);
        QFETCH(QStringList, left);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/doc.txt");
        QVERIFY(writeFile(path, "previous content\n"));
        // An earlier generation stays as it is.
        if (numbered)
            QVERIFY(writeFile(path + QStringLiteral(".bak.1"), "earlier\n"));

        failRenameTo = QFile::encodeName(path);
        const SaveResult result = saveNewContent(path, numbered);
        cleanup();

        QCOMPARE(result.status, SaveResult::WriteFailed);
        QVERIFY(!result.saved());
        QCOMPARE(readFile(path), QByteArray("previous content\n"));
        QVERIFY(result.backupPath.isEmpty());
        QVERIFY(result.message().contains(QStringLiteral("ファイルは変更されていません")));
        QCOMPARE(entries(dir.path()), left);
        if (numbered)
            QCOMPARE(readFile(path + QStringLiteral(".bak.1")), QByteArray("earlier\n"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(int(st.st_nlink), 1);
    }

    // An unnumbered backup that replaced an earlier one stays after the
    // failed save, holding the file's content: taking it back would leave
    // no backup at all.
    void aBackupThatReplacedAnEarlierOneStays()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/doc.txt");
        const QString backup = path + QStringLiteral(".bak");
        QVERIFY(writeFile(path, "previous content\n"));
        QVERIFY(writeFile(backup, "earlier\n"));

        failRenameTo = QFile::encodeName(path);
        const SaveResult result = saveNewContent(path, false);
        cleanup();

        QCOMPARE(result.status, SaveResult::WriteFailed);
        QCOMPARE(readFile(path), QByteArray("previous content\n"));
        QCOMPARE(entries(dir.path()), (QStringList{QStringLiteral("doc.txt"), QStringLiteral("doc.txt.bak")}));
        QCOMPARE(readFile(backup), QByteArray("previous content\n"));
        QCOMPARE(result.backupPath, backup);
        QVERIFY2(result.message().contains(backup + QStringLiteral("\nは残っています")), qPrintable(result.message()));

        // Its second name is the file's own backup: the next save asks nothing.
        const SaveResult next = saveNewContent(path, false);
        QVERIFY2(next.saved(), qPrintable(next.message()));
        QCOMPARE(readFile(path), QByteArray("new content\n"));
        QCOMPARE(readFile(backup), QByteArray("previous content\n"));
    }

    // A backup that cannot be taken back stays, and the message names it.
    void aBackupThatCannotGoIsNamed()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/doc.txt");
        QVERIFY(writeFile(path, "previous content\n"));

        const QString backup = path + QStringLiteral(".bak.1");
        failRenameTo = QFile::encodeName(path);
        failUnlinkOf = QFile::encodeName(backup);
        const SaveResult result = saveNewContent(path, true);
        cleanup();

        QCOMPARE(result.status, SaveResult::WriteFailed);
        QCOMPARE(readFile(path), QByteArray("previous content\n"));
        QCOMPARE(result.backupPath, backup);
        QVERIFY2(result.message().contains(QStringLiteral("ファイルは変更されていません")), qPrintable(result.message()));
        QVERIFY2(result.message().contains(backup + QStringLiteral("\nは残っています")), qPrintable(result.message()));
        QCOMPARE(readFile(backup), QByteArray("previous content\n"));
    }
};

QTEST_GUILESS_MAIN(TestSaveCommitFailure)
#include "tst_savecommitfailure.moc"
