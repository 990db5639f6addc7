#include "core/editor/changedpart.h"

#include <QTextCursor>
#include <QTextDocument>

namespace ChangedPart {

bool Replace(QTextDocument* document, int position, const QString& before, const QString& after)
{
    const int shorter = qMin(before.size(), after.size());
    const QChar* a = before.constData();
    const QChar* b = after.constData();
    int head = 0;
    while (head < shorter && a[head] == b[head])
        ++head;
    if (head == before.size() && head == after.size())
        return false;
    // The common end may not reach into the common start (a run of repeated
    // characters would otherwise count twice).
    int tail = 0;
    while (tail < shorter - head && a[before.size() - 1 - tail] == b[after.size() - 1 - tail])
        ++tail;
    QTextCursor edit(document);
    edit.beginEditBlock();
    edit.setPosition(position + head);
    edit.setPosition(position + before.size() - tail, QTextCursor::KeepAnchor);
    edit.insertText(after.mid(head, after.size() - head - tail));
    edit.endEditBlock();
    return true;
}

}  // namespace ChangedPart
