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
