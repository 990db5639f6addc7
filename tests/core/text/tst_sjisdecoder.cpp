/*
 * Holds SjisDecoder against Qt's Shift_JIS codec, which serves as the reference, over all byte
 * pairs, random bytes, a few fixed characters and input cut in two. Most tests use the static
 * decode() on a whole buffer; the last one drives the decoder object, whose decode() calls pass on
 * the output position and whose finish() must come last. The codec is looked up once before the
 * tests run and shared by them.
 */
#include "core/text/sjisdecoder.h"

#include <QRandomGenerator>
#include <QTextCodec>
#include <QtTest>

// The fast decoder must read every byte sequence as Qt's codec does, since
// that codec writes the files back.
class TestSjisDecoder : public QObject
{
    Q_OBJECT

private:
    // Set by initTestCase(). Qt owns its codecs, so nothing here deletes it.
    QTextCodec* codec = nullptr;

    QString qtDecode(const QByteArray& bytes) { return codec->toUnicode(bytes); }

    // Spells out the UTF-16 units, so that a mismatch in unprintable characters can still be read
    // in the failure message.
    static QString hex(const QString& s)
    {
        QStringList units;
        for (QChar c : s)
            units << QString::number(c.unicode(), 16);
        return units.join(' ');
    }

private slots:
    void initTestCase()
    {
        codec = QTextCodec::codecForName("Shift_JIS");
        QVERIFY(codec);
        QVERIFY(SjisDecoder::available());
    }

    void everyByteAndPairAsTheCodec()
    {
        // Each probe ends in a newline, which completes whatever the codec
        // holds back.
        for (int lead = 0; lead < 256; ++lead) {
            // One buffer per lead byte with its 256 probes of three bytes each; lead 82 and trail
            // A0 give 82 A0 0A. Bytes that start no pair are covered as well, since the lead runs
            // over all values.
            QByteArray bytes;
            for (int trail = 0; trail < 256; ++trail) {
                bytes += char(lead);
                bytes += char(trail);
                bytes += '\n';
            }
            const QString ours = SjisDecoder::decode(bytes.constData(), bytes.size());
            const QString theirs = qtDecode(bytes);
            if (ours != theirs)
                QFAIL(qPrintable(QString("lead byte %1: %2\nQt: %3").arg(lead, 2, 16).arg(hex(ours), hex(theirs))));
        }
    }

    void randomBytesAsTheCodec()
    {
        // The fixed seed gives the same bytes on every run, so a failure can be repeated.
        QRandomGenerator random(20240501);
        for (int round = 0; round < 200; ++round) {
            QByteArray bytes(1 + random.bounded(400), Qt::Uninitialized);
            for (char& b : bytes)
                b = char(random.bounded(256));
            bytes += '\n';
            QCOMPARE(hex(SjisDecoder::decode(bytes.constData(), bytes.size())), hex(qtDecode(bytes)));
        }
    }

    // Decoding, writing back through the codec and decoding again changes
    // nothing: a load and a save keep the text.
    void roundTripThroughTheCodec()
    {
        QByteArray all;
        for (int lead = 0; lead < 256; ++lead) {
            for (int trail = 0; trail < 256; ++trail) {
                all += char(lead);
                all += char(trail);
                all += '\n';
            }
        }
        const QString text = SjisDecoder::decode(all.constData(), all.size());
        // U+FFFD stands for bytes that meant nothing and cannot be written back as they were, so
        // it is taken out first.
        const QString valid = QString(text).remove(QChar::ReplacementCharacter);
        // The written bytes are not compared with the original ones, only the text read from them,
        // because different byte pairs can stand for the same character.
        const QByteArray written = codec->fromUnicode(valid);
        QCOMPARE(SjisDecoder::decode(written.constData(), written.size()), valid);
        QCOMPARE(qtDecode(written), valid);
    }

    void knownCharacters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("hiragana") << QByteArray("\x82\xa0\x82\xa2") << QString::fromUtf8("あい");
        QTest::newRow("half-width katakana") << QByteArray("\xb1\xdf") << QString::fromUtf8("ｱﾟ");
        QTest::newRow("NEC special") << QByteArray("\x87\x40") << QString::fromUtf8("①");
        QTest::newRow("IBM extension") << QByteArray("\xfa\x40") << QString::fromUtf8("ⅰ");
        QTest::newRow("wave dash as Windows") << QByteArray("\x81\x60") << QString(QChar(0xFF5E));
        QTest::newRow("backslash byte") << QByteArray("\x5c") << QString("\\");
        QTest::newRow("lone trail byte") << QByteArray("\x40") << QString("@");
        // A space cannot be a second byte, so only the lead byte is replaced and the space
        // survives as a character of its own.
        QTest::newRow("lead without trail") << QByteArray("\x82\x20") << QString(QChar(0xFFFD)) + " ";
        QTest::newRow("lead at the end") << QByteArray("a\x82") << QString("a") + QChar(0xFFFD);
    }

    void knownCharacters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(SjisDecoder::decode(bytes.constData(), bytes.size()), text);
    }

    void chunksKeepALeadByte()
    {
        const QByteArray bytes("\x82\xa0x\x82\xa2");
        // Runs from an empty first part to an empty second one. At cut 1 the first call ends on
        // 82, which must be kept until A0 arrives in the second.
        for (int cut = 0; cut <= bytes.size(); ++cut) {
            // Five bytes give at most five units here, and two more are spare. The content is
            // uninitialized, so the truncate() below has to cut it to what was written.
            QString text(bytes.size() + 2, Qt::Uninitialized);
            ushort* const begin = reinterpret_cast<ushort*>(text.data());
            SjisDecoder decoder;
            ushort* end = decoder.decode(bytes.constData(), cut, begin);
            end = decoder.decode(bytes.constData() + cut, bytes.size() - cut, end);
            // Called once after the last part, so that a lead byte still held back would come out
            // instead of being lost.
            end = decoder.finish(end);
            text.truncate(int(end - begin));
            QCOMPARE(text, QString::fromUtf8("あxい"));
        }
    }
};

QTEST_GUILESS_MAIN(TestSjisDecoder)
#include "tst_sjisdecoder.moc"
