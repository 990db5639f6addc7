#include "core/editor/changedpart.h"

#include <QSignalSpy>
#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextDocument>

// Replacing only what changed: the result equals the new text, and the edit
// touches only the characters between the common start and end.
class TestChangedPart : public QObject
{
    Q_OBJECT

private slots:
    void replace_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("added");
        QTest::newRow("one character in the middle") << "one\ntwo" << 0 << "one\ntwo" << "one\ntXo" << "one\ntXo" << 1 << 1;
        QTest::newRow("inside a larger text") << "<<abc>>" << 2 << "abc" << "aXXc" << "<<aXXc>>" << 1 << 2;
        QTest::newRow("repeated characters removed") << "aaaa" << 0 << "aaaa" << "aaa" << "aaa" << 1 << 0;
        QTest::newRow("repeated characters added") << "aaa" << 0 << "aaa" << "aaaaa" << "aaaaa" << 0 << 2;
        QTest::newRow("line joined") << "ab\ncd" << 0 << "ab\ncd" << "abcd" << "abcd" << 1 << 0;
        QTest::newRow("line broken") << "abcd" << 0 << "abcd" << "ab\ncd" << "ab\ncd" << 0 << 1;
        QTest::newRow("everything replaced") << "abc" << 0 << "abc" << "xyz" << "xyz" << 3 << 3;
        QTest::newRow("emptied") << "abc" << 0 << "abc" << "" << "" << 3 << 0;
        // Two characters beyond the basic plane that share their high half:
        // the whole pair is replaced, never half of it.
        QTest::newRow("second half of a surrogate pair differs")
            << "a😀b" << 0 << "a😀b" << "a😁b" << "a😁b" << 2 << 2;
        QTest::newRow("first half of a surrogate pair differs")
            << "a\U0001F600b" << 0 << "a\U0001F600b" << "a\U0002F600b" << "a\U0002F600b" << 2 << 2;
    }
    void replace()
    {
        QFETCH(QString, document);
        QFETCH(int, position);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, expected);
        QFETCH(int, removed);
        QFETCH(int, added);
        QTextDocument doc;
        doc.setPlainText(document);
        doc.documentLayout();  // the change signal needs a layout
        QSignalSpy changes(&doc, &QTextDocument::contentsChange);
        QVERIFY(ChangedPart::Replace(&doc, position, before, after));
        QCOMPARE(doc.toPlainText(), expected);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.first().at(1).toInt(), removed);
        QCOMPARE(changes.first().at(2).toInt(), added);
        // One undo step brings the old text back.
        doc.undo();
        QCOMPARE(doc.toPlainText(), document);
    }

    // The differences applied from the last to the first give the new text,
    // and a cursor kept across them (the | of before) stands where the | of
    // after is: among the words, where only blanks and line breaks change.
    void differencesKeepTheWords_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("changes");
        QTest::newRow("a space folded") << "one two |three" << "one two\n|three" << 1;
        QTest::newRow("two spaces folded around the cursor") << "aa bb |cc dd" << "aa\nbb |cc\ndd" << 2;
        QTest::newRow("lines joined") << "aa\nbb |cc\ndd" << "aa bb |cc dd" << 2;
        QTest::newRow("an indent put in") << "|one two\nthree" << "  |one two\n  three" << 2;
        QTest::newRow("blanks at line ends dropped") << "aa  \nbb |cc  \ndd" << "aa\nbb |cc\ndd" << 2;
        QTest::newRow("tabs for spaces") << "a\tb |c\td" << "a    b |c    d" << 2;
        QTest::newRow("equal") << "ab |cd" << "ab |cd" << 0;
        // Other characters changed: the one change between the common start
        // and end, after which the cursor inside it stands.
        QTest::newRow("a word changed") << "x ab|c d" << "x ABC| d" << 1;
        // A whole file folded is one change, as many runs would take long.
        QTest::newRow("more runs than are worth a change each")
            << "|" + QString("a ").repeated(1200) << "|" + QString("a\n").repeated(1200) << 1;
    }
    void differencesKeepTheWords()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, changes);
        const int cursorBefore = before.indexOf('|');
        const int cursorAfter = after.indexOf('|');
        before.remove('|');
        after.remove('|');
        QTextDocument doc;
        doc.setPlainText(before);
        QTextCursor kept(&doc);
        kept.setPosition(cursorBefore);
        const QVector<ChangedPart::Difference> differences = ChangedPart::Differences(QStringRef(&before), after);
        QCOMPARE(differences.size(), changes);
        QTextCursor edit(&doc);
        edit.beginEditBlock();
        for (int k = differences.size() - 1; k >= 0; --k) {
            edit.setPosition(differences.at(k).start);
            edit.setPosition(differences.at(k).end, QTextCursor::KeepAnchor);
            edit.insertText(differences.at(k).text);
        }
        edit.endEditBlock();
        QCOMPARE(doc.toPlainText(), after);
        QCOMPARE(kept.position(), cursorAfter);
    }

    void equalTextsChangeNothing()
    {
        QTextDocument doc;
        doc.setPlainText("same");
        doc.setModified(false);
        QVERIFY(!ChangedPart::Replace(&doc, 0, "same", "same"));
        QVERIFY(!doc.isModified());
        QVERIFY(!doc.isUndoAvailable());
    }
};

QTEST_MAIN(TestChangedPart)
#include "tst_changedpart.moc"
