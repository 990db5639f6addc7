/*
 * Turns a composition's text and attributes into the box to paint, in one pass.
 */
#include "core/editor/preeditbox.h"

PreeditBox PreeditBox::From(const QString& preedit, const QList<QInputMethodEvent::Attribute>& attributes)
{
    PreeditBox box;
    if (preedit.isEmpty())
        return box;
    box.text = preedit;
    int sum = attributes.isEmpty() ? 0 : attributes.first().length;
    for (int i = 1; i < attributes.size(); ++i) {
        const QInputMethodEvent::Attribute& attribute = attributes.at(i);
        if (attribute.length == 0) {
            // Lengths 2, 3, 0 with the last at start 2 give 5 - 2 = 3.
            box.count = qMax(0, sum - attribute.start);
            if (attribute.start > 0)
                box.text = preedit.mid(attribute.start);
        }
        sum += attribute.length;
    }
    return box;
}
