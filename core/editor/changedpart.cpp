#include "core/editor/changedpart.h"

#include <QTextCursor>
#include <QTextDocument>

namespace ChangedPart {

Difference Between(const QStringRef& before, const QString& after)
{
    const int shorter = qMin(before.size(), after.size());
    int head = 0;
    while (head < shorter && before.at(head) == after.at(head))
        ++head;
    // The common end may not reach into the common start (a run of repeated
    // characters would otherwise count twice).
    int tail = 0;
    while (tail < shorter - head && before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    if (head > 0 && after.at(head - 1).isHighSurrogate())
        --head;
    if (tail > 0 && after.at(after.size() - tail).isLowSurrogate())
        --tail;
    return Difference{head, before.size() - tail, after.mid(head, after.size() - head - tail)};
}

bool Replace(QTextDocument* document, int position, const QString& before, const QString& after)
{
    if (before == after)
        return false;
    const Difference part = Between(QStringRef(&before), after);
    QTextCursor edit(document);
    edit.beginEditBlock();
    edit.setPosition(position + part.start);
    edit.setPosition(position + part.end, QTextCursor::KeepAnchor);
    edit.insertText(part.text);
    edit.endEditBlock();
    return true;
}

}  // namespace ChangedPart
