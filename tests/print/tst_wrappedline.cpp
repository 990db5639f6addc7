// The rows of one printed line: a line longer than a stretch wraps into the
// very rows of one layout of the whole line, and every row draws.

#include "print/wrappedline.h"

#include "core/editor/cellspacing.h"

#include "common/cellrows.h"
#include "common/inked.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QtTest>

#include <cmath>

namespace {

const int Dpi = 300;

QImage device(int width = 8, int height = 8)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(int(std::lround(Dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(Dpi / 0.0254)));
    image.fill(Qt::white);
    return image;
}

QFont printFont(QPaintDevice* device, int pointSize = 10)
{
    QFont font(QStringLiteral("IPAGothic"));
    font.setPointSize(pointSize);
    return QFont(font, device);
}

// Words of growing numbers, so no two stretches of the line are alike.
QString words(int length)
{
    QString s;
    for (int i = 0; s.size() < length; ++i)
        s += QStringLiteral("w%1 ").arg(i);
    s.truncate(length);
    return s;
}

QString repeated(const QString& unit, int length)
{
    QString s;
    while (s.size() < length)
        s += unit;
    s.truncate(length);
    return s;
}

struct Row {
    double top;
    double bottom;
};

// The cells of the print font, as the printer gives them.
CellSpacing printCells(const QFont& font, QPaintDevice* device)
{
    return CellSpacing(font, CharType::WidthRule::HalfKana, device);
}

// The rows of one QTextLayout of the whole line, laid out the way the
// printer lays out a short line.
QVector<Row> wholeLayoutRows(const QString& text, const CellSpacing& cells, QPaintDevice* device, int width)
{
    QTextLayout layout(text, cells.Font(), device);
    layout.setFormats(cells.Formats(text));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    QVector<Row> rows;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLeadingIncluded(true);
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        rows.append({line.y(), line.rect().bottom()});
    }
    layout.endLayout();
    return rows;
}

}  // namespace

class TestWrappedLine : public QObject
{
    Q_OBJECT

private slots:
    // On the printer's resolution each character takes the cells its
    // column counts, and a printed line wraps by those cells.
    void printedCharactersTakeTheirCells_data() { addCellRows(); }
    void printedCharactersTakeTheirCells()
    {
        QFETCH(QString, prefix);
        QFETCH(int, cells);
        QImage image = device();
        QFont font(QStringLiteral("Ricty Diminished"));
        font.setPointSize(10);
        const CellSpacing spacing = printCells(QFont(font, &image), &image);
        const QString text = prefix + QStringLiteral("|x");
        QTextLayout layout(text, spacing.Font(), &image);
        layout.setFormats(spacing.Formats(text));
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        const qreal cell = QFontMetricsF(spacing.Font(), &image).horizontalAdvance(QLatin1Char(' '));
        const qreal x = line.cursorToX(prefix.size());
        QVERIFY2(qAbs(x - cells * cell) < 1, qPrintable(QStringLiteral("x %1, cell %2").arg(x).arg(cell)));

        // A column of the prefix's cells and one more holds the prefix and
        // the mark; the next character goes to a row of its own.
        const int width = int((cells + 1) * cell + cell / 2);
        const WrappedLine wrapped(text, spacing, &image, width, 40);
        QCOMPARE(wrapped.rowCount(), 2);
    }

    void rowsOfTheWholeLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        const int beyond = WrappedLine::StretchLength * 2 + 777;
        QTest::newRow("short line") << words(300) << 400;
        QTest::newRow("words over three stretches") << words(beyond) << 400;
        QTest::newRow("Japanese over three stretches") << repeated(QStringLiteral("日本語の本文です、"), beyond) << 400;
        QTest::newRow("one word over three stretches") << repeated(QStringLiteral("abcdefghij"), beyond) << 400;
        // Surrogate pairs from an odd offset on put a stretch's end inside a
        // pair.
        QTest::newRow("surrogate pairs across a stretch end")
            << QStringLiteral("x") + repeated(QStringLiteral("𠀋𡈽"), beyond - 1) << 400;
        QTest::newRow("narrow column") << words(beyond) << 120;
    }

    void rowsOfTheWholeLine()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QImage image = device();
        const CellSpacing cells = printCells(printFont(&image), &image);
        const QVector<Row> expected = wholeLayoutRows(text, cells, &image, width);
        const WrappedLine line(text, cells, &image, width, 40);
        QCOMPARE(line.rowCount(), expected.size());
        for (int r = 0; r < expected.size(); ++r) {
            QCOMPARE(line.rowTop(r), expected.at(r).top);
            QCOMPARE(line.rowBottom(r), expected.at(r).bottom);
        }
    }

    // Qt draws nothing of a row more than 2^23 pixels below the top of its
    // layout; the line's last rows lie far beyond that and still draw, be
    // they many short rows or a few thousand tall ones of one stretch.
    void farRowsDraw_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("columnChars");
        QTest::newRow("many stretches of short rows") << words(1200000) << 10 << 4;
        QTest::newRow("one stretch of tall rows") << QString(60000, QChar(0x6F22)) << 48 << 1;
    }

    void farRowsDraw()
    {
        QFETCH(QString, text);
        QFETCH(int, pointSize);
        QFETCH(int, columnChars);
        QImage image = device(600, 800);
        const QFont font = printFont(&image, pointSize);
        const int width = int(std::ceil(columnChars * QFontMetricsF(font, &image).horizontalAdvance(text.at(0)) * 1.2));
        const CellSpacing cells = printCells(font, &image);
        const WrappedLine line(text, cells, &image, width, 40);
        QVERIFY2(line.rowTop(line.rowCount() - 3) > (1 << 23), "the last rows lie beyond the limit");
        for (int first : {0, line.rowCount() / 2, line.rowCount() - 3}) {
            image.fill(Qt::white);
            QPainter painter(&image);
            line.draw(&painter, first, 3, QPointF(10, 10));
            painter.end();
            QVERIFY2(inked(image), qPrintable(QString::number(first)));
        }
    }

    // The rows drawn stand where the line's geometry puts them, on both
    // sides of a stretch's end: each row inked in its own band from the
    // origin on, nothing below the last.
    void drawnRowsFollowTheGeometry()
    {
        QImage image = device(300, 600);
        const CellSpacing cells = printCells(printFont(&image), &image);
        // The first stretch ends some 500 characters, a few dozen rows,
        // before the end of the line.
        const WrappedLine line(words(WrappedLine::StretchLength + 500), cells, &image, 280, 40);
        const int count = 12;
        const int first = line.rowCount() - 60;
        QVERIFY(line.rowBottom(first + count - 1) - line.rowTop(first) < image.height() - 20);
        QPainter painter(&image);
        line.draw(&painter, first, count, QPointF(0, 0));
        painter.end();
        for (int r = first; r < first + count; ++r) {
            const int top = int(std::ceil(line.rowTop(r) - line.rowTop(first)));
            const int bottom = int(std::floor(line.rowBottom(r) - line.rowTop(first)));
            QVERIFY2(inked(image.copy(0, top, image.width(), bottom - top)), qPrintable(QString::number(r)));
        }
        const int end = int(std::ceil(line.rowBottom(first + count - 1) - line.rowTop(first))) + 1;
        QVERIFY(!inked(image.copy(0, end, image.width(), image.height() - end)));
    }

    // A column wide enough for more than a stretch lets one row hold more
    // than a stretch; the line still ends and keeps every character in its
    // rows.
    void rowLongerThanAStretchEnds()
    {
        QImage image = device();
        const CellSpacing cells = printCells(printFont(&image), &image);
        const QString text =
            QStringLiteral("a") + QString(WrappedLine::StretchLength * 2, QLatin1Char('x')) + QStringLiteral("b");
        const WrappedLine line(text, cells, &image, 30000000, 40);
        QVERIFY(line.rowCount() >= 1);
        QVERIFY(line.rowCount() <= 3);
    }
};

QTEST_MAIN(TestWrappedLine)
#include "tst_wrappedline.moc"
