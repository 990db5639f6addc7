// Every writer of an ini file saves wherever the file's own folder can take
// the file, whatever TMPDIR and the runtime folder are; and it leaves a file
// the user made read-only as it is, which the user is told once a session.

#include "common/iniwriters.h"
#include "common/scratchplaces.h"
#include "common/testenv.h"
#include "core/settings/settings.h"
#include "core/widgets/iniwritenotice.h"

#include <QFileInfo>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>

namespace {

// The file's bytes, mode and time, and its backups (the files whose names
// start with its own), as a write may change them.
struct FileState {
    QByteArray bytes;
    QFile::Permissions permissions;
    QDateTime modified;
    QStringList siblings;

    static FileState of(const TestAppDir& dir, const QString& name)
    {
        const QString path = dir.path() + name;
        const QFileInfo info(path);
        return {readFile(path), info.permissions(), info.lastModified(),
            info.dir().entryList({info.fileName() + "*"}, QDir::AllEntries | QDir::Hidden)};
    }
    bool operator==(const FileState& other) const
    {
        return bytes == other.bytes && permissions == other.permissions && modified == other.modified
            && siblings == other.siblings;
    }
};

// What each writer's file holds before the write: keys of its own and a
// key of the user's that must stay.
QByteArray contentOf(const QString& file)
{
    if (file == "tavrin.key")
        return "[shortnames]\ncopyAct=コピー\n";
    if (file == "tavrin.ini")
        return "\xEF\xBB\xBF[General]\ntabcolm=6\n\n[langlist]\nText=txt\n";
    return "[General]\nmine=1\n";
}

void prepare(const TestAppDir& dir, const Writer& w)
{
    dir.write("tavrin.ini", contentOf("tavrin.ini"));
    dir.write("tavrin.key", contentOf("tavrin.key"));
    if (!QFileInfo::exists(dir.path() + w.file))
        dir.write(w.file, contentOf(w.file));
    Settings::Instance()->Load();
}

}  // namespace

class TestIniWriterPlaces : public QObject
{
    Q_OBJECT

private slots:
    void savedWhateverTmpdirIs_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("condition");
        for (const QString& writer : iniWriterNames()) {
            for (const ScratchRow& row : scratchRows())
                QTest::newRow(qPrintable(writer + ": " + row.name)) << writer << int(row.condition);
        }
    }

    void savedWhateverTmpdirIs()
    {
        QFETCH(QString, writer);
        QFETCH(int, condition);
        TestAppDir dir;
        PromptRecorder prompts;
        const Writer w = writerNamed(writer, dir.path(), prompts);
        QVERIFY(w.store);
        prepare(dir, w);
        const QString value = QString::fromUtf8("値 /home/u/a.txt");

        const int code = underScratchCondition(ScratchCondition(condition), dir.path(), [&] {
            const QString failure = w.store(value);
            if (!failure.isEmpty()) {
                std::fprintf(stderr, "%s\n", failure.toUtf8().constData());
                return 1;
            }
            return w.readAtStart().toString() == value ? 0 : 2;
        });
        if (code == ScratchUnavailable)
            QSKIP("a small full file system needs a tmpfs mounted in a mount namespace, which this system refuses");
        QCOMPARE(code, 0);
        // Nothing of the write is left beside the file.
        const QStringList left = QDir(QFileInfo(dir.path() + w.file).path()).entryList({"*.tavrin-*", ".tavrin-*"},
            QDir::AllEntries | QDir::Hidden);
        QCOMPARE(left, QStringList());
    }

    void readOnlyFileIsLeftAsItIs_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("readOnly");
        for (const QString& writer : iniWriterNames()) {
            QTest::newRow(qPrintable(writer + ": read-only")) << writer << true;
            QTest::newRow(qPrintable(writer + ": writable")) << writer << false;
        }
    }

    // As root, who could write it anyway: the missing write bits say that
    // the user wants the file kept.
    void readOnlyFileIsLeftAsItIs()
    {
        QFETCH(QString, writer);
        QFETCH(bool, readOnly);
        TestAppDir dir;
        PromptRecorder prompts;
        const Writer w = writerNamed(writer, dir.path(), prompts);
        QVERIFY(w.store);
        prepare(dir, w);
        const QString path = dir.path() + w.file;
        // Written on an earlier day: a write would rotate the backups.
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addDays(-3), QFileDevice::FileModificationTime));
        }
        if (readOnly)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser | QFile::ReadGroup | QFile::ReadOther));
        const FileState before = FileState::of(dir, w.file);

        const QString value = QString::fromUtf8("新しい値");
        const QString failure = w.store(value);
        if (!readOnly) {
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QCOMPARE(w.readAtStart().toString(), value);
            return;
        }
        QVERIFY2(failure.contains(QString::fromUtf8("読み取り専用")), qPrintable(failure));
        QVERIFY2(failure.contains(path), qPrintable(failure));
        QVERIFY(FileState::of(dir, w.file) == before);
    }

    // The user is told once a session for each read-only file; failures
    // are told every time.
    void readOnlyIsToldOnceASession()
    {
        TestAppDir dir;
        dir.write("tavrin.ini", contentOf("tavrin.ini"));
        QVERIFY(QFile::setPermissions(dir.path() + "tavrin.ini", QFile::ReadOwner));
        QVERIFY(QDir(dir.path()).mkdir("filehistory.ini"));  // a folder in its place: a failure
        Settings* s = Settings::Instance();
        s->Load();

        const QString first = IniWriteNotice::text(s->SaveSession({}, {}));
        QVERIFY2(first.contains(dir.path() + "tavrin.ini") && first.contains(QString::fromUtf8("読み取り専用")),
            qPrintable(first));
        QVERIFY2(first.contains(dir.path() + "filehistory.ini"), qPrintable(first));
        const QString second = IniWriteNotice::text(s->SaveSession({}, {}));
        QVERIFY2(!second.contains(dir.path() + "tavrin.ini"), qPrintable(second));
        QVERIFY2(second.contains(dir.path() + "filehistory.ini"), qPrintable(second));
        QCOMPARE(IniWriteNotice::text(s->SaveOptions()), QString());
    }

    // Through a caller that shows it: the key page of the options dialog
    // says so once, and not at the next OK.
    void readOnlyKeyFileIsToldOnce()
    {
        TestAppDir dir;
        dir.write("tavrin.key", contentOf("tavrin.key"));
        QVERIFY(QFile::setPermissions(dir.path() + "tavrin.key", QFile::ReadOwner));
        Settings::Instance()->Load();
        PromptRecorder prompts;
        setShortName("copyAct", "one");
        setShortName("copyAct", "two");
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].kind, Prompt::Information);
        QVERIFY(prompts.messages[0].text.contains(dir.path() + "tavrin.key"));
        QCOMPARE(dir.read("tavrin.key"), contentOf("tavrin.key"));
    }
};

QTEST_MAIN(TestIniWriterPlaces)
#include "tst_iniwriterplaces.moc"
