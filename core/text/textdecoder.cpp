#include "core/text/textdecoder.h"

#include "core/text/textformat.h"
#include "core/text/wellformedutf8.h"

#include <QTextCodec>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

// Widens the ASCII bytes from p[i] on into out, up to the first byte that is
// not ASCII or the end. Sixteen bytes go at a time; all sixteen are written
// even when a byte among them ends the run, so out must have room for as many
// units as bytes are left (the units past the run are written over next).
inline void widenAscii(const uchar* p, int& i, int length, ushort*& out)
{
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    while (i + 16 <= length) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(bytes, zero));
        const int high = _mm_movemask_epi8(bytes);
        if (high) {
            const int run = __builtin_ctz(unsigned(high));
            out += run;
            i += run;
            return;
        }
        out += 16;
        i += 16;
    }
#endif
    while (i < length && p[i] < 0x80)
        *out++ = p[i++];
}

}  // namespace

TextDecoder::TextDecoder(Codeset codeset)
    : codeset(codeset)
{
}

QString TextDecoder::decodeAll(const QByteArray& bytes, Codeset codeset, qint64* undecoded)
{
    TextDecoder decoder(codeset);
    decoder.reserve(bytes.size());
    decoder.add(bytes.constData(), bytes.size());
    QString text = decoder.finish();
    if (undecoded)
        *undecoded = decoder.undecodedBytes();
    return text;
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
    const uchar* p = reinterpret_cast<const uchar*>(data);
    int mark = 0;
    if (length >= 4 && p[0] == 0x00 && p[1] == 0x00 && p[2] == 0xFE && p[3] == 0xFF) {
        kind = Kind::Utf32Be;
        mark = 4;
    } else if (length >= 4 && p[0] == 0xFF && p[1] == 0xFE && p[2] == 0x00 && p[3] == 0x00) {
        kind = Kind::Utf32Le;
        mark = 4;
    } else if (length >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        kind = Kind::Utf8;
        mark = 3;
    } else if (length >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        kind = Kind::Utf16Be;
        mark = 2;
    } else if (length >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        kind = Kind::Utf16Le;
        mark = 2;
    } else {
        codec = Codesets::codec(codeset);
        if (!codec)
            codec = QTextCodec::codecForLocale();
        switch (codec->mibEnum()) {
        case 106: kind = Kind::Utf8; break;
        case 1013: kind = Kind::Utf16Be; break;
        case 1014: kind = Kind::Utf16Le; break;
        case 1018: kind = Kind::Utf32Be; break;
        case 1019: kind = Kind::Utf32Le; break;
        default:
            kind = codeset == Codeset::ShiftJis && SjisDecoder::available() ? Kind::Sjis : Kind::Whole;
            break;
        }
    }
    decode(data + mark, length - mark);
}

void TextDecoder::decode(const char* data, int length)
{
    if (kind == Kind::Whole) {
        whole.append(data, length);
        return;
    }
    const int used = text.size();
    if (kind == Kind::Sjis) {
        text.resize(used + length + 1);
        ushort* const begin = reinterpret_cast<ushort*>(text.data());
        ushort* const end = sjis.decode(data, length, begin + used);
        text.resize(int(end - begin));
        countReplacements(used);
        return;
    }
    // A sequence cut by the end of the last chunk is decoded with the bytes
    // that complete it, exactly as if the chunks were one.
    QByteArray joined;
    const uchar* p = reinterpret_cast<const uchar*>(data);
    if (!pending.isEmpty()) {
        joined = pending;
        joined.append(data, length);
        pending.clear();
        p = reinterpret_cast<const uchar*>(joined.constData());
        length = joined.size();
    }
    const int consumed = decodeUnicode(p, length, false);
    if (consumed < length)
        pending = QByteArray(reinterpret_cast<const char*>(p) + consumed, length - consumed);
}

int TextDecoder::decodeUnicode(const uchar* data, int length, bool last)
{
    // No code gives more UTF-16 units than it takes bytes, but for the one
    // U+FFFD of an odd byte at the end.
    const int used = text.size();
    text.resize(used + length + 1);
    ushort* const begin = reinterpret_cast<ushort*>(text.data());
    ushort* out = begin + used;
    int consumed = 0;
    switch (kind) {
    case Kind::Utf8: consumed = decodeUtf8(data, length, last, out); break;
    case Kind::Utf16Be:
    case Kind::Utf16Le: consumed = decodeUtf16(data, length, last, out); break;
    case Kind::Utf32Be:
    case Kind::Utf32Le: consumed = decodeUtf32(data, length, last, out); break;
    default: break;
    }
    text.resize(int(out - begin));
    return consumed;
}

int TextDecoder::decodeUtf8(const uchar* p, int length, bool last, ushort*& out)
{
    int i = 0;
    while (i < length) {
        const uchar b = p[i];
        if (b < 0x80) {
            widenAscii(p, i, length, out);
            continue;
        }
        // Most of Japanese text: three bytes whose continuation bytes have
        // the whole range (no overlong form, no surrogate).
        if (b >= 0xE1 && b <= 0xEF && b != 0xED && i + 2 < length && (p[i + 1] & 0xC0) == 0x80
            && (p[i + 2] & 0xC0) == 0x80) {
            *out++ = ushort((b & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F));
            i += 3;
            continue;
        }
        // The well-formed sequences: no overlong form, no surrogate, nothing
        // above U+10FFFF. The first continuation byte has the narrower range.
        const WellFormedUtf8::Lead lead = WellFormedUtf8::leadOf(b);
        if (lead.trail == 0) {
            *out++ = 0xFFFD;
            ++undecoded;
            ++i;
            continue;
        }
        const int need = lead.trail;
        const uint low = lead.lowest;
        const uint high = lead.highest;
        uint code = b & (0x3F >> need);
        int k = 1;
        for (; k <= need && i + k < length; ++k) {
            const uchar c = p[i + k];
            if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF))
                break;
            code = (code << 6) | (c & 0x3F);
        }
        if (k > need) {
            if (code >= 0x10000) {
                *out++ = QChar::highSurrogate(code);
                *out++ = QChar::lowSurrogate(code);
            } else {
                *out++ = ushort(code);
            }
            i += k;
            continue;
        }
        if (i + k >= length && !last)
            return i;  // the rest may come with the next chunk
        // The longest start of a sequence becomes one U+FFFD.
        *out++ = 0xFFFD;
        undecoded += k;
        i += k;
    }
    return length;
}

int TextDecoder::decodeUtf16(const uchar* p, int length, bool last, ushort*& out)
{
    const bool bigEndian = kind == Kind::Utf16Be;
    int i = 0;
    for (; i + 2 <= length; i += 2)
        *out++ = bigEndian ? ushort(p[i] << 8 | p[i + 1]) : ushort(p[i + 1] << 8 | p[i]);
    if (i < length && last) {
        *out++ = 0xFFFD;
        ++undecoded;
        return length;
    }
    return i;
}

int TextDecoder::decodeUtf32(const uchar* p, int length, bool last, ushort*& out)
{
    const bool bigEndian = kind == Kind::Utf32Be;
    int i = 0;
    for (; i + 4 <= length; i += 4) {
        const uint code = bigEndian ? uint(p[i]) << 24 | uint(p[i + 1]) << 16 | uint(p[i + 2]) << 8 | p[i + 3]
                                    : uint(p[i + 3]) << 24 | uint(p[i + 2]) << 16 | uint(p[i + 1]) << 8 | p[i];
        if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            *out++ = 0xFFFD;
            undecoded += 4;
        } else if (code >= 0x10000) {
            *out++ = QChar::highSurrogate(code);
            *out++ = QChar::lowSurrogate(code);
        } else {
            *out++ = ushort(code);
        }
    }
    if (i < length && last) {
        *out++ = 0xFFFD;
        undecoded += length - i;
        return length;
    }
    return i;
}

void TextDecoder::countReplacements(int from)
{
    const QChar* p = text.constData();
    for (int i = from; i < text.size(); ++i) {
        if (p[i] == QChar::ReplacementCharacter)
            ++undecoded;
    }
}

QString TextDecoder::finish()
{
    if (!started) {
        const QByteArray bytes = head;
        head.clear();
        start(bytes.constData(), bytes.size());
    }
    const int used = text.size();
    switch (kind) {
    case Kind::Sjis: {
        text.resize(used + 1);
        ushort* const begin = reinterpret_cast<ushort*>(text.data());
        text.resize(int(sjis.finish(begin + used) - begin));
        countReplacements(used);
        break;
    }
    case Kind::Whole: {
        // These codecs keep state across calls (ISO-2022-JP's shifts) but
        // drop an incomplete sequence at the end without a word. A line
        // break after the last byte makes them show it as U+FFFD, and is
        // taken off again when it came through on its own.
        whole.append('\n');
        QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
        QString decoded = codec->toUnicode(whole.constData(), whole.size(), &state);
        whole.clear();
        if (decoded.endsWith(QLatin1Char('\n')))
            decoded.chop(1);
        text.append(decoded);
        countReplacements(used);
        break;
    }
    default:
        if (!pending.isEmpty()) {
            const QByteArray rest = pending;
            pending.clear();
            decodeUnicode(reinterpret_cast<const uchar*>(rest.constData()), rest.size(), true);
        }
        break;
    }
    return text;
}
