// Whole-file reads of the program's files: only regular files, only up to
// the reader's limit, never blocking on a FIFO.

#include "common/files.h"
#include "core/text/regularfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// Most rows name a kind of target, which prepare() creates before read() or check() is called with
// a limit of 10 bytes. The regular file has exactly 10 and the one over the limit 11, so both
// sides of the bound are met.
class TestRegularFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsARegularFile();
    void refuses_data();
    void refuses();
    void checkAnswersAsReadWithoutReading_data();
    void checkAnswersAsReadWithoutReading();
    void boundedByWhatIsRead_data();
    void boundedByWhatIsRead();
    void sizeText_data();
    void sizeText();
    void tooLargeStatesTheLimitInItsUnit();

private:
    QString prepare(const QString& kind);

    QScopedPointer<QTemporaryDir> m_dir;
};

void TestRegularFile::init()
{
    // Replacing the object deletes the former folder with its content, so the one name prepare()
    // uses is free again for each row.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

// Makes the thing a row names and returns its path; empty when it could not
// be made.
QString TestRegularFile::prepare(const QString& kind)
{
    const QString path = m_dir->filePath(QStringLiteral("target"));
    // Stays true for "missing", where no branch creates anything and the returned path leads
    // nowhere on purpose. A kind not listed here gets a regular file of 10 bytes.
    bool made = true;
    if (kind == QLatin1String("fifo"))
        made = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    else if (kind == QLatin1String("folder"))
        made = QDir(m_dir->path()).mkdir(QStringLiteral("target"));
    else if (kind == QLatin1String("device link"))
        made = QFile::link(QStringLiteral("/dev/zero"), path);
    else if (kind == QLatin1String("over the limit"))
        made = writeFile(path, QByteArray(11, 'x'));
    else if (kind != QLatin1String("missing"))
        made = writeFile(path, QByteArray(10, 'x'));
    return made ? path : QString();
}

void TestRegularFile::readsARegularFile()
{
    const QByteArray bytes("abc\r\n日本語\n", -1);
    const QString path = m_dir->filePath(QStringLiteral("a.txt"));
    QVERIFY(writeFile(path, bytes));
    // The limit equals the file's size, so this also shows that the limit itself is still allowed.
    const RegularFile::ReadResult result = RegularFile::read(path, bytes.size());
    QVERIFY(result.ok());
    QCOMPARE(result.bytes, bytes);
    QVERIFY(result.message().isEmpty());
}

void TestRegularFile::refuses_data()
{
    QTest::addColumn<QString>("kind");
    // The status travels as an int, which needs no metatype declared for the enum; the comparisons
    // cast the same way.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << "missing" << int(RegularFile::ReadResult::Missing) << "見つかりません";
    QTest::newRow("FIFO") << "fifo" << int(RegularFile::ReadResult::NotRegular) << "通常のファイルではありません";
    QTest::newRow("folder") << "folder" << int(RegularFile::ReadResult::NotRegular) << "通常のファイルではありません";
    // The link is followed: what counts is the device it leads to, which would deliver zeros
    // without end.
    QTest::newRow("link to /dev/zero") << "device link" << int(RegularFile::ReadResult::NotRegular)
                                       << "通常のファイルではありません";
    QTest::newRow("one byte over the limit") << "over the limit" << int(RegularFile::ReadResult::TooLarge)
                                             << "大きすぎます";
}

void TestRegularFile::refuses()
{
    QFETCH(QString, kind);
    QFETCH(int, status);
    QFETCH(QString, says);
    const QString path = prepare(kind);
    QVERIFY(!path.isEmpty());
    // Ten bytes is the bound the rows are built around. A refusal must come without bytes and with
    // a message that holds both the path and the reason.
    const RegularFile::ReadResult result = RegularFile::read(path, 10);
    QCOMPARE(int(result.status), status);
    QVERIFY(result.bytes.isEmpty());
    QVERIFY2(result.message().contains(path), qPrintable(result.message()));
    QVERIFY2(result.message().contains(says), qPrintable(result.message()));
}

void TestRegularFile::checkAnswersAsReadWithoutReading_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("regular") << "regular";
    QTest::newRow("missing") << "missing";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("link to /dev/zero") << "device link";
    QTest::newRow("over the limit") << "over the limit";
}

void TestRegularFile::checkAnswersAsReadWithoutReading()
{
    QFETCH(QString, kind);
    const QString path = prepare(kind);
    QVERIFY(!path.isEmpty());
    // Both calls get the same path and limit, and nothing touches the target between them, so
    // their answers must agree. Even for the regular file check() hands over no bytes.
    const RegularFile::ReadResult checked = RegularFile::check(path, 10);
    QCOMPARE(int(checked.status), int(RegularFile::read(path, 10).status));
    QVERIFY(checked.bytes.isEmpty());
}

void TestRegularFile::boundedByWhatIsRead_data()
{
    // Files under /proc report the size 0 whatever they hold.
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("holds");
    // A reader that trusted the reported size would return nothing here. The text starts with the
    // process's name line, which proves that content was read.
    QTest::newRow("reports 0, holds a little") << "/proc/self/status" << int(RegularFile::ReadResult::Read)
                                              << QByteArray("Name:");
    // A size of 0 passes a check made before reading, so only counting the bytes as they arrive
    // can stop at the limit.
    QTest::newRow("reports 0, holds gigabytes") << "/proc/self/pagemap"
                                               << int(RegularFile::ReadResult::TooLarge) << QByteArray();
}

void TestRegularFile::boundedByWhatIsRead()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, holds);
    const RegularFile::ReadResult result = RegularFile::read(path, 1024 * 1024);
    QCOMPARE(int(result.status), status);
    // The refused row expects an empty prefix, which fits whatever comes back; the size check
    // below is what bounds it.
    QVERIFY(result.bytes.startsWith(holds));
    QVERIFY(result.bytes.size() <= 1024 * 1024);
}

void TestRegularFile::sizeText_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("bytes") << qint64(512) << "512 バイト";
    QTest::newRow("whole kilobytes") << qint64(262144) << "256 KB";
    // 256000 / 1024 is exactly 250, so kilobytes are counted in 1024 bytes and no fraction is
    // shown.
    QTest::newRow("kilobytes of 256,000 bytes") << qint64(256000) << "250 KB";
    QTest::newRow("part of a kilobyte") << qint64(1536) << "1.5 KB";
    // The unit changes at exactly 1048576 bytes: 1 MB, not 1024 KB.
    QTest::newRow("one megabyte") << qint64(1048576) << "1 MB";
    QTest::newRow("whole megabytes") << qint64(64) * 1048576 << "64 MB";
    // 1048576 * 3 / 2 is 1572864 bytes. The arithmetic binds tighter than the stream operator, so
    // the finished number goes into the row.
    QTest::newRow("part of a megabyte") << qint64(1048576) * 3 / 2 << "1.5 MB";
}

void TestRegularFile::sizeText()
{
    QFETCH(qint64, bytes);
    // QTEST compares the result with this row's "text" column, so that column needs no QFETCH.
    QTEST(RegularFile::sizeText(bytes), "text");
}

// The message of a refused file says its limit: a limit below 1 MB is not
// "0 MB".
void TestRegularFile::tooLargeStatesTheLimitInItsUnit()
{
    const QString path = m_dir->filePath(QStringLiteral("big.lst"));
    // One byte more than the 262144 allowed. Shown in whole megabytes that limit would read 0,
    // while 262144 / 1024 gives the 256 KB expected below.
    QVERIFY(writeFile(path, QByteArray(262145, 'x')));
    const RegularFile::ReadResult result = RegularFile::read(path, 262144);
    QCOMPARE(int(result.status), int(RegularFile::ReadResult::TooLarge));
    QVERIFY2(result.message().contains(QStringLiteral("(256 KB を超えています)")), qPrintable(result.message()));
}

QTEST_GUILESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
