#pragma once

#include <QChar>
#include <QFont>
#include <QString>

#include <functional>

class QFontMetrics;
class QPainter;
class QRectF;
class QTextBlock;
class QTextLine;

// The character that draws a whitespace mark (tab, ideographic space, line
// end, end of file) of the given code in a font. The default marks are the
// half-width arrows U+FFE9..U+FFEC, which common Linux fonts lack: where the
// font has no glyph for the mark, the plain arrow of the same direction is
// used instead, so the mark does not show as an empty box.
QChar visibleMark(int code, const QFontMetrics& metrics);

// The tabs (when `tabs`) and ideographic spaces (when `spaces`) of one laid
// out line of a block that lie in view, left to right: `found` gets each
// one's index in the block and whether it is a tab. `left` is the viewport x
// of the block's layout origin, `width` the viewport width. Only the
// characters in view are read, so a very long line costs no more than a
// short one.
void forEachBlankInView(const QTextBlock& block, const QTextLine& line, qreal left, int width, bool tabs,
    bool spaces, const std::function<void(int index, bool tab)>& found);

// Draws tab marks inside the tabs' own cells (a cell: from the tab's left
// edge to the next character's, one line high). The mark stands inset
// pixels in from the cell's left edge where it fits; a narrower cell (a tab
// of one column) takes it at its left edge, squeezed to the cell's width
// when the mark is wider, so the mark never covers the character after the
// tab. Made once per painting: the mark is measured once.
class TabMark
{
public:
    TabMark(const QString& mark, const QFont& font, qreal inset);
    // In the painter's pen; the painter's font is left as it was.
    void draw(QPainter& painter, const QRectF& cell, qreal baseline) const;

private:
    QString m_mark;
    QFont m_font;
    qreal m_width;
    qreal m_inset;
};
