#pragma once

// Replacing matches of the find core in a text document: one match, or all
// matches from a position to the end as one undo step.

#include "core/text/findpattern.h"

#include <QString>
#include <QTextCursor>

#include <functional>
#include <optional>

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
// ends) by the replacement, expanded for the match. The cursor ends after
// the inserted text; returns that position.
int replaceMatch(QTextCursor& cursor, const FindPattern& pattern, const FindMatch& match, const QString& replacement);

struct Result {
    int count = 0;
    // The run began at the very end of the document, where only an
    // expression that matches there finds anything.
    bool reachedEnd = false;
    // Stopped on request: every replacement of the run has been undone.
    bool stopped = false;
    // Nothing was replaced: a line would have grown beyond LineLimit.
    bool lineTooLong = false;
    // The expression engine gave up the search in this line (counted from
    // 1, of the document as the run left it): the run stopped there, and
    // count is what it replaced before.
    std::optional<int> gaveUpLine;
};

// Called after every progressStep replacements with the count so far and
// the position reached in a document of the given length.
using Progress = std::function<void(int count, int position, int length)>;

struct Request {
    int from = 0;  // matches beginning here or later are replaced
    QString replacement;
    Progress progress;
    int progressStep = 100;
    // Asked after each progress report, while matches are sought before
    // every line or stretch of text, and once the changes are made, before
    // and after they are taken in: true stops the run.
    std::function<bool()> stopped;
    // Called once the changes are in the document, between the last two
    // stop checks: the caller's view takes them in (it lays a changed line
    // of megabytes out a stretch at a time, and may ask stopped between
    // stretches), and a stop asked meanwhile still undoes the run.
    std::function<void()> takeIn;
};

// Replaces every match beginning at or after from that changes no hidden
// line of the extraction view (HiddenLines), in one edit block, or
// none when a line would grow too long (each edit is measured before it is
// made, and the run is then undone). The search goes on where the last
// match ended, the end of the document included; after an empty match it
// takes no empty one at the same place (FindPattern::Scan::after), so an
// expression that matches empty text ends too. The matches of a line are
// found in the line as it was, and the line is changed once, so a line with
// many matches costs no more per match than a short one. A keyword that
// spans lines is matched in the document's text as it was, its matches one
// after another (an empty one may follow a match at its end), and the
// lines its matches touch are changed once. A stopped run undoes its edit
// block; a run that the engine gave up keeps what it replaced before.
Result replaceAll(QTextDocument* document, const FindPattern& pattern, const Request& request);

}  // namespace ReplaceEngine
