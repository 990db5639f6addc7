#include "core/editor/limitedhistory.h"

#include "core/text/linelimit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace LimitedHistory {

namespace {

// The length of the longest line when it passes the limit, else 0. A
// document no longer than the limit has no such line, and is not walked.
qint64 lineOverLimit(const QTextDocument* document)
{
    const int limit = LineLimit::maxLength();
    if (document->characterCount() - 1 <= limit)
        return 0;
    qint64 longest = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
        longest = qMax<qint64>(longest, block.length() - 1);
    return longest > limit ? longest : 0;
}

void apply(QTextDocument* document, Step step, QTextCursor* at = nullptr)
{
    if (step == Step::Undo)
        document->undo(at);
    else
        document->redo(at);
}

}  // namespace

Result take(QTextDocument* document, Step step)
{
    Result result;
    if (!(step == Step::Undo ? document->isUndoAvailable() : document->isRedoAvailable()))
        return result;
    const qint64 before = lineOverLimit(document);
    // Inside the block the text changes at once, while the layout and the
    // highlighter hear of it only when the block ends.
    QTextCursor block(document);
    block.beginEditBlock();
    QTextCursor at;
    apply(document, step, &at);
    if (lineOverLimit(document) > before) {
        apply(document, step == Step::Undo ? Step::Redo : Step::Undo);
        result.status = Result::Refused;
    } else {
        result.status = Result::Done;
        result.position = at.isNull() ? -1 : at.position();
    }
    block.endEditBlock();
    return result;
}

}  // namespace LimitedHistory
