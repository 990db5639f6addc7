/*
 * Checks which brackets the editor marks and where the jump to the partner lands. A test sets the
 * text, moves the cursor and reads the marks back from the editor's extra selections, told apart
 * by their colour. FindMatchingBracket returns the partner's position or -1, and moves the cursor
 * only when called with true.
 */
#include "common/editorfixture.h"

// Bracket marks and the jump to the partner in the editor, with the
// highlighter's comment ranges and quoted strings.
class TestTextEditBrackets : public QObject
{
    Q_OBJECT

private:
    // With the language "C" and its comments.
    struct Editor : EditorHarness {
        Editor() : EditorHarness(installCLanguage) {}
    };

    static QList<int> markedPositions(const TextEdit* edit)
    {
        QList<int> positions;
        for (const QTextEdit::ExtraSelection& s : edit->extraSelections()) {
            // Other extra selections may be present, so only those in the bracket colour count.
            // Their order is kept: the bracket at the cursor comes first, its partner second.
            if (s.format.foreground().color() == QColor(190, 0, 3))
                positions << s.cursor.selectionStart();
        }
        return positions;
    }

private slots:
    void marks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::addColumn<QList<int>>("marks");
        QTest::newRow("pair") << "(a(b)c)" << 0 << QList<int>{0, 6};
        QTest::newRow("inner pair") << "(a(b)c)" << 2 << QList<int>{2, 4};
        QTest::newRow("closer") << "(a(b)c)" << 6 << QList<int>{6, 0};
        // Only the character after the cursor counts, here a; the bracket just before it is not
        // looked at.
        QTest::newRow("after a bracket marks nothing") << "(a)b" << 1 << QList<int>{};
        QTest::newRow("string skipped") << "( \")\" )" << 0 << QList<int>{0, 6};
        QTest::newRow("comment skipped") << "(a /* ) */ )" << 0 << QList<int>{0, 11};
        QTest::newRow("line comment skipped") << "{ // }\n}" << 0 << QList<int>{0, 7};
        QTest::newRow("no partner marks nothing") << "(a\nb" << 0 << QList<int>{};
        // Each kind of bracket is matched by itself: the round one opened at 2 does not keep the
        // corner bracket at 0 from its partner at 4.
        QTest::newRow("full-width pair") << "「a（b」c）" << 0 << QList<int>{0, 4};
    }
    void marks()
    {
        QFETCH(QString, text);
        QFETCH(int, position);
        QFETCH(QList<int>, marks);
        Editor e;
        e->setPlainText(text);
        QVERIFY(e->SetLanguage("c", QString()));
        // New text leaves the cursor at 0, so a test for position 0 would make no move at all
        // without this detour to the end.
        e->moveCursor(QTextCursor::End);  // the marks follow the next move
        QTextCursor c = e->textCursor();
        c.setPosition(position);
        e->setTextCursor(c);
        QCOMPARE(markedPositions(e.get()), marks);
        QCOMPARE(e->FindMatchingBracket(false), marks.isEmpty() ? -1 : marks.last());
    }

    void everyMoveClearsTheOldMarks()
    {
        Editor e;
        e->setPlainText("(a) b");
        e->moveCursor(QTextCursor::Start);
        QCOMPARE(markedPositions(e.get()).size(), 2);
        e->moveCursor(QTextCursor::End);
        QVERIFY(e->extraSelections().isEmpty());
    }

    void jumpGoesToThePartnerOrStays()
    {
        Editor e;
        e->setPlainText("x(a\n(b)\n)y");
        QTextCursor c = e->textCursor();
        c.setPosition(1);
        e->setTextCursor(c);
        // The pair opened at 4 and closed at 6 is passed over, so the bracket at 1 finds its
        // partner two lines down at 8.
        QCOMPARE(e->FindMatchingBracket(true), 8);
        QCOMPARE(e->textCursor().position(), 8);
        // The only closer belongs to the inner bracket, which leaves the outer one without a
        // partner and the cursor in place.
        e->setPlainText("((a)");
        e->moveCursor(QTextCursor::Start);
        QCOMPARE(e->FindMatchingBracket(true), -1);
        QCOMPARE(e->textCursor().position(), 0);
    }
};

QTEST_MAIN(TestTextEditBrackets)
#include "tst_texteditbrackets.moc"
