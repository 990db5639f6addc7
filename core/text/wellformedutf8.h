#pragma once

// Well-formed UTF-8: every byte from 0x80 up belongs to a sequence that
// encodes one code point in its shortest form, no surrogate and nothing
// past U+10FFFF. This is what UTF-8 decodes back to the same bytes: code
// detection, the grep loader and the decoder all judge UTF-8 by it.

#include <QtGlobal>

namespace WellFormedUtf8 {

struct Reading {
    enum Verdict {
        WellFormed,  // every byte
        CutShort,    // well-formed up to a sequence that the end of the bytes cuts off
        Malformed,   // a byte that no well-formed text holds where it stands
    };

    Verdict verdict = WellFormed;
    // The bytes from the start that are whole well-formed characters: all
    // of them when WellFormed, else up to the sequence cut off or malformed.
    qint64 wholeBytes = 0;
};

// What a byte from 0x80 up opens: how many continuation bytes follow it
// (0: it leads nothing) and the range of the first of them, narrower where
// it rules out overlong forms, surrogates and code points past U+10FFFF;
// the others lie in 0x80..0xBF.
struct Lead {
    int trail = 0;
    uint lowest = 0x80;
    uint highest = 0xBF;
};

inline Lead leadOf(uint byte)
{
    if (byte >= 0xC2 && byte <= 0xDF)
        return {1, 0x80, 0xBF};
    if (byte == 0xE0)
        return {2, 0xA0, 0xBF};
    if (byte == 0xED)
        return {2, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {2, 0x80, 0xBF};
    if (byte == 0xF0)
        return {3, 0x90, 0xBF};
    if (byte == 0xF4)
        return {3, 0x80, 0x8F};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {3, 0x80, 0xBF};
    return {};
}

Reading read(const char* data, qint64 length);

// True when every byte is well-formed UTF-8 and no character is cut off.
bool isWellFormed(const char* data, qint64 length);

}  // namespace WellFormedUtf8
