#pragma once

#include <QChar>

// Character classes for word moves and the display-width rule that turns
// characters into display columns. Stateless: the editor and column mode
// hold one as a member, and every function may also be called statically
// from any thread.
class CharType
{
public:
    // The classes returned by CharClass. A word ends where the class changes.
    enum Class {
        Word = 0,          // letters, digits, space, "_", "`", DEL
        Hiragana = 1,
        Katakana = 2,
        HalfKatakana = 3,  // U+FF67..U+FF9F
        Other = 4,         // kanji, Latin-1 letters, unlisted symbols
        WideSymbol = 5,    // the full-width symbols and U+3000
        AsciiSymbol = 6,
        Control = 7,       // below U+0020
    };

    // The class of c; context is the class of the previous character of the
    // walk (0 for the first one). The prolonged sound mark U+30FC and U+FF0D
    // continue a hiragana or katakana run, "-" continues a half-width
    // katakana run.
    static int CharClass(QChar c, int context);

    // The program's rules of how many cells a character takes. Codes below
    // 0x80 take one cell and codes from 0x80 up two, except those the rule
    // names.
    enum class WidthRule {
        Display,     // U+2423 and U+FF66..U+FF9F take one: the editor's display columns
        HalfKana,    // U+FF66..U+FF9F take one: compare panes, grep results, print, reshaping
        KeyColumns,  // U+FF67..U+FF9F take one: line-tool keys, tab and space conversion
    };

    // The cells of the character with the given code (a UTF-16 unit or a
    // code point). A tab is one cell here; where it advances to the next
    // tab stop, its caller counts it.
    static int CellWidth(int code, WidthRule rule);

    // The display column after a character with the given code (a code
    // point) that starts at column (1-based): its cells by the rule (the
    // editor's display columns unless told otherwise); a tab advances to the
    // next stop at 1, 1 + w, 1 + 2w ... for tab width w. A tab width below 1
    // counts as 1.
    static int NextColumn(int code, int column, int tabWidth, WidthRule rule = WidthRule::Display);

    // True for U+0020 (space) through U+007A ("z").
    static bool IsAsciiChar(QChar c);
};
