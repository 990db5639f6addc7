#pragma once

// Decodes a file's bytes into the editor's text, chunk by chunk as they are
// read, the way a text stream with Unicode detection would: a UTF-8, UTF-16
// or UTF-32 byte-order mark at the start chooses the code and is dropped;
// otherwise the codec of the code decodes. Shift-JIS goes through
// SjisDecoder.

#include "core/text/sjisdecoder.h"
#include "core/text/textformat.h"

#include <QByteArray>
#include <QString>
#include <QTextCodec>

class TextDecoder
{
public:
    explicit TextDecoder(Codeset codeset);

    // Decodes a whole text at once.
    static QString decodeAll(const QByteArray& bytes, Codeset codeset);

    // Makes room for the text of this many bytes, so that decoding a large
    // file does not copy what it has decoded so far.
    void reserve(qint64 bytes);

    void add(const char* data, int length);

    // The text. Bytes of an incomplete character at the end become U+FFFD
    // where the codec tells of them.
    QString finish();

private:
    void start(const char* data, int length);
    void decode(const char* data, int length);

    const Codeset codeset;
    bool started = false;
    QByteArray head;  // the first bytes, until the mark can be told
    QTextCodec* codec = nullptr;
    bool useSjis = false;
    SjisDecoder sjis;
    QTextCodec::ConverterState state;
    QString text;
};
