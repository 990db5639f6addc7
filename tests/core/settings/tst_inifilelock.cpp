// The lock of an ini file's write frame: a locker that gets the flock of a
// file its holder has just removed from the name holds nothing, since the
// next writer makes a new file there and takes that one. Such a locker must
// start again on the file the name now holds.
//
// The moment between the locker's open and its flock is made to happen by
// this executable's own flock(), which the library calls in its place and
// which runs a step of the test first.

#include "core/settings/inifilelock.h"
#include "common/testenv.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

#include <functional>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Runs once, at the next flock() of the process, before it.
std::function<void(int fd)> beforeFlock;

}  // namespace

extern "C" int flock(int fd, int operation) noexcept
{
    if (beforeFlock) {
        const std::function<void(int)> step = std::move(beforeFlock);
        beforeFlock = nullptr;
        step(fd);
    }
    return int(::syscall(SYS_flock, fd, operation));
}

class TestIniFileLock : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { beforeFlock = nullptr; }

    // The name loses the file between the locker's open and its flock, as
    // it does when the holder unlocks just then (or is replaced: a new file
    // under the name).
    void aFileGoneFromTheNameBeforeItsFlockIsNotHeld_data()
    {
        QTest::addColumn<bool>("replaced");  // a new file at the name, else none
        QTest::newRow("removed by its holder") << false;
        QTest::newRow("replaced under the name") << true;
    }

    void aFileGoneFromTheNameBeforeItsFlockIsNotHeld()
    {
        QFETCH(bool, replaced);
        TestAppDir dir;
        const QString name = dir.path() + QStringLiteral("t.ini.lock");
        const QByteArray native = QFile::encodeName(name);
        bool stepped = false;
        beforeFlock = [&](int) {
            stepped = true;
            QCOMPARE(::unlink(native.constData()), 0);
            if (replaced)
                dir.write(QStringLiteral("t.ini.lock"), "");
        };

        IniFileLock lock(name);
        QCOMPARE(lock.lock(1000), IniFileLock::Status::Locked);
        QVERIFY(stepped);
        // Held under the name: a second writer waits for it.
        QVERIFY(QFileInfo::exists(name));
        IniFileLock second(name);
        QCOMPARE(second.lock(0), IniFileLock::Status::Busy);
    }
};

QTEST_MAIN(TestIniFileLock)
#include "tst_inifilelock.moc"
