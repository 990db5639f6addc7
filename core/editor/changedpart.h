#pragma once

// Replacing only the part of a text that really changed: the common start
// and end of the old and the new text stay in the document, so relayout,
// highlighting and the undo step cover only the difference.

#include <QString>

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

// Replaces `before`, which stands in the document at `position`, by
// `after`, as one undo step that removes and inserts only the characters
// between their common start and common end. False, changing nothing, when
// the two texts are equal.
bool Replace(QTextDocument* document, int position, const QString& before, const QString& after);

}  // namespace ChangedPart
