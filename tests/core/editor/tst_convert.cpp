// The conversions on an editor: the selection or the word at the cursor,
// one undo step, the cursor back in place, and documents that must not
// change.

#include "common/editorfixture.h"

class TestConvert : public QObject
{
    Q_OBJECT

private:
    // The editor's conversion command of a type.
    static void convert(TextEdit* e, int type)
    {
        switch (type) {
        case 0: e->CvtUpper(); break;
        case 1: e->CvtLower(); break;
        case 2: e->CvtZenToHan(); break;
        case 3: e->CvtHanToZen(); break;
        case 4: e->CvtHiragana(); break;
        case 5: e->CvtKatakana(); break;
        case 6: e->CvtKataHan(); break;
        case 7: e->CvtKataZen(); break;
        }
    }

    static void selectBackwards(TextEdit* e, int from, int to)
    {
        QTextCursor c = e->textCursor();
        c.setPosition(to);
        c.setPosition(from, QTextCursor::KeepAnchor);
        e->setTextCursor(c);
    }

private slots:
    // "|" is the cursor, "[" ... "]" the selection with the cursor at "]".
    void convertsTheSelectionOrTheWord_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("word from the cursor") << 0 << "a|bc def" << "a|BC def";
        QTest::newRow("word at the line start") << 0 << "|abc def" << "|ABC def";
        QTest::newRow("line end: nothing") << 0 << "abc|\ndef" << "abc|\ndef";
        QTest::newRow("underscore ends the word") << 0 << "|a_b" << "|A_b";
        QTest::newRow("never past the line") << 0 << "ab|c\ndef" << "ab|C\ndef";
        QTest::newRow("blanks: only the blanks") << 3 << "a|  b" << "a|  b";
        QTest::newRow("katakana run with its mark") << 6 << "x|カード漢字" << "x|ｶｰﾄﾞ漢字";
        QTest::newRow("a change of class ends the word") << 5 << "|ひらがなカナabc" << "|ヒラガナカナabc";
        QTest::newRow("full-width letters") << 2 << "|ＡＢＣ　ｄ" << "|ABC　ｄ";
        QTest::newRow("half-width kana word") << 7 << "|ｶｰﾄﾞ ｶ" << "|カード ｶ";
        QTest::newRow("selection over lines keeps the breaks") << 1 << "[AB\nCD]\nEF" << "ab\ncd|\nEF";
        QTest::newRow("cursor back at its position") << 6 << "[ガガ]x" << "ｶﾞ|ｶﾞx";
        QTest::newRow("cursor clamped after shrinking") << 7 << "x[ｶﾞｶﾞ]" << "xガガ|";
    }

    void convertsTheSelectionOrTheWord()
    {
        QFETCH(int, type);
        QFETCH(QString, before);
        QFETCH(QString, after);
        EditorHarness e;
        setMarkedText(e.get(), before);
        convert(e.get(), type);
        QCOMPARE(markedText(e.get()), after);
    }

    // The cursor at the start of a selection goes back there.
    void selectionMadeBackwards()
    {
        EditorHarness e;
        e->setPlainText("xaby");
        selectBackwards(e.get(), 1, 3);
        e->CvtUpper();
        QCOMPARE(markedText(e.get()), QString("x|ABy"));
    }

    // One conversion is one undo step.
    void oneUndoStep()
    {
        EditorHarness e;
        setMarkedText(e.get(), "[abc\ndef\nghi]");
        e->document()->setModified(false);
        e->CvtUpper();
        QCOMPARE(e->toPlainText(), QString("ABC\nDEF\nGHI"));
        QVERIFY(e->IsModified());
        e->Undo();
        QCOMPARE(e->toPlainText(), QString("abc\ndef\nghi"));
        QVERIFY(!e->IsModified());
    }

    void nothingToConvertIsNoEdit_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("reshapeColumn");  // of automatic reshaping; 0 for off
        QTest::addColumn<QString>("after");
        QTest::newRow("a word") << "|ABC" << 0 << "|ABC";
        // Any change of the text would reshape the line.
        const QString digits = QString("0123456789").repeated(3);
        QTest::newRow("a line past the column of automatic reshaping") << "[" + digits + "]" << 20 << digits + "|";
    }

    // Nothing to convert leaves the document as it was: unmodified, and
    // not reshaped while automatic reshaping is on.
    void nothingToConvertIsNoEdit()
    {
        QFETCH(QString, before);
        QFETCH(int, reshapeColumn);
        QFETCH(QString, after);
        EditorHarness e;
        setMarkedText(e.get(), before);
        // Automatic reshaping comes on over a text already there, as over
        // a file opened.
        e.settings->autoFormat = reshapeColumn > 0;
        e.settings->byretcolum = reshapeColumn;
        e->document()->setModified(false);
        e->CvtUpper();
        QVERIFY(!e->IsModified());
        QVERIFY(!e->document()->isUndoAvailable());
        QCOMPARE(markedText(e.get()), after);
    }

    // A read-only or edit-locked document is not converted, although the
    // conversion edits through a cursor that the read-only switch does not
    // stop.
    void protectedDocumentsStay_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("read-only") << true;
        QTest::newRow("edit lock") << false;
    }

    void protectedDocumentsStay()
    {
        QFETCH(bool, readOnly);
        EditorHarness e;
        setMarkedText(e.get(), "[abc]");
        if (readOnly)
            e->SetFileAttribute(1);
        else
            e->SetEditMode(EditMode::EditLock);
        for (int type = 0; type < 8; ++type)
            convert(e.get(), type);
        QCOMPARE(e->toPlainText(), QString("abc"));
        QVERIFY(!e->IsModified());
    }
};

QTEST_MAIN(TestConvert)
#include "tst_convert.moc"
