// Two real tavrin processes: a second start hands its files to the running
// editor and ends with 0; a start with "-p" runs on its own.
//
// Each process runs offscreen with a private program folder, runtime folder
// and home. What a process opens is read from its debug output, where the
// application object names every file it opens or activates.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

const int StartTimeoutMs = 30000;

// One tavrin process; killed when the test leaves, whatever happened.
class Tavrin
{
public:
    Tavrin(const QProcessEnvironment& env, const QString& workFolder, const QStringList& arguments)
    {
        m_process.setProcessEnvironment(env);
        m_process.setWorkingDirectory(workFolder);
        m_process.setProgram(TAVRIN_BIN_DIR "/tavrin");
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start();
    }
    ~Tavrin()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool started() { return m_process.waitForStarted(StartTimeoutMs); }

    // All debug output so far.
    QString log()
    {
        m_log += QString::fromUtf8(m_process.readAllStandardError());
        return m_log;
    }

    // Waits until the debug output holds line (a whole line); false when the
    // process ends or the time runs out first.
    bool waitForLine(const QString& line, int timeoutMs = StartTimeoutMs)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (hasLine(line))
                return true;
            if (m_process.state() == QProcess::NotRunning || clock.elapsed() > timeoutMs)
                return hasLine(line);
            m_process.waitForReadyRead(100);
        }
    }

    // A debug line of the program, with or without its logging category in
    // front.
    bool hasLine(const QString& line)
    {
        const QStringList lines = log().split('\n');
        return lines.contains(line) || lines.contains(QStringLiteral("tavrin: ") + line);
    }

    // Waits for the end; the exit code, or -1 for a crash or a time-out.
    int exitCode(int timeoutMs = StartTimeoutMs)
    {
        if (!m_process.waitForFinished(timeoutMs) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }

    bool running() const { return m_process.state() == QProcess::Running; }

    // Ends the process and returns all it wrote, to the last byte.
    QString stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(StartTimeoutMs);
        }
        return log();
    }

private:
    QProcess m_process;
    QString m_log;
};

}  // namespace

class TestHandOverProcess : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void secondStartHandsOver();
    void separateProcess();
    void quietWithoutLoggingRules();

private:
    std::unique_ptr<Tavrin> start(const QStringList& arguments);
    QString makeFile(const QString& name);
    QString failureText(Tavrin& process, const QString& what);

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcessEnvironment m_env;
};

void TestHandOverProcess::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    const QString root = m_dir->path();
    for (const char* sub : {"appdir", "run", "home", "files"})
        QVERIFY(QDir(root).mkpath(sub));
    // The runtime folder must be the user's alone, or Qt refuses it.
    QVERIFY(QFile::setPermissions(root + "/run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    m_env = QProcessEnvironment::systemEnvironment();
    m_env.insert("QT_QPA_PLATFORM", "offscreen");
    m_env.insert("TAVRIN_APPDIR", root + "/appdir");
    m_env.insert("XDG_RUNTIME_DIR", root + "/run");
    m_env.insert("HOME", root + "/home");
    m_env.insert("XDG_CONFIG_HOME", root + "/home/.config");
    m_env.insert("XDG_DATA_HOME", root + "/home/.local/share");
    m_env.insert("XDG_CACHE_HOME", root + "/home/.cache");
    m_env.insert("QT_LOGGING_RULES", "tavrin.debug=true");
    m_env.insert("QT_FORCE_STDERR_LOGGING", "1");
    m_env.insert("LC_ALL", "C.UTF-8");
}

std::unique_ptr<Tavrin> TestHandOverProcess::start(const QStringList& arguments)
{
    return std::make_unique<Tavrin>(m_env, m_dir->path() + "/files", arguments);
}

QString TestHandOverProcess::makeFile(const QString& name)
{
    const QString path = m_dir->path() + "/files/" + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("text\n") != 5)
        return QString();
    return path;
}

QString TestHandOverProcess::failureText(Tavrin& process, const QString& what)
{
    return what + "\n--- output of the process:\n" + process.log();
}

void TestHandOverProcess::secondStartHandsOver()
{
    // A name with ";;", a blank and Japanese must arrive whole.
    const QString name = QStringLiteral("a;;b データ.txt");
    const QString path = makeFile(name);
    QVERIFY(!path.isEmpty());

    auto first = start({});
    QVERIFY(first->started());
    // The first process listens before it writes this line.
    QVERIFY2(first->waitForLine("otherprocess= false ()"), qPrintable(failureText(*first, "first start")));

    // The second start names the file relative to its own folder.
    auto second = start({name});
    QVERIFY(second->started());
    QCOMPARE(second->exitCode(), 0);
    QVERIFY2(!second->log().contains("open file:"), qPrintable(failureText(*second, "the second start opened a window")));

    QVERIFY2(first->waitForLine("open file: " + path), qPrintable(failureText(*first, "the file did not arrive")));
    QVERIFY(first->running());
}

void TestHandOverProcess::separateProcess()
{
    const QString own = makeFile("own.txt");
    const QString later = makeFile("later.txt");
    QVERIFY(!own.isEmpty() && !later.isEmpty());

    auto first = start({});
    QVERIFY(first->started());
    QVERIFY2(first->waitForLine("otherprocess= false ()"), qPrintable(failureText(*first, "first start")));

    // "-p" anywhere: a process of its own that opens the file itself.
    auto separate = start({own, "-p"});
    QVERIFY(separate->started());
    QVERIFY2(separate->waitForLine("open file: " + own), qPrintable(failureText(*separate, "-p start")));
    QVERIFY(separate->running());

    // A later ordinary start still reaches the first process, not the
    // separate one.
    auto third = start({later});
    QVERIFY(third->started());
    QCOMPARE(third->exitCode(), 0);
    QVERIFY2(first->waitForLine("open file: " + later), qPrintable(failureText(*first, "third start")));
    QVERIFY2(!first->log().contains(own), qPrintable(failureText(*first, "the -p file reached the first process")));
    QVERIFY2(!separate->log().contains(later), qPrintable(failureText(*separate, "the separate process got a hand-over")));
    QVERIFY(separate->running());
}

// Without logging rules a start with ordinary files, and hand-overs to it,
// print none of the program's debug lines.
void TestHandOverProcess::quietWithoutLoggingRules()
{
    m_env.remove("QT_LOGGING_RULES");
    const QString text = makeFile("plain.txt");
    const QString other = makeFile("other.txt");
    QVERIFY(!text.isEmpty() && !other.isEmpty());

    auto first = start({text});
    QVERIFY(first->started());
    // The first start listens on a socket in the runtime folder beside its
    // lock; a second start is then handed over.
    const QDir run(m_dir->path() + "/run/tavrin");
    const auto listening = [&run] {
        for (const QFileInfo& entry : run.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            if (!entry.isFile() && !entry.isDir())
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(listening(), StartTimeoutMs);
    auto second = start({other});
    QVERIFY(second->started());
    QCOMPARE(second->exitCode(), 0);
    // The first process confirms a list before it opens it, and takes the
    // next list only once it has done so: a third start's confirmation
    // comes after all the first process does for the second.
    auto third = start({other});
    QVERIFY(third->started());
    QCOMPARE(third->exitCode(), 0);
    QVERIFY(first->running());
    const QString firstLog = first->stop();
    for (const char* line : {"otherprocess=", "open file:", "activate file:", "LanguageOption", "Readfile error",
             "handover"}) {
        QVERIFY2(!firstLog.contains(QLatin1String(line)), qPrintable(failureText(*first, line)));
        QVERIFY2(!second->log().contains(QLatin1String(line)), qPrintable(failureText(*second, line)));
        QVERIFY2(!third->log().contains(QLatin1String(line)), qPrintable(failureText(*third, line)));
    }
}

QTEST_GUILESS_MAIN(TestHandOverProcess)
#include "tst_handoverprocess.moc"
