#pragma once

// Replacing only the part of a text that really changed: the common start
// and end of the old and the new text stay in the document, so relayout,
// highlighting and the undo step cover only the difference.

#include <QString>
#include <QVector>

class QTextDocument;

namespace ChangedPart {

// The part of a change of `before` into `after` that differs, never cut
// between the halves of a surrogate pair: its start and end in `before`,
// and the text that takes its place. Empty and at the end when the two are
// equal.
struct Difference {
    int start = 0;
    int end = 0;
    QString text;
};
Difference Between(const QStringRef& before, const QString& after);

// The changes of `before` into `after`, each with its place in `before`,
// from the first to the last. When the two hold the same characters in the
// same order but for blanks and line breaks (a reshaping, a conversion of
// tabs and spaces), each is a run of blanks that differs, so that every
// other character stays where the cursors on the document see it: a cursor
// kept across the change keeps its place among the words. Otherwise, and
// for a change of more than a thousand runs, the one Difference of Between;
// none when the two are equal.
QVector<Difference> Differences(const QStringRef& before, const QString& after);

// Replaces `before`, which stands in the document at `position`, by
// `after`, as one undo step that removes and inserts only the characters
// between their common start and common end. False, changing nothing, when
// the two texts are equal.
bool Replace(QTextDocument* document, int position, const QString& before, const QString& after);

}  // namespace ChangedPart
