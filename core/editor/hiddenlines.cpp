/*
 * Tests edits against invisible blocks by character position, and collects those blocks' texts for
 * comparison before and after a change.
 */
#include "core/editor/hiddenlines.h"

#include <QTextBlock>
#include <QTextDocument>

namespace HiddenLines {

bool Spared(const QTextDocument* document, int from, int to)
{
    if (from >= to)
        return document->findBlock(from).isVisible();
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (block.isVisible())
            continue;
        // From the line break before the block to its own. For a hidden block at 10 of length 5
        // these are 9 and 14: removing 5..9 passes, 5..10 does not.
        const int first = block.position() - 1;
        const int last = block.position() + block.length() - 1;
        if (from <= last && to > first)
            return false;
    }
    return true;
}

bool LineSpared(const QTextBlock& line)
{
    return line.isVisible();
}

QStringList Texts(const QTextDocument* document)
{
    QStringList texts;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible())
            texts << block.text();
    }
    return texts;
}

}  // namespace HiddenLines
