#pragma once

// Reading back where a plain-text view drew its whitespace marks: the cell
// of a character, and what the view shows there with a kind of mark switched
// on and off. The comparison needs no knowledge of the font or the colours.
// And the room a character takes when a line is laid out in a font.

#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextLayout>
#include <QTextCursor>

#include <functional>

// The cell of the character at position, in viewport pixels: from its left
// edge to the next character's, one line high.
inline QRect characterCell(const QPlainTextEdit* view, int position)
{
    QTextCursor c(view->document());
    c.setPosition(position);
    const QRect left = view->cursorRect(c);
    c.setPosition(position + 1);
    const QRect right = view->cursorRect(c);
    return QRect(left.left(), left.top(), right.left() - left.left(), left.height());
}

// The room the character at position takes when text is laid out on one
// line in font: zero for a character drawn over its neighbour.
inline qreal laidOutRoom(const QString& text, int position, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.cursorToX(position + 1) - line.cursorToX(position);
}

// The view's pixels in area, painted afresh.
inline QImage shownIn(QPlainTextEdit* view, const QRect& area)
{
    return view->viewport()->grab(area).toImage();
}

// What marks change in a cell: the cell painted with the marks switched on
// (showMarks(true)) differs from the same cell painted with them off.
inline bool marksChange(QPlainTextEdit* view, const QRect& cell, const std::function<void(bool)>& showMarks)
{
    showMarks(false);
    const QImage without = shownIn(view, cell);
    showMarks(true);
    const QImage with = shownIn(view, cell);
    return with != without;
}
