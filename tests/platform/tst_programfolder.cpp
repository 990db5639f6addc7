/*
 * Checks which folder the program uses for its files. A folder from the environment goes before a
 * writable executable folder, and a read-only executable folder leads to a per-user one that is
 * filled from the installed files. Most tests pass the candidates in as arguments, while the last
 * goes through the real environment variable.
 */
#include "platform/programfolder.h"
#include "common/files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestProgramFolder : public QObject
{
    Q_OBJECT

private slots:
    void environmentReplacesExecutableFolder()
    {
        QTemporaryDir env, exe;
        // Does not exist yet: the call has to create it, and returns it with a slash at the end.
        const QString folder = env.path() + "/portable";
        QCOMPARE(Platform::resolveProgramFolder(folder, exe.path(), true, QString()), folder + '/');
        QVERIFY(QFileInfo(folder).isDir());
    }

    void writableExecutableFolderIsUsed()
    {
        QTemporaryDir exe;
        QCOMPARE(Platform::resolveProgramFolder(QString(), exe.path(), true, QString()), exe.path() + '/');
    }

    void readOnlyInstallSeedsPerUserFolderOnce()
    {
        QTemporaryDir exe, home;
        QVERIFY(writeFile(exe.path() + "/tavrin", "program"));
        // The execute bit marks this file as a program, so there is something the copy must leave
        // out.
        QVERIFY(QFile::setPermissions(exe.path() + "/tavrin", QFile::permissions(exe.path() + "/tavrin") | QFile::ExeOwner));
        QVERIFY(writeFile(exe.path() + "/tavrin.key", "[shortcuts]\n"));
        QVERIFY(writeFile(exe.path() + "/list/cpp.lst", "c++\n"));
        const QString perUser = home.path() + "/tavrin";

        // The temporary folder is in fact writable; the false argument alone makes it count as
        // read-only.
        QCOMPARE(Platform::resolveProgramFolder(QString(), exe.path(), false, perUser), perUser + '/');
        QVERIFY(QFile::exists(perUser + "/tavrin.key"));
        QVERIFY(QFile::exists(perUser + "/list/cpp.lst"));
        QVERIFY2(!QFile::exists(perUser + "/tavrin"), "programs are not copied");

        // A second start keeps what the user changed.
        QVERIFY(writeFile(perUser + "/tavrin.key", "changed"));
        Platform::resolveProgramFolder(QString(), exe.path(), false, perUser);
        QFile key(perUser + "/tavrin.key");
        QVERIFY(key.open(QIODevice::ReadOnly));
        QCOMPARE(key.readAll(), QByteArray("changed"));
    }

    void programFolderHonoursEnvironment()
    {
        QTemporaryDir env;
        qputenv("TAVRIN_APPDIR", env.path().toUtf8());
        QCOMPARE(Platform::programFolder(), env.path() + '/');
        qunsetenv("TAVRIN_APPDIR");
        QCOMPARE(Platform::programFolder(), Platform::executableFolder());
    }
};

QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
