#pragma once

// Line feeds in UTF-16 text. The comparison cuts whole files into lines
// several times over, so these look at eight units at once where the
// processor allows; the answers are those of a plain loop.

#include <QtAlgorithms>
#include <QtGlobal>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace LineFeeds {

#if defined(__SSE2__)
// One bit per byte of the eight units at text that is a line feed's.
inline uint maskAt(const ushort* text)
{
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    return uint(_mm_movemask_epi8(_mm_cmpeq_epi16(units, _mm_set1_epi16('\n'))));
}
#endif

// Position of the first line feed in text[from, length), length when none.
inline int Find(const ushort* text, int from, int length)
{
    int i = from;
#if defined(__SSE2__)
    for (; i + 8 <= length; i += 8) {
        if (const uint mask = maskAt(text + i))
            return i + int(qCountTrailingZeroBits(mask)) / 2;
    }
#endif
    while (i < length && text[i] != '\n')
        ++i;
    return i;
}

// Number of line feeds in text[0, length).
inline int Count(const ushort* text, int length)
{
    int i = 0;
#if defined(__SSE2__)
    int bits = 0;  // two for each line feed
    for (; i + 8 <= length; i += 8) {
        for (uint mask = maskAt(text + i); mask != 0; mask &= mask - 1)
            ++bits;
    }
    int count = bits / 2;
#else
    int count = 0;
#endif
    for (; i < length; ++i)
        count += text[i] == '\n' ? 1 : 0;
    return count;
}

}  // namespace LineFeeds
