#pragma once

// Well-formed UTF-8: every byte from 0x80 up belongs to a sequence that
// encodes one code point in its shortest form, no surrogate and nothing
// past U+10FFFF. This is what UTF-8 decodes back to the same bytes; code
// detection and the grep loader both judge UTF-8 by it.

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

Reading read(const char* data, qint64 length);

// True when every byte is well-formed UTF-8 and no character is cut off.
bool isWellFormed(const char* data, qint64 length);

}  // namespace WellFormedUtf8
