#pragma once

#include <QChar>

#include <functional>

class QFontMetrics;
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
