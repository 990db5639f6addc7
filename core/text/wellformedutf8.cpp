#include "core/text/wellformedutf8.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace WellFormedUtf8 {

namespace {

// The index of the first byte from 0x80 up at or after i, or length.
inline qint64 skipAscii(const uchar* p, qint64 i, qint64 length)
{
#ifdef __SSE2__
    while (i + 16 <= length) {
        const int high = _mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i)));
        if (high)
            return i + __builtin_ctz(unsigned(high));
        i += 16;
    }
#endif
    while (i < length && p[i] < 0x80)
        ++i;
    return i;
}

}  // namespace

Reading read(const char* data, qint64 length)
{
    const auto* p = reinterpret_cast<const uchar*>(data);
    qint64 i = 0;
    while (i < length) {
        const uint b = p[i];
        if (b < 0x80) {
            i = skipAscii(p, i + 1, length);
            continue;
        }
        // Most of Japanese text: three bytes whose continuation bytes have
        // the whole range (no overlong form, no surrogate).
        if (b >= 0xE1 && b != 0xED && b <= 0xEF && i + 2 < length && (p[i + 1] & 0xC0) == 0x80
            && (p[i + 2] & 0xC0) == 0x80) {
            i += 3;
            continue;
        }
        // The bytes that follow a lead byte; the first of them has the
        // narrower range that rules out overlong forms, surrogates and
        // code points past U+10FFFF.
        int trail = 0;
        uint lowest = 0x80;
        uint highest = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            trail = 1;
        } else if (b == 0xE0) {
            trail = 2;
            lowest = 0xA0;
        } else if (b == 0xED) {
            trail = 2;
            highest = 0x9F;
        } else if (b >= 0xE1 && b <= 0xEF) {
            trail = 2;
        } else if (b == 0xF0) {
            trail = 3;
            lowest = 0x90;
        } else if (b == 0xF4) {
            trail = 3;
            highest = 0x8F;
        } else if (b >= 0xF1 && b <= 0xF3) {
            trail = 3;
        } else {
            return {Reading::Malformed, i};
        }
        for (int k = 1; k <= trail; ++k) {
            if (i + k == length)
                return {Reading::CutShort, i};
            const uint c = p[i + k];
            if (c < lowest || c > highest)
                return {Reading::Malformed, i};
            lowest = 0x80;
            highest = 0xBF;
        }
        i += trail + 1;
    }
    return {Reading::WellFormed, length};
}

bool isWellFormed(const char* data, qint64 length)
{
    return read(data, length).verdict == Reading::WellFormed;
}

}  // namespace WellFormedUtf8
