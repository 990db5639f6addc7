#pragma once

// The composition box that column mode paints at the cursor while an input
// method composes: the part of the composition to show and the box width
// in characters.

#include <QInputMethodEvent>
#include <QList>
#include <QString>

struct PreeditBox {
    QString text;
    int count = 0;  // box width in characters; 0 paints no box

    // From the preedit text and the event's attributes: walking from the
    // second attribute on with the sum of the lengths before it, an
    // attribute of length 0 (the input method's hidden cursor) at start s
    // gives the width sum - s and, for s > 0, the text from s on. An empty
    // preedit gives no box. Any attribute list is taken: starts outside the
    // text give an empty text, and the width is never negative.
    static PreeditBox From(const QString& preedit, const QList<QInputMethodEvent::Attribute>& attributes);
};
