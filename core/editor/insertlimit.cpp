#include "core/editor/insertlimit.h"

#include "core/text/linelimit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

bool insertKeepsLineLimit(const QTextCursor& at, const QString& text)
{
    const QTextDocument* document = at.document();
    if (!document)
        return true;
    const int start = at.selectionStart();
    const int end = at.selectionEnd();
    const QTextBlock first = document->findBlock(start);
    const QTextBlock last = document->findBlock(end);
    // A block's length counts its line break.
    const int head = start - first.position();
    const int tail = last.position() + last.length() - 1 - end;
    return LineLimit::fits(head, text, tail);
}
