#pragma once

// The regular-expression replace over a whole document, in one edit block,
// so one undo step takes it back. The pattern matches as the replace
// commands match a regular expression (FindPattern): line by line, or over
// the whole text where it names a line break.

#include <QString>

#include <functional>

class FindPattern;
class QTextDocument;

namespace RegexpReplace {

// The replacement as it is inserted: "\n" a line feed, "\t" a tab.
QString InsertedText(const QString& replacement);

// One line: every match replaced, from left to right, "\1" to "\9" and
// "$1", "$2", ... (the longest group number the expression has) standing
// for the captures of the match as found in the line; after an empty match
// the walk moves on one character, so it always ends. count grows by the
// matches.
QString ReplaceLine(const QString& line, const FindPattern& pattern, const QString& inserted, int& count);

using Progress = std::function<void(int done, int total)>;
struct Result {
    int count = 0;  // replacements made
    // Nothing was replaced: a line would have grown beyond LineLimit.
    bool lineTooLong = false;
    // Nothing was replaced: the pattern is no valid expression, for this
    // reason (FindPattern::invalidReason).
    QString invalidReason;
};
// Replaces in the whole document but its hidden lines (the extraction
// view's: a match that would change one stays, HiddenLines), or nowhere
// when a line would grow too long or the pattern is invalid.
Result Apply(QTextDocument* document, const QString& pattern, const QString& replacement, bool ignoreCase,
    const Progress& progress = Progress());

}  // namespace RegexpReplace
