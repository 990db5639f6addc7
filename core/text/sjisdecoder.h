#pragma once

// Shift-JIS (CP932) to UTF-16, fast enough for whole files of tens of
// megabytes. It decodes exactly as Qt's "Shift-JIS" codec, which also writes
// the files back, so a load and a save give the bytes back: its tables are
// taken from that codec at first use. Unlike the codec it does not drop a
// lead byte at the very end; that byte becomes U+FFFD like every other
// invalid byte, so a save can tell that something was not decodable.

#include <QString>

class SjisDecoder
{
public:
    // False when this Qt has no Shift-JIS codec to take the tables from.
    static bool available();

    // Decodes a whole text.
    static QString decode(const char* data, int length);

    // Decodes a text that comes in chunks. Every byte or byte pair gives one
    // UTF-16 unit: out needs room for length + 1 units. A lead byte that ends
    // a chunk waits for the next one. Both return the end of what was written.
    ushort* decode(const char* data, int length, ushort* out);
    ushort* finish(ushort* out);

private:
    int pendingLead = -1;
};
