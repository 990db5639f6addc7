/*
 * Checks what readGrepFile makes of a file: its status, its codeset, its size on disk and its text
 * as UTF-8 with LF line breaks. Most tests write chosen bytes into a TestTree of their own, read
 * them with settings from testSettings() and compare the result with what Qt decodes from the same
 * bytes. The refusals are tested by status alone: too big, binary, missing or not a regular file.
 * Settings are changed only in a local copy, so no test depends on another or on their order.
 */
#include "greptestutil.h"

#include "common/fifoguard.h"
#include "common/textbytes.h"

#include "core/text/wellformedutf8.h"
#include "search/grep/grepfilereader.h"

#include <QTextCodec>

class TestGrepFileReader : public QObject
{
    Q_OBJECT
private slots:
    void lineBreaks_data();
    void lineBreaks();
    void codes_data();
    void codes();
    void codeFoundPastAnAsciiSample();
    void utf8HoldsOnlyToTheEnd_data();
    void utf8HoldsOnlyToTheEnd();
    void strictUtf8_data();
    void strictUtf8();
    void damagedUtf8DecodesAsQtDoes();
    void sizeLimitAtTheBoundary();
    void binaryRefused();
    void zerosAfterTheSampleAreRead();
    void missingFile();
    void notARegularFile_data();
    void notARegularFile();
    void boundedByWhatIsRead_data();
    void boundedByWhatIsRead();
};

void TestGrepFileReader::lineBreaks_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");
    QTest::newRow("LF") << QByteArray("one\ntwo\n") << "one\ntwo\n";
    QTest::newRow("CRLF") << QByteArray("one\r\ntwo\r\n") << "one\ntwo\n";
    QTest::newRow("CR only") << QByteArray("one\rtwo\rthree") << "one\ntwo\nthree";
    QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << "a\nb\nc\nd";
    // The first CR stands alone and the second pairs with the LF, so an empty line lies between a
    // and b. Taking CR CR LF as one break would shift the line number of every later hit.
    QTest::newRow("CR CR LF is two breaks") << QByteArray("a\r\r\nb") << "a\n\nb";
    QTest::newRow("UTF-8, CR only") << QByteArray("\xE6\x97\xA5\xE3\x80\x81\r\xE6\x9C\xAC\r")
                                    << QString::fromUtf8("日、\n本\n");
    // The literal is split before the a because a hex escape takes in every hex digit that
    // follows: \x81a would be one escape, not two characters.
    QTest::newRow("UTF-8 with mark, CRLF") << QByteArray("\xEF\xBB\xBF\xE3\x80\x81" "a\r\nb\r\n")
                                           << QString::fromUtf8("、a\nb\n");
}

void TestGrepFileReader::lineBreaks()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    TestTree tree;
    tree.write("f.txt", bytes);
    const GrepFileText file = readGrepFile(tree.path("f.txt"), testSettings());
    QCOMPARE(file.status, GrepFileText::ReadSuccess);
    QCOMPARE(QString::fromUtf8(file.utf8), expected);
    // The size counts the bytes on disk, not the converted text: the CRLF row has 10 bytes but
    // gives 8 characters.
    QCOMPARE(file.size, qint64(bytes.size()));
}

void TestGrepFileReader::codes_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<QByteArray>("prefix");
    QTest::addColumn<QString>("text");
    const QString japanese = QString::fromUtf8("日本語のテキスト、検索する行。\r\n二行目もあります。\r\n");
    QTest::newRow("UTF-8") << QByteArray("UTF-8") << QByteArray() << japanese;
    QTest::newRow("UTF-8 with mark") << QByteArray("UTF-8") << QByteArray("\xEF\xBB\xBF") << japanese;
    QTest::newRow("Shift-JIS") << QByteArray("Shift-JIS") << QByteArray() << japanese;
    const QString lf = QString::fromUtf8("日本語のテキスト、検索する行。\n二行目もあります。\n");
    QTest::newRow("EUC-JP") << QByteArray("EUC-JP") << QByteArray() << lf;
    QTest::newRow("ISO 2022-JP") << QByteArray("ISO-2022-JP") << QByteArray() << lf;
    QTest::newRow("UTF-16LE with mark") << QByteArray("UTF-16LE") << QByteArray("\xFF\xFE")
                                        << japanese;
    QTest::newRow("UTF-16BE with mark") << QByteArray("UTF-16BE") << QByteArray("\xFE\xFF")
                                        << japanese;
}

void TestGrepFileReader::codes()
{
    QFETCH(QByteArray, codec);
    QFETCH(QByteArray, prefix);
    QFETCH(QString, text);
    QTextCodec* c = QTextCodec::codecForName(codec);
    // codecForName gives null for a codec that this build of Qt doesn't have, and c is used right
    // after.
    QVERIFY(c);
    // IgnoreHeader keeps the encoder from writing a byte order mark of its own. Without it the
    // UTF-16 rows would start with two marks, the one from prefix and the encoder's.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    QByteArray bytes = prefix + c->fromUnicode(text.constData(), text.size(), &state);
    TestTree tree;
    tree.write("f.txt", bytes);
    const GrepFileText file = readGrepFile(tree.path("f.txt"), testSettings());
    QCOMPARE(file.status, GrepFileText::ReadSuccess);
    QString expected = text;
    expected.replace("\r\n", "\n");
    QCOMPARE(QString::fromUtf8(file.utf8), expected);
}

// The code of a file whose Japanese begins past the detection sample.
void TestGrepFileReader::codeFoundPastAnAsciiSample()
{
    TestTree tree;
    // Eleven bytes a line, 1000 times: the first EUC-JP byte comes at offset 11000. The ASCII
    // before it reads the same in UTF-8 and EUC-JP, so it can't settle the codeset.
    const QByteArray prefix = QByteArray("ascii only\n").repeated(1000);
    QTextCodec* euc = QTextCodec::codecForName("EUC-JP");
    QVERIFY(euc);
    tree.write("f.txt", prefix + euc->fromUnicode(QString::fromUtf8("検索する行\n")));
    const GrepFileText file = readGrepFile(tree.path("f.txt"), testSettings());
    QCOMPARE(file.status, GrepFileText::ReadSuccess);
    QCOMPARE(file.codeset, Codeset::EucJp);
    QVERIFY(QString::fromUtf8(file.utf8).endsWith(QString::fromUtf8("ascii only\n検索する行\n")));
}

// A file whose first bytes are well-formed UTF-8 is searched as UTF-8 only
// when all of it is, as when a tab opens it.
void TestGrepFileReader::utf8HoldsOnlyToTheEnd_data()
{
    QTest::addColumn<QByteArray>("codec");
    QTest::addColumn<Codeset>("codeset");
    QTest::addColumn<QString>("firstLine");
    // In EUC-JP 文法 is CA B8 CB A1, which is also two well-formed two-byte UTF-8 characters. 年 in
    // the next row is C7 AF, one such character. Only later bytes show that the file isn't UTF-8.
    QTest::newRow("EUC-JP, // 文法 in the sample") << QByteArray("EUC-JP") << Codeset::EucJp << QString::fromUtf8("// 文法");
    QTest::newRow("EUC-JP, # 年 in the sample") << QByteArray("EUC-JP") << Codeset::EucJp << QString::fromUtf8("# 年");
    QTest::newRow("UTF-8 throughout") << QByteArray("UTF-8") << Codeset::Utf8 << QString::fromUtf8("// 文法");
    // The opposite trap: 対象 in UTF-8 is E5 AF BE E8 B1 A1, which also splits into three valid
    // EUC-JP pairs. Well-formed UTF-8 to the end has to win.
    QTest::newRow("UTF-8 throughout, a word that passes for EUC-JP")
        << QByteArray("UTF-8") << Codeset::Utf8 << QString::fromUtf8("// 対象");
}

void TestGrepFileReader::utf8HoldsOnlyToTheEnd()
{
    QFETCH(QByteArray, codec);
    QFETCH(Codeset, codeset);
    QFETCH(QString, firstLine);
    const QString text = cSource(firstLine, QString::fromUtf8("検索する行"));
    TestTree tree;
    tree.write("f.c", encoded(codec.constData(), text));
    const GrepFileText file = readGrepFile(tree.path("f.c"), testSettings());
    QCOMPARE(file.status, GrepFileText::ReadSuccess);
    QCOMPARE(Codesets::name(file.codeset), Codesets::name(codeset));
    // The text is compared without folding CRLF, so cSource has to give LF line breaks only.
    QCOMPARE(QString::fromUtf8(file.utf8), text);
}

void TestGrepFileReader::strictUtf8_data()
{
    // The rows carry no expected answer, as the test works it out from Qt. A new row needs only
    // its bytes.
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("ascii") << QByteArray("plain text");
    QTest::newRow("japanese") << QByteArray("\xE6\x97\xA5\xE6\x9C\xAC\xE3\x80\x81");
    QTest::newRow("four bytes") << QByteArray("\xF0\xA0\xAE\xB7");
    // Overlong forms spell a character in more bytes than it needs: C0 80 would be U+0000, and E0
    // 80 AF below would be U+002F, a plain slash.
    QTest::newRow("overlong two") << QByteArray("\xC0\x80");
    QTest::newRow("overlong three") << QByteArray("\xE0\x80\xAF");
    // ED A0 80 would decode to U+D800, half of a surrogate pair, which UTF-8 may not encode.
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
    // F4 90 80 80 would be U+110000, the first value past the end of Unicode.
    QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
    QTest::newRow("lone continuation") << QByteArray("a\x80" "b");
    QTest::newRow("cut at the end") << QByteArray("a\xE6\x97");
    QTest::newRow("lead without continuation") << QByteArray("\xE6" "a\x97\xA5");
    QTest::newRow("FE byte") << QByteArray("\xFE");
}

void TestGrepFileReader::strictUtf8()
{
    // Strict means: Qt's decoder and encoder give the same bytes back.
    QFETCH(QByteArray, bytes);
    // Qt decodes a malformed sequence to U+FFFD, which is encoded again as EF BF BD, so damaged
    // input can't come back as the same bytes.
    const bool roundTrips = QString::fromUtf8(bytes).toUtf8() == bytes;
    QCOMPARE(WellFormedUtf8::isWellFormed(bytes.constData(), bytes.size()), roundTrips);
}

void TestGrepFileReader::damagedUtf8DecodesAsQtDoes()
{
    TestTree tree;
    // The second line holds an encoded surrogate and an overlong zero, while the lines around it
    // are good Japanese UTF-8. The file must still count as UTF-8, with the same replacement
    // characters that Qt puts in.
    const QByteArray bytes("\xE6\x97\xA5\xE3\x80\x81 text\n\xED\xA0\x80 and \xC0\x80\n"
                           "more\xE3\x80\x81 lines\r\nend\n");
    tree.write("f.txt", bytes);
    const GrepFileText file = readGrepFile(tree.path("f.txt"), testSettings());
    QCOMPARE(file.status, GrepFileText::ReadSuccess);
    QCOMPARE(file.codeset, Codeset::Utf8);
    QString expected = QString::fromUtf8(bytes);
    expected.replace("\r\n", "\n");
    QCOMPARE(QString::fromUtf8(file.utf8), expected);
}

void TestGrepFileReader::sizeLimitAtTheBoundary()
{
    TestTree tree;
    // bigsize counts units of 1048576 bytes and the limit itself is allowed: with 1, a file of
    // 1048576 bytes is read and one of 1048577 is refused, and with 2 the larger one is read too.
    const QByteArray exact(1048576, 'a');
    tree.write("exact.txt", exact);
    tree.write("over.txt", exact + 'a');
    GrepSettings settings = testSettings();
    settings.bigsize = 1;
    QCOMPARE(readGrepFile(tree.path("exact.txt"), settings).status, GrepFileText::ReadSuccess);
    QCOMPARE(readGrepFile(tree.path("over.txt"), settings).status, GrepFileText::ReadTooBig);
    settings.bigsize = 2;
    QCOMPARE(readGrepFile(tree.path("over.txt"), settings).status, GrepFileText::ReadSuccess);
}

void TestGrepFileReader::binaryRefused()
{
    TestTree tree;
    // Four zero bytes make the file binary, while three still pass as text.
    tree.write("bin.dat", QByteArray("text") + QByteArray(4, '\0') + QByteArray("more"));
    tree.write("three.dat", QByteArray("text") + QByteArray(3, '\0') + QByteArray("more"));
    QCOMPARE(readGrepFile(tree.path("bin.dat"), testSettings()).status, GrepFileText::ReadBinary);
    QCOMPARE(readGrepFile(tree.path("three.dat"), testSettings()).status,
             GrepFileText::ReadSuccess);
}

void TestGrepFileReader::zerosAfterTheSampleAreRead()
{
    // Only the detection sample is looked at for zero bytes.
    TestTree tree;
    GrepSettings settings = testSettings();
    // The sample ends after the 16 letters, so the four zeros at offsets 16 to 19 are not seen,
    // though as many within the sample would have the file refused.
    settings.detection.codechksize = 16;
    tree.write("late.dat", QByteArray(16, 'a') + QByteArray(4, '\0'));
    QCOMPARE(readGrepFile(tree.path("late.dat"), settings).status, GrepFileText::ReadSuccess);
}

void TestGrepFileReader::missingFile()
{
    TestTree tree;
    QCOMPARE(readGrepFile(tree.path("none.txt"), testSettings()).status, GrepFileText::ReadIOError);
}

void TestGrepFileReader::notARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
}

void TestGrepFileReader::notARegularFile()
{
    QFETCH(QString, kind);
    TestTree tree;
    QString path = tree.root();
    // Declared after tree, the guard is destroyed first, while the folder that holds its FIFO
    // still exists. It stays null in the folder row, where path is the root of the tree.
    QScopedPointer<FifoGuard> fifo;
    if (kind == QLatin1String("fifo")) {
        path = tree.path("pipe.txt");
        fifo.reset(new FifoGuard(path, "needle\n"));
        QVERIFY(fifo->made());
    }
    QCOMPARE(readGrepFile(path, testSettings()).status, GrepFileText::ReadNotRegular);
    // Opening a FIFO to read normally blocks until a writer comes, so the refusal has to come
    // without waiting on it.
    if (fifo)
        QVERIFY2(!fifo->finish(), "the reader waited on the FIFO");
}

void TestGrepFileReader::boundedByWhatIsRead_data()
{
    // Files under /proc report the size 0 whatever they hold.
    QTest::addColumn<QString>("path");
    // The status travels as an int because a column's type must be known to Qt's meta-type system.
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("holds");
    QTest::newRow("reports 0, holds a little") << "/proc/self/status" << int(GrepFileText::ReadSuccess)
                                              << QByteArray("Name:");
    // A check of the reported size would let this file through, so the limit must hold for the
    // bytes really read. Its holds is empty, which any text starts with, leaving the status and
    // the size bound to decide.
    QTest::newRow("reports 0, holds gigabytes") << "/proc/self/pagemap" << int(GrepFileText::ReadTooBig)
                                               << QByteArray();
}

void TestGrepFileReader::boundedByWhatIsRead()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QByteArray, holds);
    GrepSettings settings = testSettings();
    settings.bigsize = 1;
    const GrepFileText file = readGrepFile(path, settings);
    QCOMPARE(int(file.status), status);
    QVERIFY(file.utf8.startsWith(holds));
    QVERIFY(file.utf8.size() <= 1048576);
}

// The main function made here starts a QCoreApplication, so no display is needed. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestGrepFileReader)
#include "tst_grepfilereader.moc"
