#include "core/editor/limitedhistory.h"

#include "core/editor/longlinecache.h"
#include "core/text/linelimit.h"

#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace LimitedHistory {

namespace {

// Calls visit with every block longer than length characters (some more
// than once) and a few shorter ones. Such a block with its line break spans
// more than length + 1 positions, so it holds a multiple of length: the
// blocks at those positions are all there is to look at, one in a document
// no longer than length.
template <typename Visit>
void visitBlocksLongerThan(const QTextDocument* document, qint64 length, Visit visit)
{
    const qint64 step = qMax<qint64>(1, length);
    const qint64 last = document->characterCount() - 1;
    for (qint64 position = 0; position <= last; position += step)
        visit(document->findBlock(int(position)));
}

// The length of the longest line when it passes the limit, else 0.
qint64 lineOverLimit(const QTextDocument* document)
{
    const qint64 limit = qMax(1, LineLimit::maxLength());
    qint64 longest = 0;
    visitBlocksLongerThan(document, limit,
        [&longest](const QTextBlock& block) { longest = qMax<qint64>(longest, block.length() - 1); });
    return longest > limit ? longest : 0;
}

// Each line break a step puts into a line goes through all the lines the
// line is laid out in, so a step that brings back the many lines a replace
// joined into one long wrapped line would take time in the square of their
// number. The long lines drop their laid-out lines first (shown again, they
// are laid out again); a shorter line is laid out in few.
void dropLaidOutLongLines(const QTextDocument* document)
{
    visitBlocksLongerThan(document, LongLineCache::kWrapLine, [](QTextBlock block) {
        if (block.length() - 1 > LongLineCache::kWrapLine)
            block.clearLayout();
    });
}

void apply(QTextDocument* document, Step step, QTextCursor* at = nullptr)
{
    if (step == Step::Undo)
        document->undo(at);
    else
        document->redo(at);
}

// The documents a step is being taken in, while it is.
QSet<const QTextDocument*>& documentsTaking()
{
    static QSet<const QTextDocument*> documents;
    return documents;
}

class Taking
{
public:
    explicit Taking(const QTextDocument* document)
        : document(document), outermost(!documentsTaking().contains(document))
    {
        documentsTaking().insert(document);
    }
    ~Taking()
    {
        if (outermost)
            documentsTaking().remove(document);
    }
    Taking(const Taking&) = delete;
    Taking& operator=(const Taking&) = delete;

private:
    const QTextDocument* document;
    bool outermost;
};

}  // namespace

bool taking(const QTextDocument* document)
{
    return documentsTaking().contains(document);
}

Result take(QTextDocument* document, Step step, const std::function<bool()>& check)
{
    Result result;
    if (!(step == Step::Undo ? document->isUndoAvailable() : document->isRedoAvailable()))
        return result;
    // The document's views hear of the step (and of its taking back) while
    // the block ends.
    const Taking taking(document);
    const qint64 before = lineOverLimit(document);
    dropLaidOutLongLines(document);
    // Inside the block the text changes at once, while the layout and the
    // highlighter hear of it only when the block ends.
    QTextCursor block(document);
    block.beginEditBlock();
    apply(document, step, &result.at);
    if (lineOverLimit(document) > before)
        result.status = Result::Refused;
    else if (check && !check())
        result.status = Result::Declined;
    else
        result.status = Result::Done;
    if (result.status != Result::Done) {
        apply(document, step == Step::Undo ? Step::Redo : Step::Undo);
        result.at = QTextCursor();
    }
    block.endEditBlock();
    return result;
}

}  // namespace LimitedHistory
