// The stamp of a document's file and the one rule that says whether
// another program changed the file since.

#include "common/files.h"
#include "common/outsidechange.h"
#include "common/testenv.h"
#include "core/text/filestamp.h"
#include "core/text/loading.h"

#include <QTemporaryDir>
#include <QtTest>

class TestFileStamp : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    QTemporaryDir dir;
    int counter = 0;

    QString fresh() { return dir.path() + QStringLiteral("/f%1.txt").arg(++counter); }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void changesOfAnotherProgram_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("changed");
        QTest::newRow(OutsideChange::name(OutsideChange::None)) << int(OutsideChange::None) << false;
        QTest::newRow(OutsideChange::name(OutsideChange::Appended)) << int(OutsideChange::Appended) << true;
        QTest::newRow(OutsideChange::name(OutsideChange::OlderFile)) << int(OutsideChange::OlderFile) << true;
        QTest::newRow(OutsideChange::name(OutsideChange::RenamedSameTimeAndSize))
            << int(OutsideChange::RenamedSameTimeAndSize) << true;
    }

    void changesOfAnotherProgram()
    {
        QFETCH(int, change);
        QFETCH(bool, changed);
        const QString path = fresh();
        QVERIFY(OutsideChange::prepare(path, "base\n"));
        const FileStamp recorded = FileStamp::of(path);
        QVERIFY(recorded.exists);
        QVERIFY(!OutsideChange::apply(OutsideChange::Kind(change), path, "base\n").isEmpty());
        const FileStamp disk = FileStamp::of(path);
        QCOMPARE(recorded.changedOnDisk(disk), changed);
        if (change == OutsideChange::RenamedSameTimeAndSize) {
            // Only the identity tells this one.
            QCOMPARE(disk.modifiedNs, recorded.modifiedNs);
            QCOMPARE(disk.size, recorded.size);
            QVERIFY(disk.inode != recorded.inode);
        }
    }

    // A file that is gone is no change (a save makes it anew); one that
    // appears where the document had none is.
    void goneAndAppearing()
    {
        const QString path = fresh();
        QVERIFY(writeFile(path, "x"));
        const FileStamp recorded = FileStamp::of(path);
        QVERIFY(QFile::remove(path));
        const FileStamp gone = FileStamp::of(path);
        QVERIFY(!gone.exists);
        QVERIFY(!gone.modified().isValid());
        QVERIFY(!recorded.changedOnDisk(gone));
        // Still missing when looked at again: the same stamp, and no change.
        const FileStamp stillGone = FileStamp::of(path);
        QVERIFY(stillGone == gone);
        QVERIFY(!gone.changedOnDisk(stillGone));
        QVERIFY(writeFile(path, "y"));
        QVERIFY(gone.changedOnDisk(FileStamp::of(path)));
    }

    void timeIsTheFilesTime()
    {
        const QString path = fresh();
        QVERIFY(writeFile(path, "x"));
        QCOMPARE(FileStamp::of(path).modified(), QFileInfo(path).lastModified());
    }

    // The load takes the stamp of the file it opened, before reading it.
    void aLoadRecordsTheFileItRead()
    {
        const QString path = fresh();
        QVERIFY(writeFile(path, "text\n"));
        FileLoadRequest request;
        request.path = path;
        request.format = TextFormat{Codeset::Utf8, LineBreak::LF};
        const FileLoadResult result = Loading::ReadFile(request);
        QCOMPARE(result.status, FileLoadResult::Success);
        QVERIFY(result.stamp.exists);
        QCOMPARE(result.stamp, FileStamp::of(path));
    }
};

QTEST_MAIN(TestFileStamp)
#include "tst_filestamp.moc"
