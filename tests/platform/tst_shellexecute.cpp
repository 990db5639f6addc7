/*
 * Checks how a program, a document or an address is launched from a target, a parameter template
 * and a working folder. Two tables look at the parts on their own: turning the template into an
 * argument list, and sorting the target into a kind. The other tests call shellExecuteOpen as a
 * whole, with a real script or a stubbed desktop opener, and look at the result, the script's
 * output file and the logged lines. The message handler and the logging rules are process-wide, so
 * they are put back after use.
 */
#include "platform/shellexecute.h"
#include "common/desktopopener.h"
#include "common/testenv.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QtTest>

#include <functional>

using Platform::LaunchKind;
using Platform::LaunchResult;
using Platform::Placeholders;

// Needed for the types to serve as test data columns. The macro specialises a Qt template, so it
// has to stand outside the unnamed namespace and before the first use in a column.
Q_DECLARE_METATYPE(Platform::Placeholders)
Q_DECLARE_METATYPE(Platform::LaunchKind)

namespace {

// A script that writes its working folder and its arguments, one per line
// in brackets, to the file named by its first argument.
const QByteArray recorderScript = "#!/bin/sh\n"
                                  "out=\"$1\"; shift\n"
                                  "{ pwd -P; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > \"$out.part\"\n"
                                  "mv \"$out.part\" \"$out\"\n";

// Writes the recorder under name, which may include a subfolder, and returns its full path.
// Without the execute bits the system would refuse to run the file.
QString writeScript(const TestAppDir& dir, const QString& name)
{
    dir.write(name, recorderScript);
    const QString path = dir.path() + name;
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
    return path;
}

// Global for the handler's sake, which is a plain function and has no other place to put the
// lines.
QStringList g_messages;
void recordMessage(QtMsgType, const QMessageLogContext& context, const QString& text)
{
    // Gives "category text", for example "tavrin -a b"; the message type is not kept.
    g_messages << QLatin1String(context.category) + QLatin1Char(' ') + text;
}

// The lines that a launch writes to the program's message output.
QStringList messagesOf(const std::function<void()>& code)
{
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    code();
    qInstallMessageHandler(previous);
    return g_messages;
}

}  // namespace

// Each test builds its own folder and files, so no test relies on what another one left behind.
class TestShellExecute : public QObject
{
    Q_OBJECT

private slots:
    // The failure test turns debug lines on at the end of each row, and the next row begins by
    // expecting silence, so the rule must be dropped in between.
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }

    void buildArguments_data()
    {
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<Placeholders>("values");
        QTest::addColumn<QStringList>("expected");

        // Holds quotes, blanks, a semicolon, command substitutions and an ampersand. A shell or a
        // second split would act on these; here they have to come out as they went in.
        const QString hostile = "it's \"a;b\" $(rm -rf x) `id` & y.txt";
        QTest::newRow("empty template") << "" << Placeholders{} << QStringList{};
        QTest::newRow("ctags default") << "-R --languages=c,c++" << Placeholders{}
                                       << QStringList{"-R", "--languages=c,c++"};
        // The two blanks after "a" count as one separator, so no empty argument appears between
        // "a" and "b c".
        QTest::newRow("blanks separate, quotes group") << "a  \"b c\" d" << Placeholders{}
                                                       << QStringList{"a", "b c", "d"};
        // The template must be split before the values go in. The other way round, the blank in
        // "my file.txt" would make three arguments out of two.
        QTest::newRow("file name with blanks is one argument")
            << "-x %f" << Placeholders{{"%f", "/home/u/my file.txt"}} << QStringList{"-x", "/home/u/my file.txt"};
        QTest::newRow("hostile file name stays one argument")
            << "%f" << Placeholders{{"%f", hostile}} << QStringList{hostile};
        QTest::newRow("quoted placeholder") << "\"%f\"" << Placeholders{{"%f", "/a b/c"}} << QStringList{"/a b/c"};
        // A placeholder need not be a whole argument: "+%l:%c" with 12 and 3 gives "+12:3", and
        // the blank in the file name does not split "--file=".
        QTest::newRow("placeholder inside an argument")
            << "--file=%f +%l:%c" << Placeholders{{"%f", "/t/x y.c"}, {"%l", "12"}, {"%c", "3"}}
            << QStringList{"--file=/t/x y.c", "+12:3"};
        QTest::newRow("name and full path")
            << "%n %f" << Placeholders{{"%n", "a.c"}, {"%f", "/src/a.c"}} << QStringList{"a.c", "/src/a.c"};
        // The values go in during a single pass. Replacing one placeholder after the other would
        // turn "/t/%n.txt" into "/t/x.txt".
        QTest::newRow("value is not expanded again")
            << "%f %n" << Placeholders{{"%f", "/t/%n.txt"}, {"%n", "x"}} << QStringList{"/t/%n.txt", "x"};
        // If "%1" were tried first, "%10" would come out as "one0".
        QTest::newRow("longest placeholder first")
            << "%1 %10" << Placeholders{{"%1", "one"}, {"%10", "ten"}} << QStringList{"one", "ten"};
        QTest::newRow("case-sensitive") << "%F %f" << Placeholders{{"%f", "v"}} << QStringList{"%F", "v"};
        QTest::newRow("every occurrence") << "%f,%f" << Placeholders{{"%f", "v"}} << QStringList{"v,v"};
        // Dropping the empty argument would leave "-o" to take whatever follows it as its value.
        QTest::newRow("empty value keeps the argument")
            << "-o %f" << Placeholders{{"%f", ""}} << QStringList{"-o", ""};
        // Only blanks separate here, so "a;b" stays whole, and "|" and ">" are passed on as
        // ordinary arguments.
        QTest::newRow("shell characters in the template are plain")
            << "a;b | c > d" << Placeholders{} << QStringList{"a;b", "|", "c", ">", "d"};
        // The "%" after 100 begins no known placeholder and stays in the text.
        QTest::newRow("lone percent") << "100% %f" << Placeholders{{"%f", "x"}} << QStringList{"100%", "x"};
    }

    void buildArguments()
    {
        QFETCH(QString, parameters);
        QFETCH(Placeholders, values);
        QFETCH(QStringList, expected);
        QCOMPARE(Platform::buildArguments(parameters, values), expected);
    }

    void resolveLaunchTarget_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("inWorkFolder");
        QTest::addColumn<LaunchKind>("kind");
        QTest::addColumn<QString>("resolved");  // relative to the folder, "-" = not checked

        QTest::newRow("empty") << "" << false << LaunchKind::Nothing << "-";
        QTest::newRow("absolute script") << "@/tool.sh" << false << LaunchKind::Program << "tool.sh";
        QTest::newRow("script in a folder with blanks") << "@/my tools/run.sh" << false << LaunchKind::Program
                                                        << "my tools/run.sh";
        QTest::newRow("relative to the work folder") << "my tools/run.sh" << true << LaunchKind::Program
                                                     << "my tools/run.sh";
        QTest::newRow("text document") << "@/readme.txt" << false << LaunchKind::Document << "readme.txt";
        // Folders normally carry execute bits too, so those alone must not make a target a
        // program.
        QTest::newRow("folder") << "@/my tools" << false << LaunchKind::Document << "my tools";
        QTest::newRow("missing") << "@/nothing.sh" << false << LaunchKind::Missing << "nothing.sh";
        // Given a work folder, yet found neither there nor on PATH.
        QTest::newRow("missing bare name") << "no-such-program-tavrin" << true << LaunchKind::Missing << "-";
        // Where sh lies differs between systems, so the path is not compared; the test only asks
        // that it is absolute.
        QTest::newRow("bare name on PATH") << "sh" << false << LaunchKind::Program << "-";
        QTest::newRow("web address") << "https://example.org/a?b=c" << false << LaunchKind::Document << "-";
        QTest::newRow("mail address") << "mailto:someone@example.org" << false << LaunchKind::Document << "-";
    }

    void resolveLaunchTarget()
    {
        QFETCH(QString, target);
        QFETCH(bool, inWorkFolder);
        QFETCH(LaunchKind, kind);
        QFETCH(QString, resolved);

        TestAppDir dir;
        writeScript(dir, "tool.sh");
        writeScript(dir, "my tools/run.sh");
        dir.write("readme.txt", "text");
        // Drops the slash at the end, so that "@/tool.sh" does not turn into a path with a double
        // slash.
        const QString folder = QDir::cleanPath(dir.path());
        const QString t = QString(target).replace("@", folder);

        const Platform::LaunchTarget result = Platform::resolveLaunchTarget(t, inWorkFolder ? folder : QString());
        QCOMPARE(result.kind, kind);
        if (resolved != "-")
            QCOMPARE(result.path, folder + "/" + resolved);
        if (target == "sh")
            QVERIFY(QFileInfo(result.path).isAbsolute());
    }

    // A real start: the arguments arrive one by one, unchanged, the program
    // runs in the working folder, and this process's folder stays.
    void startsProgramWithArgumentList()
    {
        TestAppDir dir;
        const QString script = writeScript(dir, "my tools/run.sh");
        QDir().mkpath(dir.path() + "work dir");
        const QString out = dir.path() + "out.txt";
        const QString hostile = "it's \"a;b\" $(touch pwned) `touch pwned2` & y.txt";
        const QString before = QDir::currentPath();

        // The script takes "%o" as its first argument and shifts it away, so the output path is
        // not among the recorded lines. The "%f" inside the value of "%n" must arrive as it is.
        const LaunchResult result = Platform::shellExecuteOpen(script, "%o -n %n --path=%f", dir.path() + "work dir",
            Placeholders{{"%o", out}, {"%n", "名前 %f.txt"}, {"%f", hostile}});
        QCOMPARE(result.status, LaunchResult::Started);
        QVERIFY(result.message.isEmpty());
        QCOMPARE(QDir::currentPath(), before);

        // The program runs on its own after the call returns, so the test waits for its file. The
        // script writes to a ".part" file and renames it, so once the name exists the content is
        // complete.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
        QFile f(out);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        // The script prints its folder with "pwd -P", which resolves links, so the expected folder
        // is made canonical as well.
        const QStringList expected{QFileInfo(dir.path() + "work dir").canonicalFilePath(), "[-n]",
            QString::fromUtf8("[名前 %f.txt]"), "[--path=" + hostile + "]"};
        QCOMPARE(lines, expected);
        // The script runs in "work dir", so a touch executed by a shell would have left its file
        // there.
        QVERIFY(!QFile::exists(dir.path() + "work dir/pwned"));
        QVERIFY(!QFile::exists(dir.path() + "work dir/pwned2"));
    }

    void emptyProgramStartsNothing()
    {
        // An empty program is a case of its own: nothing starts, yet failed() is false, so a
        // caller that tests failed() does not treat it as an error.
        const LaunchResult result = Platform::shellExecuteOpen("", "-x", "");
        QCOMPARE(result.status, LaunchResult::NothingToStart);
        QVERIFY(!result.failed());
    }

    void documentIsHandedToTheDesktop()
    {
        TestAppDir dir;
        dir.write("notes.txt", "a document\n");
        DesktopOpenerStub program(true);
        // The parameters play no part for a document: the opener gets the file's address and
        // nothing else.
        const LaunchResult result = Platform::shellExecuteOpen(dir.path() + "notes.txt", "-a b", QString());
        QCOMPARE(result.status, LaunchResult::Started);
        QCOMPARE(program.urls, QList<QUrl>{QUrl::fromLocalFile(dir.path() + "notes.txt")});
    }

    void failuresAreLoggedAndReported_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("workFolder");
        QTest::addColumn<int>("status");
        // Not a field of the result; the number shows up only in the debug line, as in
        // "ShellExecute error1 = 2".
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing program") << "@/nothing.sh" << "" << int(LaunchResult::NotFound) << 2
                                         << "プログラムが見つかりません。\n@/nothing.sh";
        QTest::newRow("missing bare name") << "no-such-program-tavrin" << "" << int(LaunchResult::NotFound) << 2
                                           << "プログラムが見つかりません。\nno-such-program-tavrin";
        // The script exists, so the folder alone is at fault, and the message names the folder
        // instead of the program.
        QTest::newRow("missing work folder") << "@/tool.sh" << "@/gone" << int(LaunchResult::FolderNotFound) << 3
                                             << "作業フォルダが見つかりません。\n@/gone";
        // The file exists, but the stub refuses it, so the failure comes from the desktop's side.
        QTest::newRow("document no program opens")
            << "@/notes.txt" << "" << int(LaunchResult::StartFailed) << 31
            << "このファイルを開くプログラムが見つかりません。\n@/notes.txt";
    }

    void failuresAreLoggedAndReported()
    {
        QFETCH(QString, program);
        QFETCH(QString, workFolder);
        QFETCH(int, status);
        QFETCH(int, code);
        QFETCH(QString, message);
        TestAppDir dir;
        writeScript(dir, "tool.sh");
        dir.write("notes.txt", "a document\n");
        DesktopOpenerStub nothing(false);
        const QString folder = QDir::cleanPath(dir.path());
        program.replace("@", folder);
        workFolder.replace("@", folder);
        message.replace("@", folder);

        LaunchResult result;
        // Captures by reference and is run twice, so the last status check looks at the second
        // launch.
        const auto launch = [&] { result = Platform::shellExecuteOpen(program, "-a b", workFolder); };
        // The terminal stays quiet: the caller shows the message.
        QCOMPARE(messagesOf(launch), QStringList());
        QCOMPARE(int(result.status), status);
        QVERIFY(result.failed());
        QCOMPARE(result.message, message);
        // The debug lines a user turns on name the failure.
        QLoggingCategory::setFilterRules(QStringLiteral("tavrin.debug=true"));
        // One failure gives three lines: the code, the program and the parameters as the template
        // gave them.
        const QStringList expected{"tavrin ShellExecute error1 = " + QString::number(code), "tavrin " + program,
            "tavrin -a b"};
        QCOMPARE(messagesOf(launch), expected);
        QCOMPARE(int(result.status), status);
    }
};

QTEST_MAIN(TestShellExecute)
#include "tst_shellexecute.moc"
