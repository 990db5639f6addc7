#pragma once

// Finding the partner of a bracket in a text document. Twelve pairs of ASCII
// and full-width brackets are known; nesting of the same pair is counted,
// brackets inside a line's comment range and inside double-quoted text on
// the same line are skipped.

#include <QChar>

#include <functional>

class QTextBlock;
class QTextDocument;

namespace BracketMatch {

// Index of c in the bracket string (closers 0..11, openers 12..23), or -1.
int BracketIndex(QChar c);

// True when the position (counted within the block) lies inside the
// comment range that the highlighter recorded for the block.
using CommentTest = std::function<bool(const QTextBlock& block, int positionInBlock)>;

// The document position of the partner of the bracket that stands at
// `position` (the character right after a cursor there), or -1 when that
// character is no bracket or no partner exists. A closer searches backwards,
// an opener forwards. `maxSteps` (>= 0) bounds the walk; a partner farther
// away counts as not found.
int FindPartner(const QTextDocument* document, int position, const CommentTest& inComment, int maxSteps = -1);

// Skips a double-quoted text on one line: `position` stands on a double
// quote; returns the position where the walk goes on (after the closing
// quote forwards, before the opening one backwards). `noClosingQuote` is set
// when the line holds no partner quote in that direction.
int SkipQuotedText(const QTextDocument* document, int position, bool backward, bool* noClosingQuote);

}  // namespace BracketMatch
