/*
 * Checks how two texts are split at a start line and laid out as two panes whose rows face each
 * other, with padding blocks where one side has no line. It works on strings alone: layoutOf runs
 * the split and the comparison with default options, and describe turns a pane into a list of
 * strings, so an expected pane can be written out whole. The table tests take their rows from the
 * _data slot of the same name, while the later tests check ranges, heads and row counts that
 * describe doesn't show.
 */
#include "compare/comparelayout.h"

#include <QtTest>

namespace {

// The blocks of a pane as text: one line per block, "~" for padding,
// "number:" for the file line the others are, "*" for a block with changed
// ranges.
QStringList describe(const PaneLayout& pane)
{
    QStringList out;
    const QStringList blocks = pane.text.split(QLatin1Char('\n'));
    int lines = 0;
    for (int b = 0; b < blocks.size(); ++b) {
        QString line = pane.padding.contains(b) ? QStringLiteral("~")
                                                : QString::number(++lines) + QLatin1Char(':');
        line += blocks.at(b);
        if (pane.lineDiffs.contains(b))
            line += QLatin1Char('*');
        out << line;
    }
    return out;
}

// A start line is the number of lines that go into the head, so the default 0 compares both texts
// in full.
CompareLayout layoutOf(const QString& left, const QString& right, int leftStart = 0, int rightStart = 0)
{
    return LayoutComparison(SplitAtStartLine(left, leftStart), SplitAtStartLine(right, rightStart), CompareOptions());
}

}  // namespace

class TestCompareLayout : public QObject
{
    Q_OBJECT

private slots:
    void splitAtStartLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("used");
        QTest::newRow("from the first line") << "a\nb\n" << 0 << "" << "a\nb\n" << 0;
        QTest::newRow("from line 2") << "a\nb\nc" << 1 << "a\n" << "b\nc" << 1;
        QTest::newRow("CR LF") << "a\r\nb\r\n" << 1 << "a\n" << "b\n" << 1;
        // Each CR alone ends a line and comes back as LF, so two lines go to the head and "c"
        // remains as the body.
        QTest::newRow("lone CR") << "a\rb\rc" << 2 << "a\nb\n" << "c" << 2;
        // A start outside the text falls back to 0 instead of leaving an empty body, and startLine
        // reports the 0 that was used, not the 7 asked for.
        QTest::newRow("past the end") << "a\nb" << 7 << "" << "a\nb" << 0;
        QTest::newRow("negative") << "a\nb" << -1 << "" << "a\nb" << 0;
    }

    void splitAtStartLine()
    {
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(QString, head);
        QFETCH(QString, body);
        QFETCH(int, used);
        const SplitText split = SplitAtStartLine(text, start);
        QCOMPARE(split.head, head);
        QCOMPARE(split.body, body);
        QCOMPARE(split.startLine, used);
    }

    void rows_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QStringList>("leftBlocks");
        QTest::addColumn<QStringList>("rightBlocks");
        // The final LF leaves an empty last block in both panes. It counts as padding, hence the
        // "~" without a number at the end.
        QTest::newRow("identical") << "a\nb\n" << "a\nb\n" << QStringList{"1:a", "2:b", "~"}
                                   << QStringList{"1:a", "2:b", "~"};
        QTest::newRow("inserted line") << "a\nc\n" << "a\nb\nc\n" << QStringList{"1:a", "~", "2:c", "~"}
                                       << QStringList{"1:a", "2:b*", "3:c", "~"};
        // A line only on the left is marked like one only on the right.
        QTest::newRow("deleted line") << "a\nb\nc\n" << "a\nc\n" << QStringList{"1:a", "2:b*", "3:c", "~"}
                                      << QStringList{"1:a", "~", "2:c", "~"};
        QTest::newRow("changed line") << "a\nbxb\nc\n" << "a\nbyb\nc\n"
                                      << QStringList{"1:a", "2:bxb*", "3:c", "~"}
                                      << QStringList{"1:a", "2:byb*", "3:c", "~"};
        // The empty line after a final LF is shown but is no line to save.
        QTest::newRow("final LF on one side") << "a\nb\n" << "a\nb" << QStringList{"1:a", "2:b*", "~"}
                                              << QStringList{"1:a", "2:b", "~"};
    }

    void rows()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QStringList, leftBlocks);
        QFETCH(QStringList, rightBlocks);
        const CompareLayout layout = layoutOf(left, right);
        QCOMPARE(describe(layout.left), leftBlocks);
        QCOMPARE(describe(layout.right), rightBlocks);
    }

    void deletedLineRangesRunToTheLineEnd()
    {
        const CompareLayout layout = layoutOf("a\nb\nc\n", "a\nc\n");
        const QList<LineDiff> ranges = layout.left.lineDiffs.value(1);
        // The last value is -1 rather than a length, so the range covers the line to its end
        // however long it is.
        QCOMPARE(ranges, (QList<LineDiff>{{0, 0, -1}}));
        // Block 1 on the right is the padding facing the deleted line, and padding carries no
        // ranges.
        QVERIFY(!layout.right.lineDiffs.contains(1));
    }

    void startLinesPadTheShorterHead()
    {
        // 1-based start lines 5 and 2.
        const CompareLayout layout = layoutOf("l1\nl2\nl3\nl4\nx\n", "r1\nx\n", 4, 1);
        // The longer head sets the count: with 4 and 1 lines the right pane gets three padding
        // blocks above "r1", so the first compared line, "x", is block 4 on both sides.
        QCOMPARE(layout.headRows, 4);
        QCOMPARE(layout.left.headLines, 4);
        QCOMPARE(layout.right.headLines, 1);
        QCOMPARE(describe(layout.left), (QStringList{"1:l1", "2:l2", "3:l3", "4:l4", "5:x", "~"}));
        QCOMPARE(describe(layout.right), (QStringList{"~", "~", "~", "1:r1", "2:x", "~"}));
    }

    void crOnlyFilesCompareLineByLine()
    {
        QString left, right;
        for (int i = 0; i < 300; ++i) {
            left += QStringLiteral("line %1\r").arg(i);
            right += (i % 50 == 7 ? QStringLiteral("changed %1\r") : QStringLiteral("line %1\r")).arg(i);
        }
        const CompareLayout layout = layoutOf(left, right);
        // The empty block after the last CR is not among the rows, otherwise this would be 301.
        QCOMPARE(layout.rows, 300);
        QCOMPARE(layout.left.lineDiffs.size(), 6);
        QCOMPARE(layout.right.lineDiffs.size(), 6);
        // value() yields an empty string if the layout came out shorter, so the test fails on the
        // comparison instead of stopping on a bad index.
        QCOMPARE(describe(layout.left).value(299), QString("300:line 299"));
    }
};

QTEST_GUILESS_MAIN(TestCompareLayout)
#include "tst_comparelayout.moc"
