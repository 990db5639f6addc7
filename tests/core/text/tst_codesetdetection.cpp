#include "core/text/codesetdetection.h"
#include "core/settings/settings.h"
#include "common/testenv.h"
#include "common/textbytes.h"
#include "common/detectionsettings.h"

#include <QTextCodec>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

QByteArray utf16le(const QString& text)
{
    return encoded("UTF-16LE", text);
}

// Japanese prose with the given line break, long enough to be no short sample.
QString japanese(const QString& lineBreak, int lines = 4)
{
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QString::fromUtf8("日本語のテキストです。漢字とかなとカナ、ABC 123。") + lineBreak;
    return text;
}

QByteArray repeated(const QByteArray& part, int times)
{
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

}  // namespace

class TestCodesetDetection : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestAppDir> appDir;

    QString writeFile(const QByteArray& bytes)
    {
        appDir->write("sample.txt", bytes);
        return appDir->path() + "sample.txt";
    }

private slots:
    void init()
    {
        appDir = std::make_unique<TestAppDir>();
        useDetectionTestSettings();
    }

    void cleanup() { appDir.reset(); }

    void detect_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("codeset");
        QTest::addColumn<int>("lineBreak");

        const QString crlf = japanese("\r\n");
        const QString lf = japanese("\n");

        QTest::newRow("empty: defaults") << QByteArray() << 1 << 2;
        QTest::newRow("four bytes: defaults") << QByteArray("a\nb\n") << 1 << 2;
        // A file holding only its byte-order mark is in the code the mark names.
        QTest::newRow("UTF-8 mark alone") << QByteArray("\xEF\xBB\xBF") << 5 << 2;
        QTest::newRow("UTF-16BE mark alone") << QByteArray("\xFE\xFF") << 7 << 2;
        QTest::newRow("UTF-16LE mark alone") << QByteArray("\xFF\xFE") << 9 << 2;
        QTest::newRow("UTF-32BE mark alone") << QByteArray("\0\0\xFE\xFF", 4) << 11 << 2;
        QTest::newRow("UTF-32LE mark alone") << QByteArray("\xFF\xFE\0\0", 4) << 13 << 2;
        QTest::newRow("UTF-8 mark and one letter") << QByteArray("\xEF\xBB\xBF" "a") << 5 << 2;

        QTest::newRow("ASCII with LF") << QByteArray("plain text\nsecond line\n") << 4 << 1;
        QTest::newRow("ASCII with CRLF") << QByteArray("plain text\r\nsecond line\r\n") << 1 << 2;
        QTest::newRow("ASCII with CR") << QByteArray("plain text\rsecond line\r") << 1 << 0;
        QTest::newRow("ASCII without line break") << QByteArray("no line break at all") << 1 << 2;

        QTest::newRow("100 CR, 40 LF: CR") << repeated("x\r", 60) + repeated("y\r\n", 40) << 1 << 0;
        QTest::newRow("80 CR, 40 LF: CRLF") << repeated("x\r", 40) + repeated("y\r\n", 40) << 1 << 2;
        QTest::newRow("40 CR, 81 LF: LF") << repeated("x\n", 41) + repeated("y\r\n", 40) << 4 << 1;
        QTest::newRow("40 CR, 80 LF: CRLF") << repeated("x\n", 40) + repeated("y\r\n", 40) << 1 << 2;

        QTest::newRow("Shift-JIS CRLF") << encoded("Shift_JIS", crlf) << 1 << 2;
        QTest::newRow("Shift-JIS CRLF, past the short-sample size")
            << encoded("Shift_JIS", japanese("\r\n", 60)) << 1 << 2;
        QTest::newRow("EUC-JP CRLF") << encoded("EUC-JP", japanese("\r\n", 60)) << 2 << 2;
        QTest::newRow("EUC-JP LF") << encoded("EUC-JP", japanese("\n", 60)) << 2 << 1;
        QTest::newRow("ISO-2022-JP") << encoded("ISO-2022-JP", crlf) << 3 << 2;
        QTest::newRow("UTF-8 LF") << encoded("UTF-8", lf) << 4 << 1;
        QTest::newRow("UTF-8 CRLF, past the short-sample size") << encoded("UTF-8", japanese("\r\n", 60)) << 4 << 2;
        QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + encoded("UTF-8", crlf) << 5 << 2;
        QTest::newRow("UTF-16BE with mark") << "\xFE\xFF" + encoded("UTF-16BE", crlf) << 7 << 2;
        QTest::newRow("UTF-16LE with mark") << "\xFF\xFE" + utf16le(crlf) << 9 << 2;
        QTest::newRow("UTF-32BE with mark") << QByteArray("\x00\x00\xFE\xFF", 4) + encoded("UTF-32BE", crlf) << 11 << 2;
        QTest::newRow("UTF-32LE with mark") << QByteArray("\xFF\xFE\x00\x00", 4) + encoded("UTF-32LE", crlf) << 13 << 2;
        QTest::newRow("FF FE then other bytes: UTF-16LE with mark") << QByteArray("\xFF\xFE\x41\x00\x42\x00", 6) << 9 << 2;

        QTest::newRow("UTF-16LE without mark") << utf16le(crlf) << 8 << 2;
        QTest::newRow("UTF-16BE without mark") << encoded("UTF-16BE", crlf) << 6 << 2;
        QTest::newRow("UTF-16LE ASCII") << utf16le("ascii only text\r\n") << 8 << 2;
        QTest::newRow("UTF-16BE ASCII") << encoded("UTF-16BE", "ascii only text\r\n") << 6 << 2;
        QTest::newRow("UTF-32LE without mark") << encoded("UTF-32LE", "ascii text\r\n") << 12 << 2;
        QTest::newRow("UTF-32BE without mark") << encoded("UTF-32BE", "ascii text\r\n") << 10 << 2;

        // U+3042 is 42 30: no zero byte, so no UTF-16 test, and no high byte.
        const QString a20 = QString(20, QChar(0x3042));
        QTest::newRow("UTF-16LE hiragana without zero byte") << utf16le(a20) << 1 << 2;
        QTest::newRow("UTF-16LE hiragana with one LF") << utf16le(a20 + "\n") << 8 << 1;
        // One U+3000 (00 30) among U+3042: read the wrong way round this
        // passes as UTF-16BE; the byte order that gives real characters wins.
        QTest::newRow("UTF-16LE hiragana with one ideographic space")
            << utf16le(a20 + QChar(0x3000) + a20) << 8 << 2;
        QTest::newRow("UTF-16BE hiragana with one ideographic space")
            << encoded("UTF-16BE", a20 + QChar(0x3000) + a20) << 6 << 2;
        // A NUL unit stops both UTF-16 readings; the bytes are 7-bit.
        QTest::newRow("UTF-16LE with a NUL character")
            << utf16le(QString::fromUtf8("あいう") + QChar(0) + QString::fromUtf8("えお\n")) << 4 << 1;

        // High surrogates with zero low bytes: the penalty exceeds the score,
        // which must fail the test, not pass it as a huge unsigned number.
        QTest::newRow("penalty above the score is no UTF-16LE") << repeated(QByteArray("\x00\xD8", 2), 20) << 1 << 2;

        QTest::newRow("ANSI colour codes alone are no ISO-2022-JP")
            << QByteArray("\x1b[31mred\x1b[0m and plain\n") << 4 << 1;
        QTest::newRow("ANSI colour codes with CRLF")
            << QByteArray("\x1b[1mbold\x1b[0m\r\n") << 1 << 2;
        QTest::newRow("ESC $ @ designation") << QByteArray("\x1b$@$\"\x1b(Jabc\r\n") << 3 << 2;
        QTest::newRow("ESC ( J designation alone") << QByteArray("abc\x1b(Jdef\r\n") << 3 << 2;

        QTest::newRow("short Shift-JIS with a 0x80 byte is tested further")
            << QByteArray("\x82\xa0\x80\x82\xa2\r\n") << 1 << 2;
        QTest::newRow("EUC-like high bytes win over UTF-8 past the short-sample size")
            << repeated(QByteArray("\xC3\xA9\xC3\xA8 "), 700) + "\r\n" << 2 << 2;
        QTest::newRow("EUC-JP bytes of a short sample are Shift-JIS")
            << repeated(QByteArray("\xB0\xA1\xB0\xA2 "), 10) + "\r\n" << 1 << 2;
        QTest::newRow("short well-formed UTF-8 with CRLF is not taken for Shift-JIS")
            << encoded("UTF-8", crlf) << 4 << 2;
        QTest::newRow("Shift-JIS with LF is not taken for UTF-8")
            << encoded("Shift_JIS", japanese("\n", 60)) << 1 << 1;
        QTest::newRow("short Shift-JIS with LF")
            << encoded("Shift_JIS", lf) << 1 << 1;
        QTest::newRow("UTF-8 cut off at the end of the sample")
            << encoded("UTF-8", japanese("\n", 60)) + QByteArray("\xE3\x81") << 4 << 1;
    }

    void detect()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, codeset);
        QFETCH(int, lineBreak);
        CodesetDetection detection;
        int lb = -1;
        const int detected = detection.Detect(bytes.constData(), quint32(bytes.size()), lb);
        QCOMPARE(codesetNames[detected], codesetNames[codeset]);
        QCOMPARE(lb, lineBreak);
    }

    void shortSampleFollowsTheSettings()
    {
        Settings::Instance()->newfile_codeset = 8;
        Settings::Instance()->newfile_lb = 0;
        CodesetDetection detection;
        int lb = -1;
        QCOMPARE(detection.Detect("abc", 3, lb), 8);
        QCOMPARE(lb, 0);
    }

    void shortSampleSizeComesFromTheSettings()
    {
        const QByteArray sjis = encoded("Shift_JIS", japanese("\r\n", 2)) + "\x80";
        CodesetDetection detection;
        int lb = -1;
        // 0x80 rules the short-sample rule out; invalid UTF-8, CRLF: Shift-JIS.
        QCOMPARE(detection.Detect(sjis.constData(), quint32(sjis.size()), lb), 1);
        const QByteArray euc = repeated(QByteArray("\xB0\xA1\xB0\xA2 "), 10) + "\r\n";
        QCOMPARE(detection.Detect(euc.constData(), quint32(euc.size()), lb), 1);
        Settings::Instance()->newfile_detectsize = 10;
        QCOMPARE(detection.Detect(euc.constData(), quint32(euc.size()), lb), 2);
    }

    void unknownCodePoints_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<bool>("unknown");
        QTest::newRow("NUL") << quint32(0) << false;
        QTest::newRow("end of the first range") << quint32(0x083F) << false;
        QTest::newRow("gap after it") << quint32(0x0840) << true;
        QTest::newRow("gap end") << quint32(0x08FF) << true;
        QTest::newRow("hiragana") << quint32(0x3042) << false;
        QTest::newRow("lone surrogate") << quint32(0xD800) << false;
        QTest::newRow("gap AAE0") << quint32(0xAAE0) << true;
        QTest::newRow("one below a block start") << quint32(0x1027F) << false;
        QTest::newRow("below that") << quint32(0x1027E) << true;
        QTest::newRow("0x1F0FF") << quint32(0x1F0FF) << false;
        QTest::newRow("0x1F0A0") << quint32(0x1F0A0) << true;
        QTest::newRow("last code point") << quint32(0x10FFFF) << false;
        QTest::newRow("above Unicode") << quint32(0x110000) << true;
        QTest::newRow("largest value") << quint32(0xFFFFFFFF) << true;
    }

    void unknownCodePoints()
    {
        QFETCH(quint32, value);
        QFETCH(bool, unknown);
        QCOMPARE(CodesetDetection::IsUnknownCodePoint(value), unknown);
    }

    void detectFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("codeset");
        QTest::addColumn<int>("lineBreak");
        QTest::newRow("EUC-JP") << encoded("EUC-JP", japanese("\n", 60)) << 2 << 1;
        QTest::newRow("UTF-16LE") << utf16le(japanese("\r\n")) << 8 << 2;
        QTest::newRow("empty file") << QByteArray() << 1 << 2;
        // -1 marks "left as the caller set it".
        QTest::newRow("four zero bytes: binary") << QByteArray("ab\0\0\0\0cd\n", 9) << -2 << -1;
        QTest::newRow("three zero bytes are no binary") << QByteArray("\x41\x00\x00\x00\x42\x00\x00\x00", 8) << 12 << 2;
        QTest::newRow("zero bytes only") << QByteArray(4, '\0') << -2 << -1;
        QTest::newRow("binary with zero words") << QByteArray("\x41\x00\x00\x00\x00\x00\x00\x00\x42\x00\x00\x00", 12)
                                                << -2 << -1;
        // An ASCII character followed by U+6700 gives four zero bytes that
        // span two UTF-32 characters: text, not binary.
        const QString mixed = QString::fromUtf8("a最\na最\n");
        QTest::newRow("UTF-32LE with mark, zero run across characters")
            << QByteArray("\xFF\xFE\x00\x00", 4) + encoded("UTF-32LE", mixed) << 13 << 1;
        QTest::newRow("UTF-32LE without mark, zero run across characters")
            << encoded("UTF-32LE", mixed) << 12 << 1;
        QTest::newRow("UTF-32BE with mark, zero run across characters")
            << QByteArray("\x00\x00\xFE\xFF", 4) + encoded("UTF-32BE", QString::fromUtf8("\u3000a\u3000a\n"))
            << 11 << 1;
    }

    void detectFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, codeset);
        QFETCH(int, lineBreak);
        PromptRecorder prompts;
        const QString path = writeFile(bytes);
        CodesetDetection detection;
        int lb = -1;
        QCOMPARE(detection.DetectFile(path, lb), codeset);
        QCOMPARE(lb, lineBreak);
        QCOMPARE(prompts.messages.size(), 0);
    }

    void detectFileReadsOnlyTheSample()
    {
        // The binary part lies beyond the sample.
        const QByteArray text = encoded("UTF-8", japanese("\n", 20));
        const QString path = writeFile(text + QByteArray(16, '\0'));
        Settings::Instance()->codechksize = text.size();
        CodesetDetection detection;
        int lb = -1;
        QCOMPARE(detection.DetectFile(path, lb), 4);
        QCOMPARE(lb, 1);
        Settings::Instance()->codechksize = text.size() + 4;
        QCOMPARE(detection.DetectFile(path, lb), CodesetDetection::Binary);
    }

    void detectFileThatCannotBeOpened()
    {
        PromptRecorder prompts;
        Settings::Instance()->newfile_codeset = 2;
        Settings::Instance()->newfile_lb = 1;
        CodesetDetection detection;
        int lb = -1;
        QCOMPARE(detection.DetectFile(appDir->path() + "missing.txt", lb), 2);
        QCOMPARE(lb, 1);
        QVERIFY(QDir().mkdir(appDir->path() + "folder"));
        lb = -1;
        QCOMPARE(detection.DetectFile(appDir->path() + "folder", lb), 2);
        QCOMPARE(lb, 1);
        QCOMPARE(prompts.messages.size(), 0);
    }

    void failureBoxOnTheGuiThread()
    {
        Settings::Instance()->newfile_codeset = 0;
        Settings::Instance()->newfile_lb = 1;
        const QString path = writeFile("ab");
        PromptRecorder prompts;
        CodesetDetection detection;
        int lb = -1;
        QCOMPARE(detection.DetectFile(path, lb), 0);
        QCOMPARE(lb, 1);
        QCOMPARE(prompts.messages.size(), 1);
        QCOMPARE(prompts.messages[0].kind, Prompt::Critical);
        QCOMPARE(prompts.messages[0].title, QString("Auto Detection"));
        QCOMPARE(prompts.messages[0].text, QString::fromUtf8("自動コード判定できませんでした。デフォルトにします。"));
    }

    void failureBoxFromAnotherThreadWaitsForTheGuiThread()
    {
        Settings::Instance()->newfile_codeset = 0;
        const QString path = writeFile("ab");
        QThread* shownOn = nullptr;
        Prompt::setMessageResponder([&](const Prompt::Message&) {
            shownOn = QThread::currentThread();
            return QMessageBox::Ok;
        });
        int result = -1;
        bool answeredBeforeReturn = false;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            CodesetDetection detection;
            int lb = -1;
            result = detection.DetectFile(path, lb);
            answeredBeforeReturn = shownOn != nullptr;
        }));
        worker->start();
        QTRY_VERIFY(worker->isFinished());
        Prompt::setMessageResponder(nullptr);
        QCOMPARE(result, 0);
        QCOMPARE(shownOn, QThread::currentThread());
        QVERIFY(answeredBeforeReturn);
    }
};

QTEST_MAIN(TestCodesetDetection)
#include "tst_codesetdetection.moc"
