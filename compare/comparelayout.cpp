#include "compare/comparelayout.h"

#include <algorithm>

SplitText SplitAtStartLine(const QString& raw, int startLine)
{
    const QString text = NormalizeLineBreaks(raw);
    SplitText split;
    int position = 0;
    int line = 0;
    const int wanted = std::max(0, startLine);
    while (line < wanted) {
        const int lf = text.indexOf(QLatin1Char('\n'), position);
        if (lf < 0)
            break;
        position = lf + 1;
        ++line;
    }
    if (line < wanted) {
        // Past the last line: the whole text is compared.
        split.body = text;
        return split;
    }
    split.head = text.left(position);
    split.body = text.mid(position);
    split.startLine = line;
    return split;
}

int CountBodyLines(const QString& body)
{
    return int(body.count(QLatin1Char('\n'))) + 1;
}

namespace {

void addHead(PaneLayout& pane, const SplitText& split, int headRows)
{
    const int pad = headRows - split.startLine;
    pane.text.reserve(split.head.size() + split.body.size() + pad + 64);
    for (int i = 0; i < pad; ++i) {
        pane.text += QLatin1Char('\n');
        pane.padding.insert(i);
    }
    pane.text += split.head;
    pane.headLines = split.startLine;
}

// phantom: the number of the empty line after a final LF of the body, 0
// when the body has none. The row is shown, but a save must not write it:
// it is no line of the file, only the end of the one before.
void addRow(PaneLayout& pane, const AlignedLineSide& side, int block, int* counter, int phantom, qint32 kind)
{
    if (side.padding) {
        pane.padding.insert(block);
    } else {
        pane.text += side.text;
        if (++*counter == phantom)
            pane.padding.insert(block);
    }
    pane.text += QLatin1Char('\n');
    const QList<LineDiff> ranges = LineDiffsOf(side, kind);
    if (!ranges.isEmpty())
        pane.lineDiffs.insert(block, ranges);
}

}  // namespace

CompareLayout LayoutComparison(const SplitText& left, const SplitText& right, const CompareOptions& options)
{
    CompareLayout layout;
    const TextComparison comparison = CompareTexts(left.body, right.body, options);
    layout.coarse = comparison.coarse;
    layout.rows = comparison.rows.size();
    layout.headRows = std::max(left.startLine, right.startLine);
    addHead(layout.left, left, layout.headRows);
    addHead(layout.right, right, layout.headRows);
    int leftCounter = left.startLine;
    int rightCounter = right.startLine;
    auto phantomOf = [](const SplitText& split) {
        return split.body.endsWith(QLatin1Char('\n')) ? split.startLine + CountBodyLines(split.body) : 0;
    };
    const int leftPhantom = phantomOf(left);
    const int rightPhantom = phantomOf(right);
    for (int i = 0; i < comparison.rows.size(); ++i) {
        const AlignedLine& row = comparison.rows.at(i);
        const int block = layout.headRows + i;
        addRow(layout.left, row.left, block, &leftCounter, leftPhantom, 0);
        addRow(layout.right, row.right, block, &rightCounter, rightPhantom, 1);
    }
    // The empty block after the last row is no line of either file.
    const int last = layout.headRows + layout.rows;
    layout.left.padding.insert(last);
    layout.right.padding.insert(last);
    return layout;
}
