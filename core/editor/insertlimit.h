#pragma once

// The line limit (LineLimit) applied to text going in at a cursor, or taken
// out at it.

#include <QString>

class QTextCursor;
class QTextDocument;

// Whether text put in the document in place of its part from..to keeps
// every line within LineLimit::maxLength. An empty text is a removal, which
// lengthens a line only when it takes a line break away and so joins two
// lines. A change that leaves its line no longer than it was always keeps
// the limit. Costs nothing for a change that keeps the line short as a
// whole, so every typed key may ask.
bool insertKeepsLineLimit(const QTextDocument* document, int from, int to, const QString& text);
// The same in place of the cursor's selection.
bool insertKeepsLineLimit(const QTextCursor& at, const QString& text);

// Whether taking the selection out of the document keeps the limit.
bool removalKeepsLineLimit(const QTextCursor& selection);
