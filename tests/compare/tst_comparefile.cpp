/*
 * Checks how a compared file is read and how its lines are saved, with real files, links, FIFOs
 * and folders on disk. ReadCompareFile() takes a path, a format to fall back on and a size limit,
 * and returns text, format, final-break flag, status and message. A CompareSaveRequest carries
 * such values back, and its documentSave() gives DocumentWriter what to write. Functions ending in
 * _data fill the rows for the test of the same name, and init() and cleanup() give each row a
 * fresh folder and default settings. Several tests also hold the result against the editor's
 * loader and its line limit.
 */
#include "compare/comparefile.h"
#include "compare/comparesettings.h"
#include "common/files.h"
#include "common/killedsave.h"
#include "common/testenv.h"
#include "core/text/linelimit.h"
#include "core/text/loading.h"

#include <QtTest>

#include <sys/stat.h>

// QtTest keeps row values in QVariants, so a column or QFETCH of an optional needs its type
// declared here first.
Q_DECLARE_METATYPE(std::optional<Codeset>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestCompareFile : public QObject
{
    Q_OBJECT

    static constexpr qint64 Limit = 4096;

    // Owned by the fixture: made in init(), deleted in cleanup(). Tests append bare file names to
    // its path(), which therefore ends with a separator.
    TestAppDir* appDir = nullptr;

private slots:
    // QtTest calls this before each row, not once for each test, so no row sees files left by the
    // row before.
    void init()
    {
        appDir = new TestAppDir;
        // Also undoes what a test changed: the kill test leaves backno false after its last row,
        // and the link test after it counts on numbered backups again.
        CompareSettings::Instance()->SetDefaults();
        CompareSettings::Instance()->Install();
    }
    void cleanup()
    {
        // Runs after a failed row as well, so a test may return early from a QVERIFY and leave the
        // folder to this.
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
        // Rows of plain ASCII leave the code open: their bytes are the same in several codes, so
        // no single answer is the right one.
        QTest::newRow("CR only") << QByteArray("abc\rdef\r") << std::optional<Codeset>() << LineBreak::CR;
        QTest::newRow("CR only, no final break") << QByteArray("abc\rdef") << std::optional<Codeset>() << LineBreak::CR;
        QTest::newRow("CR LF, no final break") << QByteArray("abc\r\ndef") << std::optional<Codeset>() << LineBreak::CRLF;
        QTest::newRow("two bytes with LF") << QByteArray("x\n") << std::optional<Codeset>() << LineBreak::LF;
    }

    // Read, then written back unchanged: the same bytes, written twice.
    void roundTrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<Codeset>, codeset);
        QFETCH(LineBreak, lineBreak);
        const QString path = appDir->path() + "f.txt";
        QVERIFY(writeFile(path, bytes));
        // The format passed in says CRLF, so the LF and CR rows pass only if the line break was
        // taken from the bytes. In the same way the UTF-8 rows show that the code was not simply
        // the one passed.
        const CompareFileText read = ReadCompareFile({path, TextFormat{Codeset::ShiftJis, LineBreak::CRLF}, Limit});
        QCOMPARE(read.status, CompareFileText::Read);
        QVERIFY(read.message.isEmpty());
        if (codeset)
            QCOMPARE(read.format.codeset, *codeset);
        QCOMPARE(read.format.lineBreak, lineBreak);
        CompareSaveRequest request;
        request.path = path;
        // CR LF must be replaced before the lone CR. The other way round "abc\r\ndef" would become
        // "abc\n\ndef", three lines instead of two. The text is copied first because replace()
        // changes the string it is called on.
        request.lines = QString(read.text).replace("\r\n", "\n").replace('\r', '\n').split('\n');
        // The pane's lines: what follows a final break is no line. Whether
        // there was one is the read's to say.
        if (request.lines.constLast().isEmpty())
            request.lines.removeLast();
        // "abc\rdef\r" and "abc\rdef" both end up as the lines abc and def here; this flag alone
        // keeps them apart when written.
        request.finalLineBreak = read.finalLineBreak;
        request.format = read.format;
        // The second round saves over the file that the first one wrote, so a save that adds or
        // drops something shows up even if it needs an existing saved file to do it.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(DocumentWriter().save(request.documentSave()).saved());
            QCOMPARE(readFile(path), bytes);
        }
    }

    // Japanese that begins past the detection sample still decides the code.
    void codeFoundPastAnAsciiSample()
    {
        const QString path = appDir->path() + "f.txt";
        // 100 lines of 11 bytes put the first Japanese byte at offset 1100, well past the sample
        // of 512 set below, while the whole file stays under Limit.
        const QByteArray bytes = QByteArray("ascii only\n").repeated(100) + "\x93\xfa\x96\x7b\x8c\xea\n";
        QVERIFY(writeFile(path, bytes));
        // Both halves of this format differ from the expected Shift-JIS and LF, so a result that
        // merely fell back on it fails.
        CompareReadRequest request{path, TextFormat{Codeset::Utf8, LineBreak::CRLF}, Limit};
        request.detection.codechksize = 512;
        const CompareFileText read = ReadCompareFile(request);
        QCOMPARE(read.status, CompareFileText::Read);
        QCOMPARE(read.format, (TextFormat{Codeset::ShiftJis, LineBreak::LF}));
        QVERIFY(read.text.endsWith(QString::fromUtf8("ascii only\n日本語\n")));
    }

    void aFileReadsAsTheEditorReadsIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Codeset>("codeset");
        // Rows with a text pin down the exact characters; without it, a mistake shared by both
        // readers would go unnoticed.
        QTest::addColumn<std::optional<QString>>("text");  // nothing: as the editor reads it
        const QString sentence = QString::fromUtf8("日本語のテキストです。\n");
        // Past the part that detection reads; the cut sequence reads as one
        // replacement character.
        QTest::newRow("UTF-8, a sequence cut short")
            << QByteArray("日本語のテキストです。\n").repeated(20) + "\xE3\x81\n語\n" << Codeset::Utf8
            << std::optional<QString>(sentence.repeated(20) + QChar(0xFFFD) + QString::fromUtf8("\n語\n"));
        // The first mark tells the code, the second is text.
        QTest::newRow("UTF-8 mark, then a U+FEFF")
            << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF日本語\n") << Codeset::Utf8Bom
            << std::optional<QString>(QChar(0xFEFF) + QString::fromUtf8("日本語\n"));
        // The length is given because the last byte is zero: without it the C string would end
        // there and the final line break would lose its second half.
        QTest::newRow("UTF-16 LE mark") << QByteArray("\xFF\xFE\xE5\x65\x2C\x67\x0A\x00", 8) << Codeset::Utf16LeBom
                                        << std::optional<QString>();
        QTest::newRow("Shift-JIS") << QByteArray("\x93\xfa\x96\x7b\x8c\xea\n\x83\x5c\x83\x74\x83\x67\n")
                                   << Codeset::ShiftJis << std::optional<QString>();
        QTest::newRow("EUC-JP") << QByteArray("\xc6\xfc\xcb\xdc\xb8\xec\n\xa4\xa2\xa4\xa4\n") << Codeset::EucJp
                                << std::optional<QString>();
        // Every byte here is below 0x80, so nothing but the escape sequences sets this row apart
        // from ASCII.
        QTest::newRow("ISO-2022-JP") << QByteArray("\x1b$BF|K\\8l\x1b(B\nabc\n") << Codeset::Iso2022Jp
                                     << std::optional<QString>();
    }

    // Both programs show a file with the same characters, its undecodable
    // bytes included.
    void aFileReadsAsTheEditorReadsIt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Codeset, codeset);
        QFETCH(std::optional<QString>, text);
        const QString path = appDir->path() + "f.txt";
        QVERIFY(writeFile(path, bytes));
        CompareReadRequest request{path, TextFormat{Codeset::Utf8, LineBreak::LF}, Limit};
        // The 20 sentences are 34 bytes each, so the cut sequence stands at offset 680, beyond
        // these 256 bytes.
        request.detection.codechksize = 256;
        const CompareFileText read = ReadCompareFile(request);
        QCOMPARE(read.status, CompareFileText::Read);
        QCOMPARE(read.format.codeset, codeset);
        if (text)
            QCOMPARE(read.text, *text);
        FileLoadRequest editorRequest;
        editorRequest.path = path;
        // The same detection settings for both readers; with different ones a mismatch could come
        // from the settings and not from the reading.
        editorRequest.detection = request.detection;
        const FileLoadResult loaded = Loading::ReadFile(editorRequest);
        QVERIFY(loaded.ok());
        QCOMPARE(loaded.format.codeset, codeset);
        QCOMPARE(read.text, loaded.text);
    }

    // A missing file compares as empty and a save may create it; the user is
    // told which file was missing.
    void missingFileReadsEmpty()
    {
        const QString path = appDir->path() + "none";
        const CompareFileText read = ReadCompareFile({path, TextFormat{Codeset::Utf8, LineBreak::LF}, Limit});
        QCOMPARE(read.status, CompareFileText::Missing);
        QVERIFY(read.text.isEmpty());
        QVERIFY(read.saveable());
        // With no bytes to judge by, the format passed in comes back, and a later save would
        // create the file in it.
        QCOMPARE(read.format, (TextFormat{Codeset::Utf8, LineBreak::LF}));
        QVERIFY2(read.message.contains(path), qPrintable(read.message));
    }

    void notReadWhereNoRegularFileOfASaneSizeStands_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("link to a device") << "device link";
        QTest::newRow("folder") << "folder";
        // One byte more than Limit, the smallest size that must be refused.
        QTest::newRow("over the limit") << "large";
    }

    // Before, a FIFO blocked the GUI thread in open() for good and a link to
    // /dev/zero was read until memory ran out.
    void notReadWhereNoRegularFileOfASaneSizeStands()
    {
        QFETCH(QString, kind);
        const QString path = appDir->path() + "target.txt";
        // A kind without a branch of its own falls through to the large file, so a new row needs a
        // new branch here. Nobody opens the FIFO for writing, which is why a plain blocking open
        // for reading would never return.
        if (kind == "fifo")
            QVERIFY(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0);
        else if (kind == "device link")
            QVERIFY(QFile::link("/dev/zero", path));
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        else
            QVERIFY(writeFile(path, QByteArray(Limit + 1, 'x')));
        const CompareFileText read = ReadCompareFile({path, TextFormat{Codeset::Utf8, LineBreak::LF}, Limit});
        QCOMPARE(read.status, CompareFileText::NotRead);
        QVERIFY(read.text.isEmpty());
        // Unlike a missing file, which also reads as empty text, these must not be saved: an empty
        // pane says nothing about what stands at the path.
        QVERIFY(!read.saveable());
        QVERIFY2(read.message.contains(path), qPrintable(read.message));
    }

    void lineTooLongIsRefusedAsTheEditorRefusesIt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The limit is 5.
        QTest::newRow("first line") << QByteArray("abcdef\nab\n");
        // The long line is closed by no break, so a check made only on reaching a break would miss
        // it.
        QTest::newRow("last line, no break after it") << QByteArray("ab\nabcdef");
        QTest::newRow("CR LF lines") << QByteArray("ab\r\nabcdef\r\nab\r\n");
        QTest::newRow("CR lines") << QByteArray("ab\rabcdef\rab\r");
        // Twelve bytes that decode to six characters, one over the limit.
        QTest::newRow("Shift-JIS") << QByteArray("\x93\xfa\x96\x7b\x8c\xea\x93\xfa\x96\x7b\x8c\xea\r\n");
    }

    // The editors cannot lay out such a line: the file is not read, before
    // anything is compared, with the editor's own message.
    void lineTooLongIsRefusedAsTheEditorRefusesIt()
    {
        QFETCH(QByteArray, bytes);
        // A named object, so it lives through both the read and the call of loadRefusal() below.
        // It bounds the characters of a line; Limit, passed to the read, bounds the bytes of the
        // file.
        const LineLimit::Override limit(5);
        const QString path = appDir->path() + "long.txt";
        QVERIFY(writeFile(path, bytes));
        const CompareFileText read = ReadCompareFile({path, TextFormat{Codeset::Utf8, LineBreak::LF}, Limit});
        QCOMPARE(read.status, CompareFileText::NotRead);
        QVERIFY(read.text.isEmpty());
        QVERIFY(!read.saveable());
        // Compares the start only, which leaves room for more text after the editor's message.
        QVERIFY2(read.message.startsWith(LineLimit::loadRefusal(path)), qPrintable(read.message));
    }

    // A binary file is still compared, as text, with a word to the user.
    void binaryFileIsReadWithANotice()
    {
        const QString path = appDir->path() + "prog";
        // The literal is split after \x7f because the E would otherwise be read as another hex
        // digit. The length of 19 keeps the zero bytes and the "abc" behind them, which a plain C
        // string would cut off.
        QVERIFY(writeFile(path, QByteArray("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0abc", 19)));
        const CompareFileText read = ReadCompareFile({path, TextFormat{Codeset::Utf8, LineBreak::LF}, Limit});
        // A status of its own between Read and NotRead: there is a message, yet the text is there
        // and may be saved.
        QCOMPARE(read.status, CompareFileText::Binary);
        QVERIFY(read.saveable());
        QVERIFY(read.text.endsWith("abc"));
        QVERIFY2(read.message.contains(path), qPrintable(read.message));
    }

    // Before, the folder was moved to the backup name and a new file written
    // in its place.
    void folderInPlaceOfTheFileIsLeftAlone()
    {
        const QString path = appDir->path() + "left.txt";
        QVERIFY(QDir().mkpath(path));
        QVERIFY(writeFile(path + "/inside.txt", "kept\n"));
        CompareSaveRequest request;
        request.path = path;
        request.lines = QStringList{"new"};
        request.format = TextFormat{Codeset::Utf8, LineBreak::LF};
        const SaveResult result = DocumentWriter().save(request.documentSave());
        QCOMPARE(result.status, SaveResult::WriteFailed);
        QVERIFY2(result.message().contains(path) && result.message().contains("フォルダ"), qPrintable(result.message()));
        QVERIFY(QFileInfo(path).isDir());
        QCOMPARE(readFile(path + "/inside.txt"), QByteArray("kept\n"));
        // The folder is the sole entry left, so the refused save left neither a backup nor a
        // temporary file behind.
        QCOMPARE(entries(appDir->path()), QStringList{"left.txt"});
    }

    // A save killed at any of its steps leaves the name holding the previous
    // content or the new one, whole, and the previous content in the backup
    // once the name holds the new one.
    void aSaveKilledAtAnyStepKeepsTheOldOrTheNewFile_data()
    {
        QTest::addColumn<bool>("numbered");
        QTest::newRow("numbered backups") << true;
        QTest::newRow("one backup") << false;
    }

    void aSaveKilledAtAnyStepKeepsTheOldOrTheNewFile()
    {
        QFETCH(bool, numbered);
        CompareSettings::Instance()->backno = numbered;
        const QByteArray previous("precious old\r\n");
        // The new content is the old with a line put before it, so a half-written file equals
        // neither and fails the check.
        const QByteArray next("NEW WORK\r\nprecious old\r\n");
        int run = 0;
        QString path;
        // Must run before save and check, which both use the path set here. Each run gets its own
        // folder, run1, run2 and so on, so a backup from an earlier run cannot satisfy the check
        // of a later one.
        const auto prepare = [&] {
            path = appDir->path() + QStringLiteral("run%1/left.txt").arg(++run);
            QVERIFY(writeFile(path, previous));
        };
        // Returns the outcome instead of verifying it: QVERIFY returns without a value, which a
        // lambda returning bool does not allow.
        const auto save = [&] {
            CompareSaveRequest request;
            request.path = path;
            request.lines = QStringList{"NEW WORK", "precious old"};
            request.format = TextFormat{Codeset::Utf8, LineBreak::CRLF};
            return DocumentWriter().save(request.documentSave()).saved();
        };
        // A save that ran to its end must have left the new content; a killed one may have left
        // either. Where the new content stands, the backup must already hold the old, so the name
        // may not change hands before the backup is made.
        const auto check = [&](bool killed) {
            const QByteArray now = readFile(path);
            QVERIFY2(now == next || (killed && now == previous), now.constData());
            if (now == next)
                QCOMPARE(readFile(path + (numbered ? ".bak.1" : ".bak")), previous);
        };
        const int killed = killAtEveryStep(prepare, save, check);
        // Without this the test would pass even if no save had been killed at all.
        QVERIFY(killed > 0);
    }

    // A chain of links is followed to the file at its end, as the editor
    // follows it: the file gets the text, and every link stays a link.
    void aChainOfLinksIsWrittenAtItsEnd()
    {
        const QString folder = appDir->path();
        const QString real = folder + "C.txt";
        QVERIFY(writeFile(real, "real\n"));
        QVERIFY(QFile::link("C.txt", folder + "B.txt"));
        QVERIFY(QFile::link("B.txt", folder + "A.txt"));
        CompareSaveRequest request;
        request.path = folder + "A.txt";
        request.lines = QStringList{"new"};
        request.format = TextFormat{Codeset::Utf8, LineBreak::LF};
        const SaveResult result = DocumentWriter().save(request.documentSave());
        QVERIFY2(result.saved(), qPrintable(result.message()));
        QCOMPARE(readFile(real), QByteArray("new\n"));
        // symLinkTarget() gives the next link as an absolute path, not the end of the chain, so
        // each link is checked separately. A save that put a new file in place of A.txt would fail
        // here.
        QCOMPARE(QFileInfo(folder + "B.txt").symLinkTarget(), real);
        QCOMPARE(QFileInfo(folder + "A.txt").symLinkTarget(), folder + "B.txt");
        // The backup stands beside the real file and carries its name, not that of the link the
        // save was asked for.
        QCOMPARE(readFile(real + ".bak.1"), QByteArray("real\n"));

        // A loop of links names no file: nothing is written.
        QVERIFY(QFile::link("loop2.txt", folder + "loop1.txt"));
        QVERIFY(QFile::link("loop1.txt", folder + "loop2.txt"));
        request.path = folder + "loop1.txt";
        const SaveResult loop = DocumentWriter().save(request.documentSave());
        QCOMPARE(loop.status, SaveResult::WriteFailed);
        QVERIFY2(loop.message().contains(request.path), qPrintable(loop.message()));
        // isSymLink() looks at the link itself and so holds for a loop too, where exists() would
        // be false because it follows the links.
        QVERIFY(QFileInfo(folder + "loop1.txt").isSymLink());
        QVERIFY(QFileInfo(folder + "loop2.txt").isSymLink());
    }

    void charactersTheCodeCannotHoldAreNotLostSilently()
    {
        const QString path = appDir->path() + "s.txt";
        QVERIFY(writeFile(path, "abc\r\n"));
        CompareSaveRequest request;
        request.path = path;
        request.lines = QStringList{QString::fromUtf8("😀")};
        request.format = TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
        // Shift-JIS has no code for this character. The save must report that and write nothing,
        // rather than put a substitute in the file.
        QCOMPARE(DocumentWriter().save(request.documentSave()).status, SaveResult::Unencodable);
        QCOMPARE(readFile(path), QByteArray("abc\r\n"));
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included after it;
// otherwise its meta-object would be missing at link time.
QTEST_MAIN(TestCompareFile)
#include "tst_comparefile.moc"
