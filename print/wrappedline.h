#pragma once

// One body line of a print run wrapped into rows of the column width, with
// the height of each row and the drawing of a run of rows.
//
// A long line is laid out in pieces: Qt's text drawing loses the glyphs of
// a row that lies more than 2^23 device pixels below the top of its
// QTextLayout (about 3.7 million characters of a one-line file at printer
// resolution), and one layout of millions of characters holds hundreds of
// megabytes. Each piece is a stretch of the line of bounded length and
// height; the row that a stretch's end may have cut short is laid out again
// at the start of the next stretch, so the rows are those of the whole line.

#include <QFont>
#include <QPointF>
#include <QString>
#include <QTextOption>
#include <QVector>

#include <memory>

class CellSpacing;
class QPainter;
class QPaintDevice;
class QTextLayout;

class WrappedLine
{
public:
    // text: the line as printed (tabs expanded, not empty), in the font of
    // cells, each character in the cells it gives; width: the column width
    // in device pixels; tabStop: the distance of the tab stops that a tab
    // kept inside quotes advances to. cells must outlive the line.
    WrappedLine(QString text, const CellSpacing& cells, QPaintDevice* device, int width, double tabStop);
    ~WrappedLine();

    int rowCount() const { return tops.size() - 1; }
    // Top and bottom of a row, in pixels from the top of the first row. A
    // row's successor begins at its QTextLine::height(), which Qt gives in
    // whole pixels, so a bottom may lie a fraction above the next top.
    double rowTop(int row) const { return tops.at(row); }
    double rowBottom(int row) const { return bottoms.at(row); }
    // Ascent of the first row: the baseline of the line's number.
    double firstAscent() const { return ascent; }

    // Draws rows [firstRow, firstRow + rows) with the top of firstRow at
    // origin.
    void draw(QPainter* painter, int firstRow, int rows, const QPointF& origin) const;

    // Longest stretch and greatest height laid out in one piece.
    static constexpr int StretchLength = 1 << 16;
    static constexpr int StretchHeight = 1 << 22;

private:
    struct Stretch {
        int start = 0;     // in the line
        int length = 0;    // characters laid out
        int firstRow = 0;  // of the line
        int rows = 0;      // rows kept
    };
    // Lays out a stretch's text; rows: how many rows to make (0: as many
    // as the stretch's text and height allow).
    std::unique_ptr<QTextLayout> layOut(const Stretch& stretch, int rows) const;
    const QTextLayout& layoutOf(int stretch) const;

    QString text;
    const CellSpacing& cells;
    QPaintDevice* device;
    int width;
    QTextOption option;
    QVector<Stretch> stretches;
    QVector<double> tops;  // rowCount() + 1 entries
    QVector<double> bottoms;
    double ascent = 0;
    mutable int cachedStretch = -1;
    mutable std::unique_ptr<QTextLayout> cached;
};
