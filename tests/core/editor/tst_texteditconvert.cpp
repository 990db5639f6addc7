/*
 * Converts whole documents between tabs and spaces and compares the text, the signals, the saved
 * original and the result of a single undo. Further tests cover where the cursor lands, the
 * refusal on locked and read-only documents, and a cancel halfway through. They share an editor
 * with a tab width of 4, on which the expected strings depend.
 */
#include "common/editorfixture.h"

#include <QSignalSpy>

// Tab and space conversion of the whole document in the editor.
class TestTextEditConvert : public QObject
{
    Q_OBJECT

private:
    struct Editor : EditorHarness {
        Editor() : EditorHarness([](Settings* s) { s->tabcolm = 4; }) {}
    };

private slots:
    void convertsAndUndoesInOneStep_data()
    {
        QTest::addColumn<bool>("toTabs");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // The five blanks fill columns 2 to 6. A tab reaches the stop after column 4 and two
        // blanks remain; the blanks inside the quotes are kept.
        QTest::newRow("spaces to tabs") << true << "a     b\n\"x     y\"\n" << "a\t  b\n\"x     y\"\n";
        // A kept tab still counts for the width: the quoted part starts after column 4, its tab
        // reaches 8, the closing quote makes 9, and the last tab needs three blanks to reach 12.
        QTest::newRow("tabs to spaces") << false << "a\tb\n\t\"\t\"\tc" << "a   b\n    \"\t\"   c";
        QTest::newRow("empty document") << false << "" << "";
        QTest::newRow("no final line break stays so") << false << "\tx" << "    x";
        QTest::newRow("no-break space is kept") << false << "a\u00a0\tb" << "a\u00a0 b";
    }
    void convertsAndUndoesInOneStep()
    {
        QFETCH(bool, toTabs);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Editor e;
        e->setPlainText(text);
        QSignalSpy begin(e.get(), &TextEdit::SignalBeingProcess);
        QSignalSpy end(e.get(), &TextEdit::SignalEndProcess);
        QSignalSpy status(e.get(), &TextEdit::ShowStatusMessage);
        if (toTabs)
            e->SpcToTab();
        else
            e->TabToSpc();
        // toPlainText would turn no-break spaces into ordinary ones, so the raw text is taken and
        // its paragraph separators are replaced.
        QCOMPARE(e->document()->toRawText().replace(QChar::ParagraphSeparator, '\n'), expected);
        QCOMPARE(begin.count(), 1);
        QCOMPARE(end.count(), 1);
        QCOMPARE(status.count(), 1);
        // The total counts lines, not line breaks: two breaks give "0/3", and an empty document
        // gives "0/1".
        QCOMPARE(status.first().at(0).toString(), QString("0/%1").arg(text.count('\n') + 1));
        QCOMPARE(status.first().at(1).toInt(), 2000);
        // The text from before the conversion goes to the clipboard and to the first stack buffer.
        QCOMPARE(QApplication::clipboard()->text(), text);
        QCOMPARE(ProcessBuffers::Instance()->StackBufAt(0), text);
        e->Undo();
        QCOMPARE(e->document()->toRawText().replace(QChar::ParagraphSeparator, '\n'), text);
    }

    void cursorGoesToTheStartOfItsLine()
    {
        Editor e;
        setMarkedText(e.get(), "\ta\n\tb|c\n\td");
        e->TabToSpc();
        // The cursor stood between b and c and ends at the start of that same line.
        QCOMPARE(markedText(e.get()), QString("    a\n|    bc\n    d"));
    }

    void refusedOnLockedAndReadOnlyDocuments_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("edit lock") << false;
        QTest::newRow("read-only") << true;
    }
    void refusedOnLockedAndReadOnlyDocuments()
    {
        QFETCH(bool, readOnly);
        Editor e;
        e->setPlainText("a\tb");
        if (readOnly)
            e->SetFileAttribute(1);
        else
            e->SetEditMode(EditMode::EditLock);
        e->TabToSpc();
        e->SpcToTab();
        QCOMPARE(e->toPlainText(), QString("a\tb"));
        // A refused conversion must not stack the text either.
        QCOMPARE(ProcessBuffers::Instance()->StackBufCount(), 0);
    }

    void cancelKeepsEveryLine()
    {
        Editor e;
        QStringList lines;
        for (int i = 0; i < 300; ++i)
            lines << QStringLiteral("\t%1").arg(i);
        e->setPlainText(lines.join('\n'));
        // The progress report at line 100 asks to stop.
        connect(e.get(), &TextEdit::SignalProgressValue, e.get(), [&](int percent) {
            // Reports of 0 percent are let pass, so that some lines are converted before the
            // cancel.
            if (percent > 0)
                e->RequestCancel();
        });
        e->TabToSpc();
        const QStringList out = e->toPlainText().split('\n');
        QCOMPARE(out.size(), 300);
        // The line being handled at the cancel is still finished; those after it keep their tabs
        // and none is lost.
        QCOMPARE(out.at(100), QString("    100"));
        QCOMPARE(out.at(101), QString("\t101"));
        QCOMPARE(out.last(), QString("\t299"));
    }
};

QTEST_MAIN(TestTextEditConvert)
#include "tst_texteditconvert.moc"
