#include "compare/panedocument.h"

#include "compare/comparelayout.h"
#include "compare/realline.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

namespace {

// Lines inserted at a time; the count of lines done rises between pieces.
constexpr int PieceLines = 4096;

}  // namespace

QTextDocument* BuildPaneDocument(const PaneDocumentRequest& request)
{
    QTextDocument* document = request.document;
    document->moveToThread(QThread::currentThread());
    document->setUndoRedoEnabled(false);

    // Every block of the pane's text ends in LF, so each piece ends where a
    // line ends and the next one starts a block of its own.
    const QString& text = request.pane->text;
    QTextCursor cursor(document);
    int from = 0;
    int lines = 0;
    while (from < text.size()) {
        int to = from;
        for (int n = 0; n < PieceLines && to < text.size(); ++n) {
            const int lf = text.indexOf(QLatin1Char('\n'), to);
            to = lf < 0 ? text.size() : lf + 1;
            ++lines;
        }
        cursor.insertText(text.mid(from, to - from));
        if (request.linesDone)
            request.linesDone->store(lines, std::memory_order_relaxed);
        from = to;
    }

    // Marked only now: a line inserted after a marked block would take its
    // mark.
    for (int number : request.pane->padding) {
        const QTextBlock block = document->findBlockByNumber(number);
        if (!block.isValid())
            continue;
        QTextCursor row(block);
        RealLine::setPadding(row, true);
    }
    document->setUndoRedoEnabled(true);
    document->setModified(false);
    document->moveToThread(request.owner);
    return document;
}
