/*
 * Checks the clean-up that makes a comparison easier to read: short equalities between larger
 * edits dissolve, edits slide to word, line or sentence boundaries, and text shared by a Delete
 * and the Insert after it is pulled out. SemanticCleanup is tested as a whole,
 * ShiftEditsToBoundaries and ExtractOverlaps also alone. BoundaryScore, which rates a cut between
 * two texts, must agree with a plain form built on regular expressions. The last test cleans up
 * real comparisons and holds the results against the texts they came from.
 */
#include "compare/engine/diffengine.h"
#include "compare/engine/semanticcleanup.h"

#include "difftestutil.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// The boundary score written with the three regular expressions, built for
// every call, as the rule states it; the engine's own form must agree.
int referenceBoundaryScore(const QString& one, const QString& two)
{
    // This also keeps back() and front() from being called on an empty text.
    if (one.isEmpty() || two.isEmpty())
        return 6;
    const QChar c1 = one.back();
    const QChar c2 = two.front();
    // Each class lies within the one before: a line break is a blank, and a blank is neither
    // letter nor number. The tests below therefore go from the narrowest class to the widest, as
    // the first hit decides the score.
    const bool other1 = !c1.isLetterOrNumber();
    const bool other2 = !c2.isLetterOrNumber();
    const bool blank1 = other1 && c1.isSpace();
    const bool blank2 = other2 && c2.isSpace();
    // Any blank that is a control character counts, not just a line feed: "x\t" before "y" scores
    // 4, not 2.
    const bool lineBreak1 = blank1 && c1.category() == QChar::Other_Control;
    const bool lineBreak2 = blank2 && c2.category() == QChar::Other_Control;
    // A blank line is looked for at the end of the first text and at the start of the second, with
    // or without carriage returns: "x" before "\r\n\r\ny" scores 5 through the second pattern.
    const bool blankLine1 = lineBreak1 && QRegularExpression("\\n\\r?\\n$").match(one).hasMatch();
    const bool blankLine2 = lineBreak2 && QRegularExpression("^\\r?\\n\\r?\\n").match(two).hasMatch();
    if (blankLine1 || blankLine2)
        return 5;
    if (lineBreak1 || lineBreak2)
        return 4;
    // Has to come before the test for blanks, because "end. " ends in a blank as well and would
    // score 2 instead of 3.
    if (QRegularExpression("\\. $").match(one).hasMatch())
        return 3;
    if (blank1 || blank2)
        return 2;
    if (other1 || other2)
        return 1;
    return 0;
}

}  // namespace

class TestSemanticCleanup : public QObject
{
    Q_OBJECT

private slots:
    void semanticCleanup_data()
    {
        QTest::addColumn<QList<Diff>>("input");
        QTest::addColumn<QList<Diff>>("expected");

        QTest::newRow("empty list") << QList<Diff>() << QList<Diff>();
        // "e" has one character between edits of three. It goes into the Delete as well as the
        // Insert, so both sides still spell the same text.
        QTest::newRow("swamped equality eliminated")
            << diffs("=a -bcd +xyz =e -fgh +uvw") << diffs("=a -bcdefgh +xyzeuvw");
        // "fgh" has three characters, but the edits after it only one each.
        QTest::newRow("equality longer than a neighbouring change stays")
            << diffs("=a -bc +de =fgh -i +j") << diffs("=a -bc +de =fgh -i +j");
        QTest::newRow("chain of swamped equalities")
            << diffs("=x -a +b =c -de +fg =h -ijklm +nopqr")
            << diffs("=x -acdehijklm +bcfghnopqr");
        // "ee" outweighs the edit after it until "h" is given up.
        QTest::newRow("previous equality judged again")
            << diffs("=x -ab +cd =ee -f +g =h -ijk +lmn") << diffs("=x -abeefhijk +cdeeghlmn");
        QTest::newRow("slides to the blank before a word")
            << diffs("=The_c +at_c =ame.") << diffs("=The_ +cat_ =came.");
        // The inserted line break can stand in four places, and both its edges score 4 in each of
        // them. Only the rule for equal scores decides, and it picks the last place.
        QTest::newRow("slides to the line start, rightmost on equal scores")
            << diffs("=a\\nb +\\nb =\\nc") << diffs("=a\\nb\\n +b\\n =c");
        QTest::newRow("overlap pulled out") << diffs("-abcxxxx +xxxxdef") << diffs("-abc =xxxx +def");
        QTest::newRow("overlap of half an edit stays") << diffs("-abcxxx +xxxdef") << diffs("-abcxxx +xxxdef");
    }

    void semanticCleanup()
    {
        QFETCH(QList<Diff>, input);
        QFETCH(QList<Diff>, expected);
        QCOMPARE(SemanticCleanup(input), expected);
    }

    void shiftEditsToBoundaries_data()
    {
        QTest::addColumn<QList<Diff>>("input");
        QTest::addColumn<QList<Diff>>("expected");
        QTest::newRow("too short") << diffs("=a_ +b") << diffs("=a_ +b");
        QTest::newRow("word boundary") << diffs("=The_c +at_c =ame.") << diffs("=The_ +cat_ =came.");
        // Once the equality before the edit is used up, the cut at the list start has an empty
        // text on one side and scores 6, more than any cut inside text.
        QTest::newRow("into the previous equality entirely") << diffs("=ab +cab =x") << diffs("+abc =abx");
        QTest::newRow("over the next equality entirely") << diffs("=x_ +ab =a") << diffs("=x_a +ba");
        // After "a\n\n" the cut scores 5; the other places the edit can slide to score 4 at both
        // edges.
        QTest::newRow("blank line beats line break")
            << diffs("=a\\n\\nb +\\nb =\\nc") << diffs("=a\\n\\n +b\\n =b\\nc");
        // Both edges now follow a full stop and a blank, so each scores 3; where the edit stood
        // before, both cuts lay inside a word.
        QTest::newRow("sentence end") << diffs("=Hi._T +Yes._T =o") << diffs("=Hi._ +TYes._ =To");
        QTest::newRow("two edits side by side are not moved") << diffs("=a -b +c =d") << diffs("=a -b +c =d");
    }

    void shiftEditsToBoundaries()
    {
        QFETCH(QList<Diff>, input);
        QFETCH(QList<Diff>, expected);
        QCOMPARE(ShiftEditsToBoundaries(input), expected);
    }

    void longSlideOverRepeatedLines()
    {
        // An inserted line inside a long run of equal lines slides over the
        // whole run; the result is the same, whatever the run's length.
        const QString run = QString("x\n").repeated(20000);
        // left(2000) takes 1000 of the 20000 lines, as each has two units, so the edit has 19000
        // lines to slide over.
        const QList<Diff> input{Diff(Diff::Equal, "a\n" + run.left(2000)), Diff(Diff::Insert, "x\n"),
            Diff(Diff::Equal, run.mid(2000) + "b\n")};
        const QList<Diff> result = ShiftEditsToBoundaries(input);
        QCOMPARE(result, (QList<Diff>{Diff(Diff::Equal, "a\n" + run), Diff(Diff::Insert, "x\n"), Diff(Diff::Equal, "b\n")}));
    }

    void boundaryScore_data()
    {
        QTest::addColumn<QString>("one");
        QTest::addColumn<QString>("two");
        QTest::addColumn<int>("score");
        QTest::newRow("empty text") << "" << "x" << 6;
        QTest::newRow("inside a word") << "a" << "b" << 0;
        QTest::newRow("punctuation") << "a" << "," << 1;
        QTest::newRow("blank") << "a " << "b" << 2;
        QTest::newRow("sentence end") << "end. " << "x" << 3;
        QTest::newRow("line break") << "x\n" << "y" << 4;
        QTest::newRow("blank line") << "x\n\n" << "y" << 5;
        QTest::newRow("blank line with CR LF after") << "x" << "\r\n\r\ny" << 5;
        QTest::newRow("tab counts as line break") << "x\t" << "y" << 4;
        QTest::newRow("full stop without blank") << "end." << "x" << 1;
    }

    void boundaryScore()
    {
        QFETCH(QString, one);
        QFETCH(QString, two);
        QFETCH(int, score);
        QCOMPARE(BoundaryScore(one, two), score);
        QCOMPARE(referenceBoundaryScore(one, two), score);
    }

    void boundaryScoreAgreesWithThePatterns()
    {
        QRandomGenerator random(21);
        // The characters the patterns ask for, plus a letter and a tab, so that short random texts
        // often hit blank lines, sentence ends and near misses.
        const QString alphabet = QStringLiteral("\n\r. a\t");
        auto randomPiece = [&](int maxLength) {
            QString s;
            // bounded excludes its upper limit, hence the + 1; length 0 covers the empty text.
            const int length = int(random.bounded(maxLength + 1));
            for (int i = 0; i < length; ++i)
                s += alphabet.at(int(random.bounded(alphabet.size())));
            return s;
        };
        for (int round = 0; round < 20000; ++round) {
            const QString one = randomPiece(6);
            const QString two = randomPiece(6);
            QCOMPARE(BoundaryScore(one, two), referenceBoundaryScore(one, two));
        }
    }

    void extractOverlaps_data()
    {
        QTest::addColumn<QList<Diff>>("input");
        QTest::addColumn<QList<Diff>>("expected");
        QTest::newRow("deletion ends as the insertion starts")
            << diffs("-abcxxxx +xxxxdef") << diffs("-abc =xxxx +def");
        // Here the shared text is the start of the deletion, so the Insert has to come first in
        // the result: the left side still reads "xxxxabc" and the right side "defxxxx".
        QTest::newRow("insertion ends as the deletion starts")
            << diffs("-xxxxabc +defxxxx") << diffs("+def =xxxx -abc");
        // Three of six characters are not enough; the shared text has to be more than half of an
        // edit.
        QTest::newRow("exactly half of both edits") << diffs("-abcxxx +xxxdef") << diffs("-abcxxx +xxxdef");
        QTest::newRow("half of even edits") << diffs("-abcd +cdef") << diffs("-abcd +cdef");
        // "xx" is only a quarter of the Delete but two of the three characters of the Insert, and
        // the shorter edit is enough.
        QTest::newRow("more than half of the shorter edit")
            << diffs("=q -abcdefxx +xxy =r") << diffs("=q -abcdef =xx +y =r");
        QTest::newRow("insert before delete is no pair") << diffs("+xxab -abyy") << diffs("+xxab -abyy");
    }

    void extractOverlaps()
    {
        QFETCH(QList<Diff>, input);
        QFETCH(QList<Diff>, expected);
        QCOMPARE(ExtractOverlaps(input), expected);
    }

    void randomComparisonsStayExact()
    {
        QRandomGenerator random(77);
        DiffEngine engine;
        for (int round = 0; round < 300; ++round) {
            const QString a = randomText(random, int(random.bounded(300)));
            // Every seventh round compares unrelated texts, which leave few equalities; in the
            // others b is made from a.
            const QString b = round % 7 == 0 ? randomText(random, int(random.bounded(300)))
                                             : mutated(random, a, 1 + int(random.bounded(10)));
            const QList<Diff> result = SemanticCleanup(engine.Compare(a, b));
            VERIFY_CLEAN_COMPARISON(result, a, b);
        }
    }
};

QTEST_GUILESS_MAIN(TestSemanticCleanup)
#include "tst_semanticcleanup.moc"
