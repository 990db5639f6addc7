/*
 * Decodes known bytes with TextDecoder, in one go through decodeAll() and piecewise through add()
 * and finish(), and expects the same text either way. The piecewise tests cut the input into small
 * chunks of several sizes, so that marks and characters are split at their inner bytes. Another
 * test ties undecodedBytes() to WellFormedUtf8, so that the two judge the same bytes alike. A
 * decoder serves one input: add() in file order, then finish(), then the undecoded count.
 */
#include "core/text/textdecoder.h"
#include "core/text/wellformedutf8.h"
#include "common/testenv.h"
#include "common/textbytes.h"

#include <QTextCodec>
#include <QtTest>

namespace {

const QString sample = QString::fromUtf8("日本語とASCII、半角ｶﾅ。\r\n二行目\r\n");

// ASCII runs of lengths around the sixteen bytes the decoder widens at a
// time, no two neighbours alike, each ended by the character given.
QString asciiRunsEndedBy(const QString& end)
{
    // 62 characters, more than the longest run of 47, so left() never comes out short.
    const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString text;
    // These lengths lie below, on and just above 16 and 32, so a run ends inside a block, at its
    // edge and right after it.
    for (int run : {1, 7, 15, 16, 17, 31, 32, 33, 47})
        text += letters.left(run) + end;
    return text;
}

}  // namespace

class TestTextDecoder : public QObject
{
    Q_OBJECT

private slots:
    void decodeAll_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Codeset>("codeset");
        QTest::addColumn<QString>("text");

        QTest::newRow("Shift-JIS") << encoded("Shift_JIS", sample) << Codeset::ShiftJis << sample;
        QTest::newRow("EUC-JP") << encoded("EUC-JP", sample) << Codeset::EucJp << sample;
        // Has its own short text because ISO-2022-JP has no half-width katakana, which the shared
        // sample contains.
        QTest::newRow("ISO-2022-JP") << encoded("ISO-2022-JP", "日本語\r\n") << Codeset::Iso2022Jp << QString::fromUtf8("日本語\r\n");
        QTest::newRow("UTF-8") << encoded("UTF-8", sample) << Codeset::Utf8 << sample;
        QTest::newRow("UTF-16BE") << encoded("UTF-16BE", sample) << Codeset::Utf16Be << sample;
        QTest::newRow("UTF-32LE") << encoded("UTF-32LE", sample) << Codeset::Utf32Le << sample;
        // Holds where the locale's encoding is UTF-8, as the bytes are.
        QTest::newRow("Default is the locale's codec") << encoded("UTF-8", sample) << Codeset::Default << sample;

        // A byte-order mark decides and never reaches the text.
        QTest::newRow("Default with a UTF-16LE mark") << "\xFF\xFE" + encoded("UTF-16LE", sample) << Codeset::Default << sample;
        QTest::newRow("UTF-8 Bom drops the mark") << "\xEF\xBB\xBF" + encoded("UTF-8", sample) << Codeset::Utf8Bom << sample;
        QTest::newRow("UTF-8 drops a mark too") << "\xEF\xBB\xBF" + encoded("UTF-8", sample) << Codeset::Utf8 << sample;
        QTest::newRow("UTF-16BE Bom") << "\xFE\xFF" + encoded("UTF-16BE", sample) << Codeset::Utf16BeBom << sample;
        // The length is given because of the zero bytes. The first two bytes are also the UTF-16LE
        // mark, so the longer mark has to win.
        QTest::newRow("UTF-32LE Bom") << QByteArray("\xFF\xFE\0\0", 4) + encoded("UTF-32LE", sample) << Codeset::Utf32LeBom << sample;
        QTest::newRow("a mark wins over Shift-JIS") << "\xEF\xBB\xBF" + encoded("UTF-8", sample) << Codeset::ShiftJis << sample;

        QTest::newRow("empty") << QByteArray() << Codeset::ShiftJis << QString();
        // Two bytes cannot hold a UTF-8 mark and are no UTF-16 one either, so they are content: 61
        // 62 in little-endian order is U+6261.
        QTest::newRow("shorter than a mark") << QByteArray("ab") << Codeset::Utf16Le << QString(QChar(0x6261));
        QTest::newRow("CR line breaks stay") << QByteArray("a\rb\r") << Codeset::ShiftJis << QString("a\rb\r");
        QTest::newRow("Shift-JIS lead byte at the end") << QByteArray("ab\x82") << Codeset::ShiftJis << QString("ab") + QChar(0xFFFD);
        // The two bytes left of a three-byte character become one replacement character, not two.
        QTest::newRow("UTF-8 cut off at the end") << QByteArray("ab\xE3\x81") << Codeset::Utf8 << QString("ab") + QChar(0xFFFD);
        // First and last values of the ranges of three-byte forms: E0 A0 80 is U+0800, the
        // smallest allowed, and ED 9F BF is U+D7FF, the last before the surrogates, after which EE
        // 80 80 goes on at U+E000.
        QTest::newRow("UTF-8 three-byte edges") << QByteArray("\xE0\xA0\x80\xE1\x80\x80\xEC\xBF\xBF\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBF")
                                                << Codeset::Utf8
                                                << QString(QChar(0x0800)) + QChar(0x1000) + QChar(0xCFFF) + QChar(0xD7FF)
                                                       + QChar(0xE000) + QChar(0xFFFF);
        QTest::newRow("UTF-8 ASCII runs ended by a three-byte character")
            << asciiRunsEndedBy("日").toUtf8() << Codeset::Utf8 << asciiRunsEndedBy("日");
        // This character lies beyond U+FFFF, so its four bytes become two UTF-16 units.
        QTest::newRow("UTF-8 ASCII runs ended by a four-byte character")
            << asciiRunsEndedBy("𠮷").toUtf8() << Codeset::Utf8 << asciiRunsEndedBy("𠮷");
        // A lone FF cannot come out of toUtf8(), so 7F, which the letters do not contain, holds
        // its place and is swapped afterwards. Each FF must give one replacement character and
        // leave the next run whole.
        QTest::newRow("UTF-8 ASCII runs ended by a stray byte")
            << asciiRunsEndedBy("\x7f").toUtf8().replace('\x7f', '\xff') << Codeset::Utf8
            << asciiRunsEndedBy(QString(QChar::ReplacementCharacter));
    }

    void decodeAll()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Codeset, codeset);
        QFETCH(QString, text);
        QCOMPARE(TextDecoder::decodeAll(bytes, codeset), text);
    }

    // A file arrives in chunks; a character may be cut at any byte.
    void chunksGiveTheSameText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Codeset>("codeset");
        const QString longer = sample + sample + QString::fromUtf8("𠮷野家");
        QTest::newRow("Shift-JIS") << encoded("Shift_JIS", sample + sample) << Codeset::ShiftJis;
        QTest::newRow("EUC-JP") << encoded("EUC-JP", sample + sample) << Codeset::EucJp;
        QTest::newRow("UTF-8") << encoded("UTF-8", longer) << Codeset::Utf8;
        QTest::newRow("UTF-16LE with mark") << "\xFF\xFE" + encoded("UTF-16LE", longer) << Codeset::Utf16LeBom;
        QTest::newRow("UTF-32BE with mark") << QByteArray("\0\0\xFE\xFF", 4) + encoded("UTF-32BE", longer) << Codeset::Utf32BeBom;
    }

    void chunksGiveTheSameText()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Codeset, codeset);
        const QString whole = TextDecoder::decodeAll(bytes, codeset);
        // Otherwise whole and chunked decoding could agree on the same damaged text and the test
        // would still pass.
        QVERIFY(!whole.contains(QChar::ReplacementCharacter));
        // With chunks of one byte every mark and character is cut at each inner byte. The larger
        // sizes move the cuts through the text, and the last chunk may be shorter.
        for (int chunk = 1; chunk <= 7; ++chunk) {
            TextDecoder decoder(codeset);
            for (int at = 0; at < bytes.size(); at += chunk)
                decoder.add(bytes.constData() + at, std::min(chunk, bytes.size() - at));
            QCOMPARE(decoder.finish(), whole);
        }
    }

    // A load settles a UTF-8 that detection found in the first bytes by
    // what decoding the whole file leaves undecoded; detection and the grep
    // loader judge UTF-8 by WellFormedUtf8. Both must draw the line at the
    // same bytes, at every edge of the ranges and however the chunks fall.
    void undecodedExactlyWhereNotWellFormedUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("wellFormed");
        QTest::newRow("ASCII") << QByteArray("plain text\n") << true;
        QTest::newRow("Japanese") << encoded("UTF-8", sample) << true;
        QTest::newRow("four bytes") << QByteArray("\xF0\xA0\xAE\xB7") << true;
        // Bad forms stand next to their nearest good ones: C1 BF would be U+007F, which fits in
        // one byte, while C2 80 is U+0080, the first that needs two.
        QTest::newRow("C0 80, overlong") << QByteArray("a\xC0\x80") << false;
        QTest::newRow("C1 BF, overlong") << QByteArray("a\xC1\xBF") << false;
        QTest::newRow("C2 80") << QByteArray("a\xC2\x80") << true;
        QTest::newRow("E0 9F BF, overlong") << QByteArray("a\xE0\x9F\xBF") << false;
        QTest::newRow("E0 A0 80") << QByteArray("a\xE0\xA0\x80") << true;
        QTest::newRow("ED 9F BF") << QByteArray("a\xED\x9F\xBF") << true;
        // ED A0 80 would be U+D800, the first surrogate, one past the ED 9F BF above.
        QTest::newRow("ED A0 80, surrogate") << QByteArray("a\xED\xA0\x80") << false;
        QTest::newRow("ED BF BF, surrogate") << QByteArray("a\xED\xBF\xBF") << false;
        QTest::newRow("EF BF BF") << QByteArray("a\xEF\xBF\xBF") << true;
        QTest::newRow("F0 8F BF BF, overlong") << QByteArray("a\xF0\x8F\xBF\xBF") << false;
        QTest::newRow("F0 90 80 80") << QByteArray("a\xF0\x90\x80\x80") << true;
        QTest::newRow("F4 8F BF BF") << QByteArray("a\xF4\x8F\xBF\xBF") << true;
        // Would be U+110000, one past the F4 8F BF BF above, which is the last valid character.
        QTest::newRow("F4 90 80 80, past U+10FFFF") << QByteArray("a\xF4\x90\x80\x80") << false;
        QTest::newRow("F5 lead") << QByteArray("a\xF5\x80\x80\x80") << false;
        // The literal is split because a hex escape takes in all hex digits that follow, and b is
        // one. The row below is split for the same reason.
        QTest::newRow("lone continuation") << QByteArray("a\x80" "b") << false;
        QTest::newRow("lead, then ASCII") << QByteArray("\xE6" "a\x97\xA5") << false;
        QTest::newRow("cut at the end") << QByteArray("a\xE3\x81") << false;
        QTest::newRow("FE") << QByteArray("a\xFE") << false;
    }

    void undecodedExactlyWhereNotWellFormedUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, wellFormed);
        QCOMPARE(WellFormedUtf8::isWellFormed(bytes.constData(), bytes.size()), wellFormed);
        for (int chunk = 1; chunk <= 4; ++chunk) {
            TextDecoder decoder(Codeset::Utf8);
            for (int at = 0; at < bytes.size(); at += chunk)
                decoder.add(bytes.constData() + at, std::min(chunk, bytes.size() - at));
            // Must come before the count is read: in "cut at the end" the bytes E3 81 could still
            // be completed until finish() says that nothing follows.
            decoder.finish();
            QCOMPARE(decoder.undecodedBytes() == 0, wellFormed);
        }
    }

    void reserveDoesNotLimit()
    {
        const QByteArray bytes = encoded("Shift_JIS", sample);
        TextDecoder decoder(Codeset::ShiftJis);
        // Far less than the text needs: the number is a hint for memory, and both additions must
        // still arrive in full.
        decoder.reserve(3);
        decoder.add(bytes.constData(), bytes.size());
        decoder.add(bytes.constData(), bytes.size());
        QCOMPARE(decoder.finish(), sample + sample);
    }
};

QTEST_GUILESS_MAIN(TestTextDecoder)
#include "tst_textdecoder.moc"
