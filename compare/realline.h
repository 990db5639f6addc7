#pragma once

// Which blocks of a compare pane are lines of its file. Padding rows, added
// so that both sides show the same rows, carry a block-format property; a
// block without it is a line of the file. Being part of the block format,
// the mark is covered by the editor's undo and redo, and a block made by
// the user's own line break inherits it from the line it was split from.
//
// A block is written by a save when it is a line of the file or when the
// user has typed text into it (a padding row, the final empty block).

#include <QTextBlock>
#include <QTextCursor>
#include <QTextFormat>

namespace RealLine {

constexpr int PaddingProperty = QTextFormat::UserProperty + 0x501;

inline bool isPadding(const QTextBlock& block)
{
    return block.blockFormat().boolProperty(PaddingProperty);
}

inline bool isWritten(const QTextBlock& block)
{
    return !isPadding(block) || block.length() > 1;
}

// Marks the cursor's block(s); an undoable edit of the document.
inline void setPadding(QTextCursor& cursor, bool padding)
{
    QTextBlockFormat format;
    format.setProperty(PaddingProperty, padding);
    cursor.mergeBlockFormat(format);
}

}  // namespace RealLine
