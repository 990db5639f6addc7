/*
 * Loads files through Loading, both as a thread and through its static ReadFile, and compares the
 * FileLoadResult with what the bytes on disk should give. Each case writes its bytes into a new
 * TestAppDir, builds a request from the fixture's detection settings and size limit, and checks
 * status, text, format, line-break counts and undecoded bytes. init() restores folder, settings
 * and limit before each data row, so a test may change them, but has to do so before it builds its
 * request. load() returns null when the thread did not end or did not deliver exactly one result
 * to the caller's thread, so its result is tested before it is used.
 */
#include "core/text/linelimit.h"
#include "core/text/loading.h"
#include "common/testenv.h"
#include "common/textbytes.h"

#include <QSignalSpy>
#include <QTextCodec>
#include <QtTest>

#include <memory>
#include <optional>

// addColumn and QFETCH need the column's type as a Qt metatype, and the rows below carry an
// optional format.
Q_DECLARE_METATYPE(std::optional<TextFormat>)

#include <sys/stat.h>

namespace {

// Two lines, each ended by CR LF, with full-width and half-width characters. Expected values below
// rest on this shape, such as the count of two CR LF breaks.
const QString japanese = QString::fromUtf8("日本語のテキスト、半角ｶﾅ。\r\n二行目です\r\n");

}  // namespace


// QtTest runs the private slots only, so the helpers above them are not taken for tests. A slot
// ending in _data fills the rows for the slot of the same name.
class TestLoading : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestAppDir> appDir;
    // The limits of the requests: the settings' defaults unless a test
    // changes them.
    DetectionSettings detection;
    // Counted in megabytes: sizeLimit() sets 1 here and expects 1048576 bytes to load and 1048577
    // to be refused.
    int maxFileSize = 50;

    // An empty format asks the load to detect codeset and line break; a given one fixes both. The
    // fields are read at the moment of the call, so later changes to them do not reach the
    // request.
    FileLoadRequest request(const QString& path, std::optional<TextFormat> format = std::nullopt) const
    {
        FileLoadRequest r;
        r.path = path;
        r.format = format;
        r.sizeLimit = Loading::SizeLimit(maxFileSize);
        r.detection = detection;
        return r;
    }

    // Runs one load as the main window does and returns what arrived.
    std::unique_ptr<FileLoadResult> load(const QString& path, std::optional<TextFormat> format = std::nullopt)
    {
        // The thread has no parent; the deleteLater connected to finished frees it. Both spies are
        // attached before start(), or a quick load could signal before anyone listens.
        auto* thread = new Loading(request(path, format));
        QSignalSpy spy(thread, &Loading::completed);
        QSignalSpy finished(thread, &QThread::finished);
        QObject receiver;
        QThread* receivedOn = nullptr;
        // The receiver lives on the calling thread, so a signal emitted by the worker is queued
        // and the lambda runs in the caller's event loop. The spy alone would not show this, as it
        // records on the emitting thread.
        connect(thread, &Loading::completed, &receiver, [&] { receivedOn = QThread::currentThread(); });
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start();
        // wait() reports only signals that arrive while it waits. If the thread finished before
        // the call, wait() returns false although all went well, and the isEmpty() check tells
        // that from a load still running after ten seconds.
        if (!finished.wait(10000) && finished.isEmpty())
            return nullptr;
        // finished may be seen while the queued call of the lambda is still pending. Without this,
        // receivedOn could still be null for a good load.
        QCoreApplication::processEvents();
        // No result, a second result, or one handled on another thread all count as a failed load.
        if (spy.size() != 1 || receivedOn != QThread::currentThread())
            return nullptr;
        return std::make_unique<FileLoadResult>(spy.first().at(0).value<FileLoadResult>());
    }

    QString path(const QString& name) const { return appDir->path() + name; }

private slots:
    void init()
    {
        appDir = std::make_unique<TestAppDir>();
        detection = DetectionSettings();
        maxFileSize = 50;
    }

    void cleanup() { appDir.reset(); }

    void loads_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<TextFormat>>("given");  // nothing: detect
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextFormat>("format");

        // replace() changes the string in place, so it works on a copy of the constant.
        const QString lf = QString(japanese).replace("\r\n", "\n");
        const std::optional<TextFormat> detect;
        const auto given = [](Codeset codeset, LineBreak lineBreak) {
            return std::optional<TextFormat>(TextFormat{codeset, lineBreak});
        };
        // Nothing is given here, so the CRLF in the expected format has to come from the bytes
        // themselves.
        QTest::newRow("Shift-JIS detected, CRLF kept")
            << encoded("Shift_JIS", japanese) << detect << japanese << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
        QTest::newRow("UTF-8 detected") << encoded("UTF-8", lf) << detect << lf << TextFormat{Codeset::Utf8, LineBreak::LF};
        QTest::newRow("UTF-16LE with mark detected")
            << "\xFF\xFE" + encoded("UTF-16LE", japanese) << detect << japanese
            << TextFormat{Codeset::Utf16LeBom, LineBreak::CRLF};
        // The bytes hold CR LF, yet the CR that was given comes back and the text keeps its CR LF:
        // a given format is neither corrected by the content nor applied to the text.
        QTest::newRow("given codeset and line break are kept")
            << encoded("EUC-JP", japanese) << given(Codeset::EucJp, LineBreak::CR) << japanese
            << TextFormat{Codeset::EucJp, LineBreak::CR};
        // The mark decides how the bytes are decoded, while the reported format stays the Default
        // that was asked for.
        QTest::newRow("Default with a UTF-16LE mark")
            << "\xFF\xFE" + encoded("UTF-16LE", japanese) << given(Codeset::Default, LineBreak::CRLF) << japanese
            << TextFormat{Codeset::Default, LineBreak::CRLF};
        QTest::newRow("UTF-8 Bom drops the mark")
            << "\xEF\xBB\xBF" + encoded("UTF-8", japanese) << given(Codeset::Utf8Bom, LineBreak::CRLF) << japanese
            << TextFormat{Codeset::Utf8Bom, LineBreak::CRLF};
        QTest::newRow("UTF-8 drops a mark too")
            << "\xEF\xBB\xBF" + encoded("UTF-8", japanese) << given(Codeset::Utf8, LineBreak::CRLF) << japanese
            << TextFormat{Codeset::Utf8, LineBreak::CRLF};
        // The length 11 is spelled out because a plain literal would end at the first zero byte: 2
        // letters, 4 zeros, 2 letters and 3 LF. Despite those three LF, the expected line break is
        // CRLF.
        QTest::newRow("four zero bytes: new-file codeset, CRLF")
            << QByteArray("ab\0\0\0\0cd\n\n\n", 11) << detect << QString::fromLatin1("ab\0\0\0\0cd\n\n\n", 11)
            << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
        // Two letters go first so that the U+FEFF is not at the start, where it would be a
        // byte-order mark and be dropped.
        const QString zwnbsp = "xx" + QString(QChar(0xFEFF)) + "tail";
        QTest::newRow("a U+FEFF inside UTF-8 stays in the text")
            << encoded("UTF-8", zwnbsp) << detect << zwnbsp << TextFormat{Codeset::Utf8, LineBreak::CRLF};
        // Too little to tell a codeset, which falls back to Shift-JIS, but the line break is still
        // taken from the bytes.
        QTest::newRow("two bytes keep their LF") << QByteArray("x\n") << detect << QString("x\n") << TextFormat{Codeset::ShiftJis, LineBreak::LF};
        QTest::newRow("empty file is an empty text")
            << QByteArray() << detect << QString() << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
    }

    void loads()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<TextFormat>, given);
        QFETCH(QString, text);
        QFETCH(TextFormat, format);
        appDir->write("file.txt", bytes);
        const auto c = load(path("file.txt"), given);
        QVERIFY(c);
        QCOMPARE(c->status, FileLoadResult::Success);
        QCOMPARE(c->text, text);
        QCOMPARE(c->path, path("file.txt"));
        QCOMPARE(c->format, format);
        // Holds for the fallback rows too: the default new-file codeset names a real code.
        // undecidedCodeIsReportedNotShown() covers the setting where it does not.
        QVERIFY(!c->undecided);
    }

    // The line breaks of the whole text as loaded, whatever the sample held.
    void countsTheLineBreaksOfTheWholeText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("crlf");
        QTest::addColumn<int>("lf");
        QTest::addColumn<int>("cr");
        QTest::addColumn<bool>("mixed");
        QTest::newRow("CRLF only") << encoded("Shift_JIS", japanese) << 2 << 0 << 0 << false;
        // The breaks are CR LF after a, LF after b, CR after c and CR LF after d, so 2, 1 and 1. A
        // CR followed by LF must not be counted as a CR and an LF as well.
        QTest::newRow("all three kinds") << QByteArray("a\r\nb\nc\rd\r\n") << 2 << 1 << 1 << true;
        // The LF comes after 20000 lines of 6 bytes, that is 120000 bytes in, and one more CR LF
        // line follows it: 20001 and 1.
        QTest::newRow("one LF far past the sample")
            << QByteArray("line\r\n").repeated(20000) + "lf\n" + QByteArray("line\r\n") << 20001 << 1 << 0 << true;
        // The closing bracket is U+300D, stored as 0D 30. Counting CR bytes instead of decoded
        // characters would find breaks that are not there.
        QTest::newRow("UTF-16LE, CR and CRLF")
            << "\xFF\xFE" + encoded("UTF-16LE", QString::fromUtf8("「一」\r\n「二」\r")) << 1 << 0 << 1 << true;
        QTest::newRow("no line break") << QByteArray("none") << 0 << 0 << 0 << false;
    }

    void countsTheLineBreaksOfTheWholeText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, crlf);
        QFETCH(int, lf);
        QFETCH(int, cr);
        QFETCH(bool, mixed);
        appDir->write("breaks.txt", bytes);
        const auto c = load(path("breaks.txt"));
        QVERIFY(c);
        QCOMPARE(c->status, FileLoadResult::Success);
        // QCOMPARE wants the same type on both sides, hence the casts of the int columns to the
        // counter's type.
        QCOMPARE(c->lineBreaks.count(LineBreak::CRLF), quint64(crlf));
        QCOMPARE(c->lineBreaks.count(LineBreak::LF), quint64(lf));
        QCOMPARE(c->lineBreaks.count(LineBreak::CR), quint64(cr));
        QCOMPARE(c->lineBreaks.mixed(), mixed);
    }

    void missingFile()
    {
        const auto c = load(path("gone.txt"), TextFormat{Codeset::ShiftJis, LineBreak::CRLF});
        QVERIFY(c);
        QCOMPARE(c->status, FileLoadResult::Missing);
        QCOMPARE(c->text, QString());
        QCOMPARE(c->path, path("gone.txt"));
    }

    void unreadableFile()
    {
        // Tests run as root, where permissions do not stop a read: a folder
        // stands for a file that exists but cannot be read.
        QVERIFY(QDir().mkdir(path("folder.txt")));
        PromptRecorder prompts;
        // Detection has nothing to look at, so the format falls back to these settings: 2 gives
        // EUC-JP and 0 gives CR. Both differ from the defaults, Shift-JIS and CRLF, so a result
        // that ignored the settings would show.
        detection.newfileCodeset = 2;
        detection.newfileLb = 0;
        const auto c = load(path("folder.txt"));
        QVERIFY(c);
        QCOMPARE(c->status, FileLoadResult::OpenError);
        QCOMPARE(c->text, QString());
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(c->format, (TextFormat{Codeset::EucJp, LineBreak::CR}));
        QCOMPARE(prompts.messages.size(), 0);
    }

    void readErrorAfterTheOpen()
    {
        // The process's own memory file opens, and reading its first bytes
        // (an unmapped address) fails with an I/O error.
        const QString path = QStringLiteral("/proc/self/mem");
        if (!QFileInfo::exists(path))
            QSKIP("no /proc/self/mem");
        // This local path hides the helper of the same name; the file is not in the test folder.
        const auto c = load(path, TextFormat{Codeset::ShiftJis, LineBreak::CRLF});
        QVERIFY(c);
        QCOMPARE(c->status, FileLoadResult::ReadError);
        QCOMPARE(c->text, QString());
        QCOMPARE(c->path, path);
    }

    // A FIFO (or another file that is no regular file) would block the
    // loading thread for good: it is refused at once.
    void fifoIsRefused_data()
    {
        QTest::addColumn<std::optional<TextFormat>>("given");
        QTest::newRow("detected") << std::optional<TextFormat>();
        QTest::newRow("code given") << std::optional<TextFormat>(TextFormat{Codeset::Utf8, LineBreak::LF});
    }

    void fifoIsRefused()
    {
        QFETCH(std::optional<TextFormat>, given);
        // Nobody opens the other end, so a plain blocking open for reading would wait without end.
        // load() gives up after ten seconds and returns null, which the check below reports.
        QVERIFY(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600) == 0);
        PromptRecorder prompts;
        const auto c = load(path("pipe.txt"), given);
        QVERIFY2(c, "the load did not end");
        QCOMPARE(c->status, FileLoadResult::NotRegular);
        QCOMPARE(c->text, QString());
        QCOMPARE(prompts.messages.size(), 0);
    }

    // Bytes that do not decode travel with the text, so that the window can
    // say so and a save can ask first; a clean file has none.
    void undecodedBytesTravel_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<std::optional<TextFormat>>("given");
        // A value of -1 asks for some undecoded bytes without fixing how many.
        QTest::addColumn<qint64>("undecoded");
        const auto given = [](Codeset codeset) { return std::optional<TextFormat>(TextFormat{codeset, LineBreak::LF}); };
        const std::optional<TextFormat> detect;
        QTest::newRow("clean UTF-8") << encoded("UTF-8", japanese) << given(Codeset::Utf8) << qint64(0);
        // C0 starts no valid sequence and AF cannot stand alone, so both bytes count.
        QTest::newRow("UTF-8 with an overlong form")
            << encoded("UTF-8", japanese) + "\xC0\xAF" << given(Codeset::Utf8) << qint64(2);
        // Shift-JIS after the detection sample of a file detected as UTF-8.
        QTest::newRow("Shift-JIS past the sample")
            << encoded("UTF-8", japanese).repeated(400) + encoded("Shift_JIS", japanese) << detect << qint64(-1);
        // A4 is the first byte of a pair whose second never comes: one byte undecoded.
        QTest::newRow("EUC-JP cut short") << encoded("EUC-JP", japanese) + "\xA4" << given(Codeset::EucJp) << qint64(1);
        // The added letter is a single byte where UTF-16 needs two, so it is left over at the end.
        QTest::newRow("UTF-16LE with mark, cut last unit")
            << "\xFF\xFE" + encoded("UTF-16LE", japanese) + "a" << detect << qint64(1);
    }

    void undecodedBytesTravel()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(std::optional<TextFormat>, given);
        QFETCH(qint64, undecoded);
        appDir->write("file.txt", bytes);
        const auto c = load(path("file.txt"), given);
        QVERIFY(c);
        QCOMPARE(c->status, FileLoadResult::Success);
        if (undecoded < 0)
            QVERIFY2(c->undecoded > 0, qPrintable(QString::number(c->undecoded)));
        else
            QCOMPARE(c->undecoded, undecoded);
    }

    // The loader reads 256 KB at a time; a U+FEFF cut by a chunk's end stays.
    void markAcrossAChunkStays()
    {
        // The letters fill the chunk but for one byte. EF, the first byte of U+FEFF, is then the
        // last of the first chunk, and BB BF open the second. Taking a chunk's start for the
        // file's start would drop the character.
        const int chunk = 256 * 1024;
        const QString text = QString(chunk - 1, QLatin1Char('a')) + QChar(0xFEFF) + QString(49, QLatin1Char('b'));
        appDir->write("file.txt", text.toUtf8());
        const FileLoadResult result
            = Loading::ReadFile(request(path("file.txt"), TextFormat{Codeset::Utf8, LineBreak::LF}));
        QCOMPARE(result.status, FileLoadResult::Success);
        // The length goes first so that a lost character shows as 262192 against 262193.
        QCOMPARE(result.text.size(), text.size());
        QCOMPARE(result.text, text);
    }

    void sizeLimit_data()
    {
        QTest::addColumn<int>("extra");
        QTest::addColumn<bool>("loads");
        QTest::newRow("exactly the limit") << 0 << true;
        QTest::newRow("one byte over") << 1 << false;
    }

    void sizeLimit()
    {
        QFETCH(int, extra);
        QFETCH(bool, loads);
        // Has to be set before load(), which builds the request from it.
        maxFileSize = 1;
        appDir->write("big.txt", QByteArray(1048576 + extra, 'x'));
        const auto c = load(path("big.txt"));
        QVERIFY(c);
        if (loads) {
            QCOMPARE(c->status, FileLoadResult::Success);
            QCOMPARE(c->text.size(), 1048576);
            QCOMPARE(c->format.codeset, Codeset::ShiftJis);
        } else {
            QCOMPARE(c->status, FileLoadResult::TooLarge);
            QCOMPARE(c->text, QString());
            QCOMPARE(c->path, path("big.txt"));
        }
    }

    // A file with a line longer than a document may hold is refused whole.
    void lineLimit_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        // The limit is 8.
        QTest::newRow("lines up to the limit") << QByteArray("12345678\nabcdefgh\n") << true;
        // The line break does not count towards the length: eight characters and CR LF still pass
        // a limit of 8.
        QTest::newRow("CR LF lines up to the limit") << QByteArray("12345678\r\nabcdefgh") << true;
        // Nine characters with no line break after them, so the check must also be made at the end
        // of the text.
        QTest::newRow("the last line too long") << QByteArray("1\n123456789") << false;
        // The short line that follows must not undo the refusal.
        QTest::newRow("a line in the middle") << QByteArray("1\n123456789\n1\n") << false;
    }

    void lineLimit()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        // Must be in place before ReadFile runs, so that nine characters are enough to go over.
        const LineLimit::Override limit(8);
        appDir->write("lines.txt", bytes);
        const FileLoadResult result = Loading::ReadFile(request(path("lines.txt")));
        QCOMPARE(result.status, loads ? FileLoadResult::Success : FileLoadResult::LineTooLong);
        // The text is empty exactly when the file is refused; no part of it is handed over.
        QCOMPARE(result.text.isEmpty(), !loads);
    }

    void largeShiftJisFile()
    {
        // Several read chunks, with characters cut at their edges.
        QString text;
        // One sample is 23 characters and 40 bytes in Shift-JIS. The loop stops at 26087 samples,
        // 1043480 bytes, which is just under four reads of 256 KB.
        while (text.size() < 600000)
            text += japanese;
        const QByteArray bytes = encoded("Shift_JIS", text);
        // One letter in front moves the characters against the read edges. The edge at byte 524288
        // is byte 8 of a sample, where its fifth character starts; shifted, it is byte 7, the
        // middle of the fourth.
        for (int shift = 0; shift < 2; ++shift) {
            appDir->write("large.txt", QByteArray(shift, 'a') + bytes);
            const auto c = load(path("large.txt"), TextFormat{Codeset::ShiftJis, LineBreak::CRLF});
            QVERIFY(c);
            QCOMPARE(c->status, FileLoadResult::Success);
            QVERIFY(c->text == QString(shift, 'a') + text);
        }
    }

    void undecidedCodeIsReportedNotShown()
    {
        // With 0 the new-file codeset is Default, which settles nothing for two plain letters, so
        // the result is marked undecided instead of asking. The 1 below gives LF, which is
        // reported because the text has no break of its own.
        detection.newfileCodeset = 0;
        detection.newfileLb = 1;
        appDir->write("tiny.txt", "ab");
        PromptRecorder prompts;
        const auto c = load(path("tiny.txt"));
        QVERIFY(c);
        QCOMPARE(prompts.messages.size(), 0);
        QCOMPARE(c->status, FileLoadResult::Success);
        QCOMPARE(c->text, QString("ab"));
        QVERIFY(c->undecided);
        QCOMPARE(c->format, (TextFormat{Codeset::Default, LineBreak::LF}));
    }

    // Reading reports how far it is, chunk by chunk, up to the whole file.
    void readingReportsItsProgress()
    {
        // A sample takes 61 bytes in UTF-8, so this makes 2440000 bytes, or ten reads of 256 KB.
        appDir->write("file.txt", encoded("UTF-8", japanese).repeated(40000));
        QVector<int> reported;
        const FileLoadResult result
            = Loading::ReadFile(request(path("file.txt")), [&](int percent) { reported << percent; });
        QCOMPARE(result.status, FileLoadResult::Success);
        QVERIFY(reported.size() > 2);
        QVERIFY(std::is_sorted(reported.begin(), reported.end()));
        // Sorted and without equal neighbours means strictly rising: no percentage is reported
        // twice.
        QCOMPARE(std::adjacent_find(reported.begin(), reported.end()), reported.end());
        QCOMPARE(reported.last(), 100);

        // load() keeps its thread to itself, so the thread is built here to spy on progress. It
        // must signal as often as the callback was called for the same file.
        auto* thread = new Loading(request(path("file.txt")));
        QSignalSpy progress(thread, &Loading::progress);
        QSignalSpy finished(thread, &QThread::finished);
        connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        thread->start();
        QVERIFY(finished.wait(10000));
        QCOMPARE(progress.size(), reported.size());
        QCOMPARE(progress.last().at(0).toInt(), 100);
    }

    // A file whose first bytes are well-formed UTF-8 is read as UTF-8 only
    // when all of it is; else it is read again in the code the other rules
    // give, whole and with nothing undecoded.
    void utf8HoldsOnlyToTheEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextFormat>("format");

        const TextFormat eucJp{Codeset::EucJp, LineBreak::LF};
        const QString later = QString::fromUtf8("日本語のコメントです。");
        // In EUC-JP these words also pass for UTF-8: 文法 is CA B8 CB A1, which reads as two
        // two-byte characters. Only the Japanese further on shows that the file is not UTF-8.
        for (const char* first : {"// 文法", "/* 匿名 */", "# 年"}) {
            const QString text = cSource(QString::fromUtf8(first), later);
            QTest::addRow("EUC-JP, %s in the sample", first) << encoded("EUC-JP", text) << text << eucJp;
        }
        // The bytes of 対象 in UTF-8 pass for EUC-JP as well.
        for (const char* first : {"// 文法", "// 対象"}) {
            const QString text = cSource(QString::fromUtf8(first), later);
            QTest::addRow("UTF-8 throughout, %s in the sample", first)
                << encoded("UTF-8", text) << text << TextFormat{Codeset::Utf8, LineBreak::LF};
        }
        // The first read stops in its second chunk; the second starts over.
        const QString pastChunk = cSource(QString::fromUtf8("// 文法"), later, 300 * 1024);
        // At 300 KB the text is longer than the 256 KB chunk, so the first chunk raises no doubt
        // about UTF-8.
        QTest::newRow("EUC-JP, Japanese past the first chunk") << encoded("EUC-JP", pastChunk) << pastChunk << eucJp;
        // The UTF-8 word is read as the EUC-JP the rest of the file is in.
        const QByteArray mixed = encoded("UTF-8", cSource(QString::fromUtf8("// 対象"), QString())) + encoded("EUC-JP", later);
        // The six UTF-8 bytes of 対象 turn into three other characters in EUC-JP, so the expected
        // text is taken from Qt's codec instead of being written out.
        QTest::newRow("UTF-8 word in the sample, EUC-JP past it")
            << mixed << QTextCodec::codecForName("EUC-JP")->toUnicode(mixed) << eucJp;
    }

    void utf8HoldsOnlyToTheEnd()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QFETCH(TextFormat, format);
        appDir->write("file.c", bytes);
        QVector<int> reported;
        const FileLoadResult result = Loading::ReadFile(request(path("file.c")), [&](int percent) { reported << percent; });
        QCOMPARE(result.status, FileLoadResult::Success);
        // Compared by name so that a mismatch prints the two codesets.
        QCOMPARE(Codesets::name(result.format.codeset), Codesets::name(format.codeset));
        QCOMPARE(result.format.lineBreak, format.lineBreak);
        QCOMPARE(result.undecoded, qint64(0));
        QCOMPARE(result.text, text);
        // Holds across both reads: when the file is read again from the start, the percentage must
        // neither fall back nor repeat.
        QVERIFY(std::is_sorted(reported.begin(), reported.end()));
        QCOMPARE(std::adjacent_find(reported.begin(), reported.end()), reported.end());
        QCOMPARE(reported.last(), 100);
    }

    void readFileWithoutThread()
    {
        appDir->write("file.txt", encoded("EUC-JP", japanese).repeated(100));
        const FileLoadResult result = Loading::ReadFile(request(path("file.txt")));
        QCOMPARE(result.status, FileLoadResult::Success);
        QCOMPARE(result.format, (TextFormat{Codeset::EucJp, LineBreak::CRLF}));
        QCOMPARE(result.text, japanese.repeated(100));
    }
};

// load() waits for queued signals, which needs the application object and its event loop. The moc
// include that follows is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestLoading)
#include "tst_loading.moc"
