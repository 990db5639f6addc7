// Ini files written by several processes at the same time: every write
// that reports itself saved keeps its keys, whatever the others do and
// wherever the system holds a writer up.

#include "core/settings/inifile.h"
#include "common/files.h"
#include "common/keptrecords.h"
#include "common/killedsave.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Writes key = value, and says on stderr why when it fails.
bool writeKey(const QString& path, const QString& key, const QString& value,
    const std::function<void()>& afterRead = nullptr)
{
    const IniWriteResult r = IniFile::write(path, IniFile::WriteOptions(), [&](QSettings& ini) {
        ini.setValue(key, value);
        if (afterRead)
            afterRead();
    });
    if (!r.ok())
        std::fprintf(stderr, "%s: %s\n", qPrintable(key), r.message().toUtf8().constData());
    return r.ok();
}

// Runs body in a child process; its process id.
pid_t inChild(const std::function<bool()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(body() ? 0 : 1);
    return pid;
}

// Whether the child ended and reported success.
bool succeeded(pid_t pid)
{
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Whether another process holds the flock of the lock file at path.
bool lockHeld(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// The next byte from fd, waiting as long as it takes; -1 at its end.
int readByte(int fd)
{
    char c = 0;
    ssize_t n;
    do
        n = ::read(fd, &c, 1);
    while (n < 0 && errno == EINTR);
    return n == 1 ? c : -1;
}

// The keys of an ini file that are missing from it.
QStringList missing(const QString& path, const QMap<QString, QString>& expected)
{
    QSettings ini(path, QSettings::IniFormat);
    QStringList lost;
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (ini.value(it.key()).toString() != it.value())
            lost << it.key();
    }
    return lost;
}

}  // namespace

class TestIniConcurrentWrite : public QObject
{
    Q_OBJECT

    KeptRecords kept;

private slots:
    void initTestCase() { kept.setUp(); }

    void manyWritersLoseNoKey_data()
    {
        QTest::addColumn<int>("writers");
        QTest::addColumn<int>("files");  // the writers share them in turn
        QTest::addColumn<bool>("runtimeFolder");
        QTest::newRow("one file, runtime folder") << 8 << 1 << true;
        QTest::newRow("one file, no runtime folder") << 8 << 1 << false;
        QTest::newRow("a file each in one folder, runtime folder") << 4 << 4 << true;
        QTest::newRow("a file each in one folder, no runtime folder") << 4 << 4 << false;
    }

    void manyWritersLoseNoKey()
    {
        QFETCH(int, writers);
        QFETCH(int, files);
        QFETCH(bool, runtimeFolder);
        const int writes = 15;
        QTemporaryDir dir;
        QTemporaryDir runtime;
        QVERIFY(dir.isValid() && runtime.isValid());
        QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
        if (runtimeFolder)
            qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        else
            qunsetenv("XDG_RUNTIME_DIR");
        const auto file = [&](int writer) { return dir.path() + QStringLiteral("/t%1.ini").arg(writer % files); };

        QList<pid_t> children;
        for (int w = 0; w < writers; ++w) {
            children << inChild([&, w] {
                for (int i = 0; i < writes; ++i) {
                    if (!writeKey(file(w), QStringLiteral("w%1/k%2").arg(w).arg(i), QString::number(i)))
                        return false;
                }
                return true;
            });
        }
        int failed = 0;
        for (pid_t child : children)
            failed += succeeded(child) ? 0 : 1;
        qputenv("XDG_RUNTIME_DIR", before);
        QCOMPARE(failed, 0);

        QMap<QString, QMap<QString, QString>> expected;
        for (int w = 0; w < writers; ++w) {
            for (int i = 0; i < writes; ++i)
                expected[file(w)].insert(QStringLiteral("w%1/k%2").arg(w).arg(i), QString::number(i));
        }
        QStringList names;
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QCOMPARE(missing(it.key(), it.value()), QStringList());
            names << QFileInfo(it.key()).fileName();
        }
        // Nothing left behind: no lock, no work folder.
        QCOMPARE(entries(dir.path()), names);
    }

    // One writer is held up at each of its steps while another writes the
    // same file, or another file of the folder. The other one, once it has
    // read its file, takes its time before it commits, so that a held-up
    // writer let through its lock would read the file before the other's
    // keys are in.
    void aWriterHeldUpAtEachStepLosesNoKey_data()
    {
        QTest::addColumn<bool>("runtimeFolder");
        QTest::addColumn<QString>("otherFile");
        QTest::newRow("same file") << false << "t.ini";
        QTest::newRow("another file, runtime folder") << true << "u.ini";
        QTest::newRow("another file, no runtime folder") << false << "u.ini";
    }

    void aWriterHeldUpAtEachStepLosesNoKey()
    {
        QFETCH(bool, runtimeFolder);
        QFETCH(QString, otherFile);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.path() + "/t.ini";
        const QString otherPath = dir.path() + '/' + otherFile;
        const auto prepare = [&] {
            if (!runtimeFolder)
                qunsetenv("XDG_RUNTIME_DIR");
            QFile::remove(otherPath);
            QVERIFY(writeFile(path, "[a]\nkeep=1\n"));
        };
        pid_t other = -1;
        int otherGotIn = 0;  // held-up steps at which the other read its file
        const auto whilePaused = [&] {
            // Whether the held-up writer holds the lock the other needs:
            // then the other waits for it by design.
            const bool locked = lockHeld(otherPath + ".lock");
            int read[2];
            QCOMPARE(::pipe(read), 0);
            other = inChild([&] {
                ::close(read[0]);
                // The test may have stopped listening.
                ::signal(SIGPIPE, SIG_IGN);
                // Time for a held-up writer let through the lock to read
                // the file before the other's keys are in.
                return writeKey(otherPath, "other", "2", [&] {
                    (void)!::write(read[1], "r", 1);
                    QThread::msleep(50);
                });
            });
            ::close(read[1]);
            // Until the other has read the file, however long that takes;
            // it ends the pipe when it fails first.
            if (!locked)
                otherGotIn += readByte(read[0]) == 'r' ? 1 : 0;
            ::close(read[0]);
        };
        const int held = pauseAtEveryStep(
            prepare, [&] { return writeKey(path, "held", "1"); }, whilePaused,
            [&](bool paused) {
                const bool otherSaved = !paused || succeeded(other);
                other = -1;
                QVERIFY(otherSaved);
                QCOMPARE(missing(path, {{"a/keep", "1"}, {"held", "1"}}), QStringList());
                if (paused)
                    QCOMPARE(missing(otherPath, {{"other", "2"}}), QStringList());
                QStringList files{"t.ini"};
                if (paused && otherPath != path)
                    files << otherFile;
                QCOMPARE(entries(dir.path()), files);
            });
        QVERIFY2(held > 10, qPrintable(QString::number(held)));
        QVERIFY(otherGotIn > 0);
    }
};

QTEST_GUILESS_MAIN(TestIniConcurrentWrite)
#include "tst_iniconcurrentwrite.moc"
