/*
 * Chooses a mark character the font can draw, trying a substitute for four arrows.
 */
#include "core/markglyph.h"

#include <QFontMetrics>

QChar visibleMark(int code, const QFontMetrics& metrics)
{
    // Only the low 16 bits count: 0x1FFE9 gives U+FFE9.
    const QChar mark(ushort(code & 0xFFFF));
    if (metrics.inFont(mark))
        return mark;
    ushort plain = 0;
    switch (mark.unicode()) {
    case 0xFFE9:
        plain = 0x2190;  // ←
        break;
    case 0xFFEA:
        plain = 0x2191;  // ↑
        break;
    case 0xFFEB:
        plain = 0x2192;  // →
        break;
    case 0xFFEC:
        plain = 0x2193;  // ↓
        break;
    default:
        return mark;
    }
    // With neither glyph in the font, the requested mark is kept.
    return metrics.inFont(QChar(plain)) ? QChar(plain) : mark;
}
