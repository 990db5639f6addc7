#pragma once

// The character conversions of the conversion commands, on plain text:
// letter case, full- and half-width Latin letters, hiragana and katakana,
// full- and half-width katakana. Characters outside the conversion tables
// are never changed.

#include <QString>

namespace CharConversion {

enum Type {
    Upper = 0,           // Latin letters to upper case, half- and full-width
    Lower = 1,           // Latin letters to lower case, half- and full-width
    FullToHalfLatin = 2, // "Ａｂｃ" -> "Abc"
    HalfToFullLatin = 3, // "Abc" -> "Ａｂｃ"
    ToHiragana = 4,      // katakana to hiragana
    ToKatakana = 5,      // hiragana to katakana
    FullToHalfKana = 6,  // katakana to half-width katakana
    HalfToFullKana = 7,  // half-width katakana to katakana
};

// The text converted by type (0 to 7); any other type returns it unchanged.
//
// Every kana with a counterpart in the target form is converted; only ヮ,
// ヰ, ヱ, ヵ and ヶ, which have no half-width form, stay full-width.
// FullToHalfKana turns a voiced katakana into its letter and U+FF9E/U+FF9F
// ("ヴ" into "ｳﾞ"), and every prolonged sound mark "ー" of a run that
// follows a katakana into the half-width mark "ｰ"; marks after anything else
// (hiragana, a mark at the start of the text) stay as they are.
// HalfToFullKana undoes both: a letter with its voicing mark becomes one
// katakana, "ｰ" becomes "ー"; a hyphen "-" is never a kana mark and stays.
QString convert(const QString& text, int type);

}  // namespace CharConversion
