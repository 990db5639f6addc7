#pragma once

// A table of characters over the ranges of the width rule: three of a kind
// in each row, with the cells the editor's display columns give them, so
// that what stands after them (a tab, a mark) shows the room they take.

#include "core/editor/cellspacing.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QString>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>

inline void addCellRows()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("cells");
    QTest::newRow("Greek") << QStringLiteral("αβγ") << 6;
    QTest::newRow("Cyrillic") << QStringLiteral("яжш") << 6;
    QTest::newRow("times plus-minus degree") << QStringLiteral("×±°") << 6;
    QTest::newRow("section pilcrow times") << QStringLiteral("§¶×") << 6;
    QTest::newRow("box drawing") << QStringLiteral("─│┌") << 6;
    QTest::newRow("arrows") << QStringLiteral("→←↑") << 6;
    QTest::newRow("hiragana") << QStringLiteral("あいう") << 6;
    QTest::newRow("katakana") << QStringLiteral("アイウ") << 6;
    QTest::newRow("half-width katakana") << QStringLiteral("ｱｲｳ") << 3;
    QTest::newRow("CJK ideographs") << QStringLiteral("山川草") << 6;
    QTest::newRow("surrogate pairs") << QStringLiteral("𠮷𠀋𠮷") << 6;
    QTest::newRow("ASCII") << QStringLiteral("abc") << 3;
}

// The display column after cells, at the next tab stop of width 4.
inline int columnAfterTab(int cells)
{
    const int column = cells + 1;
    return column + 4 - (column - 1) % 4;
}

// The x of position in the first line of a block of a view, from the
// line's start.
inline qreal xInLine(const QPlainTextEdit* view, const QTextBlock& block, int position)
{
    view->document()->documentLayout()->blockBoundingRect(block);
    const QTextLine line = block.layout()->lineAt(0);
    return line.cursorToX(position) - line.cursorToX(0);
}

inline qreal xInFirstLine(const QPlainTextEdit* view, int position)
{
    return xInLine(view, view->document()->firstBlock(), position);
}

// A cell of the view's font: the width of a space, as the tab stops count.
inline qreal cellOf(const QFont& font)
{
    return QFontMetricsF(font).horizontalAdvance(QLatin1Char(' '));
}

// The view shows a line (the first one, or that of block) that starts with
// prefix and goes on with two more characters: these start where the
// prefix's cells end.
inline void expectCells(const QPlainTextEdit* view, const QString& prefix, int cells, QTextBlock block = QTextBlock())
{
    if (!block.isValid())
        block = view->document()->firstBlock();
    const qreal cell = cellOf(view->document()->defaultFont());
    QVERIFY(cell > 0);
    for (int i = 0; i < 2; ++i) {
        const qreal x = xInLine(view, block, prefix.size() + i);
        QVERIFY2(qAbs(x - (cells + i) * cell) < 0.5,
            qPrintable(QStringLiteral("x %1, expected %2 cells of %3").arg(x).arg(cells + i).arg(cell)));
    }
}

// The spacing ranges of each block of a document, as "start+length@spacing"
// joined by spaces, one string a block.
inline QStringList cellRangesOf(const QTextDocument& document)
{
    QStringList blocks;
    for (QTextBlock block = document.firstBlock(); block.isValid(); block = block.next()) {
        QStringList ranges;
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (CellSpacing::IsCellFormat(range.format))
                ranges << QStringLiteral("%1+%2@%3").arg(range.start).arg(range.length).arg(range.format.fontLetterSpacing());
        }
        blocks << ranges.join(QLatin1Char(' '));
    }
    return blocks;
}
