/*
 * Breaks a text into printed pages and paints them. The constructor turns the page settings into
 * column sizes in device pixels; paginate then walks the text and records the line and row where
 * each page starts. placements and paintBody run flowPage again from such a start, so pages break
 * in painting exactly where they did in counting. paginate therefore has to run before either of
 * them, and the last wrapped line is kept between calls to save wrapping it twice.
 */
#include "print/pagelayout.h"

#include "print/printtemplate.h"
#include "print/printtext.h"
#include "print/wrappedline.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include <cmath>

namespace {

// Inches in a millimetre as the page geometry has always measured them: a
// hair above 1/25.4, kept so that margins and bands stay where they were.
const double InchesPerMillimetre = 0.039370147;

// Device pixels of column gap per step of the gap factor, whatever the
// device's resolution: the default factor 10 makes a gap of 158 pixels.
const double ColumnGapPixelsPerStep = 15.811;

}  // namespace

PageLayout::PageLayout(const PageSpec& pageSpec, const PrintText& printText, QPaintDevice* paintDevice,
    const QRectF& paperRect)
    : spec(pageSpec), text(printText), device(paintDevice), paper(paperRect), font(pageSpec.font, paintDevice)
    , cells(font, CharType::WidthRule::HalfKana, paintDevice)
{
    const QRectF body = contentRect();
    bodyHeight = std::floor(body.height());
    const int columns = spec.columns == 2 ? 2 : 1;
    if (spec.lineNumbers) {
        // With 250 lines there are 3 digits, so the strip is 4 nines wide: at 12.4 pixels each,
        // 49.6, rounded up to 50.
        digits = QString::number(qMax(text.lineCount(), 1)).size();
        // The numbers measured on the device itself, with one digit's
        // width of space before the text.
        const double nine = QFontMetricsF(font, device).horizontalAdvance(QLatin1Char('9'));
        numberWidth = int(std::ceil((digits + 1) * nine));
    }
    // In a body 1000 pixels wide with two columns, a gap of 158 and number strips of 50, each
    // column's text gets (1000 - 158 - 100) / 2 = 371 pixels.
    gap = int(spec.columnGap * ColumnGapPixelsPerStep);
    // Each column holds its own line numbers, so the numbers of the second
    // column never cover the text of the first.
    width = int((body.width() - gap * (columns - 1) - numberWidth * columns) / columns);
    // Stored back as 1 or 2, because flowPage loops over this value.
    spec.columns = columns;
}

PageLayout::~PageLayout() = default;

// At 600 dpi, 15 mm come to about 354.3 device pixels.
double PageLayout::mmToX(double mm) const
{
    return mm * InchesPerMillimetre * device->logicalDpiX();
}

double PageLayout::mmToY(double mm) const
{
    return mm * InchesPerMillimetre * device->logicalDpiY();
}

// Device pixels in one point, not the size of the font: about 8.33 at 600 dpi.
double PageLayout::pointSize() const
{
    return device->logicalDpiY() / 72.0;
}

QRectF PageLayout::headerRect() const
{
    QRectF r = paper.adjusted(mmToX(spec.leftMargin), mmToY(spec.topMargin), -mmToX(spec.rightMargin), 0);
    r.setHeight(mmToY(spec.headerSize));
    return r;
}

QRectF PageLayout::footerRect() const
{
    QRectF r = paper.adjusted(mmToX(spec.leftMargin), 0, -mmToX(spec.rightMargin), -mmToY(spec.bottomMargin));
    r.setTop(r.bottom() - mmToY(spec.footerSize));
    return r;
}

// A band takes its space by its size alone, so one switched off in the settings still keeps its
// place. With a top margin of 15, a header of 10 and a spacing of 2, the body starts 27 mm below
// the paper's edge; a footer of 10 over a margin of 15 ends it 28 mm above the lower edge.
QRectF PageLayout::contentRect() const
{
    QRectF r = paper.adjusted(mmToX(spec.leftMargin), mmToY(spec.topMargin), -mmToX(spec.rightMargin),
        -mmToY(spec.bottomMargin));
    if (spec.headerSize > 0)
        r.setTop(r.top() + mmToY(spec.headerSize) + mmToY(spec.spacing));
    if (spec.footerSize > 0)
        r.setBottom(r.bottom() - mmToY(spec.footerSize) - mmToY(spec.spacing * 1.5));
    return r;
}

// The left edge of the column's text, past its number strip. With strips of 50, a width of 371 and
// a gap of 158, the columns start at 50 and 629.
int PageLayout::columnLeft(int column) const
{
    return numberWidth + column * (numberWidth + width + gap);
}

bool PageLayout::hasRoom() const
{
    const QFontMetricsF metrics(font, device);
    // The font's own size counts as well: at a size the font engine cannot
    // render, the metrics come back empty and would pass for room, and the
    // pages would come out blank.
    const double em = font.pointSizeF() > 0 ? font.pointSizeF() * pointSize() : font.pixelSize();
    // Asks for two of the widest characters across and one row down. Margins larger than the paper
    // leave a negative size, which fails here too.
    return width >= 2 * qMax(metrics.maxWidth(), em) && bodyHeight >= qMax(metrics.height(), em);
}

// The reference holds only until another line is asked for, which replaces the cached one. The
// cache goes by line number alone, so it relies on the text, font and width staying the same.
const WrappedLine& PageLayout::lineOf(int line) const
{
    if (line == cachedLine && cached)
        return *cached;
    QString t = PrintTemplate::expandTabs(text.line(line), spec.tabWidth);
    if (t.isEmpty())
        t = QStringLiteral(" ");
    // A tab kept inside quotes still stops at the tab width.
    const double tabStop = qMax(1, spec.tabWidth) * QFontMetricsF(font, device).horizontalAdvance(QLatin1Char(' '));
    cached = std::make_unique<WrappedLine>(std::move(t), cells, device, width, tabStop);
    cachedLine = line;
    return *cached;
}

// Fills one page from pos and returns where the next one starts. A row above 0 in pos means that
// the page begins inside a line whose earlier rows are already placed. An empty visit only
// measures.
PageLayout::Pos PageLayout::flowPage(Pos pos, const Visitor& visit) const
{
    const int lines = text.lineCount();
    for (int column = 0; column < spec.columns && pos.line < lines; ++column) {
        double y = 0;
        while (pos.line < lines) {
            const WrappedLine& wrapped = lineOf(pos.line);
            const int rows = wrapped.rowCount();
            Placement piece;
            piece.line = pos.line;
            piece.column = column;
            piece.origin = QPointF(columnLeft(column), y);
            if (pos.row == 0) {
                const double height = rows > 0 ? wrapped.rowBottom(rows - 1) : 0;
                // In a body 1000 high, a line of 150 at y 900 moves whole to the next column,
                // while one of 2500 at y 0 is split below. A line without rows is accepted at
                // once, so it cannot hold up the loop.
                if (y + height <= bodyHeight || rows == 0) {
                    piece.rows = rows;
                    piece.numbered = true;
                    if (visit)
                        visit(piece, wrapped);
                    y += height;
                    ++pos.line;
                    continue;
                }
                if (y > 0)
                    break;  // the line goes whole to the next column
            }
            // A line taller than a whole column: as many rows as fit, at
            // least one, and the rest from the top of the next column.
            const double top = wrapped.rowTop(pos.row);
            // Taking one row even when it is too tall guarantees progress; without it paginate
            // would never finish.
            int end = pos.row + 1;
            // Row positions count from the top of the line, so top is subtracted: with rows of 20
            // and a body of 1000, a piece starting at row 50 ends before row 100.
            while (end < rows && wrapped.rowBottom(end) - top <= bodyHeight - y)
                ++end;
            piece.firstRow = pos.row;
            piece.rows = end - pos.row;
            // Only the piece with the line's first row gets a number, not its continuations.
            piece.numbered = pos.row == 0;
            if (visit)
                visit(piece, wrapped);
            y += wrapped.rowBottom(end - 1) - top;
            if (end < rows) {
                pos.row = end;
                break;
            }
            // The line is finished, and the next one follows below it in the same column.
            pos.row = 0;
            ++pos.line;
        }
    }
    return pos;
}

void PageLayout::paginate(const std::function<void(int)>& progress)
{
    pageStarts.clear();
    const int lines = text.lineCount();
    Pos pos;
    int reported = -1;
    // The body runs before the test, so an empty text still gets one page.
    do {
        pageStarts.append(pos);
        pos = flowPage(pos, Visitor());
        // Widened because the line number times 100 could exceed an int in a huge text.
        const int percent = int(qint64(pos.line) * 100 / qMax(lines, 1));
        if (progress && percent != reported) {
            reported = percent;
            progress(percent);
        }
    } while (pos.line < lines);
}

QVector<PageLayout::Placement> PageLayout::placements(int page) const
{
    QVector<Placement> out;
    if (page < 0 || page >= pageStarts.size())
        return out;
    flowPage(pageStarts.at(page), [&out](const Placement& piece, const WrappedLine&) { out.append(piece); });
    return out;
}

// Pages count from 0 inside the layout and from 1 in print.
QString PageLayout::bandText(const QString& html, int page) const
{
    PrintTemplate::Values values;
    values.filePath = spec.filePath;
    values.page = page + 1;
    values.pageCount = pageCount();
    values.date = spec.date;
    values.dateFormat = spec.dateFormat;
    return PrintTemplate::substitute(html, values);
}

void PageLayout::paintPage(QPainter* painter, int page) const
{
    if (spec.header && spec.headerSize > 0)
        paintBand(painter, headerRect(), spec.headerRule, true, spec.headerText, page);
    if (spec.footer && spec.footerSize > 0)
        paintBand(painter, footerRect(), spec.footerRule, false, spec.footerText, page);
    paintBody(painter, page);
}

void PageLayout::paintBand(QPainter* painter, const QRectF& band, double rule, bool ruleBelow,
    const QString& html, int page) const
{
    const double point = pointSize();
    if (rule > 0) {
        painter->save();
        // The pen is centred on its line, so half the rule's width is added to keep one clear
        // point between band and rule. At 600 dpi a rule of 0.5 is shifted by 8.33 + 2.08 pixels.
        const double shift = point + rule * point / 2;
        painter->translate(0, ruleBelow ? shift : -shift);
        painter->setPen(QPen(QBrush(Qt::black, Qt::SolidPattern), rule * point, Qt::SolidLine, Qt::SquareCap,
            Qt::BevelJoin));
        if (ruleBelow)
            painter->drawLine(band.bottomLeft(), band.bottomRight());
        else
            painter->drawLine(band.topLeft(), band.topRight());
        painter->restore();
    }
    painter->save();
    painter->translate(band.topLeft());
    QTextDocument doc;
    doc.setDefaultFont(spec.font);
    doc.setUseDesignMetrics(true);
    // Makes the layout measure at the print device's resolution instead of the screen's.
    doc.documentLayout()->setPaintDevice(device);
    doc.setHtml(bandText(html, page));
    doc.setPageSize(paper.size());
    // Set after the page size, whose width it replaces, so the text wraps at the band's edge.
    doc.setTextWidth(band.width());
    // The rectangle also clips: text taller than the band is cut off.
    doc.drawContents(painter, QRectF(0, 0, band.width(), band.height()));
    painter->restore();
}

void PageLayout::paintBody(QPainter* painter, int page) const
{
    if (page < 0 || page >= pageStarts.size())
        return;
    const QRectF body = contentRect();
    painter->save();
    painter->translate(QPointF(std::floor(body.left()), std::floor(body.top())));
    painter->setPen(Qt::black);
    painter->setFont(font);
    const QChar fill = spec.lineNumberSpaces ? QLatin1Char(' ') : QLatin1Char('0');
    flowPage(pageStarts.at(page), [&](const Placement& piece, const WrappedLine& wrapped) {
        wrapped.draw(painter, piece.firstRow, piece.rows, piece.origin);
        if (spec.lineNumbers && piece.numbered) {
            const QString number = QStringLiteral("%1").arg(piece.line + 1, digits, 10, fill);
            // drawText takes a baseline, so the first row's ascent is added to put the number
            // level with the text.
            painter->drawText(
                QPointF(piece.origin.x() - numberWidth, piece.origin.y() + wrapped.firstAscent()), number);
        }
    });
    painter->restore();
}
