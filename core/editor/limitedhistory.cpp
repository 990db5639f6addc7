#include "core/editor/limitedhistory.h"

#include "core/text/linelimit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace LimitedHistory {

namespace {

// The length of the longest line when it passes the limit, else 0. Such a
// line with its line break spans more than limit + 1 positions, so it holds
// a multiple of the limit: the lines at those positions are all there is to
// look at, one in a document no longer than the limit.
qint64 lineOverLimit(const QTextDocument* document)
{
    const qint64 limit = qMax(1, LineLimit::maxLength());
    const qint64 last = document->characterCount() - 1;
    qint64 longest = 0;
    for (qint64 position = 0; position <= last; position += limit)
        longest = qMax<qint64>(longest, document->findBlock(int(position)).length() - 1);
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
    apply(document, step, &result.at);
    if (lineOverLimit(document) > before) {
        apply(document, step == Step::Undo ? Step::Redo : Step::Undo);
        result.status = Result::Refused;
        result.at = QTextCursor();
    } else {
        result.status = Result::Done;
    }
    block.endEditBlock();
    return result;
}

}  // namespace LimitedHistory
