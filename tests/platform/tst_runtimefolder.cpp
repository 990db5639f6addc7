// The user's runtime folder: the session's own ($XDG_RUNTIME_DIR) for the
// writers that must not depend on TMPDIR, and the answer follows the
// environment it comes from.

#include "platform/runtimefolder.h"
#include "common/environmentset.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Checks the folder lookup under several environments set one after another in the same process.
class TestRuntimeFolder : public QObject
{
    Q_OBJECT

private slots:
    void theSessionsFolderOnly()
    {
        QTemporaryDir runtime;
        QTemporaryDir temp;
        QVERIFY(runtime.isValid() && temp.isValid());
        {
            // An empty XDG_RUNTIME_DIR counts as no session folder. The usable TMPDIR must not be
            // taken in its place, so the answer is an empty string.
            const EnvironmentSet env{{"XDG_RUNTIME_DIR", ""}, {"TMPDIR", temp.path().toUtf8()}};
            QCOMPARE(Platform::sessionRuntimeFolder(), QString());
        }
        {
            // TMPDIR names a missing folder, so neither answer can have come from there.
            const EnvironmentSet env{{"XDG_RUNTIME_DIR", runtime.path().toUtf8()}, {"TMPDIR", "/nonexistent/tmp"}};
            QCOMPARE(Platform::sessionRuntimeFolder(), runtime.path() + "/tavrin/");
            QCOMPARE(Platform::runtimeFolder(), runtime.path() + "/tavrin/");
            // Mode 0700. Qt reports the owner's bits a second time as the User flags, because the
            // test's user owns the folder.
            QCOMPARE(QFile::permissions(runtime.path() + "/tavrin"),
                QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                    | QFile::ExeUser);
        }
        {
            // A second folder in the same process shows that the earlier answer is not kept.
            QTemporaryDir other;
            QVERIFY(other.isValid());
            const EnvironmentSet env{{"XDG_RUNTIME_DIR", other.path().toUtf8()}};
            QCOMPARE(Platform::sessionRuntimeFolder(), other.path() + "/tavrin/");
        }
    }
};

QTEST_GUILESS_MAIN(TestRuntimeFolder)
#include "tst_runtimefolder.moc"
