#pragma once

// Word runs inside one line of text, by the character classes of CharType:
// the stops of the word moves and the extent of the word at the cursor.

#include <QString>

#include <functional>

namespace WordRun {

// Where a move to the right from index `from` stops, never beyond `limit`
// (the end of the visual line): with a space at `from`, before the first
// character that is not a space; otherwise before the first space, character
// of another class or underscore.
int RightStop(const QString& text, int from, int limit);

// The same to the left: `from` is the index after the character where the
// run starts (the cursor position); never before `limit`.
int LeftStop(const QString& text, int from, int limit);

// The end (exclusive) of the word that starts at `from` and runs to the end
// of the text: `runs` runs of one class each; a space or a change of class
// (or an underscore, with underscoreEnds) ends a run. `stop` is asked before
// every character and ends the word when it says so.
int CursorWordEnd(const QString& text, int from, int runs, bool underscoreEnds,
    const std::function<bool()>& stop = nullptr);

}  // namespace WordRun
