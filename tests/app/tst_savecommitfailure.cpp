// A save whose last step, the rename of the new file into place, fails
// after the previous file was moved to its backup name: the backup goes back
// under the file's name, or, when that fails too, the result says where the
// previous content is.
//
// The failures come from this executable's own rename() and renameat2(),
// which the writer's calls reach before the C library's.

#include "app/documentwriter.h"
#include "common/files.h"
#include "common/testenv.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

QByteArray failRenameTo;    // rename() to this path fails
QByteArray failRenameFrom;  // renameat2() from this path fails

}  // namespace

extern "C" int rename(const char* from, const char* to) noexcept
{
    if (!failRenameTo.isEmpty() && failRenameTo == to) {
        errno = EIO;
        return -1;
    }
    return renameat(AT_FDCWD, from, AT_FDCWD, to);
}

extern "C" int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags) noexcept
{
    if (!failRenameFrom.isEmpty() && failRenameFrom == from) {
        errno = EIO;
        return -1;
    }
    return int(syscall(SYS_renameat2, fromDir, from, toDir, to, flags));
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
        failRenameFrom.clear();
    }

    void backupGoesBack_data()
    {
        QTest::addColumn<bool>("moveBackFails");
        QTest::newRow("backup moved back") << false;
        QTest::newRow("moving back fails too") << true;
    }

    void backupGoesBack()
    {
        QFETCH(bool, moveBackFails);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/doc.txt");
        const QString backup = path + QStringLiteral(".bak.1");
        QVERIFY(writeFile(path, "previous content\n"));

        BackupSettings settings;
        settings.numbered = true;
        settings.maxGenerations = 5;
        SaveRequest request;
        request.path = path;
        request.text = QStringLiteral("new content\n");
        request.format = TextFormat{Codeset::Utf8, LineBreak::LF};
        request.backup = true;

        failRenameTo = QFile::encodeName(path);
        if (moveBackFails)
            failRenameFrom = QFile::encodeName(backup);
        const SaveResult result = DocumentWriter(settings).save(request);
        cleanup();

        QCOMPARE(result.status, SaveResult::WriteFailed);
        QVERIFY(!result.saved());
        QCOMPARE(result.previousOnlyInBackup, moveBackFails);
        if (moveBackFails) {
            QCOMPARE(readFile(backup), QByteArray("previous content\n"));
            QVERIFY(!QFileInfo::exists(path));
            QCOMPARE(result.backupPath, backup);
            QVERIFY(result.message().contains(backup));
            QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("doc.txt.bak.1")});
        } else {
            QCOMPARE(readFile(path), QByteArray("previous content\n"));
            QVERIFY(result.backupPath.isEmpty());
            QVERIFY(result.message().contains(QStringLiteral("ファイルは変更されていません")));
            QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("doc.txt")});
        }
    }
};

QTEST_GUILESS_MAIN(TestSaveCommitFailure)
#include "tst_savecommitfailure.moc"
