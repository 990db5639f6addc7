#pragma once

// Bounds of values in "tavrin.ini" that both programs read: later code
// divides by them, allocates by them or draws with them, so a value typed by
// hand (or letters, which read as 0) must not crash either program, and one
// stored value must mean the same in both. Every value the option dialog
// stores is kept.

#include <QtGlobal>

namespace SettingBounds {

// tabcolm: the display-column rule divides by it.
inline int tabWidth(int tabcolm)
{
    return qBound(1, tabcolm, 256);
}

// cursorPix: a width of 0 hides the cursor.
inline int cursorWidth(int cursorPix)
{
    return qBound(1, cursorPix, 64);
}

// codechksize: code detection reads this many bytes at once.
inline int detectionSize(int codechksize)
{
    return qBound(1, codechksize, 64 * 1024 * 1024);
}

}  // namespace SettingBounds
