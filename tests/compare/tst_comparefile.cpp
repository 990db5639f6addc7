#include "compare/comparefile.h"
#include "compare/comparesettings.h"
#include "common/files.h"
#include "common/testenv.h"

#include <QtTest>

Q_DECLARE_METATYPE(std::optional<Codeset>)

class TestCompareFile : public QObject
{
    Q_OBJECT

    TestAppDir* appDir = nullptr;

private slots:
    void init()
    {
        appDir = new TestAppDir;
        CompareSettings::Instance()->SetDefaults();
        CompareSettings::Instance()->Install();
    }
    void cleanup()
    {
        delete appDir;
        appDir = nullptr;
    }

    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<Codeset>>("codeset");  // nothing: not checked
        QTest::addColumn<LineBreak>("lineBreak");
        QTest::newRow("UTF-8 LF") << QByteArray("日本語\nabc\n") << std::optional<Codeset>(Codeset::Utf8) << LineBreak::LF;
        QTest::newRow("UTF-8 BOM CRLF") << QByteArray("\xEF\xBB\xBF日本語\r\nabc\r\n")
                                        << std::optional<Codeset>(Codeset::Utf8Bom) << LineBreak::CRLF;
        QTest::newRow("Shift-JIS CRLF") << QByteArray("\x93\xfa\x96\x7b\x8c\xea\r\nabc\r\n")
                                        << std::optional<Codeset>(Codeset::ShiftJis) << LineBreak::CRLF;
        QTest::newRow("CR only") << QByteArray("abc\rdef\r") << std::optional<Codeset>() << LineBreak::CR;
    }

    // Read, then written back unchanged: the same bytes, written twice.
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<Codeset>, codeset);
        QFETCH(LineBreak, lineBreak);
        const QString path = appDir->path() + "f.txt";
        writeFile(path, bytes);
        const CompareFileText read = ReadCompareFile(path, TextFormat{Codeset::ShiftJis, LineBreak::CRLF});
        QVERIFY(read.ok);
        if (codeset)
            QCOMPARE(read.format.codeset, *codeset);
        QCOMPARE(read.format.lineBreak, lineBreak);
        CompareSaveRequest request;
        request.path = path;
        request.lines = QString(read.text).replace("\r\n", "\n").replace('\r', '\n').split('\n');
        request.lines.removeLast();
        request.format = read.format;
        for (int round = 0; round < 2; ++round) {
            QVERIFY(WriteCompareFile(request).ok());
            QCOMPARE(readFile(path), bytes);
        }
    }

    void missingFileReadsEmpty()
    {
        const CompareFileText read = ReadCompareFile(appDir->path() + "none", TextFormat{Codeset::Utf8, LineBreak::LF});
        QVERIFY(!read.ok);
        QVERIFY(read.text.isEmpty());
        QCOMPARE(read.format, (TextFormat{Codeset::Utf8, LineBreak::LF}));
    }

    void charactersTheCodeCannotHoldAreNotLostSilently()
    {
        const QString path = appDir->path() + "s.txt";
        writeFile(path, "abc\r\n");
        CompareSaveRequest request;
        request.path = path;
        request.lines = QStringList{QString::fromUtf8("😀")};
        request.format = TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
        QCOMPARE(WriteCompareFile(request).status, CompareSaveResult::WouldLoseCharacters);
        QCOMPARE(readFile(path), QByteArray("abc\r\n"));
    }
};

QTEST_MAIN(TestCompareFile)
#include "tst_comparefile.moc"
