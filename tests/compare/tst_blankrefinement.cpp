/*
 * Checks the passes that turn differences in spaces and tabs into equal text while each side keeps
 * its own blanks. A comparison is first split into a left list of Equal and Delete and a right
 * list of Equal and Insert; MoveEdgeBlanks() then shifts blanks from edits into neighbouring
 * equalities, and RefineBlankDifferences() takes both lists together. The tables and small tests
 * pin down these two and the steps for collapsing, pairing, restoring and joining. The random test
 * runs the whole chain and checks that no text is lost and that the equalities still match in
 * pairs.
 */
#include "compare/engine/blankrefinement.h"
#include "compare/engine/semanticcleanup.h"

#include "difftestutil.h"

#include <QtTest>

// Lets the map travel through QVariant, which addColumn() and QFETCH need. It has to stand at
// global scope, ahead of those uses.
Q_DECLARE_METATYPE(PairedRunMap)

namespace {

// Line feeds stay in, so a line break that moved from one equality to another still shows as a
// difference.
QString withoutBlanks(QString text)
{
    return text.remove(' ').remove('\t');
}

// Keeps the list order, so that entry k of the left can be held against entry k of the right.
QStringList equalTexts(const QList<Diff>& list)
{
    QStringList out;
    for (const Diff& d : list)
        if (d.operation == Diff::Equal)
            out << d.text;
    return out;
}

}  // namespace

class TestBlankRefinement : public QObject
{
    Q_OBJECT

private slots:
    // Blanks leave an edit only for an equality that already has a blank, or a line feed after the
    // edit, at the touching edge. In the first row "a " takes the two spaces of "  x" and leaves
    // "x". An edit of blanks alone vanishes, but the equalities around it stay two separate items.
    // At the list start there is no equality to take the leading blank.
    void moveEdgeBlanks_data()
    {
        QTest::addColumn<QList<Diff>>("input");
        QTest::addColumn<QList<Diff>>("expected");
        QTest::newRow("leading blanks join a blank-ended equality")
            << diffs("=a_ +__x =b") << diffs("=a___ +x =b");
        QTest::newRow("blanks-only edit disappears") << diffs("=a_ +_\\t =b") << diffs("=a__\\t =b");
        QTest::newRow("trailing blanks before a line feed") << diffs("=a +x__ =\\nb") << diffs("=a +x =__\\nb");
        QTest::newRow("trailing blanks before a blank") << diffs("=a -x\\t =_b") << diffs("=a -x =\\t_b");
        QTest::newRow("no blank at the edge of the equality") << diffs("=a +_x_ =b") << diffs("=a +_x_ =b");
        QTest::newRow("edit at the list start") << diffs("+_x_ =\\n") << diffs("+_x =_\\n");
        QTest::newRow("equalities alone") << diffs("=a_ =_b") << diffs("=a_ =_b");
    }

    void moveEdgeBlanks()
    {
        QFETCH(QList<Diff>, input);
        QFETCH(QList<Diff>, expected);
        QCOMPARE(MoveEdgeBlanks(input), expected);
    }

    // Each side is spelt with its own blanks: two spaces against a tab become equal, giving "xa
    // by" on the left and "xa", tab, "by" on the right. A blank against nothing remains an edit.
    void refineBlankDifferences_data()
    {
        QTest::addColumn<QList<Diff>>("left");
        QTest::addColumn<QList<Diff>>("right");
        QTest::addColumn<QList<Diff>>("expectedLeft");
        QTest::addColumn<QList<Diff>>("expectedRight");

        QTest::newRow("two spaces against a tab")
            << diffs("=xa -__ =by") << diffs("=xa +\\t =by") << diffs("=xa__by") << diffs("=xa\\tby");
        QTest::newRow("a blank against none stays")
            << diffs("=xa -_ =by") << diffs("=xa =by") << diffs("=xa -_ =by") << diffs("=xa =by");
        QTest::newRow("lone insertion passes unchanged")
            << diffs("=a =b") << diffs("=a +x =b") << diffs("=a =b") << diffs("=a +x =b");
        // Both edits collapse to "a, " plus one letter, so "a," and its blanks join the equality
        // and only b against c remains.
        QTest::newRow("real change beside a blank change")
            << diffs("=f( -a,__b =)") << diffs("=f( +a,\\tc =)") << diffs("=f(a,__ -b =)")
            << diffs("=f(a,\\t +c =)");
        // The blanks at the line end join the equality; the runs cannot be
        // paired, so the collapsed result stands.
        QTest::newRow("run on one side only keeps the collapsed result")
            << diffs("=p -\\ny =q") << diffs("=p +__\\ny =q") << diffs("=p\\nyq") << diffs("=p__\\nyq");
        QTest::newRow("edits at the end")
            << diffs("=a -b__") << diffs("=a +b\\t") << diffs("=ab__") << diffs("=ab\\t");
    }

    void refineBlankDifferences()
    {
        QFETCH(QList<Diff>, left);
        QFETCH(QList<Diff>, right);
        QFETCH(QList<Diff>, expectedLeft);
        QFETCH(QList<Diff>, expectedRight);
        QList<Diff> outLeft, outRight;
        RefineBlankDifferences(MoveEdgeBlanks(left), MoveEdgeBlanks(right), &outLeft, &outRight);
        QCOMPARE(outLeft, expectedLeft);
        QCOMPARE(outRight, expectedRight);
    }

    // With one output null neither call may do any work: the other output keeps its old content,
    // and DiffPairedBlanks() returns false.
    void refineWithoutOutputDoesNothing()
    {
        QList<Diff> out = diffs("=keep");
        RefineBlankDifferences(diffs("=a"), diffs("=a"), &out, nullptr);
        QCOMPARE(out, diffs("=keep"));
        QVERIFY(!DiffPairedBlanks(diffs("=a"), diffs("=a"), &out, nullptr));
    }

    void collapseAndRestore()
    {
        CollapsedRunMap map;
        QCOMPARE(CollapseBlankRuns("a  b\tc \t", &map), QString("a b c "));
        // Keys are positions in the collapsed text, not in the source. The tab stands at 4 in the
        // source but at 3 in "a b c ", because the two spaces before it became one.
        QCOMPARE(map, (CollapsedRunMap{{1, "  "}, {3, "\t"}, {5, " \t"}}));
        // Runs go back into whichever diff holds their space.
        QCOMPARE(RestoreBlankRuns(diffs("=a_ -b_c =_"), map), diffs("=a__ -b\\tc =_\\t"));
    }

    void diffCollapsedBlanks()
    {
        QList<Diff> left, right;
        // Collapsed, the texts are "a b c" and "a b c d", so only " d" is inserted. The left then
        // gets its two spaces and its tab back.
        DiffCollapsedBlanks("a  b\tc", "a b c d", &left, &right);
        QCOMPARE(left, diffs("=a__b\\tc"));
        QCOMPARE(right, diffs("=a_b_c +_d"));
    }

    // A map entry holds the position of a run in the common text, the number of spaces standing
    // for it there, and the run itself. Two spaces against one share a single space, so count is 1
    // though the left run has two characters. Texts that cannot be paired give an empty common
    // text and empty maps.
    void pairBlankRuns_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("common");
        QTest::addColumn<PairedRunMap>("mapA");
        QTest::addColumn<PairedRunMap>("mapB");
        QTest::newRow("two spaces and one")
            << "x  y" << "x y" << true << "x y" << PairedRunMap{{1, {1, "  "}}} << PairedRunMap{{1, {1, " "}}};
        QTest::newRow("leading and trailing runs")
            << "\t\tx " << "  x\t" << true << "  x " << PairedRunMap{{0, {2, "\t\t"}}, {3, {1, " "}}}
            << PairedRunMap{{0, {2, "  "}}, {3, {1, "\t"}}};
        QTest::newRow("run on one side only") << "\ny" << "  \ny" << false << "" << PairedRunMap() << PairedRunMap();
        QTest::newRow("other character differs") << "a b" << "a c" << false << "" << PairedRunMap() << PairedRunMap();
        QTest::newRow("one text longer") << "ab" << "ab " << false << "" << PairedRunMap() << PairedRunMap();
    }

    void pairBlankRuns()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, ok);
        QFETCH(QString, common);
        QFETCH(PairedRunMap, mapA);
        QFETCH(PairedRunMap, mapB);
        PairedRunMap gotA, gotB;
        // Starts as the opposite of the expected value, so a call that never sets the flag fails
        // the check.
        bool gotOk = !ok;
        QCOMPARE(PairBlankRuns(a, b, &gotA, &gotB, &gotOk), common);
        QCOMPARE(gotOk, ok);
        // Compared before the loop, because value() gives a default entry for a missing key.
        QCOMPARE(gotA.keys(), mapA.keys());
        for (auto it = mapA.constBegin(); it != mapA.constEnd(); ++it) {
            QCOMPARE(gotA.value(it.key()).count, it.value().count);
            QCOMPARE(gotA.value(it.key()).run, it.value().run);
        }
        QCOMPARE(gotB.keys(), mapB.keys());
        for (auto it = mapB.constBegin(); it != mapB.constEnd(); ++it) {
            QCOMPARE(gotB.value(it.key()).count, it.value().count);
            QCOMPARE(gotB.value(it.key()).run, it.value().run);
        }
    }

    void restorePairedBlanks()
    {
        // The two spaces from position 1 stand for one tab, so "x  " is restored to "x" and a tab.
        const PairedRunMap map{{1, {2, "\t"}}};
        bool ok = false;
        QCOMPARE(RestorePairedBlanks(diffs("=x__ +y"), map, &ok), diffs("=x\\t +y"));
        QVERIFY(ok);
        // The two spaces of the run straddle two diffs.
        QCOMPARE(RestorePairedBlanks(diffs("=x_ +_y"), map, &ok), QList<Diff>());
        // ok was true after the first call, so this shows that a failure resets it.
        QVERIFY(!ok);
    }

    void appendSegmentPair()
    {
        QList<Diff> outLeft = diffs("=a"), outRight = diffs("=a");
        // Both outputs end with an equality and both segments start with one, so "a" and "b" are
        // joined on each side.
        AppendSegmentPair(diffs("=b -c"), diffs("=b"), &outLeft, &outRight);
        QCOMPARE(outLeft, diffs("=ab -c"));
        QCOMPARE(outRight, diffs("=ab"));
        // The left output now ends with an edit: no joining on either side.
        AppendSegmentPair(diffs("=d"), diffs("=d"), &outLeft, &outRight);
        QCOMPARE(outLeft, diffs("=ab -c =d"));
        // The right could have taken "d" into "ab", but it would then hold one equality against
        // two on the left, and pairing them by position would fail.
        QCOMPARE(outRight, diffs("=ab =d"));
    }

    void randomRefinementKeepsTextsAndPairs()
    {
        // The fixed seed gives the same texts in each run, so a failing round can be repeated.
        QRandomGenerator random(303);
        DiffEngine engine;
        for (int round = 0; round < 300; ++round) {
            const QString a = randomText(random, int(random.bounded(300)));
            QString b = mutated(random, a, 1 + int(random.bounded(8)));
            // Some blank runs changed in length or kind.
            for (int k = 0; k < 3; ++k) {
                // The start runs from 0 to the size inclusive, which also keeps the bound above
                // zero for an empty text; no blank found gives -1.
                const int pos = b.indexOf(QRegularExpression("[ \\t]"), int(random.bounded(b.size() + 1)));
                if (pos >= 0)
                    b.replace(pos, 1, random.bounded(2) ? "\t " : "  ");
            }
            QList<Diff> left, right;
            SplitDiffs(SemanticCleanup(engine.Compare(a, b)), &left, &right);
            QList<Diff> outLeft, outRight;
            RefineBlankDifferences(MoveEdgeBlanks(left), MoveEdgeBlanks(right), &outLeft, &outRight);
            // Restoring blanks must not alter a character: the left list still spells a, and the
            // right list b.
            QCOMPARE(leftText(outLeft), a);
            QCOMPARE(rightText(outRight), b);
            for (const Diff& d : outLeft)
                QVERIFY(d.operation != Diff::Insert);
            for (const Diff& d : outRight)
                QVERIFY(d.operation != Diff::Delete);
            // Paired equalities differ in blanks at most.
            const QStringList equalsLeft = equalTexts(outLeft);
            const QStringList equalsRight = equalTexts(outRight);
            // Equal counts come first, as the loop reads both lists with the same index.
            QCOMPARE(equalsLeft.size(), equalsRight.size());
            for (int k = 0; k < equalsLeft.size(); ++k)
                QCOMPARE(withoutBlanks(equalsLeft.at(k)), withoutBlanks(equalsRight.at(k)));
        }
    }
};

// The engine needs no widgets, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestBlankRefinement)
#include "tst_blankrefinement.moc"
