// tavrin-bench detect, run as a process: every readable file is detected
// (code, line break, name on standard output); a file that cannot be read
// (missing, a folder, no permission) is named on standard error in the
// product's message and not detected, the files after it are still
// detected, and the command then ends with 1; with every file read, with 0.
//
// A file of mode 000 is unreadable to a user, not to root: run by root, the
// command given such a file runs as the user "nobody".

#include "bench/benchrun.h"
#include "common/nobody.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// The exit code of a child of root that could not become nobody.
const int NotNobody = 90;

// The fixtures, by name. Each readable one with what detection gives it.
struct Readable {
    const char* name;
    QByteArray bytes;
    const char* detected;  // "CODE\tBREAK"
};

const Readable Readables[] = {
    {"utf8.txt", QByteArray("日本語の文章です。\n二行目。\n"), "UTF-8\tLF"},
    // 「日本語の文章です。」 and 「二行目。」 in Shift-JIS.
    {"sjis.txt",
     QByteArray("\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8f\xcd\x82\xc5\x82\xb7\x81\x42\r\n"
                "\x93\xf1\x8d\x73\x96\xda\x81\x42\r\n"),
     "Shift-JIS\tCRLF"},
};

// The bad ones, with the start of the message that names each (after the
// path and a line break).
const char* const Missing = "missing.txt";
const char* const Folder = "folder";
const char* const Locked = "locked.txt";

QString reasonOf(const QString& name)
{
    if (name == QLatin1String(Missing))
        return QStringLiteral("が見つかりません。");
    if (name == QLatin1String(Folder))
        return QStringLiteral("は通常のファイルではありません");
    if (name == QLatin1String(Locked))
        return QStringLiteral("を読み込めません。");
    return QString();
}

const Readable* readableOf(const QString& name)
{
    for (const Readable& r : Readables) {
        if (name == QLatin1String(r.name))
            return &r;
    }
    return nullptr;
}

// The bench; with asUser, a child of root becomes nobody before it starts.
class BenchProcess : public QProcess
{
public:
    explicit BenchProcess(bool asUser) : m_asUser(asUser) {}

protected:
    void setupChildProcess() override
    {
        if (m_asUser && ::geteuid() == 0 && !becomeNobody())
            ::_exit(NotNobody);
    }

private:
    bool m_asUser;
};

const QFileDevice::Permissions Everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
    | QFileDevice::ReadOther;
const QFileDevice::Permissions EveryoneEnters = Everyone | QFileDevice::ExeOwner | QFileDevice::ExeGroup
    | QFileDevice::ExeOther;

}  // namespace

class TestBenchDetect : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.path() + QLatin1Char('/') + name; }

private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(QString::fromUtf8(Bench)).isExecutable(), Bench);
        QVERIFY(m_dir.isValid());
        // Nobody, as whom root runs a row, enters the folder and reads the
        // readable files.
        QVERIFY(QFile::setPermissions(m_dir.path(), EveryoneEnters));
        for (const Readable& r : Readables) {
            QFile file(path(r.name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(r.bytes), qint64(r.bytes.size()));
            file.close();
            QVERIFY(QFile::setPermissions(path(r.name), Everyone));
        }
        QVERIFY(QDir(m_dir.path()).mkdir(Folder));
        QVERIFY(QFile::setPermissions(path(Folder), EveryoneEnters));
        QFile locked(path(Locked));
        QVERIFY(locked.open(QIODevice::WriteOnly));
        QVERIFY(locked.write("locked\n") == 7);
        locked.close();
        QVERIFY(QFile::setPermissions(path(Locked), QFileDevice::Permissions()));
        for (const char* folder : {"appdir", "home"}) {
            QVERIFY(QDir(m_dir.path()).mkdir(folder));
            QVERIFY(QFile::setPermissions(path(folder), EveryoneEnters));
        }
    }

    void detect_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("exitCode");

        // The bad file goes first: the files after it are still detected.
        QTest::newRow("readable and missing") << QStringList{Missing, "utf8.txt"} << 1;
        QTest::newRow("missing only") << QStringList{Missing} << 1;
        QTest::newRow("folder") << QStringList{Folder, "sjis.txt"} << 1;
        QTest::newRow("unreadable file") << QStringList{Locked, "utf8.txt"} << 1;
        QTest::newRow("all readable") << QStringList{"utf8.txt", "sjis.txt"} << 0;
    }

    void detect()
    {
        QFETCH(QStringList, files);
        QFETCH(int, exitCode);

        QStringList arguments{QStringLiteral("detect")};
        for (const QString& name : files)
            arguments << path(name);

        // Only a user meets the mode of the unreadable file.
        BenchProcess bench(files.contains(Locked));
        startBench(&bench, m_dir.path(), arguments);
        QVERIFY2(bench.waitForStarted(BenchTimeoutMs), qPrintable(bench.errorString()));
        QVERIFY2(bench.waitForFinished(BenchTimeoutMs), "tavrin-bench detect did not end");
        const QString out = QString::fromUtf8(bench.readAllStandardOutput());
        const QString err = QString::fromUtf8(bench.readAllStandardError());
        if (::geteuid() == 0 && bench.exitCode() == NotNobody && out.isEmpty() && err.isEmpty())
            QSKIP("root reads a file of mode 000: the command must run as the user nobody, "
                  "and the system refused the change of user");
        const QString said = QStringLiteral("\nstdout:\n%1stderr:\n%2").arg(out, err);
        QCOMPARE(bench.exitStatus(), QProcess::NormalExit);

        // Standard output: one line per readable file, in the order given,
        // and nothing of the others.
        QStringList expected;
        for (const QString& name : files) {
            if (const Readable* r = readableOf(name))
                expected << QString::fromLatin1(r->detected) + QLatin1Char('\t') + path(name);
        }
        QStringList lines = out.split(QLatin1Char('\n'));
        QVERIFY2(lines.takeLast().isEmpty(), qPrintable("output not ended by a line break" + said));
        QVERIFY2(lines == expected,
                 qPrintable(QStringLiteral("detected:\n%1\nexpected:\n%2%3")
                                .arg(lines.join('\n'), expected.join('\n'), said)));

        // Standard error: each bad file named with why it was not read; the
        // readable ones not named.
        for (const QString& name : files) {
            const QString reason = reasonOf(name);
            if (reason.isEmpty())
                QVERIFY2(!err.contains(path(name)), qPrintable(name + " named as unreadable" + said));
            else
                QVERIFY2(err.contains(path(name) + QLatin1Char('\n') + reason),
                         qPrintable(name + " not named with \"" + reason + "\"" + said));
        }

        QVERIFY2(bench.exitCode() == exitCode,
                 qPrintable(QStringLiteral("exit code %1, expected %2").arg(bench.exitCode()).arg(exitCode) + said));
    }
};

QTEST_GUILESS_MAIN(TestBenchDetect)
#include "tst_benchdetect.moc"
