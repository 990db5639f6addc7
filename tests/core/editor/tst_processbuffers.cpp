/*
 * Exercises the stack, the box rows and the key macro store that one ProcessBuffers object holds.
 * The stack is bounded twice, by number of entries and by total characters, and makes room by
 * dropping its oldest entries. Reads outside the stored data return empty values instead of
 * failing, and each test starts from an object of its own.
 */
#include "core/editor/processbuffers.h"
#include "core/editor/keymacro.h"

#include <QtTest>

class TestProcessBuffers : public QObject
{
    Q_OBJECT

private slots:
    void stackIsLastInFirstOut()
    {
        ProcessBuffers buffers;
        buffers.StackBufPush("A");
        buffers.StackBufPush("B");
        QCOMPARE(buffers.StackBufCount(), 2);
        QCOMPARE(buffers.StackBufAt(0), QString("A"));
        QCOMPARE(buffers.StackBufPop(), QString("B"));
        QCOMPARE(buffers.StackBufPop(), QString("A"));
        // Popping an empty stack gives an empty string and leaves the count at 0.
        QCOMPARE(buffers.StackBufPop(), QString());
        QCOMPARE(buffers.StackBufCount(), 0);
    }

    void stackIsBounded()
    {
        ProcessBuffers buffers;
        // Entries "0" to "24" are pushed out, so index 0 then holds "25".
        const int pushes = ProcessBuffers::kStackMax + 25;
        for (int i = 0; i < pushes; ++i)
            buffers.StackBufPush(QString::number(i));
        QCOMPARE(buffers.StackBufCount(), ProcessBuffers::kStackMax);
        // The oldest entries went; the newest stay in order.
        QCOMPARE(buffers.StackBufAt(0), QString::number(25));
        QCOMPARE(buffers.StackBufAt(ProcessBuffers::kStackMax - 1), QString::number(pushes - 1));
        buffers.StackBufClear();
        QCOMPARE(buffers.StackBufCount(), 0);
    }

    void stackKeepsWithinItsCharacterBudget()
    {
        ProcessBuffers buffers;
        // Rounded down, so three entries fit the budget and a fourth goes over it, which costs the
        // oldest one.
        const int size = int(ProcessBuffers::kStackMaxChars / 3);
        buffers.StackBufPush(QString(size, 'a'));
        buffers.StackBufPush(QString(size, 'b'));
        buffers.StackBufPush(QString(size, 'c'));
        QCOMPARE(buffers.StackBufCount(), 3);
        buffers.StackBufPush(QString(size, 'd'));
        QCOMPARE(buffers.StackBufCount(), 3);
        QCOMPARE(buffers.StackBufAt(0).at(0), QChar('b'));
        // One entry larger than the whole budget still stays, alone.
        buffers.StackBufPush(QString(int(ProcessBuffers::kStackMaxChars) + 1, 'e'));
        QCOMPARE(buffers.StackBufCount(), 1);
        QCOMPARE(buffers.StackBufAt(0).at(0), QChar('e'));
        buffers.StackBufPop();
        // The popped entry must have given its characters back to the budget; if they still
        // counted, pushing "g" would drop "f".
        buffers.StackBufPush(QString(size, 'f'));
        buffers.StackBufPush(QString(size, 'g'));
        QCOMPARE(buffers.StackBufCount(), 2);
    }

    void boxRows()
    {
        ProcessBuffers buffers;
        QVERIFY(!buffers.BoxBufHasLines());
        buffers.BoxBufAppend("abc");
        // An empty string is a row like others and counts.
        buffers.BoxBufAppend("");
        QVERIFY(buffers.BoxBufHasLines());
        QCOMPARE(buffers.BoxBufCount(), 2);
        QCOMPARE(buffers.BoxBufAt(0), QString("abc"));
        // An index past the last row yields an empty string.
        QCOMPARE(buffers.BoxBufAt(5), QString());
        buffers.BoxBufClear();
        QVERIFY(!buffers.BoxBufHasLines());
    }

    void keymacroStoreKeepsCopies()
    {
        ProcessBuffers buffers;
        QVERIFY(!buffers.macroRecording);
        MacroEvent event;
        event.SetReceiverName("textEdit");
        event.SetValue(0, QStringLiteral("a"));
        event.SetValue(3, int(Qt::Key_A));
        buffers.keymacro()->Append(event);
        // Changes the caller's event after Append; the stored one must still read "a".
        event.SetValue(0, QStringLiteral("changed"));
        QCOMPARE(buffers.keymacro()->Count(), 1);
        const MacroEvent& stored = buffers.keymacro()->Events().first();
        QCOMPARE(stored.ReceiverName(), QByteArray("textEdit"));
        QCOMPARE(stored.Value(0).toString(), QStringLiteral("a"));
        QCOMPARE(stored.Value(3).toInt(), int(Qt::Key_A));
        // An index that was never set reads as an invalid QVariant.
        QVERIFY(!stored.Value(4).isValid());
        buffers.keymacro()->Clear();
        QCOMPARE(buffers.keymacro()->Count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestProcessBuffers)
#include "tst_processbuffers.moc"
