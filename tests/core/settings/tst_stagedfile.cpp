// The staged copy of a save: a copy that a save killed half-way left
// behind goes with the next save of that file; a copy a running save holds,
// and every other file beside the target, stays.

#include "core/settings/stagedfile.h"
#include "common/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TestStagedFile : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    int counter = 0;

    // A file in a folder of its own.
    QString fresh(const QString& name)
    {
        const QString folder = dir.path() + QLatin1Char('/') + QString::number(++counter);
        QDir().mkpath(folder);
        return folder + QLatin1Char('/') + name;
    }

    // A save of target in a child process that is killed after the staged
    // copy is written and before it is renamed; the child's exit status.
    static int killedSave(const QString& target, const QByteArray& bytes)
    {
        fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            StagedFile staged(target);
            if (!staged.open() || !staged.write(bytes) || !staged.finish())
                _exit(1);
            ::raise(SIGKILL);
            _exit(2);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return status;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void theNextSaveRemovesACopyLeftByAKilledOne()
    {
        const QString target = fresh(QStringLiteral("big40.txt"));
        QVERIFY(writeFile(target, "previous"));
        const int status = killedSave(target, QByteArray(1 << 20, 'n'));
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        const QString folder = QFileInfo(target).path();
        QCOMPARE(entries(folder).size(), 2);
        QCOMPARE(readFile(target), QByteArray("previous"));

        StagedFile next(target);
        QVERIFY(next.open());
        QVERIFY(next.write("next"));
        QVERIFY(next.commit());
        QCOMPARE(entries(folder), QStringList{QStringLiteral("big40.txt")});
        QCOMPARE(readFile(target), QByteArray("next"));
    }

    // A copy that a save still writes is not taken from it.
    void aRunningSaveKeepsItsCopy()
    {
        const QString target = fresh(QStringLiteral("busy.txt"));
        QVERIFY(writeFile(target, "previous"));
        StagedFile running(target);
        QVERIFY(running.open());
        QVERIFY(running.write("running"));
        QCOMPARE(StagedFile::removeLeftovers(target), 0);
        QCOMPARE(entries(QFileInfo(target).path()).size(), 2);

        StagedFile another(target);
        QVERIFY(another.open());
        QVERIFY(another.write("another"));
        QVERIFY(another.commit());
        QVERIFY(running.commit());
        QCOMPARE(readFile(target), QByteArray("running"));
        QCOMPARE(entries(QFileInfo(target).path()), QStringList{QStringLiteral("busy.txt")});
    }

    // Only regular files of the user named as a staged copy of this very
    // file are taken.
    void onlyTheFilesOwnLeftoversGo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("removed");
        QTest::newRow("leftover") << "a.txt.tavrin-k3x9q0" << "file" << true;
        QTest::newRow("a user's file of six letters") << "a.txt.backup" << "file" << false;
        QTest::newRow("capital letters") << "a.txt.tavrin-K3X9Q0" << "file" << false;
        QTest::newRow("seven characters") << "a.txt.tavrin-k3x9q0z" << "file" << false;
        QTest::newRow("another file's leftover") << "b.txt.tavrin-k3x9q0" << "file" << false;
        QTest::newRow("a longer name") << "xa.txt.tavrin-k3x9q0" << "file" << false;
        QTest::newRow("folder") << "a.txt.tavrin-d1r000" << "folder" << false;
        QTest::newRow("symbolic link") << "a.txt.tavrin-l1nk00" << "link" << false;
        QTest::newRow("another user's file") << "a.txt.tavrin-0wn3r0" << "other user" << false;
    }

    void onlyTheFilesOwnLeftoversGo()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        const QString target = fresh(QStringLiteral("a.txt"));
        QVERIFY(writeFile(target, "a"));
        const QString folder = QFileInfo(target).path();
        const QString entry = folder + QLatin1Char('/') + name;
        if (kind == QStringLiteral("folder")) {
            QVERIFY(QDir().mkdir(entry));
        } else if (kind == QStringLiteral("link")) {
            QVERIFY(writeFile(folder + QStringLiteral("/pointed"), "p"));
            QVERIFY(QFile::link(folder + QStringLiteral("/pointed"), entry));
        } else {
            QVERIFY(writeFile(entry, "leftover"));
            if (kind == QStringLiteral("other user")) {
                if (geteuid() != 0)
                    QSKIP("needs root to give a file to another user");
                QCOMPARE(::chown(QFile::encodeName(entry).constData(), 65534, 65534), 0);
            }
        }
        QCOMPARE(StagedFile::removeLeftovers(target), removed ? 1 : 0);
        QCOMPARE(QFileInfo(entry).exists() || QFileInfo(entry).isSymLink(), !removed);
        QCOMPARE(readFile(target), QByteArray("a"));
        if (kind == QStringLiteral("link"))
            QCOMPARE(readFile(folder + QStringLiteral("/pointed")), QByteArray("p"));
    }
};

QTEST_MAIN(TestStagedFile)
#include "tst_stagedfile.moc"
