#pragma once

#include <QChar>

class QFontMetrics;

// The character that draws a whitespace mark (tab, ideographic space, line
// end, end of file) of the given code in a font. The default marks are the
// half-width arrows U+FFE9..U+FFEC, which common Linux fonts lack: where the
// font has no glyph for the mark, the plain arrow of the same direction is
// used instead, so the mark does not show as an empty box.
QChar visibleMark(int code, const QFontMetrics& metrics);
