// The writers of files that are no documents (key macros, the PDF export,
// workgroup launchers) ask a document save's questions, as the window has
// them asked: a file the user made read-only, a file with other hard
// links, and for a launcher another launcher under its name.

#include "app/launcherfile.h"
#include "core/editor/keymacro.h"
#include "core/widgets/askingsave.h"
#include "print/textprinter.h"
#include "common/files.h"
#include "common/testenv.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Writer { Macro, Pdf, Launcher };
enum class Situation { ReadOnly, SecondLink, Existing };

const QByteArray Earlier("earlier file\n");

MacroEvent keyEvent()
{
    MacroEvent e;
    e.SetReceiverName("textEdit");
    e.SetValue(0, QStringLiteral("a"));
    e.SetValue(1, 7);
    e.SetValue(2, 0);
    e.SetValue(3, int(Qt::Key_A));
    e.SetValue(4, false);
    e.SetValue(5, 1);
    return e;
}

// The writer on path as the window runs it, its questions answered by the
// test's prompt responder. True when it wrote the file.
bool runWriter(Writer writer, const QString& path)
{
    const AskingSave asking(nullptr, QStringLiteral("tavrin"));
    const DocumentWriter::FileSave save = [&asking](const SaveRequest& request) { return asking.ask(request); };
    switch (writer) {
    case Writer::Macro: {
        Keymacro macro;
        macro.Append(keyEvent());
        return macro.Save(path, save).saved;
    }
    case Writer::Pdf: {
        // The window's export of an existing name: no chooser.
        TextPrinter printer;
        return printer.exportPdf(PrintText(QStringLiteral("本文")), QStringLiteral("tavrin PDF出力"), path).status
            == TextPrinter::Result::Done;
    }
    case Writer::Launcher:
        return LauncherFile::write(QFileInfo(path).path(), QFileInfo(path).completeBaseName(),
            QStringLiteral("/opt/tavrin/tavrin"), {QStringLiteral("-w"), QStringLiteral("/w/g.ini")}, QString(), save)
            .ok;
    }
    return false;
}

QString nameFor(Writer writer)
{
    switch (writer) {
    case Writer::Macro: return QStringLiteral("m.mac");
    case Writer::Pdf: return QStringLiteral("p.pdf");
    case Writer::Launcher: return QStringLiteral("g.desktop");
    }
    return QString();
}

struct stat statOf(const QString& path)
{
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st;
}

}  // namespace

Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Situation)

class TestWriterQuestions : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    QTemporaryDir dir;
    int counter = 0;

    QString fresh(const QString& name)
    {
        const QString folder = dir.path() + QLatin1Char('/') + QString::number(++counter);
        QDir().mkpath(folder);
        return folder + QLatin1Char('/') + name;
    }

private slots:
    // No leaves the file, its mode and its other names as they were; Yes
    // writes it, and a read-only file keeps its bits. Only a launcher asks
    // about a file merely being there (the others' file choosers ask).
    void aWriterAsksTheSaveQuestions_data()
    {
        QTest::addColumn<Writer>("writer");
        QTest::addColumn<Situation>("situation");
        // The words of the question that this row answers No; empty: none is asked.
        QTest::addColumn<QString>("question");
        const struct {
            const char* name;
            Writer writer;
        } writers[] = {{"key macro", Writer::Macro}, {"PDF", Writer::Pdf}, {"launcher", Writer::Launcher}};
        for (const auto& w : writers) {
            QTest::addRow("%s, read-only", w.name) << w.writer << Situation::ReadOnly << QStringLiteral("読み取り専用");
            QTest::addRow("%s, second hard link", w.name)
                << w.writer << Situation::SecondLink << QStringLiteral("（ハードリンク）");
            QTest::addRow("%s, existing file", w.name)
                << w.writer << Situation::Existing
                << (w.writer == Writer::Launcher ? QStringLiteral("は既にあります") : QString());
        }
    }

    void aWriterAsksTheSaveQuestions()
    {
        QFETCH(Writer, writer);
        QFETCH(Situation, situation);
        QFETCH(QString, question);
        const QString path = fresh(nameFor(writer));
        const QString other = QFileInfo(path).path() + QStringLiteral("/other name");
        QVERIFY(writeFile(path, Earlier));
        if (situation == Situation::ReadOnly)
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
        if (situation == Situation::SecondLink)
            QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()) == 0);
        const struct stat before = statOf(path);

        // No to the row's question, Yes to any other; then Yes to all.
        QList<Prompt::Message> asked;
        bool agree = false;
        Prompt::setMessageResponder([&](const Prompt::Message& m) {
            asked << m;
            return agree || question.isEmpty() || !m.text.contains(question) ? QMessageBox::Yes : QMessageBox::No;
        });
        const bool first = runWriter(writer, path);
        if (question.isEmpty()) {
            Prompt::setMessageResponder(nullptr);
            QVERIFY(first);
            QVERIFY(asked.isEmpty());
            QVERIFY(readFile(path) != Earlier);
            return;
        }
        QVERIFY(!first);
        QVERIFY(!asked.isEmpty());
        QVERIFY2(asked.last().text.contains(question), qPrintable(asked.last().text));
        QVERIFY2(asked.last().text.contains(QFileInfo(path).fileName()), qPrintable(asked.last().text));
        for (const Prompt::Message& m : asked) {
            QCOMPARE(int(m.kind), int(Prompt::Question));
            QCOMPARE(m.defaultButton, QMessageBox::No);
        }
        QCOMPARE(readFile(path), Earlier);
        const struct stat kept = statOf(path);
        QCOMPARE(kept.st_ino, before.st_ino);
        QCOMPARE(kept.st_mode, before.st_mode);
        QCOMPARE(kept.st_nlink, before.st_nlink);

        agree = true;
        asked.clear();
        const bool second = runWriter(writer, path);
        Prompt::setMessageResponder(nullptr);
        QVERIFY(second);
        QVERIFY(!asked.isEmpty());
        QVERIFY(readFile(path) != Earlier);
        // Written at the user's word, the file keeps its bits: a read-only
        // launcher gets no execute bit either.
        QCOMPARE(statOf(path).st_mode & 07777, before.st_mode & 07777);
        if (situation == Situation::SecondLink)
            QCOMPARE(readFile(other), Earlier);
    }

    // A launcher of the very content it would write is rewritten unasked;
    // a new one is executable by its owner.
    void aLauncherOfTheSameContentIsNotAsked()
    {
        const QString path = fresh(nameFor(Writer::Launcher));
        PromptRecorder prompts;
        QVERIFY(runWriter(Writer::Launcher, path));
        QVERIFY(statOf(path).st_mode & S_IXUSR);
        QVERIFY(runWriter(Writer::Launcher, path));
        QVERIFY(prompts.messages.isEmpty());
    }
};

QTEST_MAIN(TestWriterQuestions)
#include "tst_writerquestions.moc"
