// Decoding in chunks gives exactly the text of decoding at once, in every
// code, for random texts with byte-order marks and broken sequences inside;
// and what does not decode is counted, never dropped.

#include "core/text/textformat.h"
#include "core/text/textdecoder.h"
#include "common/textbytes.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {

// The Qt codec that makes a code's bytes (UTF-8 for Default).
QByteArray encoderName(Codeset codeset)
{
    // Default is given its encoder by name, so its test bytes are UTF-8 without asking the codec
    // table.
    return codeset == Codeset::Default ? QByteArray("UTF-8") : Codesets::codec(codeset)->name();
}

// Not every code can hold every piece. That does no harm, as the random test compares two
// decodings of the same bytes and never goes back to these strings.
const QString pieces[] = {
    QStringLiteral("abc"),
    QStringLiteral("\r\n"),
    QStringLiteral("日本語"),
    QStringLiteral("ｶﾅ"),
    QString(QChar(0xFEFF)),
    QString::fromUtf8("𠮷"),
    QStringLiteral("～①"),
};

// The byte-order marks and broken sequences of every code.
const QByteArray hostile[] = {
    QByteArray("\xEF\xBB\xBF"),
    QByteArray("\xFF\xFE"),
    QByteArray("\xFE\xFF"),
    QByteArray("\0\0\xFE\xFF", 4),
    QByteArray("\xFF\xFE\0\0", 4),
    QByteArray("\xC0\xAF"),              // overlong "/"
    QByteArray("\xED\xA0\x80"),          // a surrogate in UTF-8
    QByteArray("\xF8\x88\x80\x80\x80"),  // a 5-byte form
    QByteArray("\xE3\x81"),              // cut short
    QByteArray("\x82"),                  // a Shift-JIS lead alone
    QByteArray("\xA4"),                  // an EUC-JP lead alone
    QByteArray("\x8F\xB0"),              // an EUC-JP three-byte form cut short
    QByteArray("\x1B$B"),                // into JIS X 0208
    QByteArray("\x1B(B"),                // back to ASCII
    QByteArray("\x1B$"),                 // a shift cut short
    QByteArray("\0\0\x11\0", 4),         // above U+10FFFF in UTF-32LE
    QByteArray("\xFF"),
};

// Builds 1 to 39 parts, about a third of them broken sequences and the rest encoded text. A broken
// sequence can therefore stand right before good text, where a decoder must decide which bytes
// still belong to it.
QByteArray randomBytes(QRandomGenerator& random, Codeset codeset)
{
    QByteArray bytes;
    const int parts = random.bounded(1, 40);
    for (int i = 0; i < parts; ++i) {
        if (random.bounded(3) == 0) {
            bytes += hostile[random.bounded(int(std::size(hostile)))];
        } else {
            QString text;
            // The count is drawn once, in the initializer, and gives 1 to 5 pieces, as the upper
            // bound is exclusive.
            for (int n = random.bounded(1, 6); n > 0; --n)
                text += pieces[random.bounded(int(std::size(pieces)))];
            bytes += encoded(encoderName(codeset), text);
        }
    }
    return bytes;
}

}  // namespace

// The chunk test takes decodeAll as its reference, so a mistake made both at once and in chunks
// would pass it. The rows of undecodedBytesAreCounted close that gap by pinning decodeAll to texts
// and counts written by hand.
class TestDecodingChunks : public QObject
{
    Q_OBJECT

private slots:
    void chunksGiveTheWholeText_data()
    {
        QTest::addColumn<Codeset>("codeset");
        for (auto it = Codesets::begin(); it != Codesets::end(); ++it)
            QTest::newRow(qPrintable(Codesets::name(*it))) << *it;
    }

    void chunksGiveTheWholeText()
    {
        QFETCH(Codeset, codeset);
        // The seed is fixed for each codeset, so a failing row fails again with the same bytes and
        // the same chunk sizes.
        QRandomGenerator random(quint32(1000 + Codesets::index(codeset)));
        for (int round = 0; round < 300; ++round) {
            const QByteArray bytes = randomBytes(random, codeset);
            // Starts at a value no count can have, so a count that was never written cannot pass
            // for zero.
            qint64 wholeCount = -1;
            const QString whole = TextDecoder::decodeAll(bytes, codeset, &wholeCount);
            TextDecoder decoder(codeset);
            QList<int> sizes;
            // The step is at the end of the body. A size is at least 1 while bytes remain, so the
            // loop ends.
            for (int at = 0; at < bytes.size();) {
                // Chunks of 1 to 8 bytes, the last one cut to what is left. The small ones split
                // multi-byte characters, marks and shift sequences: a UTF-32 character may arrive
                // in up to four chunks.
                const int size = std::min(int(random.bounded(1, 9)), bytes.size() - at);
                decoder.add(bytes.constData() + at, size);
                sizes << size;
                at += size;
            }
            // Comes before undecodedBytes is read, because only the end of the input shows that a
            // sequence still open will never be completed.
            const QString chunked = decoder.finish();
            const QByteArray context = "bytes " + bytes.toHex(' ') + " in chunks of "
                + QByteArray::number(sizes.size()) + " sizes";
            QVERIFY2(chunked == whole, context.constData());
            QVERIFY2(decoder.undecodedBytes() == wholeCount, context.constData());
        }
    }

    // Every broken sequence is one U+FFFD at least and is counted; a clean
    // text counts nothing.
    void undecodedBytesAreCounted_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Codeset>("codeset");
        QTest::addColumn<QString>("text");
        // Counts bytes, not replacement characters. The two differ where several bytes become one
        // U+FFFD.
        QTest::addColumn<qint64>("undecoded");
        const QChar bad = QChar::ReplacementCharacter;

        // These bytes are a valid U+FFFD, so the count cannot be had by counting replacement
        // characters in the text.
        QTest::newRow("UTF-8 clean, U+FFFD of its own") << QByteArray("a\xEF\xBF\xBD") << Codeset::Utf8 << QString("a") + bad
                                                       << qint64(0);
        // C0 can start no valid sequence and AF cannot stand alone, so each byte gets its own
        // U+FFFD.
        QTest::newRow("UTF-8 overlong") << QByteArray("a\xC0\xAFz") << Codeset::Utf8 << QString("a%1%1z").arg(bad) << qint64(2);
        QTest::newRow("UTF-8 overlong three bytes") << QByteArray("a\xE0\x80\xAFz") << Codeset::Utf8
                                                    << QString("a%1%1%1z").arg(bad) << qint64(3);
        // After ED only 80 to 9F may follow. A0 already breaks the sequence, and the three bytes
        // fail one by one.
        QTest::newRow("UTF-8 surrogate") << QByteArray("a\xED\xA0\x80z") << Codeset::Utf8 << QString("a%1%1%1z").arg(bad)
                                         << qint64(3);
        QTest::newRow("UTF-8 five-byte form") << QByteArray("\xF8\x88\x80\x80\x80") << Codeset::Utf8
                                              << QString(5, bad) << qint64(5);
        QTest::newRow("UTF-8 above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << Codeset::Utf8 << QString(4, bad)
                                              << qint64(4);
        // E3 81 is a good beginning of a three-byte character, so the two bytes share one U+FFFD
        // but count as 2, and the z after them is kept.
        QTest::newRow("UTF-8 cut short inside") << QByteArray("\xE3\x81z") << Codeset::Utf8 << QString(bad) + "z" << qint64(2);
        QTest::newRow("UTF-8 cut short at the end") << QByteArray("ab\xE3\x81") << Codeset::Utf8 << QString("ab") + bad
                                                    << qint64(2);
        QTest::newRow("Default reads UTF-8") << QByteArray("a\xFF") << Codeset::Default << QString("a") + bad << qint64(1);
        QTest::newRow("UTF-16LE odd last byte") << QByteArray("a\0b", 3) << Codeset::Utf16Le << QString("a") + bad << qint64(1);
        // The mark is removed and not counted, 00 61 is the a, and the last 00 has no second half.
        QTest::newRow("UTF-16BE Bom odd last byte")
            << QByteArray("\xFE\xFF\0a\0", 5) << Codeset::Utf16BeBom << QString("a") + bad << qint64(1);
        // The first four bytes read 0x00110000, one past the highest code point. The unit is lost
        // as a whole: one U+FFFD, four bytes.
        QTest::newRow("UTF-32LE above U+10FFFF") << QByteArray("\0\0\x11\0a\0\0\0", 8) << Codeset::Utf32Le << QString(bad) + "a"
                                                 << qint64(4);
        // Four bytes of mark and four for the a leave two of the ten, which share one U+FFFD.
        QTest::newRow("UTF-32BE Bom cut last character")
            << QByteArray("\0\0\xFE\xFF\0\0\0a\0\0", 10) << Codeset::Utf32BeBom << QString("a") + bad << qint64(2);
        QTest::newRow("Shift-JIS lead at the end") << QByteArray("ab\x82") << Codeset::ShiftJis << QString("ab") + bad << qint64(1);
        QTest::newRow("EUC-JP lead at the end") << QByteArray("a\xA4\xA2\xA4") << Codeset::EucJp
                                                << QString("a") + QChar(0x3042) + bad << qint64(1);
        // Unlike a UTF-8 sequence cut short, the two bytes here give a U+FFFD each.
        QTest::newRow("EUC-JP three-byte form cut short")
            << QByteArray("a\x8F\xB0") << Codeset::EucJp << QString("a") + bad + bad << qint64(2);
        // After the shift, the bytes 24 22 are U+3042; the last 24 is half a character and counts
        // as one byte.
        QTest::newRow("ISO-2022-JP cut inside a character")
            << QByteArray("a\x1B$B$\"$") << Codeset::Iso2022Jp << QString("a") + QChar(0x3042) + bad << qint64(1);
        // Only the escape byte is undecoded; the dollar sign after it stays as text.
        QTest::newRow("ISO-2022-JP cut inside a shift") << QByteArray("a\x1B$") << Codeset::Iso2022Jp << QString("a%1$").arg(bad)
                                                        << qint64(1);
        QTest::newRow("ISO-2022-JP clean") << QByteArray("a\x1B$B$\"\x1B(B\n") << Codeset::Iso2022Jp
                                           << QString("a") + QChar(0x3042) + "\n" << qint64(0);
        QTest::newRow("EUC-JP clean ending in a line break") << QByteArray("\xA4\xA2\n\n") << Codeset::EucJp
                                                             << QString(QChar(0x3042)) + "\n\n" << qint64(0);
    }

    void undecodedBytesAreCounted()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(Codeset, codeset);
        QFETCH(QString, text);
        QFETCH(qint64, undecoded);
        qint64 count = -1;
        QCOMPARE(TextDecoder::decodeAll(bytes, codeset, &count), text);
        QCOMPARE(count, undecoded);
    }

    // A U+FEFF inside the text stays, wherever a chunk ends.
    void markInsideTheTextStays_data()
    {
        QTest::addColumn<Codeset>("codeset");
        // Just Unicode codes are listed, as the text has to hold a U+FEFF.
        for (Codeset codeset : {Codeset::Utf8, Codeset::Utf8Bom, Codeset::Utf16Be, Codeset::Utf16Le, Codeset::Utf32Be,
                 Codeset::Utf32Le})
            QTest::newRow(qPrintable(Codesets::name(codeset))) << codeset;
    }

    void markInsideTheTextStays()
    {
        QFETCH(Codeset, codeset);
        // Two letters stand before the U+FEFF, so it is never at the start, where it could be read
        // as a byte-order mark.
        const QString text = QStringLiteral("ab") + QChar(0xFEFF) + QStringLiteral("cd");
        const QByteArray bytes = encoded(encoderName(codeset), text);
        // Both ends are included, so the first and last rounds also add an empty chunk. Between
        // them, some splits fall inside the U+FEFF itself, which takes three bytes in UTF-8.
        for (int split = 0; split <= bytes.size(); ++split) {
            TextDecoder decoder(codeset);
            decoder.add(bytes.constData(), split);
            decoder.add(bytes.constData() + split, bytes.size() - split);
            QCOMPARE(decoder.finish(), text);
        }
    }
};

QTEST_GUILESS_MAIN(TestDecodingChunks)
#include "tst_decodingchunks.moc"
