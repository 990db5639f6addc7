// An ini write killed at any moment, at each of its system calls that may
// change a file, leaves the file holding its old bytes or its new ones,
// whole; the next write then leaves nothing behind but the file and its
// backups.

#include "core/settings/inifile.h"
#include "core/settings/iniworkfolder.h"
#include "core/settings/stagedfile.h"
#include "common/files.h"
#include "common/keptrecords.h"
#include "common/killedsave.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

const QByteArray OldBytes("\xEF\xBB\xBF[General]\nk=old\nkeep=1\n\n[langlist]\nText=txt\n");

// The frame of "tavrin.ini": rotation and the rewrite.
IniFile::WriteOptions tavrinIni()
{
    IniFile::WriteOptions options;
    options.rotate = true;
    options.backupCount = 3;
    options.normalize = true;
    return options;
}

bool writeNew(const QString& path)
{
    return IniFile::write(path, tavrinIni(), [](QSettings& ini) {
        ini.setValue("k", "new");
        ini.setValue("list/a", QStringList{"x", "y"});
    }).ok();
}

// What the folder holds but the file and its backups.
QStringList strangersIn(const QString& folder)
{
    QStringList found;
    const QStringList all = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : all) {
        if (name != "t.ini" && !QRegularExpression("^t\\.ini\\.bak[0-9]+$").match(name).hasMatch())
            found << name;
    }
    return found;
}

// A program folder and a runtime folder of their own for one write.
struct Place {
    QTemporaryDir program;
    QTemporaryDir runtime;
    QString file() const { return program.path() + "/t.ini"; }
    QString runtimeWork() const { return runtime.path() + "/tavrin/ini"; }
};

// The child that the test process traces (it has no other).
pid_t tracedChild()
{
    const QByteArray self = QByteArray::number(qint64(::getpid()));
    const QList<QByteArray> pids = readFile("/proc/" + self + "/task/" + self + "/children").simplified().split(' ');
    return pids.isEmpty() ? 0 : pid_t(pids.first().toLongLong());
}

// The name a stopped process is about to unlink (unlink, or unlinkat of a
// file); empty for any other system call.
QByteArray unlinkedName(pid_t pid)
{
    const QList<QByteArray> fields = readFile(QStringLiteral("/proc/%1/syscall").arg(pid)).simplified().split(' ');
    if (fields.size() < 4)
        return QByteArray();
    bool ok = false;
    const long nr = fields.at(0).toLong(&ok);
    quint64 address = 0;
    if (ok && nr == SYS_unlinkat && (fields.at(3).toULongLong(nullptr, 16) & AT_REMOVEDIR) == 0)
        address = fields.at(2).toULongLong(nullptr, 16);
#ifdef SYS_unlink
    else if (ok && nr == SYS_unlink)
        address = fields.at(1).toULongLong(nullptr, 16);
#endif
    if (address == 0)
        return QByteArray();
    QFile mem(QStringLiteral("/proc/%1/mem").arg(pid));
    if (!mem.open(QIODevice::ReadOnly | QIODevice::Unbuffered) || !mem.seek(qint64(address)))
        return QByteArray();
    const QByteArray bytes = mem.read(4096);
    return bytes.left(bytes.indexOf('\0'));
}

// Whether the process holds a file of that base name open.
bool holdsOpen(pid_t pid, const QByteArray& baseName)
{
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray target = QFile::encodeName(QFile::symLinkTarget(fds + '/' + fd));
        if (target.endsWith('/' + baseName))
            return true;
    }
    return false;
}

}  // namespace

class TestIniKilledWrite : public QObject
{
    Q_OBJECT

    KeptRecords kept;

private slots:
    void initTestCase() { kept.setUp(); }

    void init()
    {
        // The file was last written on an earlier day: the write rotates it.
        IniFile::setClock([] { return QDateTime(QDate(2030, 6, 15), QTime(12, 0)); });
    }

    void cleanup()
    {
        IniFile::setClock(nullptr);
        qunsetenv("XDG_RUNTIME_DIR");
    }

    void killedAtEveryStep_data()
    {
        QTest::addColumn<bool>("runtimeFolder");  // the user has a runtime folder
        QTest::addColumn<bool>("oldFile");        // the file exists before the write
        QTest::newRow("runtime folder, old file") << true << true;
        QTest::newRow("no runtime folder, old file") << false << true;
        QTest::newRow("no runtime folder, new file") << false << false;
    }

    void killedAtEveryStep()
    {
        QFETCH(bool, runtimeFolder);
        QFETCH(bool, oldFile);
        const auto prepare = [&](const Place& place) {
            QVERIFY(place.program.isValid() && place.runtime.isValid());
            QVERIFY(QFile::setPermissions(place.runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
            if (runtimeFolder)
                qputenv("XDG_RUNTIME_DIR", place.runtime.path().toUtf8());
            else
                qunsetenv("XDG_RUNTIME_DIR");
            if (oldFile) {
                QVERIFY(writeFile(place.file(), OldBytes));
                QFile f(place.file());
                QVERIFY(f.open(QIODevice::ReadWrite));
                QVERIFY(f.setFileTime(QDateTime(QDate(2030, 6, 1), QTime(9, 0)), QFileDevice::FileModificationTime));
            }
        };

        // The whole write: its new bytes.
        QByteArray newBytes;
        {
            Place place;
            prepare(place);
            QCOMPARE(killedAtSystemCall([&] { return writeNew(place.file()); }, 0).outcome, SystemCallKill::Finished);
            newBytes = readFile(place.file());
            QVERIFY(newBytes.contains("k=new"));
            QCOMPARE(newBytes.contains("keep=1"), oldFile);
        }

        // Killed at its first call that may change a file, its second, and
        // so on until a write makes fewer such calls than that and ends.
        bool sawOld = false;
        bool sawNew = false;
        int n = 1;
        for (;; ++n) {
            QVERIFY2(n < 5000, "the write does not end");
            Place place;
            prepare(place);
            const SystemCallKill run =
                killedAtSystemCall([&] { return writeNew(place.file()); }, n);
            if (run.outcome == SystemCallKill::Finished)
                break;
            QVERIFY2(run.outcome == SystemCallKill::Killed, qPrintable(QString("call %1: failed").arg(n)));

            const bool exists = QFileInfo::exists(place.file());
            const QByteArray bytes = exists ? readFile(place.file()) : QByteArray();
            const bool old = oldFile ? bytes == OldBytes : !exists;
            const bool whole = bytes == newBytes;
            QVERIFY2(old || whole, qPrintable(QString("call %1 left: %2").arg(n).arg(QString::fromUtf8(bytes))));
            sawOld = sawOld || old;
            sawNew = sawNew || whole;

            // The next write takes over whatever the killed one left.
            QVERIFY2(writeNew(place.file()), qPrintable(QString("call %1").arg(n)));
            QCOMPARE(readFile(place.file()), newBytes);
            QVERIFY2(strangersIn(place.program.path()).isEmpty(),
                qPrintable(QString("call %1: %2").arg(n).arg(strangersIn(place.program.path()).join(' '))));
            const QStringList work = QDir(place.runtimeWork()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            QVERIFY2(work.isEmpty(), qPrintable(QString("call %1: %2").arg(n).arg(work.join(' '))));
        }
        qDebug() << "steps" << n;
        QVERIFY2(n > 20, qPrintable(QString::number(n)));
        QVERIFY(sawOld);
        QVERIFY(sawNew);
    }

    // A write killed at any step of its daily rotation loses no generation:
    // the next write leaves the state before the day's first write as
    // ".bak1" and the older ones behind it, only the one past "backupcnt"
    // dropped.
    void killedRotationLosesNoGeneration_data()
    {
        QTest::addColumn<QStringList>("existing");  // .bak1, .bak2, ... before the write
        QTest::addColumn<QStringList>("after");     // .bak1, .bak2, .bak3 after the next write
        QTest::newRow("two backups") << QStringList{"B1", "B2"} << QStringList{"OLD", "B1", "B2"};
        QTest::newRow("three backups") << QStringList{"B1", "B2", "B3"} << QStringList{"OLD", "B1", "B2"};
    }

    void killedRotationLosesNoGeneration()
    {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, after);
        std::unique_ptr<QTemporaryDir> dir;
        const auto path = [&] { return dir->path() + "/t.ini"; };
        const auto dated = [](const QString& file, const QDateTime& time) {
            QFile f(file);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
        };
        const auto prepare = [&] {
            dir = std::make_unique<QTemporaryDir>();
            QVERIFY(writeFile(path(), OldBytes));
            dated(path(), QDateTime(QDate(2030, 6, 1), QTime(9, 0)));
            for (int i = 0; i < existing.size(); ++i) {
                const QString name = path() + QStringLiteral(".bak%1").arg(i + 1);
                QVERIFY(writeFile(name, existing.at(i).toUtf8()));
                dated(name, QDateTime(QDate(2030, 5, 20 - i), QTime(9, 0)));
            }
        };
        const auto backupsNow = [&] {
            QStringList found;
            for (int n = 1; n <= 4; ++n) {
                const QString name = path() + QStringLiteral(".bak%1").arg(n);
                if (QFileInfo::exists(name)) {
                    const QByteArray bytes = readFile(name);
                    found << (bytes == OldBytes ? QStringLiteral("OLD") : QString::fromUtf8(bytes));
                } else {
                    found << QString();
                }
            }
            while (!found.isEmpty() && found.last().isEmpty())
                found.removeLast();
            return found;
        };
        const int killed = killAtEveryStep(prepare, [&] { return writeNew(path()); }, [&](bool) {
            // A write that got as far as its commit wrote the file today, by
            // the test's clock.
            if (readFile(path()) != OldBytes)
                dated(path(), QDateTime(QDate(2030, 6, 15), QTime(11, 0)));
            QVERIFY2(writeNew(path()), "the next write");
            QCOMPARE(backupsNow(), after);
        });
        QVERIFY(killed > 0);
    }

    // On a file system without unnamed files (FUSE), a file unlinked while
    // it is open stays in its folder under a hidden name until it is
    // closed, and the folder cannot be removed then. The record of a work
    // folder, the write's own or the one a killed write left, is closed
    // before it is unlinked: held at each step that may change a file, the
    // writer is never about to unlink a record it holds open.
    void recordIsClosedBeforeItIsUnlinked_data()
    {
        QTest::addColumn<bool>("leftover");
        QTest::newRow("a write's own folder") << false;
        QTest::newRow("a killed write's folder") << true;
    }

    void recordIsClosedBeforeItIsUnlinked()
    {
        QFETCH(bool, leftover);
        QTemporaryDir place;
        QVERIFY(place.isValid());
        const QString base = place.path() + '/';
        const auto leaveFolder = [&] {
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid == 0) {
                // Killed before it could remove its folder.
                new IniWorkFolder(base);
                ::_exit(0);
            }
            int status = 0;
            QCOMPARE(::waitpid(pid, &status, 0), pid);
            QCOMPARE(entries(base).size(), 1);
        };
        const auto body = [&] {
            if (leftover)
                return IniWorkFolder::removeLeftovers(base) == 1;
            IniWorkFolder folder(base);
            return folder.isValid() && folder.writeFile("work.ini", "x") == 0;
        };
        int recordUnlinks = 0;
        QStringList openAtUnlink;
        for (int n = 1;; ++n) {
            QVERIFY2(n < 500, "the write does not end");
            if (leftover)
                leaveFolder();
            const SystemCallKill run = pausedAtSystemCall(body, n, [&] {
                const pid_t pid = tracedChild();
                const QByteArray name = unlinkedName(pid);
                if (name == ".tavrin-work" || name.endsWith("/.tavrin-work")) {
                    ++recordUnlinks;
                    if (holdsOpen(pid, ".tavrin-work"))
                        openAtUnlink << QString::number(n);
                }
            });
            QVERIFY2(run.outcome != SystemCallKill::Failed, qPrintable(QString("step %1").arg(n)));
            QVERIFY2(entries(base).isEmpty(), qPrintable(QString("step %1: %2").arg(n).arg(entries(base).join(' '))));
            if (run.outcome == SystemCallKill::Finished)
                break;
        }
        QCOMPARE(recordUnlinks, 1);
        QVERIFY2(openAtUnlink.isEmpty(), qPrintable("record open when unlinked at step " + openAtUnlink.join(' ')));
    }

    // The daily backup copy, killed at each step, on a file system with
    // unnamed files and on one without: the folder holds the file as it
    // was and, at most, a whole first backup with the file's time. What
    // else a kill left is a copy the staged writer proves its own, or one
    // killed before its record, which holds nothing.
    void killedBackupCopyLeavesNoPartOfIt_data()
    {
        QTest::addColumn<bool>("unnamedFiles");
        QTest::newRow("unnamed files") << true;
        QTest::newRow("no unnamed files") << false;
    }

    void killedBackupCopyLeavesNoPartOfIt()
    {
        QFETCH(bool, unnamedFiles);
        QTemporaryDir probe;  // on the file system of the test's folders
        if (unnamedFiles && !unnamedCopiesIn(probe.path()))
            QSKIP("the temporary folder's file system has no unnamed files");
        std::unique_ptr<QTemporaryDir> dir;
        const QDateTime fileTime(QDate(2030, 6, 1), QTime(9, 0));
        const auto path = [&] { return dir->path() + "/t.ini"; };
        const auto prepare = [&] {
            dir = std::make_unique<QTemporaryDir>();
            QVERIFY(writeFile(path(), OldBytes));
            QFile f(path());
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(fileTime, QFileDevice::FileModificationTime));
        };
        const auto copy = [&] {
            if (!unnamedFiles && !refuseUnnamedFiles())
                return false;
            return IniFile::rotateBackups(path(), 3) == IniFile::Backup::Copied;
        };
        bool sawBackup = false;
        const int killed = killAtEveryStep(prepare, copy, [&](bool) {
            QCOMPARE(readFile(path()), OldBytes);
            StagedFile::removeLeftovers(path() + ".bak1");
            QStringList left = entries(dir->path());
            for (const QString& name : left.filter(QRegularExpression("^t\\.ini\\.bak1\\.tavrin-[A-Za-z0-9]{6}$"))) {
                QCOMPARE(QFileInfo(dir->path() + '/' + name).size(), 0);
                left.removeOne(name);
            }
            QVERIFY2(left == QStringList{"t.ini"} || left == (QStringList{"t.ini", "t.ini.bak1"}), qPrintable(left.join(' ')));
            if (left.size() == 2) {
                sawBackup = true;
                QCOMPARE(readFile(path() + ".bak1"), OldBytes);
                QCOMPARE(QFileInfo(path() + ".bak1").lastModified(), fileTime);
            }
        });
        QVERIFY(killed > 0);
        QVERIFY(sawBackup);
    }
};

QTEST_GUILESS_MAIN(TestIniKilledWrite)
#include "tst_inikilledwrite.moc"
