#include "compare/linealignment.h"
#include "compare/linediff.h"

#include "difftestutil.h"

#include <QtTest>

class TestLineAlignment : public QObject
{
    Q_OBJECT

private slots:
    // Rows as "left | right": "~" a padding side, {start:end} a changed range.
    void alignLines_data()
    {
        QTest::addColumn<QList<Diff>>("comparison");
        QTest::addColumn<QStringList>("rows");

        QTest::newRow("both empty") << QList<Diff>() << QStringList();
        QTest::newRow("changed middle line")
            << diffs("=a\\n -b +B =\\nc\\n") << QStringList{"a | a", "b{0:1} | B{0:1}", "c | c"};
        QTest::newRow("line inserted in the middle")
            << diffs("=a\\n +b\\n =c\\n") << QStringList{"a | a", "~ | b{0:-1}", "c | c"};
        QTest::newRow("line deleted in the middle")
            << diffs("=a\\n -b\\n =c\\n") << QStringList{"a | a", "b{0:-1} | ~", "c | c"};
        QTest::newRow("line added without final line feed")
            << diffs("=a +\\nb") << QStringList{"a | a{1:-1}", "~ | b{-1:1}"};
        QTest::newRow("last line added after a final line feed")
            << diffs("=abc\\n +xyz") << QStringList{"abc | abc", " | xyz{0:3}"};
        QTest::newRow("last line deleted after a final line feed")
            << diffs("=abc\\n -xyz") << QStringList{"abc | abc", "xyz{0:3} | "};
        QTest::newRow("left empty") << diffs("+x") << QStringList{"~ | x{0:1}"};
        QTest::newRow("right empty") << diffs("-x\\ny\\n") << QStringList{"x{0:-1} | ~", "y{-1:-1} | ~"};
        QTest::newRow("inserted at the start")
            << diffs("+a\\n =b\\nc\\n") << QStringList{"~ | a{0:-1}", "b | b", "c | c"};
        QTest::newRow("deleted at the start")
            << diffs("-a\\n =b\\nc\\n") << QStringList{"a{0:-1} | ~", "b | b", "c | c"};
        QTest::newRow("inserted at the end")
            << diffs("=a\\nb\\n +c\\n") << QStringList{"a | a", "b | b", "~ | c{0:-1}"};
        QTest::newRow("deleted at the end")
            << diffs("=a\\nb\\n -c\\n") << QStringList{"a | a", "b | b", "c{0:-1} | ~"};
        QTest::newRow("several lines inserted in the middle")
            << diffs("=a\\n +x\\ny\\nz\\n =b\\n")
            << QStringList{"a | a", "~ | x{0:-1}", "~ | y{-1:-1}", "~ | z{-1:-1}", "b | b"};
        QTest::newRow("deletion and insertion of different lengths")
            << diffs("=a\\n -p\\nq\\nr\\n +s\\n =b\\n")
            << QStringList{"a | a", "p{0:-1} | s{0:-1}", "q{-1:-1} | ~", "r{-1:-1} | ~", "b | b"};
        QTest::newRow("line break only on the left")
            << diffs("=ab -\\n =cd") << QStringList{"ab{2:-1} | abcd", "cd{-1:0} | ~"};
        QTest::newRow("change in the middle of a line")
            << diffs("=ab -c +X =def\\n") << QStringList{"abcdef{2:3} | abXdef{2:3}"};
        QTest::newRow("Japanese and a non-BMP character")
            << QList<Diff>{Diff(Diff::Equal, QString::fromUtf8("日本")), Diff(Diff::Insert, QString::fromUcs4(U"\U0001F600")),
                   Diff(Diff::Equal, "\n")}
            << QStringList{QString::fromUtf8("日本 | 日本") + QString::fromUcs4(U"\U0001F600") + "{2:4}"};
    }

    void alignLines()
    {
        QFETCH(QList<Diff>, comparison);
        QFETCH(QStringList, rows);
        QList<Diff> leftList, rightList;
        SplitDiffs(comparison, &leftList, &rightList);
        QCOMPARE(describeRows(AlignLines(leftList, rightList)), rows);
    }

    void linesEqualAfterAllEditsLoseTheirRanges()
    {
        // Lists as the blank refinement can leave them.
        QCOMPARE(describeRows(AlignLines(diffs("=x -y =\\n"), diffs("=x +y =\\n"))), QStringList{"xy | xy"});
    }

    void differentBlanksAreNotLinedUp()
    {
        // Refined lists: the lines carry no ranges, and as their texts differ
        // the equal line after them is what gets lined up.
        const QStringList rows =
            describeRows(AlignLines(diffs("-z\\n =a__b\\ny\\n"), diffs("=a\\tb\\ny\\n")));
        QCOMPARE(rows, (QStringList{"z{0:-1} | a\\tb", "a  b{-1:0} | ~", "y | y"}));
    }

    void paddingSidesAreEmpty()
    {
        const QVector<AlignedLine> rows = AlignLines(diffs("=a\\n"), diffs("=a\\n +b\\nc\\n"));
        QCOMPARE(rows.size(), 3);
        for (const AlignedLine& row : rows) {
            QCOMPARE(row.right.padding, 0);
            if (row.left.padding) {
                QVERIFY(row.left.text.isEmpty());
                QVERIFY(row.left.ranges.isEmpty());
            }
        }
        QCOMPARE(rows.at(1).left.padding, 1);
        QCOMPARE(rows.at(2).left.padding, 1);
    }

    void lineDiffsOf()
    {
        AlignedLineSide side;
        side.text = "abcdef";
        side.ranges = {{-1, 2}, {3, 4}, {5, -1}};
        // The left pane leaves out ranges that run to the line end.
        QCOMPARE(LineDiffsOf(side, 0), (QList<LineDiff>{{0, -1, 2}, {0, 3, 4}}));
        QCOMPARE(LineDiffsOf(side, 1), (QList<LineDiff>{{1, -1, 2}, {1, 3, 4}, {1, 5, -1}}));
    }
};

QTEST_GUILESS_MAIN(TestLineAlignment)
#include "tst_linealignment.moc"
