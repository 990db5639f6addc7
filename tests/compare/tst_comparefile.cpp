#include "compare/comparefile.h"
#include "compare/comparesettings.h"
#include "common/files.h"
#include "common/testenv.h"

#include <QtTest>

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
        QTest::addColumn<int>("codeset");
        QTest::addColumn<int>("lineBreak");
        QTest::newRow("UTF-8 LF") << QByteArray("日本語\nabc\n") << 4 << 1;
        QTest::newRow("UTF-8 BOM CRLF") << QByteArray("\xEF\xBB\xBF日本語\r\nabc\r\n") << 5 << 2;
        QTest::newRow("Shift-JIS CRLF") << QByteArray("\x93\xfa\x96\x7b\x8c\xea\r\nabc\r\n") << 1 << 2;
        QTest::newRow("CR only") << QByteArray("abc\rdef\r") << -1 << 0;
    }

    // Read, then written back unchanged: the same bytes, written twice.
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, codeset);
        QFETCH(int, lineBreak);
        const QString path = appDir->path() + "f.txt";
        writeFile(path, bytes);
        const CompareFileText read = ReadCompareFile(path, 1, 2);
        QVERIFY(read.ok);
        if (codeset >= 0)
            QCOMPARE(read.codeset, codeset);
        QCOMPARE(read.lineBreak, lineBreak);
        CompareSaveRequest request;
        request.path = path;
        request.lines = QString(read.text).replace("\r\n", "\n").replace('\r', '\n').split('\n');
        request.lines.removeLast();
        request.codeset = read.codeset;
        request.lineBreak = read.lineBreak;
        for (int round = 0; round < 2; ++round) {
            QVERIFY(WriteCompareFile(request).ok());
            QCOMPARE(readFile(path), bytes);
        }
    }

    void missingFileReadsEmpty()
    {
        const CompareFileText read = ReadCompareFile(appDir->path() + "none", 4, 1);
        QVERIFY(!read.ok);
        QVERIFY(read.text.isEmpty());
        QCOMPARE(read.codeset, 4);
    }

    void charactersTheCodeCannotHoldAreNotLostSilently()
    {
        const QString path = appDir->path() + "s.txt";
        writeFile(path, "abc\r\n");
        CompareSaveRequest request;
        request.path = path;
        request.lines = QStringList{QString::fromUtf8("😀")};
        request.codeset = 1;
        QCOMPARE(WriteCompareFile(request).status, CompareSaveResult::WouldLoseCharacters);
        QCOMPARE(readFile(path), QByteArray("abc\r\n"));
    }
};

QTEST_MAIN(TestCompareFile)
#include "tst_comparefile.moc"
