/*
 * Checks how two diff lists, one for each side, become rows with a left and a right line, and how
 * one side of a row becomes changed ranges. The fixed cases compare a text form of the rows. The
 * random test feeds the same two lists to AlignLines and to Reference, a slow second form of the
 * rule. Reference walks both lists, collects lines and padding for each side, and only then builds
 * rows from them. It keeps that state, so each alignment needs a fresh Reference.
 */
#include "compare/engine/linealignment.h"
#include "compare/engine/linediff.h"

#include "difftestutil.h"

#include "compare/engine/diffengine.h"
#include "compare/engine/semanticcleanup.h"

#include <QtTest>

namespace {

// The alignment as the rule states it, step by step: every line kept in a
// list, the padding in a map, and the running position of a line summed
// again over all lines before it.
struct Reference {
    QList<AlignedLineSide> lines[2];
    // The key is a line index of that side, the value the number of padding rows standing before
    // that line; a line without an entry has none.
    QMap<int, int> padding[2];

    // Part 0 of a split text continues the side's last line, as no line feed came before it; each
    // later part starts a new line. A text that ends in a line feed therefore leaves an empty last
    // line, which the next diff continues.
    void appendPart(const QStringList& parts, int p, int side)
    {
        if (p == 0 && !lines[side].isEmpty()) {
            lines[side].last().text += parts.at(0);
            return;
        }
        AlignedLineSide line;
        line.text = parts.at(p);
        lines[side].append(line);
    }

    void appendEdit(const QString& text, int side)
    {
        const QStringList parts = text.split('\n');
        for (int p = 0; p < parts.size(); ++p) {
            // Has to be read before appendPart lengthens the line, because the edit starts where
            // the old text ends. -1 marks an edit that began before this line.
            const int start = p == 0 ? (lines[side].isEmpty() ? 0 : lines[side].last().text.size()) : -1;
            appendPart(parts, p, side);
            // -1 here means that the edit runs past the line end. Adding "\nb" to the line "a"
            // gives {1:-1} on "a" and {-1:1} on the new line "b".
            const int end = p + 1 < parts.size() ? -1 : lines[side].last().text.size();
            lines[side].last().ranges.insert(start, end);
        }
    }

    int position(int line, int side) const
    {
        int sum = 0;
        for (int k = 0; k <= line; ++k)
            sum += padding[side].value(k);
        return line + sum;
    }

    QList<AlignedLineSide> rows(int side) const
    {
        QList<AlignedLineSide> out;
        AlignedLineSide pad;
        pad.padding = 1;
        // Goes one step past the last line, so that padding keyed by the line count would still
        // come out, after all lines.
        for (int k = 0; k <= lines[side].size(); ++k) {
            for (int c = 0; c < padding[side].value(k); ++c)
                out << pad;
            if (k < lines[side].size())
                out << lines[side].at(k);
        }
        return out;
    }

    QVector<AlignedLine> align(const QList<Diff>& left, const QList<Diff>& right)
    {
        // Stands in for the next diff of a list that has run out. Being an Equal, it lets the
        // other side's remaining edits drain, and at the end of both lists it pairs with itself.
        const Diff sentinel(Diff::Equal, "");
        int n = 0, i = 0;
        for (;;) {
            if (i > right.size())
                break;
            // Both diffs are read before either index moves, so one pass can take a Delete and an
            // Insert together. An Equal on one side waits until the other side has used up its
            // edits.
            const Diff a = n < left.size() ? left.at(n) : sentinel;
            const Diff b = i < right.size() ? right.at(i) : sentinel;
            if (a.operation == Diff::Delete) {
                appendEdit(a.text, 0);
                ++n;
            }
            if (b.operation == Diff::Insert) {
                appendEdit(b.text, 1);
                ++i;
            }
            if (a.operation == Diff::Equal && b.operation == Diff::Equal) {
                const QStringList partsL = a.text.split('\n');
                const QStringList partsR = b.text.split('\n');
                // At the end of both lists the empty sentinel continues the last lines, which
                // compares them once more. A side still without lines is left out: for "+x" it
                // would gain an empty line, and the row would read " | x{0:1}" instead of "~ |
                // x{0:1}".
                if (!(n == left.size() && i == right.size() && (lines[0].isEmpty() || lines[1].isEmpty()))) {
                    const int baseL = qMax(0, lines[0].size() - 1);
                    const int baseR = qMax(0, lines[1].size() - 1);
                    for (int j = 0; j < qMin(partsL.size(), partsR.size()); ++j) {
                        appendPart(partsL, j, 0);
                        appendPart(partsR, j, 1);
                        // Taken only after the appends, since a growing list may move its
                        // elements.
                        AlignedLineSide& l = lines[0][baseL + j];
                        AlignedLineSide& r = lines[1][baseR + j];
                        // Lines that still differ, through edits or through blanks in refined
                        // lists, keep their ranges and are not lined up.
                        if (l.text != r.text)
                            continue;
                        l.ranges.clear();
                        r.ranges.clear();
                        const int posL = position(baseL + j, 0);
                        const int posR = position(baseR + j, 1);
                        if (posL > posR)
                            padding[1][baseR + j] = posL - posR;
                        else if (posR > posL)
                            padding[0][baseL + j] = posR - posL;
                    }
                }
                ++n;
                ++i;
            }
            if (n > left.size())
                break;
        }
        QList<AlignedLineSide> leftRows = rows(0), rightRows = rows(1);
        AlignedLineSide pad;
        pad.padding = 1;
        while (leftRows.size() < rightRows.size())
            leftRows << pad;
        while (rightRows.size() < leftRows.size())
            rightRows << pad;
        QVector<AlignedLine> out;
        for (int r = 0; r < leftRows.size(); ++r) {
            // A padding side counts as empty too: "-x\ny\n" against nothing leaves an empty last
            // line opposite padding, and that row is dropped.
            const bool lastEmpty = r + 1 == leftRows.size() && leftRows.at(r).text.isEmpty() && rightRows.at(r).text.isEmpty();
            if (!lastEmpty)
                out << AlignedLine{leftRows.at(r), rightRows.at(r)};
        }
        return out;
    }
};

// Random lines from a few words, so that many lines repeat.
QString randomLines(QRandomGenerator& random, int count)
{
    static const QStringList words{"a", "b", "c", "dd", "", "a b"};
    QString out;
    for (int i = 0; i < count; ++i) {
        out += words.at(int(random.bounded(words.size())));
        // About one word in eight gets no line feed, so words run together in a line and the text
        // may end without a final line feed.
        if (random.bounded(8) != 0)
            out += '\n';
    }
    return out;
}

}  // namespace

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
        // Ranges count UTF-16 units: the last character takes two of them, hence {2:4}.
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

    // "y" is marked {1:2} on both sides at first. The Equal after it finds "xy" on both sides and
    // clears the ranges.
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

    void runningPositionsMatchTheStepByStepRule()
    {
        // The fixed seed gives the same texts on each run, so a failing round can be repeated.
        QRandomGenerator random(2024);
        DiffEngine engine;
        for (int round = 0; round < 300; ++round) {
            const QString a = randomLines(random, int(random.bounded(40)));
            // Every fifth round compares two unrelated texts; in the others b is made from a.
            const QString b = round % 5 == 0 ? randomLines(random, int(random.bounded(40)))
                                             : mutated(random, a, 1 + int(random.bounded(6)));
            QList<Diff> left, right;
            SplitDiffs(SemanticCleanup(engine.Compare(a, b)), &left, &right);
            Reference reference;
            QCOMPARE(describeRows(AlignLines(left, right)), describeRows(reference.align(left, right)));
        }
    }

    void lineDiffsOf()
    {
        AlignedLineSide side;
        side.text = "abcdef";
        side.ranges = {{-1, 2}, {3, 4}, {5, -1}};
        // Both panes keep ranges that run to the line end: a line only on
        // the left is marked like one only on the right.
        QCOMPARE(LineDiffsOf(side, 0), (QList<LineDiff>{{0, -1, 2}, {0, 3, 4}, {0, 5, -1}}));
        QCOMPARE(LineDiffsOf(side, 1), (QList<LineDiff>{{1, -1, 2}, {1, 3, 4}, {1, 5, -1}}));
    }
};

QTEST_GUILESS_MAIN(TestLineAlignment)
#include "tst_linealignment.moc"
