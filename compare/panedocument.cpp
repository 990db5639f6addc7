#include "compare/panedocument.h"

#include "compare/comparelayout.h"
#include "compare/realline.h"
#include "core/editor/celldocumentlayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

#include <future>
#include <vector>

namespace {

// Lines inserted at a time; the count of lines done rises between pieces.
constexpr int PieceLines = 4096;
// Making a block's layout is mostly allocation, which scales poorly over
// threads: a few, each on a run long enough to be worth a thread.
constexpr int LayoutThreads = 3;
constexpr int LeastLayoutRun = 16384;

CellDocumentLayout* CellsOf(const QTextDocument& document)
{
    return dynamic_cast<CellDocumentLayout*>(document.documentLayout());
}

// Gives every block of document its layout, in runs of blocks made side by
// side: each block's layout is its own, and the document does not change
// meanwhile.
void MakeLayouts(const QTextDocument& document)
{
    const int blocks = document.blockCount();
    const int runs = qBound(1, blocks / LeastLayoutRun, LayoutThreads);
    auto makeRun = [&document, blocks, runs](int run) {
        const int from = int(qint64(blocks) * run / runs);
        const int to = int(qint64(blocks) * (run + 1) / runs);
        QTextBlock block = document.findBlockByNumber(from);
        for (int n = from; n < to && block.isValid(); ++n, block = block.next())
            block.layout();
    };
    std::vector<std::future<void>> others;
    for (int run = 1; run < runs; ++run)
        others.push_back(std::async(std::launch::async, makeRun, run));
    makeRun(0);
    for (std::future<void>& other : others)
        other.get();
}

}  // namespace

PaneDocumentBuilder::PaneDocumentBuilder(QTextDocument* document_, std::atomic<int>* linesDone_)
    : document(document_)
    , linesDone(linesDone_)
{
    document->moveToThread(QThread::currentThread());
    document->setUndoRedoEnabled(false);
    if (CellDocumentLayout* cells = CellsOf(*document))
        cells->HoldSpacing();
}

void PaneDocumentBuilder::Append(const QString& text)
{
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    // Each piece but the last ends with a line, so every piece starts a
    // block of its own.
    int from = 0;
    while (from < text.size()) {
        int to = from;
        for (int n = 0; n < PieceLines && to < text.size(); ++n) {
            const int lf = text.indexOf(QLatin1Char('\n'), to);
            to = lf < 0 ? text.size() : lf + 1;
            ++lines;
        }
        cursor.insertText(text.mid(from, to - from));
        if (linesDone)
            linesDone->store(lines, std::memory_order_relaxed);
        from = to;
    }
}

void PaneDocumentBuilder::FillWithFile(const QString& text)
{
    filled = text;
    Append(text);
}

bool PaneDocumentBuilder::AddRowsInPlace(int rows) const
{
    // Each place costs about as much as filling a few lines anew.
    return rows <= qMax(PieceLines, document->blockCount() / 4);
}

QTextDocument* PaneDocumentBuilder::Finish(const PaneLayout& pane, QThread* owner)
{
    const std::optional<QVector<int>> breaks = LineBreaksToAdd(filled, pane.text);
    if (breaks && AddRowsInPlace(breaks->size())) {
        // From the end, so that the positions before stay where they were;
        // the rows of one place go in together.
        QTextCursor cursor(document);
        for (int i = breaks->size() - 1; i >= 0;) {
            const int at = breaks->at(i);
            int count = 0;
            for (; i >= 0 && breaks->at(i) == at; --i)
                ++count;
            cursor.setPosition(at);
            cursor.insertText(QString(count, QLatin1Char('\n')));
        }
    } else {
        QTextCursor all(document);
        all.select(QTextCursor::Document);
        all.removeSelectedText();
        lines = 0;
        Append(pane.text);
    }

    // Marked only now: a line inserted after a marked block would take its
    // mark.
    for (int number : pane.padding) {
        const QTextBlock block = document->findBlockByNumber(number);
        if (!block.isValid())
            continue;
        QTextCursor row(block);
        RealLine::setPadding(row, true);
    }
    // A view that takes the document clears every block's layout, making
    // the ones that are missing: made here, beside the other pane's, they
    // cost the window's thread nothing. Made before the spacing, which
    // then only gives them their formats.
    MakeLayouts(*document);
    if (CellDocumentLayout* cells = CellsOf(*document))
        cells->SpaceWholeDocument();
    document->setUndoRedoEnabled(true);
    document->setModified(false);
    document->moveToThread(owner);
    return document;
}

std::optional<QVector<int>> LineBreaksToAdd(const QString& filled, const QString& wanted)
{
    QVector<int> breaks;
    const QChar* have = filled.constData();
    const int haveSize = filled.size();
    int i = 0;
    for (const QChar c : wanted) {
        if (i < haveSize && have[i] == c) {
            ++i;
        } else if (c == QLatin1Char('\n')) {
            breaks.append(i);
        } else {
            return std::nullopt;
        }
    }
    if (i != haveSize)
        return std::nullopt;
    return breaks;
}
