// The lock a save holds from its check for another program's change to its
// commit: taken on the file; nothing to take where no regular file is; and
// busy, so that the save is refused, while another save keeps it for the
// whole wait.

#include "core/settings/savelock.h"
#include "common/files.h"

#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

class TestSaveLock : public QObject
{
    Q_OBJECT

private slots:
    void lock_data()
    {
        QTest::addColumn<QString>("name");  // what the name holds
        QTest::addColumn<int>("status");
        QTest::newRow("a file") << "file" << int(SaveLock::Status::Locked);
        QTest::newRow("nothing") << "nothing" << int(SaveLock::Status::NoFile);
        QTest::newRow("a FIFO") << "FIFO" << int(SaveLock::Status::NoFile);
        QTest::newRow("a file another save holds") << "held file" << int(SaveLock::Status::Busy);
    }

    void lock()
    {
        QFETCH(QString, name);
        QFETCH(int, status);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("f.txt");
        if (name == "FIFO")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (name != "nothing")
            QVERIFY(writeFile(path, "text\n"));
        int held = -1;
        if (name == "held file") {
            held = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            QVERIFY(held >= 0);
            QCOMPARE(::flock(held, LOCK_EX), 0);
        }
        {
            SaveLock lock(path);
            QCOMPARE(int(lock.lock(200)), status);
        }
        if (held >= 0)
            ::close(held);
        // Whatever it found, it let go: the next save takes the lock.
        if (name == "file" || name == "held file") {
            SaveLock next(path);
            QCOMPARE(int(next.lock(0)), int(SaveLock::Status::Locked));
        }
    }
};

QTEST_GUILESS_MAIN(TestSaveLock)
#include "tst_savelock.moc"
