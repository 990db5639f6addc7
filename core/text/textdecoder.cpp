#include "core/text/textdecoder.h"

#include "core/text/textformat.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

// Enough bytes to recognise every byte-order mark.
constexpr int MarkLength = 4;

// Asks the kernel to back a large buffer with huge pages: filling tens of
// megabytes page by page costs more than the decoding itself.
void adviseHugePages(void* data, qint64 bytes)
{
#ifdef Q_OS_LINUX
    constexpr quintptr huge = 2 * 1024 * 1024;
    const quintptr first = (quintptr(data) + huge - 1) & ~(huge - 1);
    const quintptr last = (quintptr(data) + quintptr(bytes)) & ~(huge - 1);
    if (last > first)
        madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(bytes);
#endif
}

}  // namespace

TextDecoder::TextDecoder(Codeset codeset)
    : codeset(codeset)
{
}

QString TextDecoder::decodeAll(const QByteArray& bytes, Codeset codeset)
{
    TextDecoder decoder(codeset);
    decoder.reserve(bytes.size());
    decoder.add(bytes.constData(), bytes.size());
    return decoder.finish();
}

void TextDecoder::reserve(qint64 bytes)
{
    // Every byte gives at most one UTF-16 unit, with one more for a lead
    // byte left from an earlier chunk.
    const qint64 units = bytes + 2;
    constexpr qint64 largestString = (qint64(INT_MAX) - 64) / 2;
    if (units > text.capacity() && units <= largestString) {
        text.reserve(int(units));
        adviseHugePages(text.data(), units * 2);
    }
}

void TextDecoder::add(const char* data, int length)
{
    if (started) {
        decode(data, length);
        return;
    }
    if (head.isEmpty() && length >= MarkLength) {
        start(data, length);
        return;
    }
    head.append(data, length);
    if (head.size() >= MarkLength) {
        const QByteArray bytes = head;
        head.clear();
        start(bytes.constData(), bytes.size());
    }
}

void TextDecoder::start(const char* data, int length)
{
    started = true;
    codec = QTextCodec::codecForUtfText(QByteArray::fromRawData(data, length), nullptr);
    if (!codec) {
        useSjis = codeset == Codeset::ShiftJis && SjisDecoder::available();
        codec = Codesets::codec(codeset);
        if (!codec)
            codec = QTextCodec::codecForLocale();
    }
    decode(data, length);
}

void TextDecoder::decode(const char* data, int length)
{
    if (!useSjis) {
        text.append(codec->toUnicode(data, length, &state));
        return;
    }
    const int used = text.size();
    text.resize(used + length + 1);
    ushort* const begin = reinterpret_cast<ushort*>(text.data());
    ushort* const end = sjis.decode(data, length, begin + used);
    text.resize(int(end - begin));
}

QString TextDecoder::finish()
{
    if (!started) {
        const QByteArray bytes = head;
        head.clear();
        start(bytes.constData(), bytes.size());
    }
    if (useSjis) {
        const int used = text.size();
        text.resize(used + 1);
        ushort* const begin = reinterpret_cast<ushort*>(text.data());
        text.resize(int(sjis.finish(begin + used) - begin));
    } else if (state.remainingChars > 0) {
        text.append(QChar::ReplacementCharacter);
    }
    return text;
}
