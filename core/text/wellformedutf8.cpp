#include "core/text/wellformedutf8.h"

#include <cstring>

namespace WellFormedUtf8 {

namespace {

// True when the 8 bytes at p are all below 0x80.
inline bool eightAscii(const uchar* p)
{
    quint64 word;
    memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ULL) == 0;
}

}  // namespace

Reading read(const char* data, qint64 length)
{
    const auto* p = reinterpret_cast<const uchar*>(data);
    qint64 i = 0;
    while (i < length) {
        if (i + 8 <= length && eightAscii(p + i)) {
            i += 8;
            continue;
        }
        const uint b = p[i];
        if (b < 0x80) {
            ++i;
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
