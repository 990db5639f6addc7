/*
 * Checks the clean-up that joins neighbouring diffs, moves text common to a Delete and an Insert
 * into equalities, and slides single edits over an equality. CleanupMerge runs on fixed cases and
 * on random lists, whose results mergeFault scans for the first broken rule. ShiftSingleEdits is
 * also tested alone, to show what one pass does and what is left for a repeat. SplitDiffs, which
 * parts one list into a left and a right one, has its own test.
 */
#include "compare/engine/mergecleanup.h"

#include "difftestutil.h"

#include <QtTest>

namespace {

// Empty when the list is merge-clean: besides the clean-comparison
// invariants, between two Equals at most one Delete followed by at most one
// Insert, and the two share no first or last character.
QString mergeFault(const QList<Diff>& list)
{
    // The edits met since the last Equal; an empty string means none so far.
    QString deleted, inserted;
    for (int i = 0; i <= list.size(); ++i) {
        // The extra Equal after the end closes the last run, so that edits at the end of the list
        // are compared as well.
        const Diff d = i < list.size() ? list.at(i) : Diff(Diff::Equal, "");
        if (d.operation == Diff::Delete) {
            // A Delete has to come first in its run, so an earlier Insert is as wrong as an
            // earlier Delete. An Insert may follow a Delete and only looks for another Insert.
            if (!deleted.isEmpty() || !inserted.isEmpty())
                return QStringLiteral("Delete after another edit at %1").arg(i);
            deleted = d.text;
        } else if (d.operation == Diff::Insert) {
            if (!inserted.isEmpty())
                return QStringLiteral("second Insert at %1").arg(i);
            inserted = d.text;
        } else {
            // Both texts must be non-empty before front() and back() may be called on them.
            if (!deleted.isEmpty() && !inserted.isEmpty()
                && (deleted.front() == inserted.front() || deleted.back() == inserted.back()))
                return QStringLiteral("edits before %1 share a first or last character").arg(i);
            deleted.clear();
            inserted.clear();
        }
    }
    return QString();
}

}  // namespace

class TestMergeCleanup : public QObject
{
    Q_OBJECT

private slots:
    void cleanupMerge_data()
    {
        QTest::addColumn<QList<Diff>>("input");
        QTest::addColumn<QList<Diff>>("expected");

        QTest::newRow("empty list") << QList<Diff>() << QList<Diff>();
        QTest::newRow("nothing to merge") << diffs("=a -b +c") << diffs("=a -b +c");
        QTest::newRow("equalities join") << diffs("=a =b =c") << diffs("=abc");
        QTest::newRow("edits join") << diffs("-a +b -c +d") << diffs("-ac +bd");
        QTest::newRow("insert before delete") << diffs("+a -b") << diffs("-b +a");
        QTest::newRow("empty diffs go") << diffs("=a - + =b") << diffs("=ab");
        // The common "a" moves to the end of the equality before the edits; a common end moves to
        // the start of the one after them, as in the next case.
        QTest::newRow("common start and end between equalities")
            << diffs("=x -ab +ac =y") << diffs("=xa -b +c =y");
        QTest::newRow("common end") << diffs("=x -ba +ca =y") << diffs("=x -b +c =ay");
        QTest::newRow("common start at the list start") << diffs("-ab +ac") << diffs("=a -b +c");
        // The common text uses up both edits, and the equalities left over join into one.
        QTest::newRow("edits that cancel out") << diffs("=x -ab +ab =y") << diffs("=xaby");
        QTest::newRow("empty equality between edits") << diffs("-a = +b") << diffs("-a +b");
        QTest::newRow("slide left over an equality") << diffs("=A +BA =C") << diffs("+AB =AC");
        QTest::newRow("slide right over an equality") << diffs("=c +ab =a") << diffs("=ca +ba");
        // The first slide turns "=c -ac" into "-ca =c", which puts two Deletes side by side.
        // Joined to "bca" they end in "a" like the equality before them, so a second slide gives
        // "-abc =acx".
        QTest::newRow("slides repeat") << diffs("=a -b =c -ac =x") << diffs("-abc =acx");
    }

    void cleanupMerge()
    {
        QFETCH(QList<Diff>, input);
        QFETCH(QList<Diff>, expected);
        const QList<Diff> before = input;
        QCOMPARE(CleanupMerge(input), expected);
        // The caller's list must come through unchanged.
        QCOMPARE(input, before);
    }

    void shiftSingleEdits_data()
    {
        QTest::addColumn<QList<Diff>>("input");
        QTest::addColumn<QList<Diff>>("expected");
        QTest::newRow("too short") << diffs("=a +a") << diffs("=a +a");
        QTest::newRow("left") << diffs("=A +BA =C") << diffs("+AB =AC");
        QTest::newRow("right") << diffs("=c +ab =a") << diffs("=ca +ba");
        // "ba" ends in "a" and could slide left, but a Delete follows it where an equality is
        // needed.
        QTest::newRow("no equality on one side") << diffs("=a +ba -x") << diffs("=a +ba -x");
        // The same input as "slides repeat" above, stopped after the first slide: the two Deletes
        // are neither joined nor moved again.
        QTest::newRow("one pass only") << diffs("=a -b =c -ac =x") << diffs("=a -b -ca =cx");
    }

    void shiftSingleEdits()
    {
        QFETCH(QList<Diff>, input);
        QFETCH(QList<Diff>, expected);
        QCOMPARE(ShiftSingleEdits(input), expected);
    }

    void randomListsComeOutClean()
    {
        // Any list, empty diffs and neighbouring equalities included.
        QRandomGenerator random(1234);
        for (int round = 0; round < 2000; ++round) {
            QList<Diff> input;
            const int count = int(random.bounded(12));
            for (int i = 0; i < count; ++i) {
                const auto op = Diff::Operation(random.bounded(3));
                QString text;
                const int length = int(random.bounded(4));
                // Texts of zero to three characters from three letters make empty diffs, common
                // starts and ends, and possible slides frequent.
                for (int k = 0; k < length; ++k)
                    text += QChar('a' + int(random.bounded(3)));
                input << Diff(op, text);
            }
            const QList<Diff> result = CleanupMerge(input);
            VERIFY_CLEAN_COMPARISON(result, leftText(input), rightText(input));
            const QString fault = mergeFault(result);
            QVERIFY2(fault.isEmpty(), qPrintable(fault + ": " + DescribeDiffs(input) + " -> " + DescribeDiffs(result)));
        }
    }

    void splitDiffs()
    {
        QList<Diff> left, right;
        // Equal diffs go to both lists, a Delete only to the left one and an Insert only to the
        // right one.
        SplitDiffs(diffs("=a -b +c"), &left, &right);
        QCOMPARE(left, diffs("=a -b"));
        QCOMPARE(right, diffs("=a +c"));
        // A missing output list leaves the other untouched.
        SplitDiffs(diffs("=x"), &left, nullptr);
        QCOMPARE(left, diffs("=a -b"));
    }
};

QTEST_GUILESS_MAIN(TestMergeCleanup)
#include "tst_mergecleanup.moc"
