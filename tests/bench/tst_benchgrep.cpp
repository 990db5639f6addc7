// tavrin-bench grep, run as a process: its options reach the search as the
// panel's check boxes do. Each file of the folder holds one line; the
// command lists a file (a header line, then its hit line) when the line
// matches, and nothing of the others.

#include "bench/benchrun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The folder searched: file name -> its one line.
const QMap<QString, QString> Lines{
    {"upper.txt", "ABC"},
    {"lower.txt", "abc"},
    {"inword.txt", "xabcx"},
    {"dot.txt", "a.c"},
};

}  // namespace

// Runs the search command over a small folder of one-line files and compares the files it lists
// with those a row expects. initTestCase lays out the searched files and the folders that
// startBench points the process to, so it must succeed before a row can run. Each row then starts
// one process, waits for its end, checks how it ended, and takes its output apart in pairs of
// lines, a header and a hit, to collect the file names.
class TestBenchGrep : public QObject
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
        // "searched" stands beside "appdir" and "home", so files the bench may keep in those two
        // are not among the ones it searches.
        for (const char* folder : {"appdir", "home", "searched"})
            QVERIFY(QDir(m_dir.path()).mkdir(folder));
        for (auto it = Lines.cbegin(); it != Lines.cend(); ++it) {
            QFile file(path("searched/" + it.key()));
            QVERIFY(file.open(QIODevice::WriteOnly));
            const QByteArray bytes = (it.value() + '\n').toUtf8();
            // The file closes at the end of each pass, which flushes the line before a process
            // reads it.
            QCOMPARE(file.write(bytes), qint64(bytes.size()));
        }
    }

    // The expected names must be given in sorted order, because options() sorts what it found
    // before comparing.
    void options_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("keyword");
        QTest::addColumn<QStringList>("listed");

        QTest::newRow("without --case") << QStringList() << "abc"
                                        << QStringList{"inword.txt", "lower.txt", "upper.txt"};
        QTest::newRow("with --case") << QStringList{"--case"} << "abc" << QStringList{"inword.txt", "lower.txt"};
        // "xabcx" drops out because its "abc" has letters on both sides; case is still ignored, so
        // "ABC" stays.
        QTest::newRow("--word") << QStringList{"--word"} << "abc" << QStringList{"lower.txt", "upper.txt"};
        QTest::newRow("--word with --case") << QStringList{"--word", "--case"} << "abc" << QStringList{"lower.txt"};
        // Without --regexp the dot stands for itself, so "abc" does not match "a.c".
        QTest::newRow("a dot without --regexp") << QStringList() << "a.c" << QStringList{"dot.txt"};
        // Here the dot matches any one character, the "b" of "abc" as well as the "." of "a.c".
        QTest::newRow("--regexp") << QStringList{"--regexp"} << "a.c"
                                  << QStringList{"dot.txt", "inword.txt", "lower.txt", "upper.txt"};
        QTest::newRow("--regexp with --case") << QStringList{"--regexp", "--case"} << "A.C"
                                              << QStringList{"upper.txt"};
    }

    void options()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, keyword);
        QFETCH(QStringList, listed);

        QProcess bench;
        startBench(&bench, m_dir.path(), QStringList{"grep", path("searched"), keyword} + options);
        QVERIFY2(bench.waitForStarted(BenchTimeoutMs), qPrintable(bench.errorString()));
        QVERIFY2(bench.waitForFinished(BenchTimeoutMs), "tavrin-bench grep did not end");
        const QString out = QString::fromUtf8(bench.readAllStandardOutput());
        const QString said = QStringLiteral("\nstdout:\n%1stderr:\n%2")
                                 .arg(out, QString::fromUtf8(bench.readAllStandardError()));
        // This comes before the exit code, which means something only for a process that ended
        // normally.
        QCOMPARE(bench.exitStatus(), QProcess::NormalExit);
        QVERIFY2(bench.exitCode() == 0, qPrintable(QString("exit code %1").arg(bench.exitCode()) + said));

        // Each header names a file of the folder and is followed by the
        // file's one line as a hit of its first line.
        QStringList lines = out.split(QLatin1Char('\n'));
        // The final line break leaves one empty string after the split; taking it off leaves only
        // whole lines, and none at all for empty output.
        QVERIFY2(lines.takeLast().isEmpty(), qPrintable("output not ended by a line break" + said));
        QStringList found;
        // Headers are expected at even indexes, so a second hit line for a file would land where a
        // header belongs and fail.
        for (int i = 0; i < lines.size(); i += 2) {
            QVERIFY2(lines.at(i).startsWith("::" + path("searched/")), qPrintable("not a header" + said));
            const QString name = QFileInfo(lines.at(i).mid(2)).fileName();
            // The bound is tested first, since a header at the very end has no line after it. For
            // lower.txt a line such as "1:1:abc" passes: line number 1, a second number, then the
            // file's text.
            QVERIFY2(i + 1 < lines.size() && QRegularExpression("^ *1: *\\d+:").match(lines.at(i + 1)).hasMatch()
                         && lines.at(i + 1).endsWith(QLatin1Char(':') + Lines.value(name)),
                     qPrintable(name + " without its hit line" + said));
            found << name;
        }
        // The order in which the command lists the files is left unchecked.
        found.sort();
        QVERIFY2(found == listed,
                 qPrintable(QStringLiteral("listed: %1\nexpected: %2%3").arg(found.join(' '), listed.join(' '), said)));
    }
};

QTEST_GUILESS_MAIN(TestBenchGrep)
#include "tst_benchgrep.moc"
