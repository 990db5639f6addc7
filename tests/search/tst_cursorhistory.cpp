// The cursor history: newest first, no duplicates, bounded; the walk
// through it wraps.

#include "search/cursorhistory.h"

#include <QtTest>

class TestCursorHistory : public QObject
{
    Q_OBJECT

private slots:
    void duplicateMovesToFront();
    void oldestDropped();
    void walkWraps();
};

void TestCursorHistory::duplicateMovesToFront()
{
    CursorHistory h;
    h.AddPosition("/a", 1, 1, 20);
    h.AddPosition("/b", 2, 1, 20);
    h.AddPosition("/a", 1, 1, 20);
    QCOMPARE(h.count(), 2);
    QCOMPARE(h.at(0), (CursorHistoryEntry{"/a", 1, 1}));
    QCOMPARE(h.at(1), (CursorHistoryEntry{"/b", 2, 1}));
    // The column is compared too, so column 2 of the same line is a place of its own.
    h.AddPosition("/a", 1, 2, 20);
    QCOMPARE(h.count(), 3);
}

void TestCursorHistory::oldestDropped()
{
    CursorHistory h;
    for (int i = 1; i <= 21; ++i)
        h.AddPosition("/f", i, 1, 20);
    QCOMPARE(h.count(), 20);
    QCOMPARE(h.at(0).line, 21);
    QCOMPARE(h.at(19).line, 2);
}

void TestCursorHistory::walkWraps()
{
    CursorHistoryWalk walk;
    // An empty history gives -1 and leaves the position alone.
    QCOMPARE(walk.step(0), -1);
    QCOMPARE(walk.position(), 0);
    QCOMPARE(walk.step(3), 1);
    QCOMPARE(walk.step(3), 2);
    // After 2, the last index of three entries, comes 0 again.
    QCOMPARE(walk.step(3), 0);
    QCOMPARE(walk.step(3), 1);
    walk.reset();
    QCOMPARE(walk.position(), 0);
    // With a single entry the step from 0 wraps straight back to 0.
    QCOMPARE(walk.step(1), 0);
}

QTEST_MAIN(TestCursorHistory)
#include "tst_cursorhistory.moc"
