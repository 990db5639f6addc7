#pragma once

// Display columns in the compare panes: characters from U+0080 up take two
// cells, except the half-width katakana U+FF66 to U+FF9F, which take one; a
// tab advances to the next multiple of the tab width. Columns count from 1.

#include "core/text/chartype.h"

#include <QString>
#include <QTextBlock>
#include <QTextCursor>

namespace CompareColumns {

// Cells that ch adds after cells so far.
inline int cellsOf(QChar ch, int cells, int tabWidth)
{
    const ushort u = ch.unicode();
    if (u == '\t') {
        const int tab = tabWidth < 1 ? 1 : tabWidth;
        return tab - cells % tab;
    }
    return CharType::CellWidth(u, CharType::WidthRule::HalfKana);
}

// 1-based display column of position index of text.
inline int columnAt(const QString& text, int index, int tabWidth)
{
    int cells = 0;
    for (int i = 0; i < index && i < text.size(); ++i)
        cells += cellsOf(text.at(i), cells, tabWidth);
    return cells + 1;
}

// Moves cursor within its block to display column; false when the line
// ends before it.
inline bool moveToColumn(QTextCursor& cursor, int column, int tabWidth)
{
    cursor.movePosition(QTextCursor::StartOfBlock);
    if (column <= 0)
        return true;
    const QString text = cursor.block().text();
    int cells = 0;
    for (int i = 0; i < column; ++i) {
        if (i >= text.size())
            return false;
        cells += cellsOf(text.at(i), cells, tabWidth);
        if (cells >= column)
            return true;
        cursor.movePosition(QTextCursor::NextCharacter);
    }
    return true;
}

}  // namespace CompareColumns
