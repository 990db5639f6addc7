// The line scanner on long lines: comment markers are searched once per
// line, patterns window by window, and a deadline stops a scan.

#include "core/syntax/highlightscanner.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// The cells of a scan as one letter per character: '.' plain, 'C' comment,
// 'S' string, 'R' reserved.
QString letters(const HighlightScanner::Result& result)
{
    QString out;
    for (quint8 cell : result.cells) {
        switch (cell) {
        case HighlightScanner::NoFormat: out += '.'; break;
        case HighlightScanner::MultiLineCommentSlot:
        case HighlightScanner::SingleLineCommentSlot: out += 'C'; break;
        case HighlightScanner::StringSlot: out += 'S'; break;
        case HighlightScanner::ReserveSlot: out += 'R'; break;
        default: out += '?'; break;
        }
    }
    return out;
}

}  // namespace

class TestHighlightScanner : public QObject
{
    Q_OBJECT

private slots:
    // Markers that match the empty text made the scanner search the rest of
    // the line again at every position: 16k characters took 2.8 s, 32k 8.1 s.
    void emptyMarkersCostOneSearchPerLine()
    {
        HighlightScanner scanner;
        scanner.SetMultiLineComment("x*", "a*b?");
        const QString line(64000, QLatin1Char('c'));
        QElapsedTimer clock;
        clock.start();
        const HighlightScanner::Result result = scanner.Scan(line, 0);
        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString("%1 ms").arg(clock.elapsed())));
        QCOMPARE(result.cells.size(), line.size());
        QVERIFY(!result.timedOut);
    }

    // On a line longer than a window the patterns find what they find on a
    // short line, wherever the windows end.
    void windowsFindWhatTheWholeLineHas_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("unit");
        QTest::newRow("word") << "\\bif\\b" << "if x; ";
        QTest::newRow("line start") << "^ab" << "ab ab ";
        QTest::newRow("line end") << "cd$" << " cd";
        QTest::newRow("longer match") << "<[^>]*>" << QString("<%1> ").arg(QString(200, 'q'));
    }

    void windowsFindWhatTheWholeLineHas()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, unit);
        HighlightScanner scanner;
        scanner.SetRule("Reserve_0", QRegExp(pattern), HighlightScanner::ReserveSlot);
        const QString shortLine = unit.repeated(3);
        const QString shortCells = letters(scanner.Scan(shortLine, 0));
        const int repeats = 3 * HighlightScanner::SearchWindow / unit.size() + 7;
        const QString longLine = unit.repeated(repeats);
        const QString longCells = letters(scanner.Scan(longLine, 0));
        // Every repeat in the middle is coloured as the middle one of the
        // short line; the ends as the ends.
        const QString middle = shortCells.mid(unit.size(), unit.size());
        QCOMPARE(longCells.left(unit.size()), shortCells.left(unit.size()));
        QCOMPARE(longCells.right(unit.size()), shortCells.right(unit.size()));
        for (int i = 1; i < repeats - 1; ++i)
            QCOMPARE(longCells.mid(i * unit.size(), unit.size()), middle);
    }

    void deadlineStopsAScan()
    {
        HighlightScanner scanner;
        scanner.SetRule("Reserve_0", QRegExp("([a-z]+)*z"), HighlightScanner::ReserveSlot);
        scanner.SetDeadline(QDeadlineTimer(300));
        QElapsedTimer clock;
        clock.start();
        const HighlightScanner::Result result = scanner.Scan(QString(200000, QLatin1Char('a')), 0);
        QVERIFY(result.timedOut);
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString("%1 ms").arg(clock.elapsed())));
    }
};

QTEST_GUILESS_MAIN(TestHighlightScanner)
#include "tst_highlightscanner.moc"
