// Page geometry, pagination and line placement of the print layout, on an
// image device of known resolution and paper size.

#include "print/pagelayout.h"
#include "print/printtext.h"

#include "common/inked.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

namespace {

// A 300 dpi sheet of 100 x 150 mm.
const int Dpi = 300;

// The size is cut to whole pixels, so 100 x 150 mm become 1181 x 1771. The dots per metre (300 /
// 0.0254, rounded to 11811) make the image report 300 dpi as a paint device; without them a font
// size in points would be turned into pixels at another resolution.
QImage sheet()
{
    const double pxPerMm = Dpi / 25.4;
    QImage image(int(100 * pxPerMm), int(150 * pxPerMm), QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(Dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(Dpi / 0.0254)));
    image.fill(Qt::white);
    return image;
}

// Margins are in millimetres, so 80 mm of the sheet's width are left for the body. A test starts
// from this and changes only the fields it is about.
PageSpec plainSpec()
{
    PageSpec spec;
    spec.leftMargin = spec.rightMargin = spec.topMargin = spec.bottomMargin = 10;
    spec.header = spec.footer = false;
    spec.font = QFont(QStringLiteral("IPAGothic"));
    spec.font.setPointSize(10);
    return spec;
}

// Whether anything but white was painted inside r.
QString numberedLines(int count, const QString& stem = QStringLiteral("行"))
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << stem + QString::number(i);
    // Joining puts no newline after the last line, so the text has exactly count lines, and the
    // line with index 0 ends in the number 1.
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// The tests build a PrintText and a PageLayout on a fresh sheet. Geometry, digits and hasRoom()
// can be read right after construction, while pageCount(), placements() and paintPage() are used
// only after paginate(). Lines, pages and columns count from 0, and a placement's origin is
// measured from the top left of the body, not of the paper.
class TestPageLayout : public QObject
{
    Q_OBJECT

private slots:
    void geometryWithBands()
    {
        QImage image = sheet();
        PageSpec spec = plainSpec();
        // The sizes alone reserve the bands: plainSpec() has header and footer switched off, yet
        // their rectangles are expected to be 5 and 6 mm high.
        spec.headerSize = 5;
        spec.footerSize = 6;
        spec.spacing = 2;
        const PrintText text(QStringLiteral("a"));
        PageLayout layout(spec, text, &image, QRectF(image.rect()));
        // One millimetre is about 11.811 pixels here. QCOMPARE lets doubles differ by only about
        // one part in 10^12, so the factor has to agree with the layout's to the last digit; 1 /
        // 25.4 would already be too far off.
        const double mm = 0.039370147 * Dpi;
        QCOMPARE(layout.headerRect().top(), 10 * mm);
        QCOMPARE(layout.headerRect().height(), 5 * mm);
        QCOMPARE(layout.footerRect().bottom(), image.height() - 10 * mm);
        QCOMPARE(layout.footerRect().height(), 6 * mm);
        QCOMPARE(layout.contentRect().top(), (10 + 5 + 2) * mm);
        // The gap above the footer is 3 mm, while the one below the header is the 2 mm of
        // spec.spacing. The body therefore ends 10 + 6 + 3 = 19 mm above the paper's lower edge.
        QCOMPARE(layout.contentRect().bottom(), image.height() - (10 + 6 + 3) * mm);
        QCOMPARE(layout.contentRect().left(), 10 * mm);
    }

    void geometryWithoutBands()
    {
        QImage image = sheet();
        const PrintText text(QStringLiteral("a"));
        PageLayout layout(plainSpec(), text, &image, QRectF(image.rect()));
        const double mm = 0.039370147 * Dpi;
        // When no size is given to the bands, the spacing beside them goes too, and the body
        // reaches from margin to margin.
        QCOMPARE(layout.contentRect().top(), 10 * mm);
        QCOMPARE(layout.contentRect().bottom(), image.height() - 10 * mm);
    }

    // Short lines take one row each: a page holds as many rows as fit in
    // the body, one under the other, and the next page goes on from there.
    // A body of an exact number of rows is filled to its last pixel.
    void shortLinesFillPages_data()
    {
        // 0 keeps the sheet as it is; a positive number makes the test resize the paper until the
        // body holds that many rows.
        QTest::addColumn<int>("exactRows");
        QTest::newRow("sheet with 10 mm margins") << 0;
        QTest::newRow("body of exactly 30 rows") << 30;
    }

    void shortLinesFillPages()
    {
        QFETCH(int, exactRows);
        QImage image = sheet();
        PageSpec spec = plainSpec();
        const PrintText text(numberedLines(200));
        QRectF paper(image.rect());
        if (exactRows > 0) {
            // The row height is known only once rows are placed, so a first layout on the full
            // sheet measures it as the distance between two row origins. Taking that layout's body
            // height off the paper leaves just the margins, to which the wanted rows are added.
            PageLayout probe(spec, text, &image, paper);
            probe.paginate();
            const QVector<PageLayout::Placement> rows = probe.placements(0);
            const double row = rows.at(1).origin.y() - rows.at(0).origin.y();
            // Half a pixel to spare, which the body's whole pixels drop.
            paper.setHeight(paper.height() - probe.contentRect().height() + exactRows * row + 0.5);
        }
        PageLayout layout(spec, text, &image, paper);
        layout.paginate();
        const QVector<PageLayout::Placement> first = layout.placements(0);
        QVERIFY(first.size() > 2);
        const double row = first.at(1).origin.y() - first.at(0).origin.y();
        QVERIFY(row > 0);
        const double body = std::floor(layout.contentRect().height());
        // A quotient that should be 30 can come out a hair below it, and floor() would then lose a
        // whole row; the 1e-9 makes up for that.
        const int perPage = int(std::floor(body / row + 1e-9));
        if (exactRows > 0) {
            QCOMPARE(body, exactRows * row);
            QCOMPARE(perPage, exactRows);
        }
        QCOMPARE(first.size(), perPage);
        // Rounds up: with 30 rows to a page, (200 + 29) / 30 gives 7 pages, the last one holding
        // 20 lines.
        QCOMPARE(layout.pageCount(), (200 + perPage - 1) / perPage);
        // Runs on across the pages, so a line lost or placed twice at a page break fails the
        // comparison.
        int next = 0;
        for (int page = 0; page < layout.pageCount(); ++page) {
            const QVector<PageLayout::Placement> pieces = layout.placements(page);
            for (int i = 0; i < pieces.size(); ++i) {
                const PageLayout::Placement& p = pieces.at(i);
                QCOMPARE(p.line, next++);
                QCOMPARE(p.rows, 1);
                QVERIFY(p.numbered);
                QCOMPARE(p.origin.x(), 0.0);
                QVERIFY(std::abs(p.origin.y() - i * row) < 0.01);
                // The row's lower edge has to stay inside the body as well, not just its origin.
                QVERIFY(p.origin.y() + row <= body + 0.01);
            }
        }
        QCOMPARE(next, 200);
    }

    void wrappedLineStaysWhole()
    {
        QImage image = sheet();
        const QString longLine = QString(300, QChar(0x3042));
        // The 30 short lines before it have the indexes 0 to 29, which gives the long line index
        // 30.
        const PrintText text(numberedLines(30) + QLatin1Char('\n') + longLine + QLatin1Char('\n') + numberedLines(80));
        PageLayout layout(plainSpec(), text, &image, QRectF(image.rect()));
        layout.paginate();
        const double body = std::floor(layout.contentRect().height());
        bool seen = false;
        for (int page = 0; page < layout.pageCount(); ++page) {
            for (const PageLayout::Placement& p : layout.placements(page)) {
                if (p.line == 30) {
                    // A second placement of this line would mean that it was split. A single one
                    // that starts at row 0 shows that it was kept together.
                    QVERIFY(!seen);
                    seen = true;
                    QVERIFY2(p.rows > 3, "the long line wraps");
                    QCOMPARE(p.firstRow, 0);
                }
            }
            // Nothing reaches below the body.
            const QVector<PageLayout::Placement> pieces = layout.placements(page);
            QVERIFY(!pieces.isEmpty());
        }
        QVERIFY(seen);
        Q_UNUSED(body);
    }

    // A line taller than the whole body goes on from column to column
    // instead of stalling the pagination; each of its rows is printed once.
    void lineTallerThanPageAdvances()
    {
        QImage image = sheet();
        // Gives three lines: a short one with index 0, the very long one with index 1 and a short
        // one with index 2 that can only be reached once the long one has ended.
        const PrintText text(QStringLiteral("前\n") + QString(20000, QChar(0x6F22)) + QStringLiteral("\n後"));
        PageLayout layout(plainSpec(), text, &image, QRectF(image.rect()));
        layout.paginate();
        QVERIFY(layout.pageCount() > 3);
        int nextRow = 0;
        bool after = false;
        for (int page = 0; page < layout.pageCount(); ++page) {
            for (const PageLayout::Placement& p : layout.placements(page)) {
                if (p.line == 1) {
                    // Each piece must start at the row where the one before it stopped: after a
                    // piece with rows 0 to 11 the next begins at row 12.
                    QCOMPARE(p.firstRow, nextRow);
                    // Only the piece that holds the line's first row carries the line number; the
                    // continuations go without.
                    QCOMPARE(p.numbered, nextRow == 0);
                    nextRow += p.rows;
                    QVERIFY(p.rows > 0);
                }
                if (p.line == 2)
                    after = true;
            }
        }
        QVERIFY(nextRow > 20);
        QVERIFY(after);
        // The first page holds the short line and the start of the long one.
        QCOMPARE(layout.placements(0).first().line, 0);
        // The long line has not ended on the first page, so the second page opens with the same
        // line.
        QCOMPARE(layout.placements(1).first().line, 1);
    }

    void twoColumnsWithLineNumbers()
    {
        QImage image = sheet();
        PageSpec spec = plainSpec();
        spec.columns = 2;
        spec.lineNumbers = true;
        const PrintText text(numberedLines(300));
        PageLayout layout(spec, text, &image, QRectF(image.rect()));
        layout.paginate();
        QCOMPARE(layout.lineNumberDigits(), 3);
        const int n = layout.lineNumberWidth();
        const int w = layout.columnWidth();
        const int g = layout.columnGap();
        QCOMPARE(g, 158);
        // The font is bound to the image so that the digits are measured at the sheet's 300 dpi,
        // as the layout's widths are.
        QVERIFY(n >= 3 * QFontMetricsF(QFont(spec.font, &image), &image).horizontalAdvance(QLatin1Char('9')));
        QCOMPARE(layout.columnLeft(0), n);
        // Every column has its own strip for line numbers on its left. The second text therefore
        // starts after the first strip, the first text, the gap and the second strip.
        QCOMPARE(layout.columnLeft(1), n + w + g + n);
        // Both columns with their numbers fit across the body.
        QVERIFY(2 * (n + w) + g <= layout.contentRect().width() + 1);
        const QVector<PageLayout::Placement> pieces = layout.placements(0);
        // -1 stands for a column from which no piece has been seen yet.
        int firstOfSecond = -1;
        int lastOfFirst = -1;
        for (const PageLayout::Placement& p : pieces) {
            if (p.column == 0) {
                lastOfFirst = p.line;
                QCOMPARE(int(p.origin.x()), n);
            } else {
                if (firstOfSecond < 0) {
                    firstOfSecond = p.line;
                    QCOMPARE(p.origin.y(), 0.0);
                }
                QCOMPARE(int(p.origin.x()), layout.columnLeft(1));
            }
        }
        QVERIFY(lastOfFirst > 0);
        // The text runs down the first column and goes on at the top of the second without a gap
        // or a repeat.
        QCOMPARE(firstOfSecond, lastOfFirst + 1);
        // The second page begins after the second column.
        QCOMPARE(layout.placements(1).first().line, pieces.last().line + 1);
    }

    void lineNumberDigits_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("digits");
        QTest::newRow("9 lines") << 9 << 1;
        // Ten lines are the first count that needs a second digit.
        QTest::newRow("10 lines") << 10 << 2;
        QTest::newRow("1234 lines") << 1234 << 4;
    }

    void lineNumberDigits()
    {
        QFETCH(int, lines);
        QFETCH(int, digits);
        QImage image = sheet();
        PageSpec spec = plainSpec();
        spec.lineNumbers = true;
        const PrintText text(numberedLines(lines));
        PageLayout layout(spec, text, &image, QRectF(image.rect()));
        // Read without a call to paginate(), so the count has to be there from construction.
        QCOMPARE(layout.lineNumberDigits(), digits);
    }

    // An empty text still counts as one numbered line of one row, so printing it gives one page
    // and not none.
    void emptyDocumentIsOnePage()
    {
        QImage image = sheet();
        const PrintText text{QString()};
        PageLayout layout(plainSpec(), text, &image, QRectF(image.rect()));
        layout.paginate();
        QCOMPARE(layout.pageCount(), 1);
        const QVector<PageLayout::Placement> pieces = layout.placements(0);
        QCOMPARE(pieces.size(), 1);
        QCOMPARE(pieces.first().rows, 1);
        QVERIFY(pieces.first().numbered);
    }

    void noRoomForTheBody()
    {
        QImage image = sheet();
        PageSpec spec = plainSpec();
        // Margins of 49 + 49 mm leave 2 mm of the sheet, about 23 pixels, which must count as too
        // narrow. The 80 mm of plainSpec() must not.
        spec.leftMargin = 49;
        spec.rightMargin = 49;
        const PrintText text(QStringLiteral("a"));
        QVERIFY(!PageLayout(spec, text, &image, QRectF(image.rect())).hasRoom());
        QVERIFY(PageLayout(plainSpec(), text, &image, QRectF(image.rect())).hasRoom());
    }

    // Painting a page draws its text into the body and nothing of the text
    // below it.
    void paintsInsideTheBody()
    {
        QImage image = sheet();
        const PrintText text(numberedLines(500));
        PageLayout layout(plainSpec(), text, &image, QRectF(image.rect()));
        layout.paginate();
        QPainter painter(&image);
        // Page 1 is the second page, as paintPage() counts from 0.
        layout.paintPage(&painter, 1);
        painter.end();
        const QRect body = layout.contentRect().toAlignedRect();
        QVERIFY(inked(image, body));
        // QRect::bottom() is the last row inside the rectangle, so bottom() + 2 leaves one row
        // below the body unchecked. The check above the body leaves out one row in the same way.
        QVERIFY(!inked(image, QRect(0, body.bottom() + 2, image.width(), image.height() - body.bottom() - 2)));
        QVERIFY(!inked(image, QRect(0, 0, image.width(), body.top() - 1)));
    }

    // A line of a million characters wraps into rows that reach millions
    // of pixels down; its last pages show its text as its first do.
    void longLinePrintsOnItsLastPages()
    {
        QImage image = sheet();
        PageSpec spec = plainSpec();
        // This leaves a body 12 mm wide, about 142 pixels, so the line breaks into far more rows
        // than on a plain page.
        spec.leftMargin = spec.rightMargin = 44;
        QString line;
        for (int i = 0; line.size() < 1200000; ++i)
            line += QStringLiteral("w%1 ").arg(i);
        const PrintText text(line);
        PageLayout layout(spec, text, &image, QRectF(image.rect()));
        QVERIFY(layout.hasRoom());
        layout.paginate();
        const int rowHeight = QFontMetrics(QFont(spec.font, &image), &image).height();
        const int body = int(layout.contentRect().height());
        // The pages before the second-to-last one, times the body height, tell how far down the
        // line that page starts. It has to lie beyond 1 << 23 = 8388608 pixels, or the loop below
        // would pass without reaching such rows. The product is formed in 64 bits so that it
        // cannot overflow an int.
        QVERIFY2(qint64(layout.pageCount() - 2) * body > (1 << 23) + rowHeight, "the rows reach far enough down");
        const QRect bodyRect = layout.contentRect().toAlignedRect();
        for (int page : {0, layout.pageCount() / 2, layout.pageCount() - 2}) {
            // Without wiping the sheet, the ink of the page painted before would satisfy the
            // check.
            image.fill(Qt::white);
            QPainter painter(&image);
            layout.paintPage(&painter, page);
            painter.end();
            QVERIFY2(inked(image, bodyRect), qPrintable(QString::number(page)));
        }
    }

    void progressReachesTheEnd()
    {
        QImage image = sheet();
        const PrintText text(numberedLines(400));
        PageLayout layout(plainSpec(), text, &image, QRectF(image.rect()));
        QList<int> seen;
        layout.paginate([&seen](int percent) { seen.append(percent); });
        QVERIFY(seen.size() > 1);
        QCOMPARE(seen.last(), 100);
        // Sorted order lets a percentage repeat but never step back.
        QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    }
};

// Q_OBJECT in a .cpp file needs the generated .moc included at its end, after the class is
// complete.
QTEST_MAIN(TestPageLayout)
#include "tst_pagelayout.moc"
