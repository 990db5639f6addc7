#pragma once

// The page layout of a print run: the page geometry in the pixels of the
// paint device, the pagination of the lines and the painting of one page.
// It measures on the device that it paints on (a printer, the preview's
// printer or a PDF writer), so what it counts is what ends up on paper.
//
// Lines flow down a column and on to the next column and page; a line is
// never split unless it is taller than a whole column, in which case it
// continues at the top of the next column with its next row.

#include "core/editor/cellspacing.h"
#include "print/pagegeometry.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QVector>

#include <functional>
#include <memory>

class PrintText;
class QPainter;
class QPaintDevice;
class WrappedLine;

class PageLayout
{
public:
    // paper: the paper rectangle in the device's pixels. The text must
    // outlive the layout.
    PageLayout(const PageSpec& spec, const PrintText& text, QPaintDevice* device, const QRectF& paper);
    ~PageLayout();

    double mmToX(double mm) const;
    double mmToY(double mm) const;
    double pointSize() const;  // one point in vertical device pixels

    QRectF paperRect() const { return paper; }
    QRectF headerRect() const;
    QRectF footerRect() const;
    QRectF contentRect() const;

    // Body geometry: the line-number field in front of each column, the
    // gap between columns and the text width of a column.
    int lineNumberWidth() const { return numberWidth; }
    int lineNumberDigits() const { return digits; }
    int columnGap() const { return gap; }
    int columnWidth() const { return width; }
    // Left edge of a column's text in body coordinates (its line numbers
    // start lineNumberWidth() before it).
    int columnLeft(int column) const;
    // False when the margins or the font leave no room for two characters
    // in a column or for a line in the body.
    bool hasRoom() const;

    // Lays out every page once and records where each one begins. progress
    // gets the share of lines laid out, in percent, when it grows.
    void paginate(const std::function<void(int percent)>& progress = {});
    int pageCount() const { return pageStarts.size(); }

    // One piece of a page: rows [firstRow, firstRow + rows) of a line, drawn
    // with their top at origin (body coordinates). numbered: the piece holds
    // the line's first row, so its number is printed beside it.
    struct Placement {
        int line = 0;
        int firstRow = 0;
        int rows = 0;
        int column = 0;
        QPointF origin;
        bool numbered = false;
    };
    // The pieces of a page (0-based) of the paginated run.
    QVector<Placement> placements(int page) const;

    // Header, footer and body of a page (0-based); the header and footer show
    // the page as page + 1 of pageCount().
    void paintPage(QPainter* painter, int page) const;

    // The header or footer template of a page with its placeholders filled.
    QString bandText(const QString& html, int page) const;

private:
    struct Pos {
        int line = 0;
        int row = 0;
    };
    using Visitor = std::function<void(const Placement&, const WrappedLine&)>;
    // Fills one page from start; returns where the next page begins.
    Pos flowPage(Pos start, const Visitor& visit) const;
    const WrappedLine& lineOf(int line) const;
    void paintBand(QPainter* painter, const QRectF& band, double rule, bool ruleBelow, const QString& html,
        int page) const;
    void paintBody(QPainter* painter, int page) const;

    PageSpec spec;
    const PrintText& text;
    QPaintDevice* device;
    QRectF paper;
    QFont font;  // the print font, resolved for the device
    CellSpacing cells;  // of font
    int numberWidth = 0;
    int digits = 1;
    int gap = 0;
    int width = 0;
    double bodyHeight = 0;
    QVector<Pos> pageStarts;
    mutable int cachedLine = -1;
    mutable std::unique_ptr<WrappedLine> cached;
};
