#pragma once

// Display columns in the compare panes: the walk of DisplayColumn with the
// panes' rule, where characters from U+0080 up take two cells except the
// half-width katakana U+FF66 to U+FF9F, which take one; a tab advances to
// the next multiple of the tab width. Columns count from 1.

#include "core/text/displaycolumn.h"

#include <QString>
#include <QTextBlock>
#include <QTextCursor>

namespace CompareColumns {

constexpr CharType::WidthRule Rule = CharType::WidthRule::HalfKana;

// 1-based display column of position index of text.
inline int columnAt(const QString& text, int index, int tabWidth)
{
    return DisplayColumn::At(text, 0, index, tabWidth, Rule);
}

// Moves cursor within its block to display column: onto the character that
// covers the column; false when the line ends before it.
inline bool moveToColumn(QTextCursor& cursor, int column, int tabWidth)
{
    cursor.movePosition(QTextCursor::StartOfBlock);
    if (column <= 0)
        return true;
    const QString text = cursor.block().text();
    const int index = DisplayColumn::IndexAtColumn(text, 0, text.size(), column, tabWidth, Rule);
    cursor.setPosition(cursor.block().position() + index);
    return index < text.size();
}

}  // namespace CompareColumns
