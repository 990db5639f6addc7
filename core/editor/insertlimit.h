#pragma once

// The line limit (LineLimit) applied to text going in at a cursor.

#include <QString>

class QTextCursor;

// Whether text put in at the cursor, in place of its selection, keeps every
// line of the document within LineLimit::maxLength. Costs nothing for text
// that keeps the line short as a whole, so every typed key may ask.
bool insertKeepsLineLimit(const QTextCursor& at, const QString& text);
