#pragma once

// Replacing matches of the find core in a text document: one match, or all
// matches from a position to the end as one undo step.

#include "core/text/findpattern.h"

#include <QString>
#include <QTextCursor>

#include <functional>

class QTextDocument;

namespace ReplaceEngine {

// What replacing a match changes: the characters at selects give way to
// text.
struct Edit {
    QTextCursor at;
    QString text;
};
Edit editFor(QTextDocument* document, const FindPattern& pattern, const FindMatch& match, const QString& replacement);

// Replaces the match that cursor selects (its position is where the match
// ends) by the replacement, expanded for the match. An empty replacement
// removes the match, and in regular-expression mode with a line-end keyword
// the line break after it too. The cursor ends after the inserted text;
// returns that position.
int replaceMatch(QTextCursor& cursor, const FindPattern& pattern, const FindMatch& match, const QString& replacement);

struct Result {
    int count = 0;
    // The loop stopped because it reached the end of the document, not
    // because no further match was found.
    bool reachedEnd = false;
    // Nothing was replaced: a line would have grown beyond LineLimit.
    bool lineTooLong = false;
};

// Called after every progressStep replacements with the count so far and
// the position reached in a document of the given length.
using Progress = std::function<void(int count, int position, int length)>;

// Replaces every match beginning at or after from, in one edit block, or
// none when a line would grow too long (the document's text and modified
// flag stay as they were). The
// search goes on where the last replacement ended, one character further
// after an empty match, so an expression that matches empty text ends too.
Result replaceAll(QTextDocument* document, int from, const FindPattern& pattern, const QString& replacement,
    const Progress& progress = Progress(), int progressStep = 100);

}  // namespace ReplaceEngine
