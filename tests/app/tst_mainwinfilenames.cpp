// File names that are not UTF-8: where Qt's locale codec keeps the name
// the file opens and saves as any other; where it loses the name, the user
// is told that the name cannot be read, not that the file is missing.

#include "common/mainwinfixture.h"
#include "common/removetree.h"
#include "core/text/loading.h"
#include "core/text/unreadablename.h"

#include <QTemporaryDir>
#include <QTextCodec>

namespace {

// Restores the locale codec of the process when the test ends.
class LocaleCodec
{
public:
    explicit LocaleCodec(const char* name)
        : m_previous(QTextCodec::codecForLocale())
    {
        QTextCodec::setCodecForLocale(QTextCodec::codecForName(name));
    }
    ~LocaleCodec() { QTextCodec::setCodecForLocale(m_previous); }

private:
    QTextCodec* m_previous;
};

}  // namespace

class TestMainWinFileNames : public QObject
{
    Q_OBJECT

private:
    TestAppDir appDir;
    QTemporaryDir dir;

    // A file whose name holds bytes that are not UTF-8; its native path.
    QByteArray makeNonUtf8File(const QByteArray& content)
    {
        const QByteArray native = QFile::encodeName(dir.path()) + "/name-\xff\xfe-\x82\xa0.txt";
        FILE* f = std::fopen(native.constData(), "wb");
        if (!f)
            return QByteArray();
        const bool written = std::fwrite(content.constData(), 1, size_t(content.size()), f) == size_t(content.size());
        return std::fclose(f) == 0 && written ? native : QByteArray();
    }

    static bool nativeExists(const QByteArray& native)
    {
        FILE* f = std::fopen(native.constData(), "rb");
        if (f)
            std::fclose(f);
        return f != nullptr;
    }

    static QByteArray nativeRead(const QByteArray& native)
    {
        QFile f;
        FILE* in = std::fopen(native.constData(), "rb");
        if (!in || !f.open(in, QIODevice::ReadOnly))
            return QByteArray("<missing>");
        const QByteArray bytes = f.readAll();
        f.close();
        std::fclose(in);
        return bytes;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        loadTestSettings();
        Settings::Instance()->backno = true;
        Settings::Instance()->backuppath.clear();
    }

    void cleanup()
    {
        QVERIFY(removeTree(dir.path()));
        QVERIFY(QDir().mkpath(dir.path()));
    }

    // Nothing of the test stays in the temporary folder.
    void cleanupTestCase() { QVERIFY(removeTree(dir.path())); }

    // Under a UTF-8 locale Qt reads the name with U+FFFD in place of the
    // bytes; every way in (command line, hand-over, drop) ends in the load.
    void aNameQtCannotReadIsSaidSo_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("name with bytes that are not UTF-8") << "lost" << "ファイル名に読み取れない文字";
        QTest::newRow("missing file of an ordinary name") << "missing" << "ファイルが見つかりません";
    }

    void aNameQtCannotReadIsSaidSo()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        const LocaleCodec utf8("UTF-8");
        QString path = dir.path() + QStringLiteral("/missing.txt");
        if (kind == QLatin1String("lost")) {
            const QByteArray native = makeNonUtf8File("text\n");
            QVERIFY(!native.isEmpty());
            path = QFile::decodeName(native);
            QVERIFY(QFile::encodeName(path) != native);
        }
        PromptRecorder prompts;
        MainWin win;
        QVERIFY(!openAndWait(&win, path));
        QCOMPARE(prompts.messages.size(), 1);
        QVERIFY2(prompts.messages[0].text.contains(message), qPrintable(prompts.messages[0].text));
        QVERIFY(prompts.messages[0].text.contains(path));
    }

    // The rule itself: U+FFFD in a name that names no file.
    void theRule()
    {
        const QString literal = dir.path() + QStringLiteral("/real-\uFFFD.txt");
        QVERIFY(writeFile(literal, "x"));
        QVERIFY(!UnreadableName::lost(literal));
        QVERIFY(UnreadableName::lost(dir.path() + QStringLiteral("/gone-\uFFFD.txt")));
        QVERIFY(!UnreadableName::lost(dir.path() + QStringLiteral("/gone.txt")));
        FileLoadRequest request;
        request.path = dir.path() + QStringLiteral("/gone-\uFFFD.txt");
        QCOMPARE(Loading::ReadFile(request).status, FileLoadResult::UnreadableName);
        request.path = literal;
        QCOMPARE(Loading::ReadFile(request).status, FileLoadResult::Success);
    }

    // A locale codec that keeps every byte keeps the name: the file opens,
    // saves with its backup under the same bytes, and nothing else appears.
    void aNameTheCodecKeepsOpensAndSaves()
    {
        const LocaleCodec latin1("ISO-8859-1");
        const QByteArray native = makeNonUtf8File("text\n");
        QVERIFY(!native.isEmpty());
        const QString path = QFile::decodeName(native);
        QCOMPARE(QFile::encodeName(path), native);
        PromptRecorder prompts;
        MainWin win;
        TabPage* page = openAndWait(&win, path);
        QVERIFY(page);
        QCOMPARE(documentText(page), QStringLiteral("text\n"));
        page->MainEditor()->insertPlainText(QStringLiteral("new "));
        QVERIFY(win.SaveFile());
        QVERIFY2(prompts.messages.isEmpty(), qPrintable(prompts.messages.value(0).text));
        QCOMPARE(nativeRead(native), QByteArray("new text\n"));
        QCOMPARE(nativeRead(native + ".bak.1"), QByteArray("text\n"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
        QVERIFY(nativeExists(native));
    }
};

QTEST_MAIN(TestMainWinFileNames)
#include "tst_mainwinfilenames.moc"
