#include "print/wrappedline.h"

#include "core/editor/cellspacing.h"

#include <QTextLayout>

#include <algorithm>

WrappedLine::WrappedLine(QString lineText, const CellSpacing& cellSpacing, QPaintDevice* paintDevice, int columnWidth,
    double tabStop)
    : text(std::move(lineText)), cells(cellSpacing), device(paintDevice), width(qMax(1, columnWidth))
{
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTabStopDistance(tabStop);
    // Every stretch runs in the direction of the whole line, as one layout
    // of the line would.
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);

    tops.append(0);
    const int size = text.size();
    int pos = 0;
    while (pos < size) {
        Stretch stretch;
        stretch.start = pos;
        stretch.length = qMin(StretchLength, size - pos);
        const bool toTheEnd = stretch.length == size - pos;
        if (!toTheEnd && stretch.length > 1 && text.at(pos + stretch.length - 1).isHighSurrogate())
            --stretch.length;
        stretch.firstRow = rowCount();
        std::unique_ptr<QTextLayout> layout = layOut(stretch, 0);
        int rows = layout->lineCount();
        // A row that ends where the stretch ends may have been cut short by
        // it: it is laid out again at the start of the next stretch. A row
        // that fills a whole stretch stays, so every stretch advances.
        const QTextLine last = layout->lineAt(rows - 1);
        if (!toTheEnd && rows > 1 && last.textStart() + last.textLength() == stretch.length)
            --rows;
        stretch.rows = rows;
        if (stretches.isEmpty())
            ascent = layout->lineAt(0).ascent();
        const double base = tops.last();
        for (int r = 0; r < rows; ++r) {
            const QTextLine row = layout->lineAt(r);
            tops.append(base + row.y() + row.height());
            bottoms.append(base + row.rect().bottom());
        }
        const QTextLine kept = layout->lineAt(rows - 1);
        pos += kept.textStart() + kept.textLength();
        stretches.append(stretch);
        cached = std::move(layout);
        cachedStretch = stretches.size() - 1;
    }
}

WrappedLine::~WrappedLine() = default;

std::unique_ptr<QTextLayout> WrappedLine::layOut(const Stretch& stretch, int rows) const
{
    const QString piece = text.mid(stretch.start, stretch.length);
    auto layout = std::make_unique<QTextLayout>(piece, cells.Font(), device);
    layout->setTextOption(option);
    layout->setFormats(cells.Formats(piece));
    layout->setCacheEnabled(true);
    layout->beginLayout();
    double y = 0;
    while (rows == 0 ? y < StretchHeight : layout->lineCount() < rows) {
        QTextLine row = layout->createLine();
        if (!row.isValid())
            break;
        row.setLeadingIncluded(true);
        row.setLineWidth(width);
        row.setPosition(QPointF(0, y));
        y += row.height();
    }
    layout->endLayout();
    return layout;
}

const QTextLayout& WrappedLine::layoutOf(int stretch) const
{
    if (stretch != cachedStretch || !cached) {
        cached = layOut(stretches.at(stretch), stretches.at(stretch).rows);
        cachedStretch = stretch;
    }
    return *cached;
}

void WrappedLine::draw(QPainter* painter, int firstRow, int rows, const QPointF& origin) const
{
    auto stretch = std::upper_bound(stretches.cbegin(), stretches.cend(), firstRow,
                       [](int row, const Stretch& s) { return row < s.firstRow; })
        - 1;
    for (int r = firstRow; r < firstRow + rows; ++r) {
        while (r >= stretch->firstRow + stretch->rows)
            ++stretch;
        const QTextLine row = layoutOf(int(stretch - stretches.cbegin())).lineAt(r - stretch->firstRow);
        // The row's own position in its stretch is taken back out, so it
        // lands at its place in the line.
        row.draw(painter, origin + QPointF(0, tops.at(r) - tops.at(firstRow) - row.y()));
    }
}
