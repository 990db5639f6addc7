/*
 * Maps codes and line breaks between their stored index, their displayed name and what reading or
 * writing needs: a codec, a mark flag, a break sequence. Two constant tables hold the names, and
 * an enum value cast to int is its row number, so enumerators and rows must stay in step. Outside
 * values come in through the fromIndex and fromName functions, which return nothing for a bad one;
 * the lookups by enumerator read their row unchecked.
 */
#include "core/text/textformat.h"

#include <QTextCodec>

namespace {

struct CodesetEntry {
    Codeset codeset;
    const char* name;     // as the user sees it
    const char* qtName;   // as Qt knows the codec; null for the locale's
    bool bom;
};

// One row per code, in index order.
const CodesetEntry codesetTable[CodesetCount] = {
    {Codeset::Default, "Default", nullptr, false},
    {Codeset::ShiftJis, "Shift-JIS", "Shift_JIS", false},
    {Codeset::EucJp, "EUC-JP", "EUC-JP", false},
    {Codeset::Iso2022Jp, "ISO 2022-JP", "ISO-2022-JP", false},
    {Codeset::Utf8, "UTF-8", "UTF-8", false},
    {Codeset::Utf8Bom, "UTF-8 Bom", "UTF-8", true},
    {Codeset::Utf16Be, "UTF-16BE", "UTF-16BE", false},
    {Codeset::Utf16BeBom, "UTF-16BE Bom", "UTF-16BE", true},
    {Codeset::Utf16Le, "UTF-16LE", "UTF-16LE", false},
    {Codeset::Utf16LeBom, "UTF-16LE Bom", "UTF-16LE", true},
    {Codeset::Utf32Be, "UTF-32BE", "UTF-32BE", false},
    {Codeset::Utf32BeBom, "UTF-32BE Bom", "UTF-32BE", true},
    {Codeset::Utf32Le, "UTF-32LE", "UTF-32LE", false},
    {Codeset::Utf32LeBom, "UTF-32LE Bom", "UTF-32LE", true},
};

// Backs begin() and end(), which hand out plain codes while the table's row type stays private
// here.
const Codeset allCodesets[CodesetCount] = {
    Codeset::Default, Codeset::ShiftJis, Codeset::EucJp, Codeset::Iso2022Jp, Codeset::Utf8,
    Codeset::Utf8Bom, Codeset::Utf16Be, Codeset::Utf16BeBom, Codeset::Utf16Le, Codeset::Utf16LeBom,
    Codeset::Utf32Be, Codeset::Utf32BeBom, Codeset::Utf32Le, Codeset::Utf32LeBom,
};

struct LineBreakEntry {
    const char* name;
    const char* sequence;
};

// Rows are found by position: CRLF is 2, so its row must stay third.
const LineBreakEntry lineBreakTable[LineBreakCount] = {{"CR", "\r"}, {"LF", "\n"}, {"CRLF", "\r\n"}};

const CodesetEntry& entry(Codeset codeset)
{
    return codesetTable[Codesets::index(codeset)];
}

QTextCodec* lookUpCodec(Codeset codeset)
{
    const CodesetEntry& e = entry(codeset);
    if (!e.qtName)
        return QTextCodec::codecForLocale();
    // When this lookup fails, the displayed name is tried. A "Bom" name is no codec name, so the
    // row before it serves: Utf8Bom (5) uses Utf8 (4), which requires each marked row to follow
    // its plain one.
    if (QTextCodec* codec = QTextCodec::codecForName(e.qtName))
        return codec;
    // A Qt that knows the codec only by the table's spelling.
    return QTextCodec::codecForName(entry(e.bom ? Codeset(Codesets::index(codeset) - 1) : codeset).name);
}

}  // namespace

std::optional<Codeset> Codesets::fromIndex(int index)
{
    if (index < 0 || index >= CodesetCount)
        return std::nullopt;
    return Codeset(index);
}

QString Codesets::name(Codeset codeset)
{
    return QString::fromLatin1(entry(codeset).name);
}

std::optional<Codeset> Codesets::fromName(const QString& name)
{
    for (const CodesetEntry& e : codesetTable) {
        // The match is exact, case included: "utf-8" finds nothing.
        if (name == QLatin1String(e.name))
            return e.codeset;
    }
    return std::nullopt;
}

QTextCodec* Codesets::codec(Codeset codeset)
{
    return lookUpCodec(codeset);
}

bool Codesets::hasBom(Codeset codeset)
{
    return entry(codeset).bom;
}

bool Codesets::isUtf32(Codeset codeset)
{
    // Holds only while the four UTF-32 codes come last; a code added after them would count as
    // UTF-32 too.
    return codeset >= Codeset::Utf32Be;
}

const Codeset* Codesets::begin()
{
    return std::begin(allCodesets);
}

const Codeset* Codesets::end()
{
    return std::end(allCodesets);
}

std::optional<LineBreak> LineBreaks::fromIndex(int index)
{
    // Checked before the cast, since name() and sequence() would read past the table for 3.
    if (index < 0 || index >= LineBreakCount)
        return std::nullopt;
    return LineBreak(index);
}

QString LineBreaks::name(LineBreak lineBreak)
{
    return QString::fromLatin1(lineBreakTable[index(lineBreak)].name);
}

std::optional<LineBreak> LineBreaks::fromName(const QString& name)
{
    for (int i = 0; i < LineBreakCount; ++i) {
        if (name == QLatin1String(lineBreakTable[i].name))
            return LineBreak(i);
    }
    return std::nullopt;
}

QString LineBreaks::sequence(LineBreak lineBreak)
{
    return QString::fromLatin1(lineBreakTable[index(lineBreak)].sequence);
}

std::optional<TextFormat> TextFormat::fromIndexes(int codeset, int lineBreak)
{
    const std::optional<Codeset> c = Codesets::fromIndex(codeset);
    const std::optional<LineBreak> l = LineBreaks::fromIndex(lineBreak);
    // One bad index rejects the pair: (4, 1) gives UTF-8 with LF, (14, 1) nothing.
    if (!c || !l)
        return std::nullopt;
    return TextFormat{*c, *l};
}
