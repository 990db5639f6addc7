#pragma once

// The character codes and line breaks a document can have, and a document's
// text format: its code and its line break together.
//
// Documents, the file history, the options and every save path store the
// codes and line breaks by index (Codesets::index, LineBreaks::index), so
// the order of the enumerations never changes.

#include <QMetaType>
#include <QString>

#include <optional>

class QTextCodec;

enum class Codeset : int {
    Default,  // the locale's codec
    ShiftJis,
    EucJp,
    Iso2022Jp,
    Utf8,
    Utf8Bom,
    Utf16Be,
    Utf16BeBom,
    Utf16Le,
    Utf16LeBom,
    Utf32Be,
    Utf32BeBom,
    Utf32Le,
    Utf32LeBom,
};

enum class LineBreak : int { CR, LF, CRLF };

constexpr int CodesetCount = 14;
constexpr int LineBreakCount = 3;

namespace Codesets {

// The index stored for a code (ini files, file history, options).
constexpr int index(Codeset codeset)
{
    return int(codeset);
}
// The code of a stored index; nothing outside 0..13.
std::optional<Codeset> fromIndex(int index);
// The code's name as the user sees it ("Shift-JIS", "UTF-8 Bom").
QString name(Codeset codeset);
// The code of a name; nothing for a name outside the table.
std::optional<Codeset> fromName(const QString& name);
// The codec that reads and writes the code: the locale's codec for Default,
// the code without the mark for a "Bom" entry. Never null for a Qt with the
// Japanese codecs.
QTextCodec* codec(Codeset codeset);
// True for the entries written with a byte-order mark.
bool hasBom(Codeset codeset);
bool isUtf32(Codeset codeset);
// Every code in index order.
const Codeset* begin();
const Codeset* end();

}  // namespace Codesets

namespace LineBreaks {

constexpr int index(LineBreak lineBreak)
{
    return int(lineBreak);
}
// The line break of a stored index; nothing outside 0..2.
std::optional<LineBreak> fromIndex(int index);
// "CR", "LF" or "CRLF".
QString name(LineBreak lineBreak);
std::optional<LineBreak> fromName(const QString& name);
// "\r", "\n" or "\r\n".
QString sequence(LineBreak lineBreak);

}  // namespace LineBreaks

// A document's code and line break.
struct TextFormat {
    Codeset codeset = Codeset::ShiftJis;
    LineBreak lineBreak = LineBreak::CRLF;

    // From stored indexes; nothing when either is outside its table.
    static std::optional<TextFormat> fromIndexes(int codeset, int lineBreak);

    friend bool operator==(const TextFormat& a, const TextFormat& b)
    {
        return a.codeset == b.codeset && a.lineBreak == b.lineBreak;
    }
    friend bool operator!=(const TextFormat& a, const TextFormat& b) { return !(a == b); }
};

Q_DECLARE_METATYPE(Codeset)
Q_DECLARE_METATYPE(LineBreak)
Q_DECLARE_METATYPE(TextFormat)
