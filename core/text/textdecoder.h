#pragma once

// Decodes a file's bytes into the editor's text, chunk by chunk as they are
// read: a UTF-8, UTF-16 or UTF-32 byte-order mark at the start chooses the
// code and is dropped; otherwise the codeset decides (the locale's codec for
// Default).
//
// Whatever the chunk sizes, the text is exactly the text of decoding the
// whole file at once. Bytes that do not decode, an incomplete sequence at the
// end included, become U+FFFD and are counted, so that a save can ask before
// it writes U+FFFD in their place. The UTF codes are decoded here (Qt's
// decoders drop a U+FEFF at the start of a call and misread code points above
// U+10FFFF), Shift-JIS through SjisDecoder, and the stateful Japanese codes
// by their codec in one call at the end.

#include "core/text/sjisdecoder.h"
#include "core/text/textformat.h"

#include <QByteArray>
#include <QString>

class QTextCodec;

class TextDecoder
{
public:
    explicit TextDecoder(Codeset codeset);

    // Decodes a whole text at once; undecoded, when given, receives
    // undecodedBytes().
    static QString decodeAll(const QByteArray& bytes, Codeset codeset, qint64* undecoded = nullptr);

    // Makes room for the text of this many bytes, so that decoding a large
    // file does not copy what it has decoded so far.
    void reserve(qint64 bytes);

    void add(const char* data, int length);

    // The text, once all bytes are added.
    QString finish();

    // How many bytes of the input stand as U+FFFD in the text (for the
    // Japanese codes: how many U+FFFD they gave). Known after finish(); for
    // the UTF codes and Shift-JIS it counts as the bytes are added, but for
    // an incomplete sequence at the end.
    qint64 undecodedBytes() const { return undecoded; }

private:
    enum class Kind { Utf8, Utf16Be, Utf16Le, Utf32Be, Utf32Le, Sjis, Whole };

    void start(const char* data, int length);
    void decode(const char* data, int length);
    // Decodes what it can of data, returns how many bytes it used; the rest
    // is an incomplete sequence that waits for more bytes.
    int decodeUnicode(const uchar* data, int length, bool last);
    int decodeUtf8(const uchar* data, int length, bool last, ushort*& out);
    int decodeUtf16(const uchar* data, int length, bool last, ushort*& out);
    int decodeUtf32(const uchar* data, int length, bool last, ushort*& out);
    void countReplacements(int from);

    const Codeset codeset;
    bool started = false;
    QByteArray head;     // the first bytes, until the mark can be told
    Kind kind = Kind::Whole;
    QTextCodec* codec = nullptr;  // Kind::Whole
    QByteArray whole;    // Kind::Whole: every byte, decoded in finish()
    QByteArray pending;  // the UTF codes: an incomplete sequence from the last chunk
    SjisDecoder sjis;
    QString text;
    qint64 undecoded = 0;
};
