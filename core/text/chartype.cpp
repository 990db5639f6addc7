#include "core/text/chartype.h"

namespace {

// The ASCII symbols of class 6; "-", "_" and "`" are not among them.
const char16_t asciiSymbols[] = u"~!@#$%^&*()+{}|:\"<>?,./;'[]\\=";

// The full-width symbols of class 5 (U+3000 is tested apart).
const char16_t wideSymbols[] = u"～！＠＃＄％＾＆＊（）＿＋｛｝｜：￥”＜＞？，．／；’［］￥＝";

template <size_t N>
bool contains(const char16_t (&set)[N], char16_t c)
{
    for (size_t i = 0; i + 1 < N; ++i) {
        if (set[i] == c)
            return true;
    }
    return false;
}

}  // namespace

int CharType::CharClass(QChar c, int context)
{
    const char16_t u = c.unicode();
    if (u < 0x20)
        return Control;
    if (contains(asciiSymbols, u))
        return AsciiSymbol;
    if (u == 0x3000 || contains(wideSymbols, u))
        return WideSymbol;
    if (u == 0x30FC || u == 0xFF0D)
        return (context == Hiragana || context == Katakana) ? context : int(WideSymbol);
    if (u == 0x2D)
        return context == HalfKatakana ? int(HalfKatakana) : int(AsciiSymbol);
    if (u <= 0x7F)
        return Word;
    if (u >= 0x3041 && u <= 0x3093)
        return Hiragana;
    if (u >= 0x30A1 && u <= 0x30F3)
        return Katakana;
    if (u >= 0xFF67 && u <= 0xFF9F)
        return HalfKatakana;
    return Other;
}

int CharType::CellWidth(int code, WidthRule rule)
{
    if (code < 0x80)
        return 1;
    const int firstHalfKana = rule == WidthRule::KeyColumns ? 0xFF67 : 0xFF66;
    if (code >= firstHalfKana && code <= 0xFF9F)
        return 1;
    if (rule == WidthRule::Display && code == 0x2423)
        return 1;
    return 2;
}

int CharType::NextColumn(int code, int column, int tabWidth, WidthRule rule)
{
    if (code == '\t') {
        // A width of 0 would divide by zero; the settings reader clamps it
        // as well, but a caller may pass its own width.
        const int w = tabWidth < 1 ? 1 : tabWidth;
        return column + w - ((column - 1) % w);
    }
    return column + CellWidth(code, rule);
}

bool CharType::IsAsciiChar(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() <= 0x7A;
}
