/*
 * Checks the saving of text documents on real files: a case lays out a folder, hands a SaveRequest
 * to DocumentWriter, and compares the returned status and the bytes, names, modes and links on
 * disk with what it expects. Where the writer has a question, the first save must leave the disk
 * untouched, and the same request with the matching allowance must then write. Cases that need an
 * ordinary user's rights or a lowered file-size limit save in a forked child, which reports
 * through its exit code. Most folders come from fresh(), a new one per call, so that whole
 * listings can be compared and a stray staged file or backup shows up.
 */
#include "core/settings/documentwriter.h"
#include "core/settings/fileattributes.h"
#include "core/settings/loadsettings.h"
#include "core/text/loading.h"
#include "core/settings/settings.h"
#include "core/text/textformat.h"
#include "core/text/textdecoder.h"
#include "common/closedfolder.h"
#include "common/nobody.h"
#include "common/fifoguard.h"
#include "common/linkedfolders.h"
#include "common/files.h"
#include "common/outsidechange.h"
#include "common/testenv.h"
#include "common/textbytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// Qt's names of the codes, by codeset index, for making fixtures without
// the writer under test.
const char* const qtNames[CodesetCount] = {"UTF-8", "Shift_JIS", "EUC-JP", "ISO-2022-JP", "UTF-8", "UTF-8",
    "UTF-16BE", "UTF-16BE", "UTF-16LE", "UTF-16LE", "UTF-32BE", "UTF-32BE", "UTF-32LE", "UTF-32LE"};

// Gives the byte order mark that a file in this codeset starts with, or nothing for the codesets
// without one. The bytes are spelled out here so that roundTrip() can build its input without
// asking the writer what a mark looks like.
QByteArray markOf(Codeset codeset)
{
    switch (codeset) {
    case Codeset::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF");
    case Codeset::Utf16BeBom:
        return QByteArray("\xFE\xFF");
    case Codeset::Utf16LeBom:
        return QByteArray("\xFF\xFE");
    case Codeset::Utf32BeBom:
        // The length is given because the mark contains zero bytes. A QByteArray made from the
        // literal alone would end at the first zero, which here is the very first byte, and the
        // mark would be empty.
        return QByteArray("\x00\x00\xFE\xFF", 4);
    case Codeset::Utf32LeBom:
        // Without the length the array would stop after FF FE, which is exactly the UTF-16LE mark,
        // and the fixture would claim another code.
        return QByteArray("\xFF\xFE\x00\x00", 4);
    default:
        return QByteArray();
    }
}

// A document's text ("\n" line ends) that every code of the row can hold:
// Japanese for all, half-width katakana where the code has it, and for the
// Unicode codes the characters an editor widget likes to change (no-break
// space, line separator) and one outside the BMP.
QString sampleText(Codeset codeset, bool finalBreak)
{
    // These lines go into the sample of every codeset, so a character added here must exist in
    // Shift_JIS, EUC-JP and ISO-2022-JP as well as in Unicode. The empty string makes an empty
    // line in the middle, which a loader or writer that merges breaks would lose.
    QStringList lines = {
        QString::fromUtf8("日本語のテキストです。漢字とひらがな、カタカナ。"),
        QStringLiteral("plain ASCII line with a\ttab and ~ \\ symbols"),
        QString(),
        QString::fromUtf8("二行目の後に空行がありました。全角スペース「　」も。"),
    };
    // ISO-2022-JP gets neither this line nor the Unicode one, so its sample is the common lines
    // and the repeated ones only.
    if (codeset == Codeset::ShiftJis || codeset == Codeset::EucJp)
        lines << QString::fromUtf8("半角ｶﾀｶﾅ ｱｲｳｴｵ");
    // The comparison relies on the enum's order: the codesets from Utf8 onwards must be Unicode
    // ones. A legacy codeset added after Utf8 would get characters it cannot hold. Default is
    // named separately because it is written as UTF-8.
    if (codeset == Codeset::Default || codeset >= Codeset::Utf8) {
        lines << QString::fromUtf8("no-break\u00A0space, line\u2028separator, CJK extension B 𠮷野家, zero width\uFEFFnbsp");
    }
    // Long enough for the detection to be sure of the code.
    for (int i = 0; i < 150; ++i)
        lines << QString::fromUtf8("繰り返しの行 %1 番目。").arg(i);
    // The join puts a break between lines but none after the last, so the final break is a
    // separate choice. Both forms are tested because an editor document shows them as different
    // texts: with the break there is one more, empty, line.
    QString text = lines.join(QLatin1Char('\n'));
    if (finalBreak)
        text += QLatin1Char('\n');
    return text;
}

// The text is taken by value, so the replacement changes this copy and the caller keeps its "\n"
// version for later comparison. It expects "\n" as the only break in the text; an existing "\r\n"
// would come out as "\r\r\n" for CRLF.
QString withBreaks(QString text, LineBreak lineBreak)
{
    return text.replace(QLatin1Char('\n'), LineBreaks::sequence(lineBreak));
}

// Returns the permission bits of the path itself, including set-user-ID, set-group-ID and sticky.
// As lstat() does not follow links, a link's own mode comes back for a link. On failure the result
// has bits outside 07777, so it cannot equal a mode that a case expects.
mode_t modeOf(const QString& path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

mode_t currentUmask()
{
    // The umask can be read only by setting it, so it is set to 0 for a moment and put back by the
    // next call. A file made by another thread between the two calls would get unmasked
    // permissions, so this must not run beside a thread that makes files.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// A request with the fields most cases set.
SaveRequest requestFor(const QString& path, const QString& text,
    TextFormat format = TextFormat{Codeset::Utf8, LineBreak::LF}, bool backup = false)
{
    // Fields not set here keep the defaults of SaveRequest. A case that needs an expected stamp,
    // an attribute word, newFileOnly or an allowance sets it on the returned request, and so a
    // plain request carries no permission to lose or overwrite anything.
    SaveRequest request;
    request.path = path;
    request.text = text;
    request.format = format;
    request.backup = backup;
    return request;
}

// Settings under which the first backup of a.txt in a fresh folder is a.txt.bak.1, the name many
// cases look for. The subfolder keeps its default, which puts the backup beside the file. The
// limit of 50 generations is far above what a case makes, so no backup is dropped during a test.
BackupSettings numberedBesideFile()
{
    BackupSettings s;
    s.numbered = true;
    s.maxGenerations = 50;
    return s;
}

// Runs body in a child process and returns its exit code (or 100 + the
// signal that ended it). With asUser, a child of root first becomes the
// user "nobody", so that permissions stop it as they stop a user.
int inChild(const std::function<int()>& body, bool asUser = false)
{
    // Output still buffered at the fork would exist in both processes and could be printed twice,
    // so the stdio buffers are emptied first.
    fflush(nullptr);
    // The child is a copy of the test process, so the body can use the case's variables by
    // reference, but what it changes in them is lost at its end. Only files on disk and the exit
    // code reach the parent. A changed user or resource limit likewise ends with the child and
    // does not disturb later cases.
    const pid_t pid = fork();
    if (pid == 0) {
        // The user is changed only if the process runs as root; otherwise it is an ordinary user
        // already. The code 90 tells a failed change of user apart from the codes of the bodies,
        // which use other numbers.
        if (asUser && geteuid() == 0 && !becomeNobody())
            _exit(90);
        // _exit() ends the child without running destructors of the parent's copied objects or
        // exit handlers. With a normal return or exit() the child could go on with the test run,
        // or remove temporary folders the parent still needs.
        _exit(body());
    }
    // An exit code holds only the low 8 bits, so bodies must return 0 to 255. They keep to small
    // numbers in steps of ten, to which the status is added: 10 + status for an unexpected first
    // answer, for example.
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit code. It is reported as 100 + the signal, so an abort
    // (SIGABRT, 6 on Linux) shows as 106 in the failed comparison with 0.
    if (WIFSIGNALED(status))
        return 100 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

}  // namespace

// The private slots are the test cases, run by Qt Test in the order they are declared. A slot
// whose name ends in _data fills a table for the slot of the same name without the ending, which
// then runs once for each row and reads it with QFETCH. Members persist across cases; the folders
// from fresh() are what keeps cases apart.
class TestDocumentWriter : public QObject
{
    Q_OBJECT

private:
    // Being a member, it exists before the first slot runs, and so before initTestCase() loads the
    // settings.
    TestAppDir appDir;
    // The root of the folders that fresh() gives out. It is removed with its content when the test
    // object is destroyed. QTemporaryDir opens it to its owner only, so cases that switch to
    // another user make a folder of their own instead.
    QTemporaryDir dir;

    // Returns a path for a file in a new, empty folder, numbered by counter; the file itself is
    // not made. Two calls with the same name give different folders, so a case that needs two
    // files side by side must build the second path from the first. Callers that want only the
    // folder pass a dummy name and take its parent.
    QString fresh(const QString& name)
    {
        const QString folder = dir.path() + QLatin1Char('/') + QString::number(++counter);
        QDir().mkpath(folder);
        return folder + QLatin1Char('/') + name;
    }
    int counter = 0;

private slots:
    void initTestCase()
    {
        // Runs once before the first case. roundTrip() builds its load request from this shared
        // Settings object, so it has to be loaded by then.
        Settings::Instance()->Load();
    }

    void roundTrip_data()
    {
        QTest::addColumn<TextFormat>("format");
        QTest::addColumn<bool>("finalBreak");
        for (const Codeset* codeset = Codesets::begin(); codeset != Codesets::end(); ++codeset) {
            // Each codeset gives 3 line breaks x 2 endings = 6 rows. The codesets are taken from
            // Codesets itself, so a new one is tested without a change here, but it also needs its
            // entry in qtNames and, if it has a mark, in markOf().
            for (LineBreak lb : {LineBreak::CR, LineBreak::LF, LineBreak::CRLF}) {
                for (bool finalBreak : {true, false}) {
                    const QString name = QStringLiteral("%1, %2%3")
                                             .arg(Codesets::name(*codeset))
                                             .arg(LineBreaks::name(lb))
                                             .arg(finalBreak ? QString() : QStringLiteral(", no final break"));
                    QTest::newRow(qPrintable(name)) << TextFormat{*codeset, lb} << finalBreak;
                }
            }
        }
    }

    // A file is detected, decoded into an editor document and written back
    // in the code and line break it was found in: the bytes are the same.
    // "Default" files are UTF-8 without a mark, detected as UTF-8 and
    // written back in code 0.
    void roundTrip()
    {
        QFETCH(TextFormat, format);
        QFETCH(bool, finalBreak);

        // The row's codeset is what the file is written back in, fileCodeset is what the bytes on
        // disk are in. They differ only for Default, since a detector can see UTF-8 bytes but not
        // that the user chose Default.
        const Codeset fileCodeset = format.codeset == Codeset::Default ? Codeset::Utf8 : format.codeset;
        const QString text = sampleText(format.codeset, finalBreak);
        // The fixture is built from the mark, Qt's own conversion and the replaced breaks, without
        // DocumentWriter. If the writer made its own input, an error made the same way in both
        // directions would pass unnoticed.
        const QByteArray original = markOf(fileCodeset)
            + encoded(qtNames[Codesets::index(fileCodeset)], withBreaks(text, format.lineBreak));
        const QString path = fresh(QStringLiteral("a.txt"));
        QVERIFY(writeFile(path, original));

        // Opened as the editor opens it: detected and decoded by the loader.
        const FileLoadResult loadedFile = Loading::ReadFile(LoadSettings::request(*Settings::Instance(), path));
        QCOMPARE(loadedFile.status, FileLoadResult::Success);
        // The format must be detected exactly, mark included: UTF-8 with a mark and UTF-8 without
        // one are different codesets here. The extra parentheses keep the comma inside the braces
        // from being read as a macro argument separator.
        QCOMPARE(loadedFile.format, (TextFormat{fileCodeset, format.lineBreak}));
        const QString& decoded = loadedFile.text;

        QTextDocument document;
        document.setPlainText(decoded);
        // The text goes through a QTextDocument because that is where the editor keeps it. The
        // comparison with the original text separates the two halves of the trip: a failure here
        // lies in loading or in documentText(), a failure further down lies in the writing.
        const QString loaded = DocumentWriter::documentText(&document);
        if (loaded != text) {
            int at = 0;
            // Finds the first position that differs. Both lengths are checked because one text may
            // be the beginning of the other; the message then gives 0 for the side that has ended.
            // For text of this length a code point and an offset say more than two printed
            // strings.
            while (at < loaded.size() && at < text.size() && loaded[at] == text[at])
                ++at;
            QFAIL(qPrintable(QStringLiteral("loaded text differs at %1: U+%2 instead of U+%3")
                                 .arg(at)
                                 .arg(at < loaded.size() ? loaded[at].unicode() : 0, 4, 16)
                                 .arg(at < text.size() ? text[at].unicode() : 0, 4, 16)));
        }

        // Saved in the row's format and not in the detected one, so that the Default rows go
        // through the writer's Default branch.
        SaveRequest request = requestFor(path, DocumentWriter::documentText(&document), format, true);
        const SaveResult result = DocumentWriter(numberedBesideFile()).save(request);
        QVERIFY2(result.saved(), qPrintable(result.message()));

        const QByteArray written = readFile(path);
        if (written != original) {
            // A lambda called on the spot, so that the offset can be const. The message shows up
            // to 16 bytes from that offset on both sides, enough to recognise a wrong mark, a
            // swapped byte order or a wrong line break.
            const int at = [&] {
                int i = 0;
                while (i < written.size() && i < original.size() && written[i] == original[i])
                    ++i;
                return i;
            }();
            QFAIL(qPrintable(QStringLiteral("bytes differ from offset %1: written %2, file %3")
                                 .arg(at)
                                 .arg(QString::fromLatin1(written.mid(at, 16).toHex(' ')))
                                 .arg(QString::fromLatin1(original.mid(at, 16).toHex(' ')))));
        }
        // The backup must hold the old bytes and not a re-encoded text. Number 1 is expected
        // because the folder had no earlier backup.
        QCOMPARE(readFile(path + QStringLiteral(".bak.1")), original);
        QCOMPARE(result.backupPath, path + QStringLiteral(".bak.1"));
        // The stamp in the result must describe the file as it now lies on disk, since the editor
        // compares it at the next save. A stamp taken before the last change to the file would
        // make that save report a change by another program.
        QCOMPARE(result.stamp, FileStamp::of(path));
    }

    void bytesOfTheEntries_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextFormat>("format");
        QTest::addColumn<QByteArray>("bytes");
        // One character that needs more than a byte in every code, a break and an ASCII letter,
        // short enough to check by hand. It is U+3042, so UTF-16BE gives 30 42, UTF-16LE gives 42
        // 30 and UTF-8 gives E3 81 82.
        const QString text = QString::fromUtf8("あ\nb");
        QTest::newRow("UTF-8 Bom, CRLF") << text << TextFormat{Codeset::Utf8Bom, LineBreak::CRLF} << QByteArray("\xEF\xBB\xBF\xE3\x81\x82\r\nb");
        // Arrays with zero bytes in them need their length spelled out: three UTF-16 units make 6
        // bytes here, while the literal alone would end at the first zero and give only 3.
        QTest::newRow("UTF-16LE, LF: no mark") << text << TextFormat{Codeset::Utf16Le, LineBreak::LF} << QByteArray("\x42\x30\x0A\x00\x62\x00", 6);
        QTest::newRow("UTF-16BE Bom, CR") << text << TextFormat{Codeset::Utf16BeBom, LineBreak::CR} << QByteArray("\xFE\xFF\x30\x42\x00\x0D\x00\x62", 8);
        QTest::newRow("UTF-32LE Bom, LF")
            << text << TextFormat{Codeset::Utf32LeBom, LineBreak::LF}
            << QByteArray("\xFF\xFE\x00\x00\x42\x30\x00\x00\x0A\x00\x00\x00\x62\x00\x00\x00", 16);
        // The character is U+20BB7, held in a QString as two surrogates. UTF-32 must join them
        // into the one unit 00 02 0B B7; converting each half alone would give 12 bytes for this
        // text instead of 8.
        QTest::newRow("UTF-32BE: a character outside the BMP is one unit, nothing added")
            << QString::fromUtf8("𠮷a") << TextFormat{Codeset::Utf32Be, LineBreak::LF} << QByteArray("\x00\x02\x0B\xB7\x00\x00\x00\x61", 8);
        // Two such characters in a row show that each pair is joined with its own half: U+1F600
        // gives 00 F6 01 00 and U+20BB7 gives B7 0B 02 00, behind a 4-byte mark, 12 bytes in all.
        QTest::newRow("UTF-32LE Bom: two outside the BMP")
            << QString::fromUtf8("😀𠮷") << TextFormat{Codeset::Utf32LeBom, LineBreak::LF}
            << QByteArray("\xFF\xFE\x00\x00\x00\xF6\x01\x00\xB7\x0B\x02\x00", 12);
        QTest::newRow("Default: UTF-8 without mark") << text << TextFormat{Codeset::Default, LineBreak::LF} << QByteArray("\xE3\x81\x82\nb");
        QTest::newRow("Shift-JIS, CRLF") << text << TextFormat{Codeset::ShiftJis, LineBreak::CRLF} << QByteArray("\x82\xA0\r\nb");
        QTest::newRow("EUC-JP, CR") << text << TextFormat{Codeset::EucJp, LineBreak::CR} << QByteArray("\xA4\xA2\rb");
    }

    void bytesOfTheEntries()
    {
        QFETCH(QString, text);
        QFETCH(TextFormat, format);
        QFETCH(QByteArray, bytes);
        const QString path = fresh(QStringLiteral("new.txt"));
        SaveRequest request = requestFor(path, text, format);
        const SaveResult result = DocumentWriter(numberedBesideFile()).save(request);
        QVERIFY2(result.saved(), qPrintable(result.message()));
        // Compared as hex so that a failure prints the bytes readably, zero bytes and line breaks
        // included.
        QCOMPARE(readFile(path).toHex(' '), bytes.toHex(' '));
        // encode() must give the same bytes as a whole save, mark and line breaks included.
        // unencodable() relies on this when it uses encode() as its expected value.
        QCOMPARE(DocumentWriter::encode(request.text, format).toHex(' '), bytes.toHex(' '));
    }

    // A plain-text document's own conversion would change these characters.
    void documentTextKeepsEveryCharacter()
    {
        // The text also has an empty line and a final break, because blocks of the document have
        // to become exactly one "\n" between them. toPlainText() would turn the no-break space
        // into a space and the line separator into a line break, after which a save would alter
        // the file unasked.
        const QString text = QString::fromUtf8("a\u00A0b\u2028c\n\nlast\n");
        QTextDocument document;
        document.setPlainText(text);
        QCOMPARE(DocumentWriter::documentText(&document), text);
    }

    void unencodable_data()
    {
        QTest::addColumn<Codeset>("codeset");
        QTest::addColumn<QString>("text");
        // Lines and columns count from 1. The column counts characters as a reader sees them, so a
        // surrogate pair is one column.
        QTest::addColumn<QString>("found");  // "line:column:character" joined by "|"

        QTest::newRow("Shift-JIS: euro sign on line 2") << Codeset::ShiftJis << QString::fromUtf8("abc\nx€y\n") << QString::fromUtf8("2:2:€");
        QTest::newRow("Shift-JIS: emoji is one character")
            << Codeset::ShiftJis << QString::fromUtf8("日本😀語") << QString::fromUtf8("1:3:😀");
        // U+301C is reported although the fullwidth tilde, which looks much the same, passes in
        // encodableTextIsNotReported_data(). The two are different characters, and only one of
        // them has a place in the conversion table used.
        QTest::newRow("Shift-JIS: wave dash U+301C") << Codeset::ShiftJis << QString::fromUtf8("a\u301Cb") << QString::fromUtf8("1:2:\u301C");
        QTest::newRow("Shift-JIS: replacement character of an undecodable byte")
            << Codeset::ShiftJis << QString::fromUtf8("ok\n\uFFFD") << QString::fromUtf8("2:1:\uFFFD");
        QTest::newRow("Shift-JIS: two on one line, one on another")
            << Codeset::ShiftJis << QString::fromUtf8("€a€\nb\n한") << QString::fromUtf8("1:1:€|1:3:€|3:1:한");
        QTest::newRow("EUC-JP: hangul") << Codeset::EucJp << QString::fromUtf8("漢字한글") << QString::fromUtf8("1:3:한|1:4:글");
        QTest::newRow("ISO 2022-JP: euro sign") << Codeset::Iso2022Jp << QString::fromUtf8("日本€") << QString::fromUtf8("1:3:€");
        // Half a surrogate pair is not a character, so even the Unicode codes cannot hold it. It
        // is added as a QChar because fromUtf8() would not produce a lone surrogate but a
        // replacement character.
        QTest::newRow("UTF-8: lone surrogate at the end") << Codeset::Utf8 << QStringLiteral("ab") + QChar(0xD800)
                                                        << QStringLiteral("1:3:") + QChar(0xD800);
        QTest::newRow("UTF-8: lone low surrogate inside") << Codeset::Utf8 << QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("b")
                                                          << QStringLiteral("1:2:") + QChar(0xDC00);
        QTest::newRow("UTF-32LE: lone surrogate becomes U+FFFD")
            << Codeset::Utf32Le << QStringLiteral("x\ny") + QChar(0xD9FF) << QStringLiteral("2:2:") + QChar(0xD9FF);
        QTest::newRow("Default: lone surrogate") << Codeset::Default << QChar(0xD800) + QStringLiteral("z")
                                                 << QStringLiteral("1:1:") + QChar(0xD800);
        // Without a mark of its own the file would begin with EF BB BF, and the next load would
        // take these bytes for a mark and drop the character. With Utf8Bom the same text is fine,
        // as the other table shows, because the real mark stands in front.
        QTest::newRow("UTF-8 without mark: leading U+FEFF is read as a mark")
            << Codeset::Utf8 << QChar(0xFEFF) + QStringLiteral("abc") << QStringLiteral("1:1:") + QChar(0xFEFF);
    }

    // Nothing is written until the user agrees to lose the characters;
    // then the file is written in spite of them.
    void unencodable()
    {
        QFETCH(Codeset, codeset);
        QFETCH(QString, text);
        QFETCH(QString, found);

        const QString path = fresh(QStringLiteral("u.txt"));
        QVERIFY(writeFile(path, "previous content\n"));
        // The line break is CRLF while the text has "\n", so the reported positions must be those
        // of the text in the editor and not of the converted one.
        SaveRequest request = requestFor(path, text, TextFormat{codeset, LineBreak::CRLF}, true);
        const DocumentWriter writer(numberedBesideFile());
        const SaveResult refused = writer.save(request);
        QCOMPARE(refused.status, SaveResult::Unencodable);
        QStringList listed;
        for (const UnencodableChar& c : refused.unencodable.listed) {
            listed << QStringLiteral("%1:%2:%3").arg(c.line).arg(c.column).arg(c.character);
            // The position is an index into the QString, in UTF-16 units, unlike the column. An
            // emoji takes two units, so the length compared is that of the character and not 1. An
            // editor can use the position to place its cursor.
            QCOMPARE(text.mid(c.position, c.character.size()), c.character);
        }
        QCOMPARE(listed.join(QLatin1Char('|')), found);
        // For these short texts the search reaches the end, so the count is exact and every
        // character found is also listed. manyUnencodableCharacters() covers the other outcome.
        QCOMPARE(refused.unencodable.count, listed.size());
        QVERIFY(!refused.unencodable.countIsLowerBound);
        QVERIFY(refused.question().contains(Codesets::name(codeset)));
        QVERIFY(refused.question().endsWith(QStringLiteral("このまま保存しますか？")));
        QCOMPARE(readFile(path), QByteArray("previous content\n"));
        // The listing proves more than the content: neither a backup nor a staged copy was left by
        // the refused save.
        QCOMPARE(entries(QFileInfo(path).path()), QStringList{QStringLiteral("u.txt")});

        // The static search can be asked without a save and must agree with what the save reports.
        const UnencodableReport direct = DocumentWriter::findUnencodable(text, TextFormat{codeset, LineBreak::CRLF});
        QCOMPARE(direct.count, refused.unencodable.count);

        request.allowUnencodable = true;
        const SaveResult forced = writer.save(request);
        QVERIFY2(forced.saved(), qPrintable(forced.message()));
        QCOMPARE(readFile(path + QStringLiteral(".bak.1")), QByteArray("previous content\n"));
        // The same request now passes. What is written for the lost characters is whatever
        // encode() gives for them; this case fixes only that both ways agree. The backup matters
        // here, as it is the previous content that is being replaced by a text with losses.
        QCOMPARE(readFile(path), DocumentWriter::encode(text, TextFormat{codeset, LineBreak::CRLF}));
    }

    void encodableTextIsNotReported_data()
    {
        QTest::addColumn<Codeset>("codeset");
        QTest::addColumn<QString>("text");
        // The last two characters are there because encoders differ on them: the circled digit is
        // not in the basic JIS X 0208 set but comes from vendor extensions, so a strict table
        // would refuse it.
        const QString japanese = QString::fromUtf8("日本語、ひらがな、カタカナ。「引用」※①");
        QTest::newRow("Shift-JIS: fullwidth tilde, yen-free ASCII, half-width kana")
            << Codeset::ShiftJis << japanese + QString::fromUtf8("\n～ ~ \\ ｱｲｳ\n");
        QTest::newRow("EUC-JP") << Codeset::EucJp << japanese + QStringLiteral("\nabc");
        // ISO-2022-JP switches between character sets with escape sequences. Japanese, then ASCII,
        // then Japanese again makes the encoder switch there and back.
        QTest::newRow("ISO 2022-JP") << Codeset::Iso2022Jp << japanese + QStringLiteral("\nabc\n") + japanese;
        QTest::newRow("UTF-8 Bom: text starting with U+FEFF keeps it behind the mark")
            << Codeset::Utf8Bom << QChar(0xFEFF) + QString::fromUtf8("先頭");
        QTest::newRow("UTF-16BE: emoji") << Codeset::Utf16Be << QString::fromUtf8("😀\n😀");
        QTest::newRow("UTF-32LE: outside the BMP") << Codeset::Utf32Le << QString::fromUtf8("𠮷野家\n😀");
        QTest::newRow("empty text") << Codeset::ShiftJis << QString();
    }

    void encodableTextIsNotReported()
    {
        QFETCH(Codeset, codeset);
        QFETCH(QString, text);
        QVERIFY(!DocumentWriter::findUnencodable(text, TextFormat{codeset, LineBreak::LF}).any());
        const QString path = fresh(QStringLiteral("e.txt"));
        SaveRequest request = requestFor(path, text, TextFormat{codeset, LineBreak::LF});
        const SaveResult result = DocumentWriter(numberedBesideFile()).save(request);
        QVERIFY2(result.saved(), qPrintable(result.message()));
        // Not being reported is only half of the promise: reading the file back must give the same
        // text. For the row that starts with U+FEFF this means that the decoder removes one mark
        // and leaves the second one as text.
        QCOMPARE(TextDecoder::decodeAll(readFile(path), codeset), text);
    }

    // A text that does not suit the code at all: the search stops and says
    // there are more.
    void manyUnencodableCharacters()
    {
        // U+20AC, which Shift-JIS lacks, 3000 times on the first line. The long run without any
        // encodable character makes the search give up early.
        const QString text = QString(3000, QChar(0x20AC)) + QStringLiteral("\nend");
        const UnencodableReport report = DocumentWriter::findUnencodable(text, TextFormat{Codeset::ShiftJis, LineBreak::CRLF});
        QVERIFY(report.countIsLowerBound);
        QCOMPARE(report.listed.size(), UnencodableReport::MaxListed);
        QVERIFY(report.count >= UnencodableReport::MaxListed);
        // The characters stand side by side from column 1, so the last one listed must be in
        // column MaxListed. This shows that the list has the first ones in order, without gaps or
        // repeats. The count itself is checked only from below, since it depends on where the
        // search stops.
        QCOMPARE(report.listed.last().column, UnencodableReport::MaxListed);
    }

    void writeFailures_data()
    {
        QTest::addColumn<QString>("layout");  // what stands in the way
        QTest::addColumn<QString>("reason");  // part of the message
        // The plain literals are stored as QString by an overload of Qt Test's stream operator.
        // Other values must have exactly the type of their column, which is why the tables here
        // cast with int() and qint64().
        QTest::newRow("folder missing") << "missing" << QString::fromUtf8("フォルダがありません");
        QTest::newRow("folder is a regular file") << "file" << QString::fromUtf8("フォルダがありません");
        QTest::newRow("target is a folder") << "folder" << QString::fromUtf8("同じ名前のフォルダ");
        QTest::newRow("loop of links") << "loop" << QString::fromUtf8("エラー");
    }

    void writeFailures()
    {
        QFETCH(QString, layout);
        QFETCH(QString, reason);
        // Only the folder is used; the file "x" is never made, so the folder is empty until the
        // layout is built.
        const QString base = QFileInfo(fresh(QStringLiteral("x"))).path();
        QString path;
        if (layout == QLatin1String("missing")) {
            path = base + QStringLiteral("/gone/a.txt");
        } else if (layout == QLatin1String("file")) {
            QVERIFY(writeFile(base + QStringLiteral("/plain"), "not a folder"));
            path = base + QStringLiteral("/plain/a.txt");
        } else if (layout == QLatin1String("folder")) {
            path = base + QStringLiteral("/a.txt");
            QVERIFY(QDir().mkdir(path));
        } else {
            // Two links that point at each other. Following either one never reaches a file, and
            // the system gives up with an error, so the writer must not loop or take the link for
            // a new file.
            path = base + QStringLiteral("/a.txt");
            QVERIFY(QFile::link(base + QStringLiteral("/b.txt"), path));
            QVERIFY(QFile::link(path, base + QStringLiteral("/b.txt")));
        }
        // Taken after the layout is in place, so the comparison at the end covers exactly what the
        // save itself adds or removes.
        const QStringList before = entries(base);
        SaveRequest request = requestFor(path, QStringLiteral("text"), TextFormat{Codeset::Utf8, LineBreak::LF}, true);
        const SaveResult result = DocumentWriter(numberedBesideFile()).save(request);
        QCOMPARE(result.status, SaveResult::WriteFailed);
        QVERIFY2(result.message().contains(reason), qPrintable(result.message()));
        // Besides the reason, the message must tell the user that the edits are not saved yet.
        QVERIFY(result.message().contains(QStringLiteral("編集内容はまだ保存されていません")));
        QCOMPARE(entries(base), before);
    }

    // A file-size limit on the process stands in for a full disk: the
    // write fails with EFBIG half-way, and the previous file stays whole
    // under its name, without a backup taken or a staged file left.
    void fullDiskKeepsThePreviousFile()
    {
        const QString path = fresh(QStringLiteral("big.txt"));
        const QByteArray previous(2000, 'p');
        QVERIFY(writeFile(path, previous));
        // 200 KiB of ASCII is 204800 bytes in UTF-8, well beyond the limit of 65536, so the write
        // starts and then fails. The previous 2000 bytes fit under the limit; a missing backup
        // therefore comes from the order of the writer's steps and not from the limit.
        const QString text = QString(200 * 1024, QLatin1Char('n'));

        const int code = inChild([&] {
            // By default SIGXFSZ ends the process when it writes beyond the limit. Ignored, it
            // lets the write return an error, which is what the writer has to handle.
            std::signal(SIGXFSZ, SIG_IGN);
            // Both the soft and the hard limit are lowered, and an ordinary process cannot raise
            // the hard one again. This is done in the child so that the test process keeps its own
            // limits.
            struct rlimit limit = {64 * 1024, 64 * 1024};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return 91;
            SaveRequest request = requestFor(path, text, TextFormat{Codeset::Utf8, LineBreak::LF}, true);
            const SaveResult result = DocumentWriter(numberedBesideFile()).save(request);
            if (result.status != SaveResult::WriteFailed)
                return 10 + int(result.status);
            return result.detail.contains(QString::fromUtf8("上限")) ? 0 : 20;
        });
        QCOMPARE(code, 0);
        QCOMPARE(readFile(path), previous);
        // The folder holds the old file and nothing else, so the half-written copy was removed
        // after the failure.
        QCOMPARE(entries(QFileInfo(path).path()), QStringList{QStringLiteral("big.txt")});
    }

    void permissionsStopAUser_data()
    {
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<bool>("fileWritable");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        // A file the user may write in a folder closed to new files can only
        // be written in place, which the save asks about first.
        QTest::newRow("read-only folder") << false << true << int(SaveResult::InPlaceOnly)
                                          << QString::fromUtf8("ファイルを作る権限がありません");
        QTest::newRow("read-only file in a writable folder")
            << true << false << int(SaveResult::WriteFailed) << QString::fromUtf8("書き込み禁止");
    }

    // Run as an ordinary user (root drops to "nobody" in a child process),
    // since permissions do not stop root.
    void permissionsStopAUser()
    {
        QFETCH(bool, folderWritable);
        QFETCH(bool, fileWritable);
        QFETCH(int, status);
        QFETCH(QString, reason);
        QTemporaryDir open(QDir::tempPath() + QStringLiteral("/tavrin-perm-XXXXXX"));
        // 0x7777 is hexadecimal and made of Qt's flags, read, write and execute for owner, user,
        // group and others. It is not the octal mode of chmod(). QTemporaryDir makes the folder
        // for its owner only, and the child running as nobody could not even enter it.
        QVERIFY(QFile::setPermissions(open.path(), QFileDevice::Permissions(0x7777)));
        const QString folder = open.path() + QStringLiteral("/f");
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + QStringLiteral("/a.txt");
        QVERIFY(writeFile(path, "previous"));
        if (geteuid() == 0) {
            // Only root may give a file away, hence the condition. Without root the file already
            // belongs to the user who will save it.
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        }
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), fileWritable ? 0644 : 0444), 0);
        // The folder is closed last: for a user who is not root, neither the file nor a change to
        // the listing could be made in it afterwards.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), folderWritable ? 0777 : 0555), 0);

        const int code = inChild(
            [&] {
                SaveRequest request = requestFor(path, QStringLiteral("new"), TextFormat{Codeset::Utf8, LineBreak::LF}, true);
                const SaveResult result = DocumentWriter(numberedBesideFile()).save(request);
                if (result.status != status)
                    return 10 + int(result.status);
                return result.message().contains(reason) ? 0 : 20;
            },
            true);
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        // The folder was opened again just before this check. A failed comparison leaves the
        // function at once, and a folder still closed could then not be emptied by QTemporaryDir
        // when the test runs as an ordinary user.
        QCOMPARE(code, 0);
        QCOMPARE(readFile(path), QByteArray("previous"));
        QCOMPARE(entries(folder), QStringList{QStringLiteral("a.txt")});
    }

    // A file the user may write, in a folder owned by root where the user
    // may not make files: no copy can be made beside it, so the save asks
    // whether to write the file where it is. No leaves it; Yes rewrites the
    // same file (its owner and mode stay), cut to the new length. A backup
    // goes to the backup subfolder when that takes files; beside the file
    // none can be made.
    void aFileInAFolderClosedToNewFilesIsWrittenInPlace_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("subfolder");  // the user's own backup folder in the closed one
        QTest::addColumn<qint64>("sizeLimit");   // a file-size limit on the save, 0 for none
        QTest::newRow("no leaves the file") << int(QMessageBox::No) << QString() << qint64(0);
        QTest::newRow("yes writes it in place, no backup") << int(QMessageBox::Yes) << QString() << qint64(0);
        QTest::newRow("yes writes it in place, backup in the subfolder")
            << int(QMessageBox::Yes) << QStringLiteral("bak") << qint64(0);
        QTest::newRow("yes, cut short by the file-size limit") << int(QMessageBox::Yes) << QString() << qint64(4096);
        // The old bytes live on only in the backup.
        QTest::newRow("yes, cut short, backup in the subfolder")
            << int(QMessageBox::Yes) << QStringLiteral("bak") << qint64(4096);
    }

    void aFileInAFolderClosedToNewFilesIsWrittenInPlace()
    {
        QFETCH(int, answer);
        QFETCH(QString, subfolder);
        QFETCH(qint64, sizeLimit);
        const ClosedFolder closed;
        // The case needs a folder owned by one user with a file owned by another, which cannot be
        // set up without root.
        if (!closed.made())
            QSKIP("only root can make a folder of root's with a file of the user nobody");
        const QString folder = closed.path();
        const QString path = folder + QStringLiteral("/w.txt");
        // These 43 bytes are longer than the 4 bytes of "new\n". A write in place that did not cut
        // the file to its new length would leave 39 old bytes at the end, which the comparison of
        // the content would show.
        const QByteArray previous("the previous text, longer than the new one\n");
        QVERIFY(closed.addUsersFile(QStringLiteral("w.txt"), previous, 0640));
        if (!subfolder.isEmpty())
            QVERIFY(closed.addUsersFolder(subfolder));
        // Keeps the inode number for later. The same number after the save is the proof that the
        // file was rewritten and not replaced by a new one under its name.
        struct stat before;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        const QStringList entriesBefore = entries(folder);
        BackupSettings settings = numberedBesideFile();
        settings.subfolder = subfolder;
        // For a limit of 4096 the text is 8192 bytes, so the write must fail half-way. The
        // previous text is far below the limit, and its backup can still be made.
        const QString text = sizeLimit > 0 ? QString(int(sizeLimit) * 2, QLatin1Char('n')) : QStringLiteral("new\n");
        const QString backup = folder + QLatin1Char('/') + subfolder + QStringLiteral("/w.txt.bak.1");

        // Each exit code names the step that failed: 10 + status for a first answer other than the
        // question, 30 to 33 for what the question says or the file holds then, 40 and above for
        // the second save, 91 for the limit itself.
        const int code = inChild(
            [&] {
                SaveRequest request = requestFor(path, text, TextFormat{Codeset::Utf8, LineBreak::LF}, true);
                const DocumentWriter writer(settings);
                const SaveResult asked = writer.save(request);
                if (asked.status != SaveResult::InPlaceOnly)
                    return 10 + int(asked.status);
                const QString question = asked.question();
                if (!question.contains(path) || !question.contains(QStringLiteral("直接書き換え"))
                    || !question.contains(QStringLiteral("途中で失敗")))
                    return 30;
                if (!asked.asksToSaveAnyway())
                    return 31;
                // The question must tell what a failure would cost: either that no backup can be
                // made, or the folder the backup will go to.
                const bool backupThere = subfolder.isEmpty() ? question.contains(QStringLiteral("バックアップも作れません"))
                                                             : question.contains(folder + QLatin1Char('/') + subfolder);
                if (!backupThere)
                    return 32;
                if (readFile(path) != previous)
                    return 33;
                if (answer == QMessageBox::No)
                    return 0;
                // The limit is set only after the question, so the first save runs under normal
                // conditions and its answer does not depend on the limit.
                if (sizeLimit > 0) {
                    std::signal(SIGXFSZ, SIG_IGN);
                    struct rlimit limit = {rlim_t(sizeLimit), rlim_t(sizeLimit)};
                    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                        return 91;
                }
                // allowAnyway() gives back the request with the allowance for the reason just
                // asked about, so the repeated save differs from the first in nothing else.
                const SaveResult saved = writer.save(asked.allowAnyway(request));
                if (sizeLimit > 0) {
                    // A write in place has no old file to fall back on. The failure must therefore
                    // be told together with its reason, with the warning that the file may be
                    // damaged, and with the path of the backup if there is one.
                    if (saved.status != SaveResult::WriteFailed)
                        return 40 + int(saved.status);
                    if (!subfolder.isEmpty() && !saved.message().contains(backup))
                        return 51;
                    return saved.message().contains(QStringLiteral("上限"))
                            && saved.message().contains(QStringLiteral("壊れている"))
                        ? 0
                        : 50;
                }
                return saved.saved() ? 0 : 60 + int(saved.status);
            },
            true);
        QCOMPARE(code, 0);

        struct stat after;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        // Always the same file, its owner and mode as they were.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, uid_t(65534));
        QCOMPARE(int(after.st_mode & 07777), 0640);
        // The listing is the same for every answer: a backup may appear inside the subfolder but
        // nothing new beside the file. After a cut-short write the content is deliberately not
        // compared, since it is only known to be incomplete.
        QCOMPARE(entries(folder), entriesBefore);
        if (answer == QMessageBox::No) {
            QCOMPARE(readFile(path), previous);
        } else if (sizeLimit == 0) {
            QCOMPARE(readFile(path), text.toUtf8());
        }
        // Applies to the cut-short row as well, where the backup is the only whole copy of the old
        // text. Its owner and mode match the file's, so that a 0640 file does not become readable
        // to others through its backup.
        if (!subfolder.isEmpty() && answer == QMessageBox::Yes) {
            QCOMPARE(readFile(backup), previous);
            QCOMPARE(::stat(QFile::encodeName(backup).constData(), &after), 0);
            QCOMPARE(after.st_uid, uid_t(65534));
            QCOMPARE(int(after.st_mode & 07777), 0640);
        } else if (!subfolder.isEmpty()) {
            QCOMPARE(entries(folder + QLatin1Char('/') + subfolder), QStringList());
        }
    }

    // The subfolder for backups is blocked by a file and the fallback name
    // beside the file is a folder: the save stops with the editor's message,
    // the file unchanged; saving without backup then works.
    void backupFailureStopsTheSave()
    {
        const QString path = fresh(QStringLiteral("a.txt"));
        const QString folder = QFileInfo(path).path();
        QVERIFY(writeFile(path, "previous"));
        // A regular file named like the subfolder makes it impossible to create or use that
        // folder, and the writer turns to a backup beside the file.
        QVERIFY(writeFile(folder + QStringLiteral("/bak"), "a file where the backup folder would be"));
        // The fallback name is taken by a folder that is not empty, so a rename cannot put a file
        // in its place. Both places for a backup are now blocked.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("/a.txt.bak/inside")));
        const QStringList before = entries(folder);

        BackupSettings settings;
        settings.numbered = false;
        settings.subfolder = QStringLiteral("bak");
        SaveRequest request = requestFor(path, QStringLiteral("new"), TextFormat{Codeset::Utf8, LineBreak::LF}, true);
        const DocumentWriter writer(settings);
        const SaveResult refused = writer.save(request);
        // Without the backup the save must stop before it replaces the file, since the old content
        // would otherwise be gone with no copy.
        QCOMPARE(refused.status, SaveResult::BackupFailed);
        QCOMPARE(refused.message(),
            QString::fromUtf8(" %1\n　　　　　　↓　　　　　\n %2\nリネーム失敗しました。").arg(path, path + QStringLiteral(".bak")));
        QVERIFY(refused.question().startsWith(refused.message()));
        QCOMPARE(readFile(path), QByteArray("previous"));
        QCOMPARE(entries(folder), before);

        // This is how the user's consent is passed on here: the request is repeated with the
        // backup off. The result then has an empty backupPath, so that no backup is announced.
        request.backup = false;
        const SaveResult saved = writer.save(request);
        QVERIFY2(saved.saved(), qPrintable(saved.message()));
        QVERIFY(saved.backupPath.isEmpty());
        QCOMPARE(readFile(path), QByteArray("new"));
    }

    // A save of the document's own file compares the file with the stamp
    // it was loaded or last saved with: another program's change stops the
    // save before anything is written, until the request allows it.
    void anotherProgramsChangeStopsTheSave_data()
    {
        QTest::addColumn<int>("change");
        for (const OutsideChange::Kind kind : {OutsideChange::None, OutsideChange::Appended, OutsideChange::OlderFile,
                 OutsideChange::RenamedSameTimeAndSize})
            QTest::newRow(OutsideChange::name(kind)) << int(kind);
    }

    void anotherProgramsChangeStopsTheSave()
    {
        QFETCH(int, change);
        const QString path = fresh(QStringLiteral("c.txt"));
        const QString folder = QFileInfo(path).path();
        QVERIFY(OutsideChange::prepare(path, "loaded\n"));
        SaveRequest request = requestFor(path, QStringLiteral("mine\n"), TextFormat{Codeset::Utf8, LineBreak::LF}, true);
        // The stamp is taken before the outside change, as an editor would take it while loading.
        // Taken later, it would already describe the changed file and there would be nothing to
        // find.
        request.expected = FileStamp::of(path);
        // Returns what the file holds afterwards, so the later checks work for each kind of change
        // without knowing it. For None this is still the loaded content, and the save must pass
        // without any allowance.
        const QByteArray outside = OutsideChange::apply(OutsideChange::Kind(change), path, "loaded\n");
        QVERIFY(!outside.isEmpty());
        const DocumentWriter writer(numberedBesideFile());

        if (change != OutsideChange::None) {
            const QStringList before = entries(folder);
            const SaveResult refused = writer.save(request);
            QCOMPARE(refused.status, SaveResult::ChangedOnDisk);
            QVERIFY(refused.message().contains(path));
            QVERIFY(refused.question().startsWith(refused.message()));
            QCOMPARE(readFile(path), outside);
            QCOMPARE(entries(folder), before);
            request.allowChangedOnDisk = true;
        }
        const SaveResult saved = writer.save(request);
        QVERIFY2(saved.saved(), qPrintable(saved.message()));
        QCOMPARE(readFile(path), QByteArray("mine\n"));
        // Even when the user overwrites another program's text, that text must survive in the
        // backup; what is backed up is the file on disk and not what was loaded.
        QCOMPARE(readFile(path + QStringLiteral(".bak.1")), outside);
        // The stamp of the save is what the next save compares with.
        QCOMPARE(saved.stamp, FileStamp::of(path));
        // The allowance is taken back so that the next save passes only if the stamp from the last
        // result matches the file. Otherwise an editor would ask about its own save.
        request.allowChangedOnDisk = false;
        request.expected = saved.stamp;
        request.text = QStringLiteral("again\n");
        QVERIFY(writer.save(request).saved());
        QCOMPARE(readFile(path), QByteArray("again\n"));
    }

    // Another save of the file holds it (another editor, or mekkel) and
    // puts its new file in place meanwhile: this save waits for it, then
    // finds that change and asks, instead of both reporting saved and one
    // text being lost.
    void aSaveWaitsForAnotherSaveOfTheSameFile()
    {
        const QString path = fresh(QStringLiteral("two.txt"));
        QVERIFY(writeFile(path, "loaded\n"));
        SaveRequest request = requestFor(path, QStringLiteral("mine\n"), TextFormat{Codeset::Utf8, LineBreak::LF}, true);
        request.expected = FileStamp::of(path);

        // The other save: it holds the file's lock, commits, then lets go.
        const int held = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(held >= 0);
        // An flock() lock belongs to the open file and not to the process, so a second open of the
        // same file in this process has to wait as another program would. This allows the case to
        // run with a thread instead of a second process.
        QCOMPARE(::flock(held, LOCK_EX), 0);
        const QString theirs = path + QStringLiteral(".theirs");
        QVERIFY(writeFile(theirs, "theirs, saved at the same moment\n"));
        // The thread keeps the lock for 300 ms, renames the other text over the path and only then
        // closes the descriptor, which frees the lock. In the reverse order the save could go
        // ahead before the change was there. It uses the case's variables by reference, so it must
        // have ended before the function returns.
        QThread* other = QThread::create([&] {
            QThread::msleep(300);
            ::rename(QFile::encodeName(theirs).constData(), QFile::encodeName(path).constData());
            ::close(held);
        });
        other->start();
        const SaveResult result = DocumentWriter(numberedBesideFile()).save(request);
        QVERIFY(other->wait(20000));
        delete other;
        // The lock that was waited for is on the old file, while the name now leads to a new one.
        // The status shows that the writer compares what the name leads to after the wait, and not
        // the file it first opened.
        QCOMPARE(int(result.status), int(SaveResult::ChangedOnDisk));
        QCOMPARE(readFile(path), QByteArray("theirs, saved at the same moment\n"));
        QVERIFY(!QFile::exists(path + QStringLiteral(".bak.1")));
    }

    // A copy that must be a new file (the edited text kept before a reload)
    // never writes through a link or over a file under its name.
    void aNewFileOnlyNeverReplacesOrFollows_data()
    {
        QTest::addColumn<bool>("link");
        QTest::newRow("a link to another file") << true;
        QTest::newRow("an earlier file") << false;
    }

    void aNewFileOnlyNeverReplacesOrFollows()
    {
        QFETCH(bool, link);
        const QString path = fresh(QStringLiteral("copy.txt"));
        const QString other = QFileInfo(path).path() + QStringLiteral("/other.txt");
        QVERIFY(writeFile(other, "other\n"));
        if (link)
            QVERIFY(QFile::link(QStringLiteral("other.txt"), path));
        else
            QVERIFY(writeFile(path, "earlier\n"));
        SaveRequest request = requestFor(path, QStringLiteral("edited\n"));
        request.newFileOnly = true;
        // With newFileOnly a taken name is a refusal in itself. The two rows matter separately: an
        // ordinary save would follow the link and write other.txt, or replace the earlier file.
        const SaveResult refused = DocumentWriter(numberedBesideFile()).save(request);
        QVERIFY(!refused.saved());
        QVERIFY(!refused.message().isEmpty());
        QCOMPARE(readFile(other), QByteArray("other\n"));
        QCOMPARE(QFileInfo(path).isSymLink(), link);
        if (!link)
            QCOMPARE(readFile(path), QByteArray("earlier\n"));

        // Removes the link itself and not its target. The same request then succeeds, which shows
        // that the taken name was the only obstacle.
        QVERIFY(QFile::remove(path));
        const SaveResult saved = DocumentWriter(numberedBesideFile()).save(request);
        QVERIFY2(saved.saved(), qPrintable(saved.message()));
        QCOMPARE(readFile(path), QByteArray("edited\n"));
    }

    // A file that vanished since it was loaded is written anew.
    void aVanishedFileIsNoChange()
    {
        const QString path = fresh(QStringLiteral("v.txt"));
        QVERIFY(writeFile(path, "loaded\n"));
        SaveRequest request = requestFor(path, QStringLiteral("mine\n"), TextFormat{Codeset::Utf8, LineBreak::LF}, true);
        request.expected = FileStamp::of(path);
        QVERIFY(QFile::remove(path));
        // The expected stamp has no file to be compared with. That must not count as another
        // program's change, because there is no foreign text that could be lost, and refusing
        // would keep the user from saving the last copy.
        QVERIFY(DocumentWriter(numberedBesideFile()).save(request).saved());
        QCOMPARE(readFile(path), QByteArray("mine\n"));
    }

    // Whether to write at all comes first: with another program's change
    // and a second reason to ask, the change is what the first answer is
    // about; once it is allowed, the other reason is asked.
    void aChangedFileIsAskedAboutFirst_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("then");
        QTest::newRow("unencodable character") << QStringLiteral("unencodable") << int(SaveResult::Unencodable);
        QTest::newRow("undecodable bytes") << QStringLiteral("undecodable") << int(SaveResult::Undecodable);
        QTest::newRow("untold line breaks of several kinds") << QStringLiteral("mixed line breaks")
                                                             << int(SaveResult::MixedLineBreaks);
        QTest::newRow("hard link") << QStringLiteral("link") << int(SaveResult::HardLinked);
        QTest::newRow("no write permission bit") << QStringLiteral("read-only") << int(SaveResult::ReadOnlyFile);
    }

    void aChangedFileIsAskedAboutFirst()
    {
        QFETCH(QString, reason);
        QFETCH(int, then);
        // A user without the right to write gets WriteFailed and no question, so the order of
        // questions can be tested here only as root.
        if (reason == QStringLiteral("read-only") && geteuid() != 0)
            QSKIP("only root may write a file without write bits; a user is refused before any question");
        const QString path = fresh(QStringLiteral("first.txt"));
        QVERIFY(OutsideChange::prepare(path, "loaded\n"));
        // Shift-JIS is chosen so that the row with U+00E9 has a character the code lacks. The text
        // "mine" can be encoded, so the other rows have no second reason by accident.
        SaveRequest request = requestFor(path, QStringLiteral("mine\n"), TextFormat{Codeset::ShiftJis, LineBreak::LF}, true);
        request.expected = FileStamp::of(path);
        const QByteArray outside = OutsideChange::apply(OutsideChange::Appended, path, "loaded\n");
        QVERIFY(!outside.isEmpty());
        if (reason == QStringLiteral("unencodable"))
            request.text = QString::fromUtf8("caf\u00e9\n");
        else if (reason == QStringLiteral("undecodable"))
            request.undecodedBytes = 2;
        else if (reason == QStringLiteral("mixed line breaks")) {
            // The tally counts one CRLF and one LF, which stands for a file loaded with several
            // kinds of break that the user has not been told about.
            LineBreakTally loaded;
            loaded.addText(QStringLiteral("a\r\nb\n"));
            request.untoldMixedLineBreaks = loaded;
        }
        else if (reason == QStringLiteral("link"))
            QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(path + QStringLiteral(".2")).constData()), 0);
        else
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        const DocumentWriter writer(numberedBesideFile());

        const SaveResult first = writer.save(request);
        QCOMPARE(int(first.status), int(SaveResult::ChangedOnDisk));
        // Only this one allowance is given. An allowance that covered every question at once would
        // let the second save through, and the user would never hear of the second reason.
        request.allowChangedOnDisk = true;
        const SaveResult second = writer.save(request);
        QCOMPARE(int(second.status), then);
        // Two questions were asked and neither was answered with a final yes, so the other
        // program's text is still in place.
        QCOMPARE(readFile(path), outside);
    }

    // A file without any write permission bit is read-only for root too:
    // its word says so, and a save asks before it writes; the file keeps
    // its bits.
    void noWriteBitIsReadOnlyForEveryUser_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("0444") << 0444 << true;
        QTest::newRow("0555") << 0555 << true;
        QTest::newRow("0644") << 0644 << false;
        QTest::newRow("0200 write-only") << 0200 << false;
    }

    void noWriteBitIsReadOnlyForEveryUser()
    {
        QFETCH(int, mode);
        QFETCH(bool, readOnly);
        const QString path = fresh(QStringLiteral("ro.txt"));
        QVERIFY(writeFile(path, "previous"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        // The word is read before the save and handed back with the request, as the editor does
        // with the word it recorded at load.
        const uint word = FileAttributes::read(path);
        QCOMPARE(bool(word & FileAttributes::ReadOnly), readOnly);

        SaveRequest request = requestFor(path, QStringLiteral("new"), TextFormat{Codeset::Utf8, LineBreak::LF}, true);
        request.attributes = word;
        const DocumentWriter writer(numberedBesideFile());
        SaveResult result = writer.save(request);
        if (readOnly) {
            // For an ordinary user the missing write bit is a plain refusal. Root could write in
            // spite of it, so only root gets the question and goes on to the second save.
            if (geteuid() != 0) {
                QCOMPARE(int(result.status), int(SaveResult::WriteFailed));
                QCOMPARE(readFile(path), QByteArray("previous"));
                return;
            }
            QCOMPARE(int(result.status), int(SaveResult::ReadOnlyFile));
            QVERIFY(result.question().startsWith(path + QStringLiteral("\nは読み取り専用のファイルです")));
            QCOMPARE(readFile(path), QByteArray("previous"));
            QCOMPARE(entries(QFileInfo(path).path()), QStringList{QStringLiteral("ro.txt")});
            request = result.allowAnyway(request);
            result = writer.save(request);
        }
        QVERIFY2(result.saved(), qPrintable(result.message()));
        QCOMPARE(readFile(path), QByteArray("new"));
        // The mode is the same after the save, also for 0444 and 0555, so consent to one save does
        // not make the file writable. The next save would ask again.
        QCOMPARE(int(modeOf(path)), mode);
    }

    // The rename gives the name a new file, so the other names of a file
    // with hard links would keep the old text unsaid: the save asks, and
    // once the name stands alone it does not ask again.
    void hardLinksAreToldBeforeTheSave()
    {
        const QString path = fresh(QStringLiteral("linked.txt"));
        const QString other = QFileInfo(path).path() + QStringLiteral("/other-name.txt");
        QVERIFY(writeFile(path, "shared"));
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
        const QStringList before = entries(QFileInfo(path).path());
        SaveRequest request = requestFor(path, QStringLiteral("new"), TextFormat{Codeset::Utf8, LineBreak::LF}, true);
        const DocumentWriter writer(numberedBesideFile());

        const SaveResult asked = writer.save(request);
        QCOMPARE(int(asked.status), int(SaveResult::HardLinked));
        // Counts the names besides the one being saved: the file has two links, so one other.
        QCOMPARE(asked.otherLinks, 1);
        QVERIFY(asked.question().contains(QStringLiteral("ハードリンク")));
        QCOMPARE(entries(QFileInfo(path).path()), before);
        QCOMPARE(readFile(path), QByteArray("shared"));

        const SaveResult saved = writer.save(asked.allowAnyway(request));
        QVERIFY2(saved.saved(), qPrintable(saved.message()));
        QCOMPARE(readFile(path), QByteArray("new"));
        // The other name keeps the old file, which is the effect the question warned of.
        QCOMPARE(readFile(other), QByteArray("shared"));

        // The original request is used, without the allowance. The saved name now belongs to a new
        // file with a single link, so there is nothing left to ask.
        request.text = QStringLiteral("again");
        QVERIFY(writer.save(request).saved());
        QCOMPARE(readFile(path), QByteArray("again"));
    }

    // Another user's writable file in a folder open to all (mode 1777, as
    // /tmp): a copy of this user's cannot take its owner and group, so the
    // save asks, as for a folder closed to new files, whether to rewrite
    // the file where it is. The question changes nothing; Yes keeps the
    // file, its owner and its mode, and backs up a copy beside it.
    void aFileWhoseOwnerACopyCannotTakeIsWrittenInPlace_data()
    {
        QTest::addColumn<bool>("numbered");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("usersOwn");  // the user's file, of a group the user is not in
        QTest::newRow("numbered, no") << true << int(QMessageBox::No) << false;
        QTest::newRow("numbered, yes") << true << int(QMessageBox::Yes) << false;
        QTest::newRow("unnumbered, no") << false << int(QMessageBox::No) << false;
        QTest::newRow("unnumbered, yes") << false << int(QMessageBox::Yes) << false;
        QTest::newRow("the user's file of another group, no") << true << int(QMessageBox::No) << true;
        QTest::newRow("the user's file of another group, yes") << true << int(QMessageBox::Yes) << true;
    }

    void aFileWhoseOwnerACopyCannotTakeIsWrittenInPlace()
    {
        QFETCH(bool, numbered);
        QFETCH(int, answer);
        QFETCH(bool, usersOwn);
        if (geteuid() != 0)
            QSKIP("only root can give the folder a file of another user's");
        QTemporaryDir shared(QDir::tempPath() + QStringLiteral("/tavrin-shared-XXXXXX"));
        QVERIFY(QFile::setPermissions(shared.path(), QFileDevice::Permissions(0x7777)));
        // Mode 1777 adds the sticky bit: anyone may make files in the folder, but an entry may be
        // renamed or removed only by its owner, the folder's owner or root. The child can thus
        // make a copy beside the file but not put it in the file's place. Qt's permission flags
        // have no sticky bit, so chmod() sets it.
        QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
        const QString path = shared.path() + QStringLiteral("/shared.txt");
        const QByteArray previous("the previous text\n");
        QVERIFY(writeFile(path, previous));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        // The file now belongs to the saving user but to group 0. A user cannot give a file to a
        // group without being a member, so a copy would lose the group even though the owner would
        // match.
        if (usersOwn)
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 0), 0);
        // The user's own earlier backup, which only a new backup replaces.
        const QString plainBackup = path + QStringLiteral(".bak");
        if (!numbered) {
            QVERIFY(writeFile(plainBackup, "earlier\n"));
            // Given to nobody because of the sticky bit: the child could not replace a backup that
            // belongs to root.
            QCOMPARE(::chown(QFile::encodeName(plainBackup).constData(), 65534, 65534), 0);
        }
        struct stat before;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        const QStringList entriesBefore = entries(shared.path());
        BackupSettings settings = numberedBesideFile();
        settings.numbered = numbered;

        const int code = inChild(
            [&] {
                const SaveRequest request = requestFor(path, QStringLiteral("new\n"), TextFormat{Codeset::Utf8, LineBreak::LF}, true);
                const DocumentWriter writer(settings);
                const SaveResult asked = writer.save(request);
                if (asked.status != SaveResult::OwnerNotKept)
                    return 10 + int(asked.status);
                const QString question = asked.question();
                if (!question.contains(path) || !question.contains(QStringLiteral("所有者"))
                    || !question.contains(QStringLiteral("直接書き換え")) || !asked.asksToSaveAnyway())
                    return 30;
                // The whole listing is compared too, since a trial copy made to find out about the
                // owner must be gone by the time the question is asked.
                if (readFile(path) != previous || entries(shared.path()) != entriesBefore)
                    return 31;
                if (answer == QMessageBox::No)
                    return 0;
                const SaveResult saved = writer.save(asked.allowAnyway(request));
                return saved.saved() ? 0 : 40 + int(saved.status);
            },
            true);
        QCOMPARE(code, 0);

        struct stat after;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &after), 0);
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
        QCOMPARE(int(after.st_mode & 07777), 0666);
        // A link count of 1 shows that the backup is a copy. If it were a second name of the same
        // file, the write in place would change the backup along with the file.
        QCOMPARE(int(after.st_nlink), 1);
        if (answer == QMessageBox::No) {
            QCOMPARE(readFile(path), previous);
            QCOMPARE(entries(shared.path()), entriesBefore);
            if (!numbered)
                QCOMPARE(readFile(plainBackup), QByteArray("earlier\n"));
            // The checks after this are about a file that was written, and no question was
            // answered with yes in these rows.
            return;
        }
        QCOMPARE(readFile(path), QByteArray("new\n"));
        const QString backup = numbered ? path + QStringLiteral(".bak.1") : plainBackup;
        QCOMPARE(entries(shared.path()), (QStringList{QStringLiteral("shared.txt"), QFileInfo(backup).fileName()}));
        QCOMPARE(readFile(backup), previous);
    }

    // Another user's file with a second name: it can only be rewritten
    // where it is, which keeps both names, so the save asks about the
    // owner and not about the other name; Yes gives both names the text.
    void anotherUsersLinkedFileIsAskedAboutItsOwnerOnly()
    {
        if (geteuid() != 0)
            QSKIP("only root can give the folder a file of another user's");
        QTemporaryDir shared(QDir::tempPath() + QStringLiteral("/tavrin-shared-XXXXXX"));
        QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
        const QString path = shared.path() + QStringLiteral("/shared.txt");
        const QString other = shared.path() + QStringLiteral("/other.txt");
        QVERIFY(writeFile(path, "previous\n"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        // Gives the file two reasons to ask at once: an owner that a copy cannot take, and a
        // second name.
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);

        const int code = inChild(
            [&] {
                const SaveRequest request = requestFor(path, QStringLiteral("new\n"), TextFormat{Codeset::Utf8, LineBreak::LF}, true);
                const DocumentWriter writer(numberedBesideFile());
                const SaveResult asked = writer.save(request);
                if (asked.status != SaveResult::OwnerNotKept)
                    return 10 + int(asked.status);
                // A single consent must be enough. If the link were asked about as well, this save
                // would return another question and the child would end with a code from 40
                // upwards.
                const SaveResult saved = writer.save(asked.allowAnyway(request));
                return saved.saved() ? 0 : 40 + int(saved.status);
            },
            true);
        QCOMPARE(code, 0);
        QCOMPARE(readFile(path), QByteArray("new\n"));
        // Both names still lead to one file, so the new text shows under both.
        // hardLinksAreToldBeforeTheSave() has the opposite outcome, because there the file is
        // replaced.
        QCOMPARE(readFile(other), QByteArray("new\n"));
        QCOMPARE(readFile(path + QStringLiteral(".bak.1")), QByteArray("previous\n"));
    }

    // A backup of another user's file in a folder open to all (as the
    // compare program makes one) is a copy: a second name of that file
    // there is one this user could never remove again.
    void aBackupOfAnotherUsersFileInAStickyFolderIsACopy()
    {
        if (geteuid() != 0)
            QSKIP("only root can give the folder a file of another user's");
        QTemporaryDir shared(QDir::tempPath() + QStringLiteral("/tavrin-shared-XXXXXX"));
        QCOMPARE(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
        const QString path = shared.path() + QStringLiteral("/shared.txt");
        QVERIFY(writeFile(path, "previous\n"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);

        const int code = inChild(
            [&] {
                // Calls Backups directly, without a save around it, so the choice between a link
                // and a copy has to be made by the backup code itself.
                const BackupOutcome outcome = Backups(numberedBesideFile()).backup(path);
                return outcome.made ? 0 : 10;
            },
            true);
        QCOMPARE(code, 0);
        const QString backup = path + QStringLiteral(".bak.1");
        QCOMPARE(entries(shared.path()), (QStringList{QStringLiteral("shared.txt"), QStringLiteral("shared.txt.bak.1")}));
        QCOMPARE(readFile(backup), QByteArray("previous\n"));
        struct stat st;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        // A backup made as a hard link would raise the count to 2 and look right by name and
        // content, so only this check tells it from a copy.
        QCOMPARE(int(st.st_nlink), 1);
    }

    // A document reached through a link whose target climbs out of a linked
    // folder ("../") is the file that reading the path gives: the save
    // writes it, compares it with what was loaded, and backs it up beside
    // itself; the file that the target's text names beside the folder link
    // stays as it is, or is never made.
    void aSaveThroughALinkInALinkedFolderWritesTheFileReadThere_data()
    {
        QTest::addColumn<bool>("decoy");
        QTest::newRow("another file where the text leads") << true;
        QTest::newRow("nothing where the text leads") << false;
    }

    void aSaveThroughALinkInALinkedFolderWritesTheFileReadThere()
    {
        QFETCH(bool, decoy);
        // The canonical path is used because result.path is compared with a path built from it. If
        // the temporary folder were itself reached through a link, the two would differ as text
        // while naming the same file.
        const QString root = QFileInfo(QFileInfo(fresh(QStringLiteral("x"))).path()).canonicalFilePath();
        const QString real = root + QStringLiteral("/deep/x/l2/c");
        QVERIFY(LinkedFolders::make(root, "REAL\n", decoy));
        QVERIFY(LinkedFolders::addLink(root, QStringLiteral("a"), "../l2/c"));
        // The path goes through two links. The system takes "../l2/c" from the folder where the
        // link really lies, root/deep/x/l1, and arrives at root/deep/x/l2/c. Joining the text to
        // the path as typed would give root/l2/c, which is where the decoy is.
        const QString path = root + QStringLiteral("/l1/a");
        QCOMPARE(readFile(path), QByteArray("REAL\n"));

        SaveRequest request = requestFor(path, QStringLiteral("NEW\nREAL\n"), TextFormat{Codeset::Utf8, LineBreak::LF}, true);
        request.expected = FileStamp::of(path);
        const SaveResult result = DocumentWriter(numberedBesideFile()).save(request);
        QVERIFY2(result.saved(), qPrintable(result.message()));
        // The result names the real file and not the link, so the backup beside it and later
        // messages refer to the same place.
        QCOMPARE(result.path, real);
        QCOMPARE(readFile(path), QByteArray("NEW\nREAL\n"));
        QCOMPARE(readFile(real + QStringLiteral(".bak.1")), QByteArray("REAL\n"));
        QVERIFY(QFileInfo(root + QStringLiteral("/deep/x/l1/a")).isSymLink());
        // Nothing may appear in the folder that the plain text of the link leads to: no saved
        // file, no backup and no staged copy.
        QCOMPARE(entries(root + QStringLiteral("/l2")), decoy ? QStringList{QStringLiteral("c")} : QStringList());
        if (decoy)
            QCOMPARE(readFile(root + QStringLiteral("/l2/c")), LinkedFolders::Decoy);
    }

    // The file's extended attributes go over to the new file.
    void extendedAttributesAreCarriedOver()
    {
        const QString path = fresh(QStringLiteral("x.txt"));
        QVERIFY(writeFile(path, "old"));
        const QByteArray native = QFile::encodeName(path);
        // The value is stored as 6 bytes without a closing zero. File systems without support for
        // user attributes refuse the call, and then there is nothing to carry over and the case is
        // skipped.
        if (::setxattr(native.constData(), "user.tavrin.origin", "camera", 6, 0) != 0)
            QSKIP(qPrintable(QStringLiteral("the temporary folder keeps no user attributes: %1").arg(QString::fromLocal8Bit(strerror(errno)))));
        const SaveResult result = DocumentWriter(numberedBesideFile())
                                      .save(requestFor(path, QStringLiteral("new"), TextFormat{Codeset::Utf8, LineBreak::LF}, true));
        QVERIFY2(result.saved(), qPrintable(result.message()));
        QCOMPARE(readFile(path), QByteArray("new"));
        // Filled with zeros and larger than the value, so the 6 bytes read back are followed by a
        // zero and can be turned into a QByteArray without giving a length.
        char value[16] = {};
        QCOMPARE(int(::getxattr(native.constData(), "user.tavrin.origin", value, sizeof value)), 6);
        QCOMPARE(QByteArray(value), QByteArray("camera"));
    }

    // An attribute the user may read but not set (root put it there) cannot
    // go along: the save names it and asks; Yes saves without it.
    void anAttributeThatCannotGoAlongIsTold()
    {
        if (geteuid() != 0)
            QSKIP("needs root to give a file an attribute that its user cannot set");
        QTemporaryDir open(QDir::tempPath() + QStringLiteral("/tavrin-xattr-XXXXXX"));
        QVERIFY(QFile::setPermissions(open.path(), QFileDevice::Permissions(0x7777)));
        const QString path = open.path() + QStringLiteral("/a.txt");
        QVERIFY(writeFile(path, "previous"));
        const QByteArray native = QFile::encodeName(path);
        QCOMPARE(::chown(native.constData(), 65534, 65534), 0);
        // Attributes in the "security" namespace can be read by the file's owner but set only with
        // privileges. The file belongs to nobody, so the attribute is the single thing that a copy
        // made by the child lacks.
        if (::setxattr(native.constData(), "security.tavrintest", "v", 1, 0) != 0)
            QSKIP(qPrintable(QStringLiteral("the file system refuses security attributes: %1").arg(QString::fromLocal8Bit(strerror(errno)))));

        const int code = inChild(
            [&] {
                // The backup is off, so the listing in the child must show the one file alone and
                // the question can concern nothing but the attribute.
                SaveRequest request = requestFor(path, QStringLiteral("new"), TextFormat{Codeset::Utf8, LineBreak::LF}, false);
                const DocumentWriter writer(numberedBesideFile());
                const SaveResult asked = writer.save(request);
                if (asked.status != SaveResult::AttributesNotKept)
                    return 10 + int(asked.status);
                if (!asked.question().contains(QStringLiteral("security.tavrintest")))
                    return 30;
                if (readFile(path) != "previous" || entries(QFileInfo(path).path()) != QStringList{QStringLiteral("a.txt")})
                    return 31;
                // The request still has no other allowance, so this save passes only if the
                // attribute was the last open question.
                return writer.save(asked.allowAnyway(request)).saved() ? 0 : 32;
            },
            true);
        QCOMPARE(code, 0);
        QCOMPARE(readFile(path), QByteArray("new"));
    }

    // The longest names: the staged copy still finds a name beside the
    // file; a backup name too long for the system is said in words.
    void theLongestNames_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("backupFits");
        QTest::newRow("248 bytes") << 248 << true;
        // The backup's name adds the 6 bytes of ".bak.1". With the usual limit of 255 bytes for a
        // name, 249 + 6 = 255 just fits and 250 + 6 = 256 does not, so these two rows stand on
        // either side of the limit.
        QTest::newRow("249 bytes") << 249 << true;
        QTest::newRow("250 bytes") << 250 << false;
        QTest::newRow("255 bytes") << 255 << false;
    }

    void theLongestNames()
    {
        QFETCH(int, length);
        QFETCH(bool, backupFits);
        // The ending takes 4 of the bytes and the rest is ASCII, so the length in characters is
        // also the length in bytes that the file system counts.
        const QString name = QString(length - 4, QLatin1Char('n')) + QStringLiteral(".txt");
        const QString path = fresh(name);
        const QString folder = QFileInfo(path).path();
        QVERIFY(writeFile(path, "previous"));
        SaveRequest request = requestFor(path, QStringLiteral("new"), TextFormat{Codeset::Utf8, LineBreak::LF}, true);
        const DocumentWriter writer(numberedBesideFile());
        SaveResult result = writer.save(request);
        if (!backupFits) {
            QCOMPARE(result.status, SaveResult::BackupFailed);
            QVERIFY2(result.message().contains(QStringLiteral("ファイル名が長すぎて")), qPrintable(result.message()));
            QCOMPARE(readFile(path), QByteArray("previous"));
            QCOMPARE(entries(folder), QStringList{name});
            // With the backup off the same name can be saved, even at 255 bytes. The staged copy
            // therefore cannot be named by adding an ending to the full name, as that would exceed
            // the limit.
            request.backup = false;
            result = writer.save(request);
        }
        QVERIFY2(result.saved(), qPrintable(result.message()));
        QCOMPARE(readFile(path), QByteArray("new"));
        // Two entries are the file and its backup, one is the file alone. A staged copy left under
        // a shortened name would raise the number.
        QCOMPARE(entries(folder).size(), backupFits ? 2 : 1);
    }

    // A name the system refuses outright gets its reason in words.
    void aNameTooLongForTheSystem()
    {
        // At 256 bytes the name itself is over the limit, so no file can exist under it.
        // requestFor() leaves the backup off, so the failure is that of the write.
        const QString path = fresh(QString(256, QLatin1Char('n')));
        const SaveResult result = DocumentWriter().save(requestFor(path, QStringLiteral("new")));
        QCOMPARE(result.status, SaveResult::WriteFailed);
        QVERIFY2(result.message().contains(QStringLiteral("ファイル名が長すぎます")), qPrintable(result.message()));
    }

    void permissionBitsAreKept_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("0600") << 0600;
        QTest::newRow("0640") << 0640;
        QTest::newRow("0755 executable script") << 0755;
        // Under a common umask of 022 a newly made file could not have the group's write bit: 0664
        // would become 0644. The writer must therefore set the mode on the new file and not just
        // ask for it when creating it.
        QTest::newRow("0664 group-writable") << 0664;
    }

    void permissionBitsAreKept()
    {
        QFETCH(int, mode);
        const QString path = fresh(QStringLiteral("p.sh"));
        QVERIFY(writeFile(path, "old"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);
        SaveRequest request = requestFor(path, QStringLiteral("new"), TextFormat{Codeset::Utf8, LineBreak::LF}, true);
        const SaveResult result = DocumentWriter(numberedBesideFile()).save(request);
        QVERIFY2(result.saved(), qPrintable(result.message()));
        QCOMPARE(int(modeOf(path)), mode);
        QCOMPARE(readFile(path), QByteArray("new"));
    }

    void newFileGetsTheDefaultBits()
    {
        const QString path = fresh(QStringLiteral("n.txt"));
        SaveRequest request = requestFor(path, QStringLiteral("x"));
        QVERIFY(DocumentWriter(numberedBesideFile()).save(request).saved());
        // A new file has no earlier mode to keep and gets what any program's new file gets: with a
        // umask of 022, 0666 becomes 0644. Staged files are often made with mode 0600, and that
        // must not remain on the saved file.
        QCOMPARE(int(modeOf(path)), int(0666 & ~currentUmask()));
    }

    // The word recorded at load goes back on the file: read-only stays
    // read-only; an ordinary word leaves the kept bits alone.
    void attributeWord()
    {
        const QString path = fresh(QStringLiteral("r.txt"));
        QVERIFY(writeFile(path, "old"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        SaveRequest request = requestFor(path, QStringLiteral("new"));
        // The file on disk is writable, so no question is asked; read-only comes from the word
        // alone. It takes away all write bits, and 0644 becomes 0444.
        request.attributes = FileAttributes::Normal | FileAttributes::ReadOnly;
        QVERIFY(DocumentWriter(numberedBesideFile()).save(request).saved());
        QCOMPARE(int(modeOf(path)), 0444);

        // fresh() gives a name without making the file, so this reads a path that does not exist.
        // Invalid is the answer for that, and not a word with no bits set.
        QCOMPARE(FileAttributes::read(fresh(QStringLiteral("none"))), FileAttributes::Invalid);
        const QString hidden = fresh(QStringLiteral(".hidden"));
        QVERIFY(writeFile(hidden, "h"));
        QVERIFY(FileAttributes::read(hidden) & FileAttributes::Hidden);
        QVERIFY(FileAttributes::read(hidden) & FileAttributes::Archive);
    }

    void readOnlyMeansNotWritableByTheUser_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("0644") << 0644 << false;
        QTest::newRow("0444") << 0444 << true;
        QTest::newRow("0200 write-only") << 0200 << false;
        // The system looks at the first class that fits, and for the owner that is the owner's
        // bits alone. The write bits for group and others in 0466 do not help the owner, so the
        // file is read-only for this user.
        QTest::newRow("0466: others may write, the owner may not") << 0466 << true;
    }

    // The word read at load marks a file read-only when the user cannot
    // write it, whoever else can. Read as an ordinary user (root may write
    // every file).
    void readOnlyMeansNotWritableByTheUser()
    {
        QFETCH(int, mode);
        QFETCH(bool, readOnly);
        QTemporaryDir open(QDir::tempPath() + QStringLiteral("/tavrin-attr-XXXXXX"));
        QVERIFY(QFile::setPermissions(open.path(), QFileDevice::Permissions(0x7777)));
        const QString path = open.path() + QStringLiteral("/a.txt");
        QVERIFY(writeFile(path, "text"));
        if (geteuid() == 0) {
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        }
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(mode)), 0);

        // The whole word is compared, not just the one bit, so an extra attribute in the low byte
        // would fail the case as well.
        const uint expected = FileAttributes::Archive | (readOnly ? FileAttributes::ReadOnly : 0u);
        // The child's exit code carries the low byte of the word.
        const int word = inChild([&] { return int(FileAttributes::read(path) & 0xFF); }, true);
        QCOMPARE(word, int(expected));
    }

    // Saving through a link writes its target; the link stays a link and
    // the backup lies beside the target.
    void symbolicLinkStaysALink()
    {
        const QString folder = QFileInfo(fresh(QStringLiteral("x"))).path();
        QVERIFY(QDir().mkdir(folder + QStringLiteral("/real")));
        const QString target = folder + QStringLiteral("/real/target.txt");
        QVERIFY(writeFile(target, "old target"));
        const QString link = folder + QStringLiteral("/link.txt");
        // The target is relative and counts from the folder of the link, not from the current
        // folder of the process. A writer that opened the text of the link as it stands would miss
        // the file.
        QCOMPARE(::symlink("real/target.txt", QFile::encodeName(link).constData()), 0);

        SaveRequest request = requestFor(link, QStringLiteral("through the link"), TextFormat{Codeset::Utf8, LineBreak::LF}, true);
        const SaveResult result = DocumentWriter(numberedBesideFile()).save(request);
        QVERIFY2(result.saved(), qPrintable(result.message()));
        QCOMPARE(result.path, target);
        // Renaming a new file over the path as given would have replaced the link by a regular
        // file. That the link survives shows that the path was resolved first and the rename done
        // at its target.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFile::symLinkTarget(link), target);
        QCOMPARE(readFile(target), QByteArray("through the link"));
        QCOMPARE(readFile(target + QStringLiteral(".bak.1")), QByteArray("old target"));
        QCOMPARE(result.stamp, FileStamp::of(target));
    }

    void danglingLinkCreatesItsTarget()
    {
        const QString folder = QFileInfo(fresh(QStringLiteral("x"))).path();
        const QString link = folder + QStringLiteral("/link.txt");
        // The link's target does not exist yet. The save must create it in the folder where the
        // link points and leave the link alone, and although a backup is requested there is no old
        // file to back up.
        QCOMPARE(::symlink("made.txt", QFile::encodeName(link).constData()), 0);
        SaveRequest request = requestFor(link, QStringLiteral("made"), TextFormat{Codeset::Utf8, LineBreak::LF}, true);
        QVERIFY(DocumentWriter(numberedBesideFile()).save(request).saved());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readFile(folder + QStringLiteral("/made.txt")), QByteArray("made"));
    }

    // A document saved under the name of a FIFO, or of a link to one, is
    // refused with the reason: the FIFO is neither opened nor replaced.
    void aFifoIsNeverReplaced_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("FIFO") << false;
        QTest::newRow("link to a FIFO") << true;
    }

    void aFifoIsNeverReplaced()
    {
        QFETCH(bool, throughLink);
        const QString folder = QFileInfo(fresh(QStringLiteral("x"))).path();
        const QString fifoPath = folder + QStringLiteral("/pipe.txt");
        FifoGuard fifo(fifoPath);
        QVERIFY(fifo.made());
        // Both rows lead to the same FIFO. Opening one for reading can block until a writer comes,
        // so a save that opened it to compare or back up its content could hang.
        const QString path = throughLink ? folder + QStringLiteral("/link.txt") : fifoPath;
        if (throughLink)
            QVERIFY(QFile::link(QStringLiteral("pipe.txt"), path));
        SaveRequest request = requestFor(path, QStringLiteral("text"), TextFormat{Codeset::Utf8, LineBreak::LF}, true);
        const SaveResult result = DocumentWriter(numberedBesideFile()).save(request);
        QVERIFY(!result.saved());
        QVERIFY2(result.message().contains(QStringLiteral("通常のファイルではありません")), qPrintable(result.message()));
        QVERIFY(!fifo.finish());
        struct stat st;
        QCOMPARE(::lstat(QFile::encodeName(fifoPath).constData(), &st), 0);
        // The check uses lstat() on the FIFO's own name: after a save by rename a regular file
        // would stand there.
        QVERIFY(S_ISFIFO(st.st_mode));
        // The number of entries is that of the layout, the FIFO and perhaps the link, so no staged
        // copy or backup was added.
        QCOMPARE(entries(folder).size(), throughLink ? 2 : 1);
    }

    // An empty previous file needs no backup (a document save backs up
    // only what has content); a copy save (backup off) never makes one.
    void backupOnlyOfContent()
    {
        const QString path = fresh(QStringLiteral("e.txt"));
        QVERIFY(writeFile(path, QByteArray()));
        SaveRequest request = requestFor(path, QStringLiteral("first"), TextFormat{Codeset::Utf8, LineBreak::LF}, true);
        const DocumentWriter writer(numberedBesideFile());
        // Backup is requested, but the file has 0 bytes, so none is made. In the second save the
        // file has content but backup is off. The listing at the end thus covers both reasons.
        QVERIFY(writer.save(request).saved());
        request.backup = false;
        request.text = QStringLiteral("second");
        QVERIFY(writer.save(request).saved());
        QCOMPARE(entries(QFileInfo(path).path()), QStringList{QStringLiteral("e.txt")});
        QCOMPARE(readFile(path), QByteArray("second"));
    }

    void compareBufferReplacesAPlantedLink()
    {
        const QString folder = QFileInfo(fresh(QStringLiteral("x"))).path();
        const QString victim = folder + QStringLiteral("/victim.txt");
        QVERIFY(writeFile(victim, "must stay"));
        const QString buffer = folder + QStringLiteral("/name.1");
        QCOMPARE(::symlink("victim.txt", QFile::encodeName(buffer).constData()), 0);
        // saveBuffer() treats a link at the path differently from save(): it puts a regular file
        // in the link's place instead of writing to the target. Compare symbolicLinkStaysALink(),
        // where following the link is what is wanted.
        const SaveResult result = DocumentWriter::saveBuffer(buffer, QString::fromUtf8("行\n"), TextFormat{Codeset::ShiftJis, LineBreak::CRLF});
        QVERIFY2(result.saved(), qPrintable(result.message()));
        QVERIFY(!QFileInfo(buffer).isSymLink());
        // The character is 8D 73 in Shift-JIS, followed by CR and LF for the "\n", so the buffer
        // goes through the same conversion as a saved document.
        QCOMPARE(readFile(buffer), QByteArray("\x8D\x73\r\n"));
        QCOMPARE(readFile(victim), QByteArray("must stay"));
    }
};

// Makes the main function that creates the application object and runs the slots. As the Q_OBJECT
// class is defined in a source file and not in a header, its moc output has to be included below;
// without it the class's meta-object, through which Qt Test finds the slots, would be missing at
// link time.
QTEST_MAIN(TestDocumentWriter)
#include "tst_documentwriter.moc"
