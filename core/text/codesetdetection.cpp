#include "core/text/codesetdetection.h"

#include "core/text/linebreaktally.h"
#include "core/text/regularfile.h"
#include "core/text/wellformedutf8.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

struct Range {
    quint32 first;
    quint32 last;
};

// Code points a text is expected to use. Several ranges start one below the
// first code point of their block; the bounds are exact as they stand.
const Range knownCodePoints[] = {
    {0x0000, 0x083F}, {0x0900, 0x1AAF}, {0x1B00, 0x1BBF}, {0x1C00, 0x1C7F},
    {0x1CD0, 0x2FDF}, {0x2FF0, 0xA9DF}, {0xAA00, 0xAADF}, {0xABC0, 0x101FF},
    {0x1027F, 0x102DF}, {0x10300, 0x1034F}, {0x10380, 0x103DF}, {0x10400, 0x104AF},
    {0x10800, 0x1085F}, {0x108FF, 0x1093F}, {0x10A00, 0x10A7F}, {0x10AFF, 0x10B7F},
    {0x10BFF, 0x10C4F}, {0x10E5F, 0x10E7F}, {0x1107F, 0x110CF}, {0x11FFF, 0x1247F},
    {0x12FFF, 0x1342F}, {0x1D000, 0x1D24F}, {0x1D300, 0x1D37F}, {0x1D400, 0x1D7FF},
    {0x1F000, 0x1F09F}, {0x1F0FF, 0x1F2FF}, {0x20000, 0x2A6DF}, {0x2A700, 0x2B73F},
    {0x2F800, 0x2FA1F}, {0xE0000, 0xE007F}, {0xE0100, 0xE01EF}, {0xF0000, 0x10FFFF},
};

// Characters that make up most real text. They decide the byte order of a
// UTF-16 sample that reads as a valid text both ways.
const Range commonCharacters[] = {
    {0x0009, 0x000A}, {0x000D, 0x000D}, {0x0020, 0x007E}, {0x00A0, 0x024F},
    {0x0370, 0x04FF}, {0x2000, 0x27BF}, {0x3000, 0x30FF}, {0x4E00, 0x9FFF},
    {0xAC00, 0xD7A3}, {0xFF00, 0xFFEF},
};

template <size_t N>
bool inRanges(const Range (&ranges)[N], quint32 value)
{
    return std::any_of(std::begin(ranges), std::end(ranges),
        [value](const Range& r) { return value >= r.first && value <= r.last; });
}

bool isPrintableAscii(uint byte)
{
    return byte >= 0x20 && byte <= 0x7F;
}

struct Utf16Reading {
    bool walked = false;  // every unit read without a zero or unknown unit
    qint64 score = 0;
    qint64 penalty = 0;
    quint32 common = 0;   // units that are common characters

    bool passes(quint32 units) const { return walked && score - penalty > qint64(units); }
};

Utf16Reading readUtf16(const uchar* p, quint32 units, bool bigEndian)
{
    Utf16Reading r;
    bool previousLowZero = false;
    for (quint32 i = 0; i < units; ++i) {
        const uint first = p[2 * i];
        const uint second = p[2 * i + 1];
        const uint u = bigEndian ? (first << 8 | second) : (second << 8 | first);
        if (u == 0 || CodesetDetection::IsUnknownCodePoint(u))
            return r;
        const uint low = u & 0xFF;
        const uint high = u >> 8;
        if (u < 0x80) {
            r.score += 4;
        } else if (isPrintableAscii(low) && isPrintableAscii(high)) {
            r.score += 2;
            r.penalty += 1;
        } else if (u >= 0xD800 && u <= 0xDBFF) {
            r.penalty += 1;
        } else {
            r.score += 1;
        }
        if (low == 0 && previousLowZero)
            r.penalty += 1;
        previousLowZero = low == 0;
        if (inRanges(commonCharacters, u))
            ++r.common;
    }
    r.walked = true;
    return r;
}

// UTF-16 when either byte order passes. The order is the one whose units
// are more often common characters, then the one with the better score,
// then little-endian: a single test per order decided by the first that
// passed would take some little-endian Japanese text for big-endian.
std::optional<Codeset> detectUtf16(const uchar* p, quint32 length)
{
    const quint32 units = length / 2;
    const Utf16Reading le = readUtf16(p, units, false);
    const Utf16Reading be = readUtf16(p, units, true);
    if (!le.passes(units) && !be.passes(units))
        return std::nullopt;
    if (!le.walked || !be.walked)
        return le.walked ? Codeset::Utf16Le : Codeset::Utf16Be;
    if (le.common != be.common)
        return le.common > be.common ? Codeset::Utf16Le : Codeset::Utf16Be;
    return le.score - le.penalty >= be.score - be.penalty ? Codeset::Utf16Le : Codeset::Utf16Be;
}

quint32 utf32Unit(const uchar* q, bool bigEndian)
{
    return bigEndian ? (quint32(q[0]) << 24 | quint32(q[1]) << 16 | quint32(q[2]) << 8 | q[3])
                     : (quint32(q[3]) << 24 | quint32(q[2]) << 16 | quint32(q[1]) << 8 | q[0]);
}

bool passesUtf32(const uchar* p, quint32 length, bool bigEndian)
{
    const quint32 count = length / 4;
    quint64 score = 0;
    for (quint32 i = 0; i < count; ++i) {
        const quint32 w = utf32Unit(p + 4 * i, bigEndian);
        if (CodesetDetection::IsUnknownCodePoint(w))
            return false;
        score += w < 0x80 ? 4 : 1;
    }
    return score > count;
}

// An ESC alone does not make a text ISO-2022-JP (terminal colour codes are
// ESC sequences too); one of its designations must be there.
bool hasJisDesignation(const uchar* p, quint32 length)
{
    for (quint32 i = 0; i + 2 < length; ++i) {
        if (p[i] != 0x1B)
            continue;
        const uchar a = p[i + 1];
        const uchar b = p[i + 2];
        if ((a == '$' && (b == 'B' || b == '@')) || (a == '(' && (b == 'B' || b == 'J')))
            return true;
    }
    return false;
}

// Walks a sample as multi-byte sequences: follow(lead) is how many bytes
// follow a byte that is no ASCII, or -1 when it cannot lead; each of them
// must pass isTrail. A sequence cut off by the end of the sample is no error.
template <typename Follow, typename IsTrail>
bool isSequenceStructure(const uchar* p, quint32 length, Follow follow, IsTrail isTrail)
{
    quint32 i = 0;
    while (i < length) {
        const uint b = p[i++];
        if (b < 0x80)
            continue;
        int trail = follow(b);
        if (trail < 0)
            return false;
        for (; trail > 0 && i < length; --trail, ++i) {
            if (!isTrail(p[i]))
                return false;
        }
    }
    return true;
}

// Structural UTF-8 check: lead bytes and continuation bytes only. Overlong
// forms pass.
bool isUtf8Structure(const uchar* p, quint32 length)
{
    const auto follow = [](uint b) {
        if (b >= 0xC0 && b <= 0xDF)
            return 1;
        if (b >= 0xE0 && b <= 0xEF)
            return 2;
        if (b >= 0xF0 && b <= 0xF7)
            return 3;
        if (b >= 0xF8 && b <= 0xFB)
            return 4;
        if (b == 0xFC || b == 0xFD)
            return 5;
        return -1;
    };
    return isSequenceStructure(p, length, follow, [](uint b) { return b >= 0x80 && b <= 0xBF; });
}

// Structural EUC-JP check: 0x8E opens a 2-byte half-width katakana, 0x8F a
// 3-byte JIS X 0212 character, 0xA1..0xFE a 2-byte character, each followed
// by 0xA1..0xFE.
bool isEucJpStructure(const uchar* p, quint32 length)
{
    const auto follow = [](uint b) {
        if (b == 0x8E || (b >= 0xA1 && b <= 0xFE))
            return 1;
        return b == 0x8F ? 2 : -1;
    };
    return isSequenceStructure(p, length, follow, [](uint b) { return b >= 0xA1 && b <= 0xFE; });
}

bool hasFourZeroBytes(const char* data, quint32 length)
{
    int run = 0;
    for (quint32 i = 0; i < length; ++i) {
        run = data[i] == 0 ? run + 1 : 0;
        if (run == 4)
            return true;
    }
    return false;
}

}  // namespace

bool CodesetDetection::IsUnknownCodePoint(quint32 value)
{
    return !inRanges(knownCodePoints, value);
}

bool CodesetDetection::LooksBinary(const char* data, quint32 length)
{
    if (!hasFourZeroBytes(data, length))
        return false;
    const auto* p = reinterpret_cast<const uchar*>(data);
    const auto readsAsUtf32 = [&](bool bigEndian) {
        if (length < 4)
            return false;
        for (quint32 i = 0; i + 4 <= length; i += 4) {
            const quint32 unit = utf32Unit(p + i, bigEndian);
            if (unit == 0 || IsUnknownCodePoint(unit))
                return false;
        }
        return true;
    };
    return !readsAsUtf32(false) && !readsAsUtf32(true);
}

namespace {

// The code a byte-order mark at the start names.
std::optional<Codeset> markedCodeset(const uchar* p, quint32 length)
{
    if (length >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF)
        return Codeset::Utf8Bom;
    if (length >= 4 && p[0] == 0x00 && p[1] == 0x00 && p[2] == 0xFE && p[3] == 0xFF)
        return Codeset::Utf32BeBom;
    if (length >= 4 && p[0] == 0xFF && p[1] == 0xFE && p[2] == 0x00 && p[3] == 0x00)
        return Codeset::Utf32LeBom;
    if (length >= 2 && p[0] == 0xFE && p[1] == 0xFF)
        return Codeset::Utf16BeBom;
    if (length >= 2 && p[0] == 0xFF && p[1] == 0xFE)
        return Codeset::Utf16LeBom;
    return std::nullopt;
}

// How the units of a code's text are read, to find its line breaks: bytes
// for the byte codes, in whose multi-byte characters no CR or LF byte occurs.
struct UnitLayout {
    int width = 1;
    bool bigEndian = false;
};

UnitLayout unitLayout(Codeset codeset)
{
    switch (codeset) {
    case Codeset::Utf16Be:
    case Codeset::Utf16BeBom:
        return {2, true};
    case Codeset::Utf16Le:
    case Codeset::Utf16LeBom:
        return {2, false};
    case Codeset::Utf32Be:
    case Codeset::Utf32BeBom:
        return {4, true};
    case Codeset::Utf32Le:
    case Codeset::Utf32LeBom:
        return {4, false};
    default:
        return {};
    }
}

quint32 unitAt(const uchar* q, UnitLayout layout)
{
    switch (layout.width) {
    case 2:
        return layout.bigEndian ? (uint(q[0]) << 8 | q[1]) : (uint(q[1]) << 8 | q[0]);
    case 4:
        return utf32Unit(q, layout.bigEndian);
    default:
        return q[0];
    }
}

// Feeds the whole units of the bytes to the tally and returns how many bytes
// they took.
qint64 tallyUnits(LineBreakTally& tally, const uchar* p, qint64 length, UnitLayout layout)
{
    qint64 i = 0;
    for (; i + layout.width <= length; i += layout.width)
        tally.add(unitAt(p + i, layout));
    return i;
}

bool hasHighByte(const uchar* p, qint64 length)
{
    return std::any_of(p, p + length, [](uchar b) { return b >= 0x80; });
}

// Finds an ISO-2022-JP designation (ESC $ B, ESC $ @, ESC ( B, ESC ( J)
// in bytes that come in pieces.
class DesignationScan
{
public:
    // True when no designation has begun: an ASCII byte other than ESC
    // changes nothing then.
    bool idle() const { return !escaped && !second; }

    // True when the byte ends a designation.
    bool add(uchar b)
    {
        const bool ends = (second == '$' && (b == 'B' || b == '@')) || (second == '(' && (b == 'B' || b == 'J'));
        second = escaped && (b == '$' || b == '(') ? b : 0;
        escaped = b == 0x1B;
        return ends;
    }

private:
    bool escaped = false;
    uchar second = 0;
};

QByteArray readAt(QIODevice& in, qint64 offset, qint64 length)
{
    return in.seek(offset) ? in.read(length) : QByteArray();
}

// Where the first CR or LF byte is; length when there is none.
qint64 firstLineBreakByte(const uchar* p, qint64 length)
{
    const auto* lf = static_cast<const uchar*>(memchr(p, '\n', size_t(length)));
    const auto* cr = static_cast<const uchar*>(memchr(p, '\r', size_t(lf ? lf - p : length)));
    return (cr ? cr : lf ? lf : p + length) - p;
}

// True when the 8 bytes are all below 0x80 and none is an ESC.
bool plainAscii(const uchar* q)
{
    quint64 word;
    memcpy(&word, q, sizeof word);
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 highs = 0x8080808080808080ULL;
    const quint64 esc = word ^ (0x1B * ones);  // a zero byte where an ESC was
    return ((word | ((esc - ones) & ~esc)) & highs) == 0;
}

// The first bytes of a text past an all-ASCII sample that tell its code.
struct Evidence {
    qint64 offset = -1;        // where they start; -1: the text is ASCII to its end
    bool designation = false;  // an ISO-2022-JP designation, not a byte from 0x80 up
};

// Reads on past the sample in bounded chunks, each byte once: feeds the tally
// until it holds a line break (when the sample held none, or ended in a CR
// that waits for its LF), and, when asked, finds the first byte from 0x80
// up or the first ISO-2022-JP designation. Stops as soon as both are known.
Evidence readOn(QIODevice& in, qint64 from, UnitLayout layout, LineBreakTally& tally, DesignationScan* codeEvidence)
{
    constexpr qint64 Chunk = 256 * 1024;  // a multiple of every unit width
    Evidence found;
    const auto wantsBreak = [&tally] { return !tally.any() || tally.waiting(); };
    bool wantsCode = codeEvidence != nullptr;
    if ((!wantsBreak() && !wantsCode) || !in.seek(from))
        return found;
    QByteArray chunk(int(Chunk), Qt::Uninitialized);
    qint64 offset = from;
    while (wantsBreak() || wantsCode) {
        const qint64 n = in.read(chunk.data(), Chunk);
        if (n <= 0)
            break;
        const auto* p = reinterpret_cast<const uchar*>(chunk.constData());
        // In a byte code, the units before the first CR or LF change nothing.
        const qint64 firstBreak = wantsBreak() && layout.width == 1 && !tally.waiting() ? firstLineBreakByte(p, n) : 0;
        for (qint64 i = firstBreak; i + layout.width <= n && wantsBreak(); i += layout.width)
            tally.add(unitAt(p + i, layout));
        for (qint64 i = 0; i < n && wantsCode; ++i) {
            if (codeEvidence->idle()) {
                while (i + 8 <= n && plainAscii(p + i))
                    i += 8;
                if (i == n)
                    break;
            }
            if (p[i] < 0x80 && p[i] != 0x1B && codeEvidence->idle())
                continue;
            const bool designation = codeEvidence->add(p[i]);
            if (designation || p[i] >= 0x80) {
                found.offset = offset + i - (designation ? 2 : 0);
                found.designation = designation;
                wantsCode = false;
            }
        }
        offset += n;
    }
    return found;
}

// The code of a text in one of the byte codes with bytes from 0x80 up, by the
// statistics of a window of it, as if no UTF-8 were preferred.
Codeset statisticalCodeset(const uchar* p, quint32 length, LineBreak lineBreak, const DetectionSettings& settings)
{
    quint32 count[256] = {};
    for (quint32 i = 0; i < length; ++i)
        ++count[p[i]];
    const auto noneOf = [&count](uint first, uint last) {
        return std::all_of(count + first, count + last + 1, [](quint32 c) { return c == 0; });
    };

    // The sample may still be UTF-8 in structure: a text that ends inside a
    // character, or one with an overlong form. Japanese Shift-JIS text is
    // practically never that (its lead bytes 0x81-0x9F cannot start a UTF-8
    // sequence), so the short-sample guess of Shift-JIS is not taken for it,
    // and a sample that is not UTF-8 in structure is never decoded as UTF-8:
    // either mistake would turn the text into replacement characters that a
    // save then writes back.
    const bool utf8 = isUtf8Structure(p, length);
    if (!utf8 && qint64(length) <= qint64(settings.newfileDetectsize) && lineBreak != LineBreak::LF && !count[0x80]
        && !count[0xFD] && !count[0xFE] && !count[0xFF])
        return Codeset::ShiftJis;

    // The EUC-JP statistics also let through UTF-8 structure whose bytes all
    // lie from 0xA1 up, such as a U+FEFF (EF BB BF) inside a text cut off in
    // a character. Such a sample is EUC-JP only when its high bytes also pair
    // up as EUC-JP characters; a U+FEFF amid ASCII leaves one byte without
    // its pair.
    if (noneOf(0x7F, 0x8D) && noneOf(0x90, 0xA0) && (!utf8 || isEucJpStructure(p, length)))
        return Codeset::EucJp;

    return utf8 ? Codeset::Utf8 : Codeset::ShiftJis;
}

// The code a window of a byte-code text tells, and whether it holds only
// if the text goes on as well-formed UTF-8.
struct WindowCode {
    Codeset codeset = Codeset::Utf8;
    std::optional<Codeset> ifNotUtf8;  // codeset is UTF-8 for the window alone
    qint64 checked = 0;                // bytes of the window known to be whole UTF-8 characters
};

// The code of a text in one of the byte codes with bytes from 0x80 up, from a
// window of it that starts at or before the first such byte; textEnds when
// the window reaches the end of the text.
WindowCode highByteCodeset(
    const uchar* p, quint32 length, bool textEnds, LineBreak lineBreak, const DetectionSettings& settings)
{
    // A short word of Japanese UTF-8 can pass for EUC-JP: its bytes can all
    // lie where EUC-JP's do and pair up. Read as EUC-JP, it shows other
    // characters, and a line typed into it is saved in EUC-JP beside the
    // UTF-8 bytes. So well-formed UTF-8 is UTF-8 before any statistics:
    // decoded as UTF-8 it reads back unchanged, and EUC-JP text longer than
    // a few characters is practically never well-formed UTF-8. A short word
    // of EUC-JP can be, though: where the text goes on past the window, the
    // preference holds only while the rest is well-formed UTF-8 too, and
    // the statistics decide otherwise.
    const WellFormedUtf8::Reading utf8 = WellFormedUtf8::read(reinterpret_cast<const char*>(p), length);
    const Codeset byStatistics = statisticalCodeset(p, length, lineBreak, settings);
    const bool wellFormed = utf8.verdict == WellFormedUtf8::Reading::WellFormed
        || (utf8.verdict == WellFormedUtf8::Reading::CutShort && !textEnds);
    if (!wellFormed)
        return WindowCode{byStatistics, std::nullopt, 0};
    WindowCode code{Codeset::Utf8, std::nullopt, utf8.wholeBytes};
    if (!textEnds && byStatistics != Codeset::Utf8)
        code.ifNotUtf8 = byStatistics;
    return code;
}

// True unless the text from offset on holds a byte that is not well-formed
// UTF-8, or ends inside a character. Bytes that cannot be read tell nothing
// against it.
bool restIsWellFormedUtf8(QIODevice& in, qint64 offset)
{
    constexpr qint64 Chunk = 256 * 1024;
    constexpr qint64 LongestCut = 3;  // the bytes of a character cut off by a chunk's end
    if (!in.seek(offset))
        return true;
    QByteArray buffer(int(Chunk + LongestCut), Qt::Uninitialized);
    qint64 carried = 0;
    for (;;) {
        const qint64 n = in.read(buffer.data() + carried, Chunk);
        if (n < 0)
            return true;
        if (n == 0)
            return carried == 0;
        const qint64 length = carried + n;
        const WellFormedUtf8::Reading reading = WellFormedUtf8::read(buffer.constData(), length);
        if (reading.verdict == WellFormedUtf8::Reading::Malformed)
            return false;
        carried = length - reading.wholeBytes;
        memmove(buffer.data(), buffer.constData() + reading.wholeBytes, size_t(carried));
    }
}

// The code told by the sample's structure alone: a byte-order mark, an
// ISO-2022-JP designation in 7-bit text, or a UTF-16/UTF-32 reading.
std::optional<Codeset> structuralCodeset(const uchar* p, quint32 length)
{
    if (const std::optional<Codeset> marked = markedCodeset(p, length))
        return marked;
    const bool high = hasHighByte(p, length);
    if (!high && hasJisDesignation(p, length))
        return Codeset::Iso2022Jp;
    if (std::find(p, p + length, 0) != p + length) {
        if (const std::optional<Codeset> utf16 = detectUtf16(p, length))
            return utf16;
        if (passesUtf32(p, length, false))
            return Codeset::Utf32Le;
        if (passesUtf32(p, length, true))
            return Codeset::Utf32Be;
    }
    return std::nullopt;
}

// What detectFormat found.
struct Found {
    explicit Found(const TextFormat& format)
        : format(format)
    {
    }

    TextFormat format;
    // As in DetectionResult; the text is unchecked from utf8CheckedTo on.
    std::optional<TextFormat> ifNotUtf8;
    qint64 utf8CheckedTo = 0;
};

// The format of a text from its sample, the first bytes; more, when given,
// reads the whole text, where detection reads on past the sample for what
// the sample does not tell: the first line break, and the first bytes that
// tell a code apart from ASCII. Reading on is linear and stops as soon as it
// knows; a code decided from the sample is not read on for. A UTF-8 that
// holds only if the rest of the text is UTF-8 too is left for the caller
// to check.
Found detectFormat(const QByteArray& sample, QIODevice* more, const DetectionSettings& settings)
{
    const auto* p = reinterpret_cast<const uchar*>(sample.constData());
    const quint32 length = quint32(sample.size());
    const TextFormat newFile = settings.newFileFormat();
    const qint64 size = more ? more->size() : length;

    LineBreakTally tally;
    const auto lineBreakIn = [&](UnitLayout layout, DesignationScan* codeEvidence) {
        const qint64 tallied = tallyUnits(tally, p, length, layout);
        Evidence evidence;
        if (more)
            evidence = readOn(*more, tallied, layout, tally, codeEvidence);
        tally.finish();
        return std::make_pair(tally.decided().value_or(newFile.lineBreak), evidence);
    };
    const auto formatIn = [&](Codeset codeset) {
        return Found{TextFormat{codeset, lineBreakIn(unitLayout(codeset), nullptr).first}};
    };
    // The format a window of the text at offset tells.
    const auto foundIn = [&](const uchar* window, quint32 windowLength, qint64 offset, LineBreak lineBreak) {
        const bool textEnds = offset + windowLength >= size;
        const WindowCode code = highByteCodeset(window, windowLength, textEnds, lineBreak, settings);
        Found found{TextFormat{code.codeset, lineBreak}};
        if (code.ifNotUtf8) {
            found.ifNotUtf8 = TextFormat{*code.ifNotUtf8, lineBreak};
            found.utf8CheckedTo = offset + code.checked;
        }
        return found;
    };

    if (size <= 4) {
        // Too short to tell a code, unless it is a byte-order mark (a file
        // holding only its mark keeps it when saved); its line break is still
        // the file's own.
        return formatIn(markedCodeset(p, length).value_or(newFile.codeset));
    }
    if (const std::optional<Codeset> codeset = structuralCodeset(p, length))
        return formatIn(*codeset);

    // One of the byte codes. A sample of ASCII alone tells none of them
    // apart: the first bytes from 0x80 up, or a designation, do.
    const bool high = hasHighByte(p, length);
    DesignationScan designations;
    for (quint32 i = length - std::min<quint32>(length, 2); i < length; ++i)
        designations.add(p[i]);
    const auto [lineBreak, evidence] = lineBreakIn(UnitLayout(), high ? nullptr : &designations);
    if (high)
        return foundIn(p, length, 0, lineBreak);
    const TextFormat ascii{lineBreak == LineBreak::LF ? Codeset::Utf8 : Codeset::ShiftJis, lineBreak};
    if (evidence.offset < 0)
        return Found{ascii};

    // A sample's worth of the text from its first telling bytes on.
    const QByteArray window = readAt(*more, evidence.offset, std::max(settings.codechksize, 4));
    const auto* w = reinterpret_cast<const uchar*>(window.constData());
    const quint32 windowLength = quint32(window.size());
    if (hasHighByte(w, windowLength))
        return foundIn(w, windowLength, evidence.offset, lineBreak);
    return Found{evidence.designation ? TextFormat{Codeset::Iso2022Jp, lineBreak} : ascii};
}

// The binary test, then the format; a UTF-8 that the rest of the content
// may contradict is checked against it here, or left to the caller.
DetectionResult detectSample(
    const QByteArray& sample, QIODevice* content, const DetectionSettings& settings, CodesetDetection::Utf8Check check)
{
    DetectionResult result;
    if (CodesetDetection::LooksBinary(sample.constData(), quint32(sample.size()))) {
        result.status = DetectionResult::Binary;
        result.format = settings.newFileFormat();
        return result;
    }
    const Found found = detectFormat(sample, content, settings);
    result.format = found.format;
    result.ifNotUtf8 = found.ifNotUtf8;
    if (result.ifNotUtf8 && content && check == CodesetDetection::Utf8Check::WholeText) {
        result.format = result.settled(restIsWellFormedUtf8(*content, found.utf8CheckedTo));
        result.ifNotUtf8.reset();
    }
    if (result.format.codeset == Codeset::Default) {
        result.status = DetectionResult::Undecided;
        result.format = settings.newFileFormat();
    }
    return result;
}

}  // namespace

TextFormat CodesetDetection::Detect(const char* buffer, quint32 length, const DetectionSettings& settings)
{
    return detectFormat(QByteArray::fromRawData(buffer, int(length)), nullptr, settings).format;
}

DetectionResult CodesetDetection::DetectFile(const QString& path, const DetectionSettings& settings, Utf8Check check)
{
    QFile file;
    if (RegularFile::open(file, path) != RegularFile::OpenResult::Opened) {
        DetectionResult result;
        result.format = settings.newFileFormat();
        return result;
    }
    const qint64 wanted = std::min<qint64>(file.size(), std::max(0, settings.codechksize));
    QByteArray sample(int(wanted), Qt::Uninitialized);
    qint64 got = 0;
    while (got < wanted) {
        const qint64 n = file.read(sample.data() + got, wanted - got);
        if (n < 0)
            return detectSample(QByteArray(), nullptr, settings, check);  // as an empty file: the defaults
        if (n == 0)
            break;  // the file got shorter since its size was taken
        got += n;
    }
    sample.truncate(int(got));
    return detectSample(sample, &file, settings, check);
}

DetectionResult CodesetDetection::DetectContent(
    const char* data, qint64 size, const DetectionSettings& settings, Utf8Check check)
{
    const QByteArray content = QByteArray::fromRawData(data, int(size));
    QBuffer buffer;
    buffer.setData(content);
    buffer.open(QIODevice::ReadOnly);
    const int length = int(std::min<qint64>(size, std::max(0, settings.codechksize)));
    return detectSample(QByteArray::fromRawData(data, length), &buffer, settings, check);
}
