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
        const Lead lead = leadOf(b);
        if (lead.trail == 0)
            return {Reading::Malformed, i};
        uint lowest = lead.lowest;
        uint highest = lead.highest;
        for (int k = 1; k <= lead.trail; ++k) {
            if (i + k == length)
                return {Reading::CutShort, i};
            const uint c = p[i + k];
            if (c < lowest || c > highest)
                return {Reading::Malformed, i};
            lowest = 0x80;
            highest = 0xBF;
        }
        i += lead.trail + 1;
    }
    return {Reading::WellFormed, length};
}

bool isWellFormed(const char* data, qint64 length)
{
    return read(data, length).verdict == Reading::WellFormed;
}

}  // namespace WellFormedUtf8
