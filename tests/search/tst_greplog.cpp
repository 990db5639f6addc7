/*
 * Tests GrepLog, which turns a GrepLogRecord into a log file and back, and GrepLogWriter, which
 * does the writing in the background and reports each path by a signal. Most tests start from
 * sample(), change the fields they are about, write the record and read it back for comparison.
 * write takes an exact path, while writeNew takes a folder and a time and returns the path it
 * chose, or an empty string on failure. Tests that write logs do so in temporary folders of their
 * own, so they share no files.
 */
#include "search/greplog.h"
#include "search/greplogwriter.h"
#include "common/fifoguard.h"
#include "common/files.h"
#include "common/filesizelimit.h"
#include "common/killedsave.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The grep log files: their format read back, the file names of searches
// that end within one second, and pruning.
class TestGrepLog : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data();
    void roundTrip();
    void fileIsUtf8();
    void readsLogsWithCrLf();
    void logNames_data();
    void logNames();
    void twoSearchesInOneSecondKeepTwoLogs();
    void killedWriteLeavesNoPartOfALog_data();
    void killedWriteLeavesNoPartOfALog();
    void pruneKeepsTenNewestAndOnlyTouchesLogs();
    void menuText();
    void unreadableLog();
    void fifoLogIsNotRead();
    void writerReportsEachLog();
    void writerGoneWithLogsStillBeingWritten();
    void rewritingALogReplacesIt();
    void aLogTheDiskCutsShortIsNotWritten_data();
    void aLogTheDiskCutsShortIsNotWritten();
};

namespace {

// Neighbouring flags have opposite values, so a reader or writer that swaps two of them fails the
// round trip. The paths, the keyword and the hits hold Japanese to exercise the encoding, and the
// normal text ends a line with ===, the mark that also separates the views.
GrepLogRecord sample()
{
    GrepLogRecord r;
    r.paths = QStringList{QStringLiteral("/tmp/作業/"), QStringLiteral("/src/")};
    r.mask = QStringLiteral("*.cpp *.h");
    r.keyword = QStringLiteral("検索語");
    r.ignoreCase = true;
    r.word = false;
    r.regexp = true;
    r.subdir = false;
    r.functionText = QString();
    r.headerText = QStringLiteral("::/src/a.h\n      3:    5:class A\n");
    r.normalText = QStringLiteral("::/tmp/作業/b.cpp\n     12:    3:漢字 😀 ===\n");
    return r;
}

// The file must be open for its time to be set, and ReadWrite opens it without emptying it. A
// QVERIFY that fails here records the failure but returns only from this helper, so the calling
// test goes on.
void setFileTime(const QString& path, const QDateTime& time)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(time, QFileDevice::FileModificationTime));
}

}  // namespace

void TestGrepLog::roundTrip_data()
{
    QTest::addColumn<QString>("normal");
    QTest::newRow("japanese and emoji") << QStringLiteral("::/a/日本語.txt\n      1:    1:全角　空白と😀\n");
    // A line of exactly === also ends a view in the file, so such a line within a hit must come
    // back as text and not cut the view short.
    QTest::newRow("=== inside a hit") << QStringLiteral("::/a/x.md\n      2:    1:a === b\n      3:    1:===\n");
    // The longer and shorter runs must stay as they are too: whatever keeps a === line apart from
    // the separator may not change its neighbours.
    QTest::newRow("lines of only =") << QStringLiteral("===\n====\n=====\n==\n=\n");
    // A view that ends without a line break must not gain one when it is read back.
    QTest::newRow("no final line break") << QStringLiteral("::/a/b\n      1:    1:x");
    QTest::newRow("only a line break") << QStringLiteral("\n");
    QTest::newRow("empty") << QString();
}

void TestGrepLog::roundTrip()
{
    QFETCH(QString, normal);
    QTemporaryDir dir;
    GrepLogRecord written = sample();
    written.normalText = normal;
    // The function view comes first in the file, so if its own === line were taken for the
    // separator, the header and normal texts would both be shifted.
    written.functionText = QStringLiteral("===\n");
    const QString path = dir.filePath(QStringLiteral("20260101-120000.log"));
    QVERIFY(GrepLog::write(path, written));

    GrepLogRecord read;
    QVERIFY(GrepLog::read(path, &read));
    QCOMPARE(read.paths, written.paths);
    QCOMPARE(read.mask, written.mask);
    QCOMPARE(read.keyword, written.keyword);
    QCOMPARE(read.ignoreCase, true);
    QCOMPARE(read.word, false);
    QCOMPARE(read.regexp, true);
    QCOMPARE(read.subdir, false);
    QCOMPARE(read.functionText, written.functionText);
    QCOMPARE(read.headerText, written.headerText);
    QCOMPARE(read.normalText, normal);
}

void TestGrepLog::fileIsUtf8()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.log"));
    QVERIFY(GrepLog::write(path, sample()));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The paths are joined with a comma and a space, and each label is padded to eight characters
    // before its colon.
    QVERIFY(bytes.startsWith("pathlist:/tmp/" + QStringLiteral("作業").toUtf8() + "/, /src/\nmask    :*.cpp *.h\n"));
    QVERIFY(bytes.contains(QStringLiteral("漢字 😀 ===").toUtf8()));
    // The empty function view gives its separator right after the dashes.
    QVERIFY(bytes.contains("subdir  :0\n-----------------------\n===\n::/src/a.h\n"));
}

void TestGrepLog::readsLogsWithCrLf()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("20260101-120000.log"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("pathlist:C:/work/, D:/src/\r\nmask    :*.txt\r\nkeyword1:abc\r\ncase    :1\r\nword    :0\r\n"
            "regexp  :0\r\nsubdir  :1\r\n-----------------------\r\n===\r\n===\r\n::C:/work/a.txt\r\n"
            "      1:    1:abc\r\n\r\n===\r\n");
    // Closing writes out what QFile still buffers. Without it, the read below could find an empty
    // or partial log.
    f.close();
    GrepLogRecord r;
    QVERIFY(GrepLog::read(path, &r));
    QCOMPARE(r.paths, (QStringList{"C:/work/", "D:/src/"}));
    QCOMPARE(r.keyword, QStringLiteral("abc"));
    QVERIFY(r.ignoreCase);
    QVERIFY(r.subdir);
    QCOMPARE(r.functionText, QString());
    QCOMPARE(r.headerText, QString());
    // A view with text is followed by one more line break before its ===, and that break is not
    // part of the text: abc, two breaks and === give abc with one break. The two empty views above
    // have only their separators.
    QCOMPARE(r.normalText, QStringLiteral("::C:/work/a.txt\n      1:    1:abc\n"));
}

void TestGrepLog::logNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("isLog");
    QTest::newRow("plain") << "20261214-230102.log" << true;
    QTest::newRow("second of a second") << "20261214-230102-2.log" << true;
    QTest::newRow("other suffix") << "20261214-230102.txt" << false;
    QTest::newRow("notes") << "notes.log" << false;
    // The date has seven digits instead of eight. This row and the two below it make sure that the
    // whole name has to match, not just a part of it.
    QTest::newRow("short date") << "2026124-230102.log" << false;
    QTest::newRow("prefix") << "x20261214-230102.log" << false;
    QTest::newRow("backup") << "20261214-230102.log.bak" << false;
}

void TestGrepLog::logNames()
{
    QFETCH(QString, name);
    QFETCH(bool, isLog);
    QCOMPARE(GrepLog::isLogName(name), isLog);
}

void TestGrepLog::twoSearchesInOneSecondKeepTwoLogs()
{
    QTemporaryDir dir;
    const QDateTime time(QDate(2026, 12, 14), QTime(23, 1, 2));
    GrepLogRecord first = sample();
    first.keyword = QStringLiteral("first");
    GrepLogRecord second = sample();
    second.keyword = QStringLiteral("second");
    const QString a = GrepLog::writeNew(dir.path(), time, first);
    // The name for this second is already taken by the first log, so the second gets -2 and the
    // first is not overwritten.
    const QString b = GrepLog::writeNew(dir.path(), time, second);
    QCOMPARE(QFileInfo(a).fileName(), QStringLiteral("20261214-230102.log"));
    QCOMPARE(QFileInfo(b).fileName(), QStringLiteral("20261214-230102-2.log"));
    GrepLogRecord r;
    QVERIFY(GrepLog::read(a, &r));
    QCOMPARE(r.keyword, QStringLiteral("first"));
    QVERIFY(GrepLog::read(b, &r));
    QCOMPARE(r.keyword, QStringLiteral("second"));
    // Same modification time: the later name is the newer log.
    setFileTime(a, time);
    setFileTime(b, time);
    // This is not the reverse order of the full file names: a hyphen sorts before a dot, so that
    // would put the name without a number first. The number has to be compared apart from the
    // suffix.
    QCOMPARE(GrepLog::listAndPrune(dir.path()),
        (QStringList{"20261214-230102-2.log", "20261214-230102.log"}));
}

void TestGrepLog::killedWriteLeavesNoPartOfALog_data()
{
    QTest::addColumn<bool>("unnamedFiles");
    QTest::newRow("unnamed files") << true;
    QTest::newRow("no unnamed files") << false;
}

// A search's log written by a process killed at any of its steps: every
// log the folder lists is whole.
void TestGrepLog::killedWriteLeavesNoPartOfALog()
{
    QFETCH(bool, unnamedFiles);
    QTemporaryDir probe;  // on the file system of the test's folders
    // The probe folder only answers whether unnamed files work on this file system. Without them
    // this row would test the same path as the other one.
    if (unnamedFiles && !unnamedCopiesIn(probe.path()))
        QSKIP("the temporary folder's file system has no unnamed files");
    GrepLogRecord record = sample();
    // At about 51 bytes a round, this makes a log of some 200 KB, so that a partly written one can
    // be told from a whole one.
    for (int i = 0; i < 4000; ++i)
        record.normalText += QStringLiteral("::/tmp/作業/b%1.cpp\n     12:    3:漢字の行\n").arg(i);
    const QDateTime time(QDate(2026, 12, 14), QTime(23, 1, 2));
    std::unique_ptr<QTemporaryDir> dir;
    bool sawLog = false;
    // The first function makes a fresh folder, and replacing the old QTemporaryDir removes its
    // folder with it. The second does the write that gets killed, and the third looks at what is
    // left.
    const int killed = killAtEveryStep([&] { dir = std::make_unique<QTemporaryDir>(); },
        [&] {
            // The refusal has to be in force before writeNew runs, or the write would still use
            // unnamed files and this row would test nothing new.
            if (!unnamedFiles && !refuseUnnamedFiles())
                return false;
            return !GrepLog::writeNew(dir->path(), time, record).isEmpty();
        },
        [&](bool) {
            // An empty list is fine here, as a process killed early may leave no log at all. What
            // may not happen is a listed log that can't be read or is short.
            for (const QString& name : GrepLog::listAndPrune(dir->path())) {
                GrepLogRecord read;
                QVERIFY2(GrepLog::read(dir->filePath(name), &read), qPrintable(name));
                QCOMPARE(read.normalText.size(), record.normalText.size());
                QCOMPARE(read.normalText, record.normalText);
                sawLog = true;
            }
        });
    // These two checks keep the test from passing on nothing: without a kill no interruption was
    // tried, and without a log the comparisons above never ran.
    QVERIFY(killed > 0);
    QVERIFY(sawLog);
}

void TestGrepLog::pruneKeepsTenNewestAndOnlyTouchesLogs()
{
    QTemporaryDir dir;
    const QDateTime base(QDate(2026, 1, 1), QTime(0, 0, 0));
    for (int i = 0; i < 12; ++i) {
        const QString path = GrepLog::writeNew(dir.path(), base.addSecs(i), sample());
        QVERIFY(!path.isEmpty());
        // The logs are all written within moments of each other, so their times are set one second
        // apart to give pruning a definite order.
        setFileTime(path, base.addSecs(i));
    }
    // Foreign files, older than every log.
    for (const char* name : {"notes.txt", "readme.log", "20260101-000000.log.bak"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("mine");
        // The file is closed before its time is set, because buffered bytes written out later
        // would change the modification time again.
        f.close();
        setFileTime(f.fileName(), base.addSecs(-100));
    }
    const QStringList names = GrepLog::listAndPrune(dir.path());
    QCOMPARE(names.size(), 10);
    // Of the logs for seconds 0 to 11, the ten newest are 2 to 11, listed newest first. Seconds 0
    // and 1 are deleted from the folder.
    QCOMPARE(names.first(), QStringLiteral("20260101-000011.log"));
    QCOMPARE(names.last(), QStringLiteral("20260101-000002.log"));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("20260101-000000.log"))));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("20260101-000001.log"))));
    for (const char* name : {"notes.txt", "readme.log", "20260101-000000.log.bak"})
        QVERIFY2(QFile::exists(dir.filePath(QString::fromLatin1(name))), name);
    // Ten logs and three foreign files make 13, so nothing else was deleted or left behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 13);
}

void TestGrepLog::menuText()
{
    QTemporaryDir dir;
    GrepLogRecord r = sample();
    r.paths = QStringList{QStringLiteral("C:/work/")};
    r.keyword = QStringLiteral("abc");
    r.mask = QStringLiteral("*.cpp");
    const QString path = dir.filePath(QStringLiteral("a.log"));
    QVERIFY(GrepLog::write(path, r));
    // The parts are the keyword, the dashes, the folder and the mask, with full-width spaces
    // between them. The name a.log is not one that isLogName accepts, so menuText goes by the
    // contents.
    QCOMPARE(GrepLog::menuText(path), QStringLiteral("abc　---　C:/work/　*.cpp"));
}

void TestGrepLog::unreadableLog()
{
    GrepLogRecord r = sample();
    QVERIFY(!GrepLog::read(QStringLiteral("/nonexistent/x.log"), &r));
    // A failed read leaves the caller's record as it was.
    QCOMPARE(r.keyword, sample().keyword);
    QVERIFY(GrepLog::writeNew(QStringLiteral("/nonexistent/folder"), QDateTime::currentDateTime(), r).isEmpty());
}

// A FIFO under a log's name is neither read back nor listed with a text.
void TestGrepLog::fifoLogIsNotRead()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("20300615-120000.log"));
    FifoGuard fifo(path, "PATH    :/x/\nMASK    :*\nKEYWORD :k\n");
    QVERIFY(fifo.made());
    GrepLogRecord r = sample();
    const bool read = GrepLog::read(path, &r);
    const QString text = GrepLog::menuText(path);
    // The results are held in variables until finish() has been called, because a QVERIFY that
    // fails leaves the test at once. A false answer here means that neither call waited on the
    // FIFO.
    QVERIFY(!fifo.finish());
    QVERIFY(!read);
    QCOMPARE(r.keyword, sample().keyword);
    QCOMPARE(text, QString());
}

void TestGrepLog::writerReportsEachLog()
{
    QTemporaryDir dir;
    const QDateTime time(QDate(2026, 12, 15), QTime(9, 0, 0));
    GrepLogWriter writer;
    // The spy has to be connected before the first start(), or an early signal would be missed.
    QSignalSpy written(&writer, &GrepLogWriter::written);
    GrepLogRecord first = sample();
    first.keyword = QStringLiteral("first");
    GrepLogRecord second = sample();
    second.keyword = QStringLiteral("second");
    writer.start(dir.path(), time, first);
    // Both logs have the same folder and time, so two writes that may overlap must still end up
    // under different names.
    writer.start(dir.path(), time, second);
    QTRY_COMPARE(written.count(), 2);
    QStringList keywords;
    for (const QList<QVariant>& args : written) {
        GrepLogRecord r;
        QVERIFY(GrepLog::read(args.at(0).toString(), &r));
        keywords.append(r.keyword);
    }
    // The logs may be finished in either order, so the keywords are sorted before they are
    // compared.
    keywords.sort();
    QCOMPARE(keywords, (QStringList{"first", "second"}));

    // A folder that cannot be made reports an empty path.
    writer.start(dir.filePath(QStringLiteral("missing/deeper")), time, first);
    QTRY_COMPARE(written.count(), 3);
    QCOMPARE(written.at(2).at(0).toString(), QString());
}

void TestGrepLog::writerGoneWithLogsStillBeingWritten()
{
    QTemporaryDir dir;
    GrepLogRecord big = sample();
    // The 200000 lines make it likely that the log is still being written when the writer goes out
    // of scope. A single arg() call fills both %1 places, each padded to five characters.
    for (int i = 0; i < 200000; ++i)
        big.normalText += QStringLiteral("  %1:    1:行の中身 %1\n").arg(i, 5);
    {
        // The destructor must not return before the log is complete: the folder is listed right
        // after this block, with no event loop run and no signal awaited.
        GrepLogWriter writer;
        writer.start(dir.path(), QDateTime(QDate(2026, 12, 15), QTime(9, 0, 0)), big);
    }
    const QStringList names = GrepLog::listAndPrune(dir.path());
    QCOMPARE(names.size(), 1);
    GrepLogRecord r;
    QVERIFY(GrepLog::read(dir.filePath(names.first()), &r));
    QCOMPARE(r.normalText, big.normalText);
}

// A log written again under its own name holds the new record.
void TestGrepLog::rewritingALogReplacesIt()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("20260101-120000.log"));
    QVERIFY(GrepLog::write(path, sample()));
    GrepLogRecord second = sample();
    second.keyword = QStringLiteral("別の語");
    second.normalText = QStringLiteral("::/a/c.txt\n      7:    1:別の語\n");
    // Unlike writeNew, write keeps to the name it is given and replaces the log there instead of
    // choosing another name.
    QVERIFY(GrepLog::write(path, second));
    GrepLogRecord read;
    QVERIFY(GrepLog::read(path, &read));
    QCOMPARE(read.keyword, second.keyword);
    QCOMPARE(read.normalText, second.normalText);
}

void TestGrepLog::aLogTheDiskCutsShortIsNotWritten_data()
{
    QTest::addColumn<bool>("existing");  // a log already under the name
    QTest::newRow("a new log") << false;
    QTest::newRow("a log written again") << true;
}

// A write that the system cuts short (here at the file size limit) fails:
// no part of the log takes the name, and a log already there stays whole.
void TestGrepLog::aLogTheDiskCutsShortIsNotWritten()
{
    QFETCH(bool, existing);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("20260101-120000.log"));
    if (existing)
        QVERIFY(GrepLog::write(path, sample()));
    const QByteArray before = existing ? readFile(path) : QByteArray();
    GrepLogRecord large = sample();
    // The 200000 letters are one byte each in UTF-8, well over the limit of 65536 bytes set below,
    // so the write can't be completed.
    large.normalText = QStringLiteral("::/a/big.txt\n      1:    1:%1\n").arg(QString(200000, QLatin1Char('x')));
    {
        // The limit is confined to this block, so that the checks after it run without it.
        FileSizeLimit limit(64 * 1024);
        QVERIFY(limit.active());
        QVERIFY(!GrepLog::write(path, large));
    }
    QCOMPARE(QFileInfo::exists(path), existing);
    if (existing)
        QCOMPARE(readFile(path), before);
    // Hidden files are counted too, so a leftover temporary copy with a dot name would be noticed.
    // Only the earlier log may remain, if there was one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), existing ? 1 : 0);
}

// The QCoreApplication made here gives the writer tests the event loop in which QTRY_COMPARE waits
// for the signals.
QTEST_GUILESS_MAIN(TestGrepLog)
#include "tst_greplog.moc"
