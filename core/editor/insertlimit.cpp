#include "core/editor/insertlimit.h"

#include "core/text/linelimit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

int blockEnd(const QTextBlock& block)
{
    // A block's length counts its line break.
    return block.position() + block.length() - 1;
}

}  // namespace

bool insertKeepsLineLimit(const QTextDocument* document, int from, int to, const QString& text)
{
    if (!document)
        return true;
    const QTextBlock first = document->findBlock(from);
    const QTextBlock last = document->findBlock(to);
    // Within one line and no longer than what it replaces: no line grows,
    // also where a line was already too long (a limit made smaller since).
    if (first == last && text.size() <= to - from)
        return true;
    const int head = from - first.position();
    const int tail = blockEnd(last) - to;
    return LineLimit::fits(head, text, tail);
}

bool insertKeepsLineLimit(const QTextCursor& at, const QString& text)
{
    return insertKeepsLineLimit(at.document(), at.selectionStart(), at.selectionEnd(), text);
}

bool removalKeepsLineLimit(const QTextCursor& selection)
{
    return insertKeepsLineLimit(selection, QString());
}

bool moveKeepsLineLimit(const QTextCursor& selection, int to, const QString& text)
{
    const QTextDocument* document = selection.document();
    if (!document)
        return true;
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();
    const QTextBlock first = document->findBlock(start);
    const QTextBlock last = document->findBlock(end);
    // The line that the selection's first and last lines become.
    const int head = start - first.position();
    const int tail = blockEnd(last) - end;
    if (to >= first.position() && to <= blockEnd(last)) {
        const int at = to <= start ? to - first.position() : to >= end ? head + to - end : head;
        return LineLimit::fits(at, text, head + tail - at);
    }
    return removalKeepsLineLimit(selection) && insertKeepsLineLimit(document, to, to, text);
}
