/*
 * Checks how a text's character code and line break are worked out from its bytes, at three
 * levels: a sample in memory, a whole file and the same content without a file. Most tests are
 * tables: a `_data` slot fills rows of bytes with the expected format, and the slot of the same
 * name runs once per row. The rows lean on one another, since many differ from a neighbour by one
 * byte, one count or the sample length, and together they fix the order in which the detection
 * rules apply. Tests that need a file write it into a directory that lives for one run of one test
 * function or row.
 */
#include "core/text/codesetdetection.h"
#include "common/testenv.h"
#include "common/textbytes.h"

#include <QTextCodec>
#include <QtTest>

#include <memory>

// Lets the status be a column type: `addColumn` and `QFETCH` in the file tests store values in a
// QVariant, which needs the enum to be a declared metatype.
Q_DECLARE_METATYPE(DetectionResult::Status)

namespace {

// Adds no byte-order mark. Rows that want one put FF FE in front themselves, and the rows "without
// mark" rely on its absence.
QByteArray utf16le(const QString& text)
{
    return encoded("UTF-16LE", text);
}

// Japanese prose with the given line break, long enough to be no short sample.
QString japanese(const QString& lineBreak, int lines = 4)
{
    // One line is 28 characters, 21 of them Japanese. That makes 49 bytes in Shift-JIS or EUC-JP
    // and 70 in UTF-8, plus the line break, so the default 4 lines with CR LF are 204 bytes of
    // Shift-JIS and 60 lines are 3060.
    QString text;
    for (int i = 0; i < lines; ++i)
        text += QString::fromUtf8("日本語のテキストです。漢字とかなとカナ、ABC 123。") + lineBreak;
    return text;
}

QByteArray repeated(const QByteArray& part, int times)
{
    // The part is appended as bytes, so embedded zeros survive, and the line break counts in the
    // rows below can be read straight from `times`.
    QByteArray out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

}  // namespace

// Qt Test runs the private slots; the plain private members are helpers it doesn't call. A failed
// QCOMPARE or QVERIFY returns from the slot at once, so later lines may rely on what earlier ones
// checked.
class TestCodesetDetection : public QObject
{
    Q_OBJECT

private:
    // Null outside a running test. Qt Test calls a `_data` slot before `init()`, so rows must
    // carry bytes, and the file is written in the test body.
    std::unique_ptr<TestAppDir> appDir;

    // A sample file with the bytes.
    QString sampleFile(const QByteArray& bytes)
    {
        // The name is fixed, so a test can hold one sample at a time. The path is joined without a
        // separator and relies on `path()` ending in one.
        appDir->write("sample.txt", bytes);
        return appDir->path() + "sample.txt";
    }

private slots:
    // Runs before each test function and again before each data row, so one row never sees the
    // files of another.
    void init() { appDir = std::make_unique<TestAppDir>(); }

    // Runs after a failed test too, so the directory is given up before the next `init()` makes
    // its own.
    void cleanup() { appDir.reset(); }

    // Expected values assume default settings, under which a new file is Shift-JIS with CRLF.
    // Where a row expects exactly that, it may be a real finding or the fallback for bytes that
    // tell nothing; the row name says which.
    void detect_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextFormat>("format");

        const QString crlf = japanese("\r\n");
        const QString lf = japanese("\n");

        QTest::newRow("empty: defaults") << QByteArray() << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
        // Four bytes are too few to judge the code but enough to show a line break. The same kind
        // of text a little longer, in "ASCII with LF", is taken for UTF-8 instead.
        QTest::newRow("four bytes: new-file code, own line break") << QByteArray("a\nb\n") << TextFormat{Codeset::ShiftJis, LineBreak::LF};
        // A file holding only its byte-order mark is in the code the mark names.
        QTest::newRow("UTF-8 mark alone") << QByteArray("\xEF\xBB\xBF") << TextFormat{Codeset::Utf8Bom, LineBreak::CRLF};
        QTest::newRow("UTF-16BE mark alone") << QByteArray("\xFE\xFF") << TextFormat{Codeset::Utf16BeBom, LineBreak::CRLF};
        QTest::newRow("UTF-16LE mark alone") << QByteArray("\xFF\xFE") << TextFormat{Codeset::Utf16LeBom, LineBreak::CRLF};
        // The length is given because the bytes contain zeros. Built from the plain literal, the
        // array would end at the first zero and be empty here.
        QTest::newRow("UTF-32BE mark alone") << QByteArray("\0\0\xFE\xFF", 4) << TextFormat{Codeset::Utf32BeBom, LineBreak::CRLF};
        // These bytes also begin with FF FE, the UTF-16LE mark, so the longer mark has to be tried
        // first. The row "FF FE then other bytes" guards the opposite mistake.
        QTest::newRow("UTF-32LE mark alone") << QByteArray("\xFF\xFE\0\0", 4) << TextFormat{Codeset::Utf32LeBom, LineBreak::CRLF};
        // The literal is split because a hex escape takes as many hex digits as follow: written
        // together, `\xBFa` would be read as one escape.
        QTest::newRow("UTF-8 mark and one letter") << QByteArray("\xEF\xBB\xBF" "a") << TextFormat{Codeset::Utf8Bom, LineBreak::CRLF};

        // Plain ASCII is valid in UTF-8, Shift-JIS and EUC-JP alike, so the line break decides: LF
        // alone speaks for UTF-8, while CRLF, CR or no break leaves Shift-JIS. The next three rows
        // cover those cases.
        QTest::newRow("ASCII with LF") << QByteArray("plain text\nsecond line\n") << TextFormat{Codeset::Utf8, LineBreak::LF};
        QTest::newRow("ASCII with CRLF") << QByteArray("plain text\r\nsecond line\r\n") << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
        QTest::newRow("ASCII with CR") << QByteArray("plain text\rsecond line\r") << TextFormat{Codeset::ShiftJis, LineBreak::CR};
        QTest::newRow("ASCII without line break") << QByteArray("no line break at all") << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};

        // The 60 lone CRs and the 40 pairs give 100 CR against 40 LF. One kind wins over CRLF only
        // when it is more than twice the other, and 100 is above 80.
        QTest::newRow("100 CR, 40 LF: CR") << repeated("x\r", 60) + repeated("y\r\n", 40) << TextFormat{Codeset::ShiftJis, LineBreak::CR};
        // Without a CR LF pair, CRLF would be a line break the text does not hold.
        QTest::newRow("lone CRs and LFs alike, no pair: the first")
            << repeated("x\ry\n", 30) << TextFormat{Codeset::ShiftJis, LineBreak::CR};
        QTest::newRow("lone LFs and CRs alike, no pair: the first")
            << repeated("x\ny\r", 30) << TextFormat{Codeset::Utf8, LineBreak::LF};
        // 60 is not more than twice 40, so with pairs present this ratio would mean CRLF. Without
        // a pair the larger count wins, and the first break decides only a tie.
        QTest::newRow("40 lone CR, 60 lone LF: LF")
            << repeated("x\r", 40) + repeated("y\n", 60) << TextFormat{Codeset::Utf8, LineBreak::LF};
        // Exactly twice is not enough: 40 lone CRs and 40 pairs give 80 CR against 40 LF, which
        // stays CRLF.
        QTest::newRow("80 CR, 40 LF: CRLF") << repeated("x\r", 40) + repeated("y\r\n", 40) << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
        // The same limit from the LF side. 41 lone LFs and 40 pairs give 81 LF against 40 CR, one
        // above twice; the next row has 80 and falls back to CRLF.
        QTest::newRow("40 CR, 81 LF: LF") << repeated("x\n", 41) + repeated("y\r\n", 40) << TextFormat{Codeset::Utf8, LineBreak::LF};
        QTest::newRow("40 CR, 80 LF: CRLF") << repeated("x\n", 40) + repeated("y\r\n", 40) << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};

        QTest::newRow("Shift-JIS CRLF") << encoded("Shift_JIS", crlf) << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
        QTest::newRow("Shift-JIS CRLF, past the short-sample size")
            << encoded("Shift_JIS", japanese("\r\n", 60)) << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
        // Sixty lines are needed here. A short EUC-JP text with CRLF is taken for Shift-JIS, as
        // the row "EUC-JP bytes of a short sample are Shift-JIS" shows.
        QTest::newRow("EUC-JP CRLF") << encoded("EUC-JP", japanese("\r\n", 60)) << TextFormat{Codeset::EucJp, LineBreak::CRLF};
        QTest::newRow("EUC-JP LF") << encoded("EUC-JP", japanese("\n", 60)) << TextFormat{Codeset::EucJp, LineBreak::LF};
        QTest::newRow("ISO-2022-JP") << encoded("ISO-2022-JP", crlf) << TextFormat{Codeset::Iso2022Jp, LineBreak::CRLF};
        QTest::newRow("UTF-8 LF") << encoded("UTF-8", lf) << TextFormat{Codeset::Utf8, LineBreak::LF};
        QTest::newRow("UTF-8 CRLF, past the short-sample size") << encoded("UTF-8", japanese("\r\n", 60)) << TextFormat{Codeset::Utf8, LineBreak::CRLF};
        QTest::newRow("UTF-8 with mark") << "\xEF\xBB\xBF" + encoded("UTF-8", crlf) << TextFormat{Codeset::Utf8Bom, LineBreak::CRLF};
        QTest::newRow("UTF-16BE with mark") << "\xFE\xFF" + encoded("UTF-16BE", crlf) << TextFormat{Codeset::Utf16BeBom, LineBreak::CRLF};
        QTest::newRow("UTF-16LE with mark") << "\xFF\xFE" + utf16le(crlf) << TextFormat{Codeset::Utf16LeBom, LineBreak::CRLF};
        // The mark needs an explicit length because of its zero bytes. The UTF-8 and UTF-16 marks
        // above hold none and can be joined as plain literals.
        QTest::newRow("UTF-32BE with mark") << QByteArray("\x00\x00\xFE\xFF", 4) + encoded("UTF-32BE", crlf) << TextFormat{Codeset::Utf32BeBom, LineBreak::CRLF};
        QTest::newRow("UTF-32LE with mark") << QByteArray("\xFF\xFE\x00\x00", 4) + encoded("UTF-32LE", crlf) << TextFormat{Codeset::Utf32LeBom, LineBreak::CRLF};
        QTest::newRow("FF FE then other bytes: UTF-16LE with mark") << QByteArray("\xFF\xFE\x41\x00\x42\x00", 6) << TextFormat{Codeset::Utf16LeBom, LineBreak::CRLF};

        QTest::newRow("UTF-16LE without mark") << utf16le(crlf) << TextFormat{Codeset::Utf16Le, LineBreak::CRLF};
        QTest::newRow("UTF-16BE without mark") << encoded("UTF-16BE", crlf) << TextFormat{Codeset::Utf16Be, LineBreak::CRLF};
        // 」 is 0D 30 in UTF-16LE and 《 is 30 0A in UTF-16BE: bytes of CR and
        // LF inside characters are no line breaks.
        const QString brackets = QString::fromUtf8("「かぎ」と「かっこ」「」「」\n");
        // The doubled text holds eight 」 and two LFs. Counting bytes instead of characters would
        // see eight 0D against two 0A and report CR.
        QTest::newRow("UTF-16LE with many 」 and LF") << utf16le(brackets + brackets) << TextFormat{Codeset::Utf16Le, LineBreak::LF};
        // The mirror case: eight 《 give eight 0A bytes against two real CRs, so a count of bytes
        // would report LF.
        QTest::newRow("UTF-16BE with many 《 and CR")
            << encoded("UTF-16BE", QString::fromUtf8("《本》《本》《本》《本》 a\r").repeated(2)) << TextFormat{Codeset::Utf16Be, LineBreak::CR};
        QTest::newRow("UTF-16LE ASCII") << utf16le("ascii only text\r\n") << TextFormat{Codeset::Utf16Le, LineBreak::CRLF};
        QTest::newRow("UTF-16BE ASCII") << encoded("UTF-16BE", "ascii only text\r\n") << TextFormat{Codeset::Utf16Be, LineBreak::CRLF};
        QTest::newRow("UTF-32LE without mark") << encoded("UTF-32LE", "ascii text\r\n") << TextFormat{Codeset::Utf32Le, LineBreak::CRLF};
        QTest::newRow("UTF-32BE without mark") << encoded("UTF-32BE", "ascii text\r\n") << TextFormat{Codeset::Utf32Be, LineBreak::CRLF};

        // U+3042 is 42 30: no zero byte, so no UTF-16 test, and no high byte.
        const QString a20 = QString(20, QChar(0x3042));
        // Byte for byte this is the ASCII text "B0" twenty times over. With no line break either,
        // the fallback format remains.
        QTest::newRow("UTF-16LE hiragana without zero byte") << utf16le(a20) << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
        // The LF is stored as 0A 00, and this single zero byte is enough to bring the UTF-16 tests
        // into play.
        QTest::newRow("UTF-16LE hiragana with one LF") << utf16le(a20 + "\n") << TextFormat{Codeset::Utf16Le, LineBreak::LF};
        // One U+3000 (00 30) among U+3042: read the wrong way round this
        // passes as UTF-16BE; the byte order that gives real characters wins.
        QTest::newRow("UTF-16LE hiragana with one ideographic space")
            << utf16le(a20 + QChar(0x3000) + a20) << TextFormat{Codeset::Utf16Le, LineBreak::CRLF};
        // The same trap in the other order: read as little-endian, 30 42 becomes U+4230 and 30 00
        // becomes the digit U+0030, so a zero byte in the expected place doesn't settle the byte
        // order alone.
        QTest::newRow("UTF-16BE hiragana with one ideographic space")
            << encoded("UTF-16BE", a20 + QChar(0x3000) + a20) << TextFormat{Codeset::Utf16Be, LineBreak::CRLF};
        // A NUL unit stops both UTF-16 readings; the bytes are 7-bit.
        QTest::newRow("UTF-16LE with a NUL character")
            << utf16le(QString::fromUtf8("あいう") + QChar(0) + QString::fromUtf8("えお\n")) << TextFormat{Codeset::Utf8, LineBreak::LF};

        // High surrogates with zero low bytes: the penalty exceeds the score,
        // which must fail the test, not pass it as a huge unsigned number.
        QTest::newRow("penalty above the score is no UTF-16LE") << repeated(QByteArray("\x00\xD8", 2), 20) << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};

        // A colour code starts with ESC [, while the ISO-2022-JP designations in the rows below
        // start with ESC $ or ESC (. An escape byte alone must not decide; the text then counts as
        // ASCII with LF.
        QTest::newRow("ANSI colour codes alone are no ISO-2022-JP")
            << QByteArray("\x1b[31mred\x1b[0m and plain\n") << TextFormat{Codeset::Utf8, LineBreak::LF};
        QTest::newRow("ANSI colour codes with CRLF")
            << QByteArray("\x1b[1mbold\x1b[0m\r\n") << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
        // All bytes are 7-bit, so only the escape sequences tell this from ASCII. ESC $ @ switches
        // to two-byte kanji, 24 22 is あ, and ESC ( J switches back to single bytes.
        QTest::newRow("ESC $ @ designation") << QByteArray("\x1b$@$\"\x1b(Jabc\r\n") << TextFormat{Codeset::Iso2022Jp, LineBreak::CRLF};
        QTest::newRow("ESC ( J designation alone") << QByteArray("abc\x1b(Jdef\r\n") << TextFormat{Codeset::Iso2022Jp, LineBreak::CRLF};

        // 82 A0 and 82 A2 are あ and い. The 0x80 between them keeps the short-sample rule from
        // applying, and 0x82 cannot open a UTF-8 character, so the later rules still arrive at
        // Shift-JIS.
        QTest::newRow("short Shift-JIS with a 0x80 byte is tested further")
            << QByteArray("\x82\xa0\x80\x82\xa2\r\n") << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
        // C3 A9 C3 A8 is éè in UTF-8, and both pairs are also possible EUC-JP characters. At 3502
        // bytes the short-sample rule is no help, so being well-formed UTF-8 has to outweigh the
        // EUC-JP reading.
        QTest::newRow("well-formed UTF-8 of EUC-like bytes past the short-sample size")
            << repeated(QByteArray("\xC3\xA9\xC3\xA8 "), 700) + "\r\n" << TextFormat{Codeset::Utf8, LineBreak::CRLF};
        // B0 A1 and B0 A2 are kanji in EUC-JP, but in Shift-JIS these bytes are single half-width
        // katakana, so both readings hold. In a text of only 52 bytes with CRLF, Shift-JIS is
        // preferred.
        QTest::newRow("EUC-JP bytes of a short sample are Shift-JIS")
            << repeated(QByteArray("\xB0\xA1\xB0\xA2 "), 10) + "\r\n" << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
        QTest::newRow("short well-formed UTF-8 with CRLF is not taken for Shift-JIS")
            << encoded("UTF-8", crlf) << TextFormat{Codeset::Utf8, LineBreak::CRLF};
        // LF speaks for UTF-8 only while the bytes are well-formed UTF-8; it must not override
        // Shift-JIS bytes that are not.
        QTest::newRow("Shift-JIS with LF is not taken for UTF-8")
            << encoded("Shift_JIS", japanese("\n", 60)) << TextFormat{Codeset::ShiftJis, LineBreak::LF};
        QTest::newRow("short Shift-JIS with LF")
            << encoded("Shift_JIS", lf) << TextFormat{Codeset::ShiftJis, LineBreak::LF};
        // E3 81 are the first two bytes of a three-byte character. The prose before it holds bytes
        // such as 0x81 that EUC-JP does not allow, so the unfinished end leaves no better reading
        // than UTF-8.
        QTest::newRow("UTF-8 cut off at the end of the sample")
            << encoded("UTF-8", japanese("\n", 60)) + QByteArray("\xE3\x81") << TextFormat{Codeset::Utf8, LineBreak::LF};

        // A zero-width no-break space (EF BB BF) inside UTF-8 has only bytes
        // the EUC-JP statistics allow, but they do not pair up as EUC-JP.
        const QString zwnbsp(QChar(0xFEFF));
        QTest::newRow("UTF-8 with U+FEFF inside")
            << encoded("UTF-8", "xx" + zwnbsp + "tail") << TextFormat{Codeset::Utf8, LineBreak::CRLF};
        // U+00A0 is C2 A0 in UTF-8, and A0 lies just below A1, where the second bytes of EUC-JP
        // begin.
        QTest::newRow("UTF-8 with U+00A0 inside")
            << encoded("UTF-8", "xx" + QString(QChar(0xA0)) + "tail") << TextFormat{Codeset::Utf8, LineBreak::CRLF};
        // 日 is E6 97 A5 in UTF-8; the 97 falls in the range 0x90..0xA0 that rules EUC-JP out.
        QTest::newRow("UTF-8 with a kanji inside")
            << encoded("UTF-8", QString::fromUtf8("xx日tail")) << TextFormat{Codeset::Utf8, LineBreak::CRLF};
        QString marked;
        // The condition holds for 5, 25 and 45, which gives the three marks of the row name. None
        // of them is at the start, where it would be taken for a byte-order mark.
        for (int i = 0; i < 60; ++i)
            marked += (i % 20 == 5 ? "line " + zwnbsp : QStringLiteral("line ")) + QString::number(i) + "\r\n";
        QTest::newRow("UTF-8 with three U+FEFF, past the short-sample size")
            << encoded("UTF-8", marked) << TextFormat{Codeset::Utf8, LineBreak::CRLF};
        // C3 opens a two-byte UTF-8 character that never comes, so the text is not well-formed
        // UTF-8. The 1400 pairs before it are all possible EUC-JP, and that reading wins, unlike
        // in the cut-off prose above.
        QTest::newRow("EUC-JP pairs that are also UTF-8 but for a last byte that ends the text")
            << repeated(QByteArray("\xC3\xA9\xC3\xA8 "), 700) + "\xC3" << TextFormat{Codeset::EucJp, LineBreak::CRLF};

        // Short kanji words in UTF-8 whose bytes also pass for EUC-JP: every
        // byte from 0x8E up except 0x90..0xA0, and they pair up.
        const auto utf8 = [](const char* text) { return encoded("UTF-8", QString::fromUtf8(text)); };
        const TextFormat utf8Lf{Codeset::Utf8, LineBreak::LF};
        // The six bytes E5 AF BE E8 B1 A1 are two characters of three bytes in UTF-8 and three
        // pairs in EUC-JP. Only the rule that well-formed UTF-8 goes first can decide such a text.
        QTest::newRow("UTF-8 対象") << utf8("対象\n") << utf8Lf;
        QTest::newRow("UTF-8 表示") << utf8("表示\n") << utf8Lf;
        QTest::newRow("UTF-8 強調") << utf8("強調\n") << utf8Lf;
        // The bytes are E6 AF 8E E5 B9 B4. 0x8E, the EUC-JP prefix for half-width katakana, lies
        // below A1 and still passes, so the text is ambiguous as well.
        QTest::newRow("UTF-8 毎年, with a byte 0x8E") << utf8("毎年\n") << utf8Lf;
        // The bytes are E7 BA 8F E6 AD BB E7 A9 B4. 0x8F opens a three-byte EUC-JP character, so
        // these nine bytes divide evenly as 2 + 3 + 2 + 2.
        QTest::newRow("UTF-8 纏死穴, with a byte 0x8F") << utf8("纏死穴\n") << utf8Lf;
        QTest::newRow("UTF-8 表示対象") << utf8("表示対象\n") << utf8Lf;
        // CRLF in a short text favours Shift-JIS, yet well-formed UTF-8 still has to come first.
        QTest::newRow("UTF-8 表示 with CRLF") << utf8("表示\r\n") << TextFormat{Codeset::Utf8, LineBreak::CRLF};
        QTest::newRow("UTF-8 対象 without line break") << utf8("対象") << TextFormat{Codeset::Utf8, LineBreak::CRLF};
        // The same words in EUC-JP and Shift-JIS are no well-formed UTF-8.
        QTest::newRow("EUC-JP 対象") << encoded("EUC-JP", QString::fromUtf8("対象\n")) << TextFormat{Codeset::EucJp, LineBreak::LF};
        // 表示 is C9 BD BC A8 in EUC-JP. C9 BD alone would be a well-formed UTF-8 character, but BC
        // cannot open the next one.
        QTest::newRow("EUC-JP 表示") << encoded("EUC-JP", QString::fromUtf8("表示\n")) << TextFormat{Codeset::EucJp, LineBreak::LF};
        // The first byte is 0x91, which can neither open a UTF-8 character nor pass for EUC-JP, so
        // LF doesn't draw the text away from Shift-JIS.
        QTest::newRow("Shift-JIS 対象 with LF") << encoded("Shift_JIS", QString::fromUtf8("対象\n")) << TextFormat{Codeset::ShiftJis, LineBreak::LF};
        // 澄羨 is C0 A1 C1 A2: UTF-8 in structure, but overlong.
        QTest::newRow("EUC-JP 澄羨, overlong as UTF-8")
            << encoded("EUC-JP", QString::fromUtf8("澄羨\n")) << TextFormat{Codeset::EucJp, LineBreak::LF};
        // E1 A2 B0 C2: one UTF-8 character and a lead byte where the text ends.
        QTest::newRow("EUC-JP ab瓣安, cut off as UTF-8 where the text ends")
            << encoded("EUC-JP", QString::fromUtf8("ab瓣安")) << TextFormat{Codeset::EucJp, LineBreak::CRLF};
        // EUC-JP whose bytes are UTF-8 in all but one rule of well-formed
        // UTF-8: ED A1 would be a surrogate, F4 A1 past U+10FFFF, E0 8E an
        // overlong form.
        QTest::newRow("EUC-JP 蹇衣＾, a surrogate as UTF-8")
            << QByteArray("\xED\xA1\xB0\xE1\xA1\xB0\n") << TextFormat{Codeset::EucJp, LineBreak::LF};
        // Decoded as UTF-8 the four bytes would give U+121C31, above the last code point, so a
        // check of lead and continuation bytes alone would accept them.
        QTest::newRow("EUC-JP 堯葦, past U+10FFFF as UTF-8")
            << QByteArray("\xF4\xA1\xB0\xB1\n") << TextFormat{Codeset::EucJp, LineBreak::LF};
        // E0 8E B1 would decode to U+03B1, which fits in two bytes, so the longer form is not
        // allowed. In EUC-JP the bytes divide as E3 A1, A1 E0 and 8E B1.
        QTest::newRow("EUC-JP 磧÷ｱ, overlong as UTF-8")
            << QByteArray("\xE3\xA1\xA1\xE0\x8E\xB1\n") << TextFormat{Codeset::EucJp, LineBreak::LF};
    }

    void detect()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextFormat, format);
        const TextFormat detected = CodesetDetection::Detect(bytes.constData(), quint32(bytes.size()), DetectionSettings());
        // Code and line break are compared apart and by name, so a failing row shows which of the
        // two differs and prints it readably.
        QCOMPARE(Codesets::name(detected.codeset), Codesets::name(format.codeset));
        QCOMPARE(LineBreaks::name(detected.lineBreak), LineBreaks::name(format.lineBreak));
    }

    void shortSampleFollowsTheSettings()
    {
        DetectionSettings settings;
        // The settings hold plain numbers: 8 stands for UTF-16LE and 0 for CR, as the expected
        // format shows. Both differ from the defaults, so a result that ignored the settings would
        // fail.
        settings.newfileCodeset = 8;
        settings.newfileLb = 0;
        QCOMPARE(CodesetDetection::Detect("abc", 3, settings), (TextFormat{Codeset::Utf16Le, LineBreak::CR}));
    }

    void shortSampleSizeComesFromTheSettings()
    {
        const QByteArray sjis = encoded("Shift_JIS", japanese("\r\n", 2)) + "\x80";
        DetectionSettings settings;
        // The settings are captured by reference, so the size set further down takes effect in the
        // next call of the same lambda.
        const auto codeset = [&settings](const QByteArray& bytes) {
            return CodesetDetection::Detect(bytes.constData(), quint32(bytes.size()), settings).codeset;
        };
        // 0x80 rules the short-sample rule out; invalid UTF-8, CRLF: Shift-JIS.
        QCOMPARE(codeset(sjis), Codeset::ShiftJis);
        const QByteArray euc = repeated(QByteArray("\xB0\xA1\xB0\xA2 "), 10) + "\r\n";
        QCOMPARE(codeset(euc), Codeset::ShiftJis);
        // The text is 52 bytes long. With the limit at 10 it is no longer a short sample, so the
        // same bytes that were just taken for Shift-JIS are now judged as EUC-JP.
        settings.newfileDetectsize = 10;
        QCOMPARE(codeset(euc), Codeset::EucJp);
    }

    void unknownCodePoints_data()
    {
        QTest::addColumn<quint32>("value");
        QTest::addColumn<bool>("unknown");
        // The explicit `quint32` is needed: Qt Test requires the type of a value to match its
        // column exactly, and a plain literal would be an int.
        QTest::newRow("NUL") << quint32(0) << false;
        QTest::newRow("end of the first range") << quint32(0x083F) << false;
        // The gap runs from 0x0840 to 0x08FF, and both its ends are tested along with the last
        // value before it.
        QTest::newRow("gap after it") << quint32(0x0840) << true;
        QTest::newRow("gap end") << quint32(0x08FF) << true;
        QTest::newRow("hiragana") << quint32(0x3042) << false;
        // "Unknown" is narrower than "invalid": a lone surrogate is no character, but it isn't
        // counted as unknown, so callers cannot use this function to check well-formedness.
        QTest::newRow("lone surrogate") << quint32(0xD800) << false;
        QTest::newRow("gap AAE0") << quint32(0xAAE0) << true;
        QTest::newRow("one below a block start") << quint32(0x1027F) << false;
        QTest::newRow("below that") << quint32(0x1027E) << true;
        QTest::newRow("0x1F0FF") << quint32(0x1F0FF) << false;
        QTest::newRow("0x1F0A0") << quint32(0x1F0A0) << true;
        QTest::newRow("last code point") << quint32(0x10FFFF) << false;
        // The parameter is a full 32-bit value, so anything read from four arbitrary bytes can
        // arrive here, and values past 0x10FFFF have to count as unknown.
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
        QTest::addColumn<DetectionResult::Status>("status");
        QTest::addColumn<TextFormat>("format");
        QTest::newRow("EUC-JP") << encoded("EUC-JP", japanese("\n", 60)) << DetectionResult::Detected << TextFormat{Codeset::EucJp, LineBreak::LF};
        QTest::newRow("UTF-16LE") << utf16le(japanese("\r\n")) << DetectionResult::Detected << TextFormat{Codeset::Utf16Le, LineBreak::CRLF};
        QTest::newRow("empty file") << QByteArray() << DetectionResult::Detected << TextFormat{Codeset::ShiftJis, LineBreak::CRLF};
        // Four zero bytes in a row make a file binary. The format is then that of a new file, so
        // callers still get a usable one.
        QTest::newRow("four zero bytes: binary") << QByteArray("ab\0\0\0\0cd\n", 9) << DetectionResult::Binary << DetectionSettings().newFileFormat();
        // Each ASCII character in UTF-32LE leaves three zeros, one short of the limit.
        QTest::newRow("three zero bytes are no binary") << QByteArray("\x41\x00\x00\x00\x42\x00\x00\x00", 8) << DetectionResult::Detected << TextFormat{Codeset::Utf32Le, LineBreak::CRLF};
        // The binary test also applies to a file of four bytes, which is otherwise too short to
        // judge and would count as detected.
        QTest::newRow("zero bytes only") << QByteArray(4, '\0') << DetectionResult::Binary << DetectionSettings().newFileFormat();
        // Seven zeros in a row, and they cover a whole four-byte unit. That would be a NUL
        // character in UTF-32, so the UTF-32 exception doesn't apply.
        QTest::newRow("binary with zero words") << QByteArray("\x41\x00\x00\x00\x00\x00\x00\x00\x42\x00\x00\x00", 12)
                                                << DetectionResult::Binary << DetectionSettings().newFileFormat();
        // An ASCII character followed by U+6700 gives four zero bytes that
        // span two UTF-32 characters: text, not binary.
        const QString mixed = QString::fromUtf8("a最\na最\n");
        QTest::newRow("UTF-32LE with mark, zero run across characters")
            << QByteArray("\xFF\xFE\x00\x00", 4) + encoded("UTF-32LE", mixed) << DetectionResult::Detected << TextFormat{Codeset::Utf32LeBom, LineBreak::LF};
        QTest::newRow("UTF-32LE without mark, zero run across characters")
            << encoded("UTF-32LE", mixed) << DetectionResult::Detected << TextFormat{Codeset::Utf32Le, LineBreak::LF};
        QTest::newRow("UTF-32BE with mark, zero run across characters")
            << QByteArray("\x00\x00\xFE\xFF", 4) + encoded("UTF-32BE", QString::fromUtf8("\u3000a\u3000a\n"))
            << DetectionResult::Detected << TextFormat{Codeset::Utf32BeBom, LineBreak::LF};
    }

    void detectFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(DetectionResult::Status, status);
        QFETCH(TextFormat, format);
        // Has to exist before the call so that any message shown during detection is recorded.
        PromptRecorder prompts;
        const DetectionResult result = CodesetDetection::DetectFile(sampleFile(bytes), DetectionSettings());
        QCOMPARE(result.status, status);
        QCOMPARE(result.format, format);
        QCOMPARE(prompts.messages.size(), 0);
    }

    // What the sample does not tell is read on for in the whole file: its
    // line break, and its code past an ASCII sample. A file of at most 4
    // bytes keeps its own line break. Reading a file and reading its content
    // in memory give the same answer.
    void readsOnPastTheSample_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextFormat>("format");

        const TextFormat sjis{Codeset::ShiftJis, LineBreak::CRLF};
        const auto withBreak = [](Codeset codeset, LineBreak lineBreak) { return TextFormat{codeset, lineBreak}; };
        QTest::newRow("1 byte, LF") << QByteArray("\n") << withBreak(Codeset::ShiftJis, LineBreak::LF);
        QTest::newRow("1 byte, CR") << QByteArray("\r") << withBreak(Codeset::ShiftJis, LineBreak::CR);
        QTest::newRow("2 bytes, LF") << QByteArray("x\n") << withBreak(Codeset::ShiftJis, LineBreak::LF);
        QTest::newRow("2 bytes, CR") << QByteArray("x\r") << withBreak(Codeset::ShiftJis, LineBreak::CR);
        QTest::newRow("2 bytes, CRLF") << QByteArray("\r\n") << sjis;
        QTest::newRow("3 bytes, LF") << QByteArray("x\ny") << withBreak(Codeset::ShiftJis, LineBreak::LF);
        QTest::newRow("3 bytes, CR") << QByteArray("xy\r") << withBreak(Codeset::ShiftJis, LineBreak::CR);
        QTest::newRow("3 bytes, CRLF") << QByteArray("x\r\n") << sjis;
        QTest::newRow("4 bytes, LF") << QByteArray("xyz\n") << withBreak(Codeset::ShiftJis, LineBreak::LF);
        QTest::newRow("4 bytes, CR") << QByteArray("x\ry\r") << withBreak(Codeset::ShiftJis, LineBreak::CR);
        QTest::newRow("4 bytes, CRLF") << QByteArray("xy\r\n") << sjis;
        // The mark names the code even in a file this small, and the line break must be read as
        // the unit 0A 00.
        QTest::newRow("UTF-16LE mark and LF") << QByteArray("\xFF\xFE\n\0", 4) << withBreak(Codeset::Utf16LeBom, LineBreak::LF);

        const QByteArray longLine(200000, 'x');
        // The sample holds only x, so the LF found far behind it settles both halves of the
        // answer: the line break, and UTF-8 instead of Shift-JIS.
        QTest::newRow("long first line, LF") << longLine + "\ny\n" << withBreak(Codeset::Utf8, LineBreak::LF);
        QTest::newRow("long first line, CR") << longLine + "\ry\r" << withBreak(Codeset::ShiftJis, LineBreak::CR);
        QTest::newRow("long first line, CRLF") << longLine + "\r\ny\r\n" << sjis;
        // The sample ends in the CR of a pair, or in a lone CR.
        const QByteArray sampleLine(DetectionSettings().codechksize - 1, 'x');
        // The CR is the last byte of the sample and its LF the first byte after it. Judged by the
        // sample alone, this would be a lone CR.
        QTest::newRow("CR LF across the end of the sample") << sampleLine + "\r\ny\r\n" << sjis;
        QTest::newRow("lone CR at the end of the sample") << sampleLine + "\ry\r" << withBreak(Codeset::ShiftJis, LineBreak::CR);
        // 10000 letters make 20000 bytes, so the break lies past the sample here too, and the
        // search for it must go on in two-byte units.
        QTest::newRow("long first line in UTF-16LE, LF")
            << utf16le(QString(10000, QLatin1Char('x')) + "\n" + QString::fromUtf8("日本語\n")) << withBreak(Codeset::Utf16Le, LineBreak::LF);
        QTest::newRow("no line break") << QByteArray(20000, 'x') << sjis;

        // ASCII longer than the sample, then Japanese.
        QByteArray prefix;
        // The loop stops at the first size of 10000 or more. The rows depend on this being longer
        // than the default sample; if that grows, the prefix has to grow with it.
        while (prefix.size() < 10000)
            prefix += "ascii only, line " + QByteArray::number(prefix.size()) + "\n";
        const QString tail = japanese("\n", 60);
        QTest::newRow("ASCII, then UTF-8") << prefix + encoded("UTF-8", tail) << withBreak(Codeset::Utf8, LineBreak::LF);
        QTest::newRow("ASCII, then EUC-JP") << prefix + encoded("EUC-JP", tail) << withBreak(Codeset::EucJp, LineBreak::LF);
        QTest::newRow("ASCII, then Shift-JIS") << prefix + encoded("Shift_JIS", tail) << withBreak(Codeset::ShiftJis, LineBreak::LF);
        QTest::newRow("ASCII, then ISO-2022-JP") << prefix + encoded("ISO-2022-JP", tail) << withBreak(Codeset::Iso2022Jp, LineBreak::LF);
        QByteArray crlfPrefix = prefix;
        // The prefix holds no CR yet, so the replacement yields plain CR LF pairs and no doubled
        // CRs.
        crlfPrefix.replace("\n", "\r\n");
        QTest::newRow("ASCII, then UTF-8, CRLF")
            << crlfPrefix + encoded("UTF-8", japanese("\r\n", 60)) << withBreak(Codeset::Utf8, LineBreak::CRLF);
        QTest::newRow("ASCII, then one UTF-8 word at the end") << prefix + encoded("UTF-8", QString::fromUtf8("終わり")) << withBreak(Codeset::Utf8, LineBreak::LF);
        // 対象 has the ambiguous bytes described for the short words, so finding the first non-ASCII
        // byte isn't enough: it must be judged by the same rules as in a sample.
        QTest::newRow("ASCII, then a UTF-8 word with EUC-like bytes at the end")
            << prefix + encoded("UTF-8", QString::fromUtf8("対象")) << withBreak(Codeset::Utf8, LineBreak::LF);
        QTest::newRow("ASCII, then an EUC-JP word at the end")
            << prefix + encoded("EUC-JP", QString::fromUtf8("対象")) << withBreak(Codeset::EucJp, LineBreak::LF);
        QTest::newRow("ASCII to the end, LF") << prefix + prefix << withBreak(Codeset::Utf8, LineBreak::LF);
        // The escape bytes also lie past the sample. They must neither be taken for ISO-2022-JP
        // nor end the search before the EUC-JP text is reached.
        QTest::newRow("ASCII and colour codes, then EUC-JP")
            << prefix + "\x1b[31mred\x1b[0m\n" + encoded("EUC-JP", tail) << withBreak(Codeset::EucJp, LineBreak::LF);
    }

    void readsOnPastTheSample()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextFormat, format);
        const DetectionResult fromFile = CodesetDetection::DetectFile(sampleFile(bytes), DetectionSettings());
        QCOMPARE(fromFile.status, DetectionResult::Detected);
        QCOMPARE(Codesets::name(fromFile.format.codeset), Codesets::name(format.codeset));
        QCOMPARE(LineBreaks::name(fromFile.format.lineBreak), LineBreaks::name(format.lineBreak));
        const DetectionResult inMemory = CodesetDetection::DetectContent(bytes.constData(), bytes.size(), DetectionSettings());
        QCOMPARE(inMemory.status, DetectionResult::Detected);
        // The rows are checked against the file result; this line ties the in-memory result to it,
        // including cases cut by the sample's end.
        QCOMPARE(inMemory.format, fromFile.format);
    }

    // A sample of well-formed UTF-8 is UTF-8 only when the rest of the text
    // is well-formed UTF-8 too: a short word of EUC-JP can be that, and the
    // Japanese past the sample is not. A text that stops being UTF-8 is
    // detected by the other rules.
    void utf8HoldsOnlyToTheEnd_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TextFormat>("format");

        const TextFormat eucJp{Codeset::EucJp, LineBreak::LF};
        const TextFormat utf8{Codeset::Utf8, LineBreak::LF};
        const QString later = QString::fromUtf8("日本語のコメントです。");
        // In EUC-JP 文法 is CA B8 CB A1, which is also two well-formed two-byte UTF-8 characters.
        // Only the later text shows the truth: 日 is C6 FC there, and FC occurs nowhere in UTF-8.
        QTest::newRow("EUC-JP C source, // 文法 in the sample, Japanese past it")
            << encoded("EUC-JP", cSource(QString::fromUtf8("// 文法"), later)) << eucJp;
        QTest::newRow("EUC-JP, /* 匿名 */ in the sample")
            << encoded("EUC-JP", cSource(QString::fromUtf8("/* 匿名 */"), later)) << eucJp;
        QTest::newRow("EUC-JP, # 年 in the sample") << encoded("EUC-JP", cSource(QString::fromUtf8("# 年"), later)) << eucJp;
        QTest::newRow("UTF-8 throughout, // 文法 in the sample")
            << encoded("UTF-8", cSource(QString::fromUtf8("// 文法"), later)) << utf8;
        // The bytes of 対象 in UTF-8 pass for EUC-JP as well.
        QTest::newRow("UTF-8 throughout, // 対象 in the sample")
            << encoded("UTF-8", cSource(QString::fromUtf8("// 対象"), later)) << utf8;
        // The rest is read in chunks; a character may be cut by their end.
        for (int shift = 0; shift < 3; ++shift) {
            // The repeated text is 900000 bytes of three-byte characters. Shifting it by 0, 1 and
            // 2 bytes moves a given chunk end through all three positions in a character, so both
            // kinds of cut are met.
            QTest::addRow("UTF-8 throughout, past a chunk, shifted by %d", shift)
                << encoded("UTF-8", cSource(QString::fromUtf8("// 対象"), QString()) + QString(shift, QLatin1Char('x'))
                                        + QString::fromUtf8("日本語").repeated(100000))
                << utf8;
        }
        // The whole text is possible EUC-JP, since the UTF-8 bytes of 対象 pair up too, and the
        // later Japanese is not UTF-8.
        QTest::newRow("UTF-8 word in the sample, EUC-JP past it")
            << encoded("UTF-8", cSource(QString::fromUtf8("// 対象"), QString())) + encoded("EUC-JP", later) << eucJp;
        // E5 opens a three-byte character, but nothing follows. At the end of the text this counts
        // as malformed, while at the end of a chunk it would only mean reading on.
        QTest::newRow("UTF-8 word in the sample, the text ends inside a character")
            << encoded("UTF-8", cSource(QString::fromUtf8("// 対象"), QString())) + "\xE5" << eucJp;
        // The other rules take UTF-8 prose for UTF-8 too.
        QTest::newRow("UTF-8 prose in the sample, a stray byte past it")
            << encoded("UTF-8", japanese("\n", 200)) + "\xFF\n" << utf8;
        QByteArray ascii;
        while (ascii.size() < 10000)
            ascii += "ascii only, line " + QByteArray::number(ascii.size()) + "\n";
        // The first Japanese now lies past the sample, so UTF-8 found in the part read on to must
        // also be checked against what follows it.
        QTest::newRow("ASCII sample, then // 文法 and Japanese past the window, EUC-JP")
            << ascii + encoded("EUC-JP", cSource(QString::fromUtf8("// 文法"), later)) << eucJp;
        QTest::newRow("ASCII sample, then // 文法 and Japanese past the window, UTF-8")
            << ascii + encoded("UTF-8", cSource(QString::fromUtf8("// 文法"), later)) << utf8;
    }

    void utf8HoldsOnlyToTheEnd()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(TextFormat, format);
        const DetectionResult fromFile = CodesetDetection::DetectFile(sampleFile(bytes), DetectionSettings());
        QCOMPARE(Codesets::name(fromFile.format.codeset), Codesets::name(format.codeset));
        QCOMPARE(fromFile.format.lineBreak, format.lineBreak);
        // Without a third argument the detection settles the matter itself, so no alternative may
        // be left for the caller.
        QVERIFY(!fromFile.ifNotUtf8);
        const DetectionResult inMemory = CodesetDetection::DetectContent(bytes.constData(), bytes.size(), DetectionSettings());
        QCOMPARE(inMemory.format, fromFile.format);
        QVERIFY(!inMemory.ifNotUtf8);
    }

    // A caller that reads the whole text gets the sample's UTF-8 with the
    // format of the other rules, and settles it with what it reads.
    void utf8LeftToTheReader()
    {
        const QByteArray bytes = encoded("EUC-JP", cSource(QString::fromUtf8("// 文法"), QString::fromUtf8("日本語")));
        const auto byReader = CodesetDetection::Utf8Check::ByReader;
        const DetectionResult result = CodesetDetection::DetectFile(sampleFile(bytes), DetectionSettings(), byReader);
        QCOMPARE(result.format, (TextFormat{Codeset::Utf8, LineBreak::LF}));
        // Must come before the next line: it ends the test when there is no alternative, so the
        // dereference never meets an empty value.
        QVERIFY(result.ifNotUtf8);
        QCOMPARE(*result.ifNotUtf8, (TextFormat{Codeset::EucJp, LineBreak::LF}));
        // `settled` takes the reader's verdict: true keeps the UTF-8 of the sample, false gives
        // the alternative. The caller can only know which once it has read the text to its end.
        QCOMPARE(result.settled(true), result.format);
        QCOMPARE(result.settled(false), *result.ifNotUtf8);
        const DetectionResult inMemory =
            CodesetDetection::DetectContent(bytes.constData(), bytes.size(), DetectionSettings(), byReader);
        QCOMPARE(inMemory.format, result.format);
        QCOMPARE(inMemory.ifNotUtf8, result.ifNotUtf8);
        // A UTF-8 the other rules agree with, and one the sample reaches
        // the end for, leave nothing to settle.
        const QByteArray prose = encoded("UTF-8", japanese("\n", 200));
        QVERIFY(!CodesetDetection::DetectContent(prose.constData(), prose.size(), DetectionSettings(), byReader).ifNotUtf8);
        const QByteArray word = encoded("UTF-8", QString::fromUtf8("対象\n"));
        QVERIFY(!CodesetDetection::DetectContent(word.constData(), word.size(), DetectionSettings(), byReader).ifNotUtf8);
    }

    // A file without any line break takes the settings' new-file line break.
    void noLineBreakTakesTheSetting()
    {
        DetectionSettings settings;
        settings.newfileLb = LineBreaks::index(LineBreak::LF);
        // The file stays the same for both calls. Only the setting changes, so the differing
        // results can come from nowhere else.
        const QString path = sampleFile(QByteArray(20000, 'x'));
        QCOMPARE(CodesetDetection::DetectFile(path, settings).format.lineBreak, LineBreak::LF);
        settings.newfileLb = LineBreaks::index(LineBreak::CR);
        QCOMPARE(CodesetDetection::DetectFile(path, settings).format.lineBreak, LineBreak::CR);
    }

    // A sample that ends inside a UTF-8 character of a text that goes on is
    // still well-formed UTF-8; a text that ends there is not.
    void utf8CutOffByTheSample()
    {
        const QByteArray word = encoded("UTF-8", QString::fromUtf8("対象\n"));
        DetectionSettings settings;
        // The sample stops one byte short of the end of 象, and the LF lies past it as well, so the
        // line break has to be read on for.
        settings.codechksize = 5;  // E5 AF BE E8 B1, which pair up as EUC-JP
        const QString path = sampleFile(word);
        QCOMPARE(CodesetDetection::DetectFile(path, settings).format, (TextFormat{Codeset::Utf8, LineBreak::LF}));
        QCOMPARE(CodesetDetection::DetectContent(word.constData(), word.size(), settings).format,
            (TextFormat{Codeset::Utf8, LineBreak::LF}));
        // The same five bytes, now as the whole text: no further byte can complete the character,
        // so UTF-8 is ruled out and EUC-JP remains.
        const QByteArray cut = word.left(5);
        QCOMPARE(CodesetDetection::DetectContent(cut.constData(), cut.size(), settings).format.codeset, Codeset::EucJp);
    }

    void detectFileReadsOnlyTheSample()
    {
        // The binary part lies beyond the sample.
        const QByteArray text = encoded("UTF-8", japanese("\n", 20));
        const QString path = sampleFile(text + QByteArray(16, '\0'));
        DetectionSettings settings;
        // The sample ends exactly before the first zero byte, and the text in it already tells
        // both code and line break.
        settings.codechksize = text.size();
        const DetectionResult sampled = CodesetDetection::DetectFile(path, settings);
        QCOMPARE(sampled.status, DetectionResult::Detected);
        QCOMPARE(sampled.format, (TextFormat{Codeset::Utf8, LineBreak::LF}));
        // Four bytes more bring in just the four zeros that make a file binary; three would not be
        // enough.
        settings.codechksize = text.size() + 4;
        QCOMPARE(CodesetDetection::DetectFile(path, settings).status, DetectionResult::Binary);
    }

    void detectFileThatCannotBeOpened()
    {
        PromptRecorder prompts;
        DetectionSettings settings;
        // 2 is EUC-JP and 1 is LF, both unlike the defaults, which shows that the answer comes
        // from these settings.
        settings.newfileCodeset = 2;
        settings.newfileLb = 1;
        const TextFormat newFile{Codeset::EucJp, LineBreak::LF};
        const DetectionResult missing = CodesetDetection::DetectFile(appDir->path() + "missing.txt", settings);
        QCOMPARE(missing.status, DetectionResult::Detected);
        QCOMPARE(missing.format, newFile);
        // A folder exists but cannot be opened for reading as a file, so it takes the same path as
        // a missing one: the new-file format, reported as detected and without a message.
        QVERIFY(QDir().mkdir(appDir->path() + "folder"));
        const DetectionResult folder = CodesetDetection::DetectFile(appDir->path() + "folder", settings);
        QCOMPARE(folder.status, DetectionResult::Detected);
        QCOMPARE(folder.format, newFile);
        QCOMPARE(prompts.messages.size(), 0);
    }

    // Detection never shows anything; the caller tells the user.
    void undecidedIsReportedNotShown()
    {
        DetectionSettings settings;
        // 0 is the code `Default`, which names no actual code. Two bytes are too few to judge, so
        // the new-file code is used, and with this one the result has to be `Undecided`; the line
        // break setting still applies.
        settings.newfileCodeset = 0;
        settings.newfileLb = 1;
        const QString path = sampleFile("ab");
        PromptRecorder prompts;
        const DetectionResult result = CodesetDetection::DetectFile(path, settings);
        QCOMPARE(result.status, DetectionResult::Undecided);
        QCOMPARE(result.format, (TextFormat{Codeset::Default, LineBreak::LF}));
        QCOMPARE(prompts.messages.size(), 0);
    }
};

// Supplies `main`, which creates the application object and runs the slots. The moc output is
// included below because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestCodesetDetection)
#include "tst_codesetdetection.moc"
