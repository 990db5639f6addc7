#include "common/editorfixture.h"
#include "core/editor/changedpart.h"
#include "core/editor/limitedhistory.h"
#include "core/editor/longlinecache.h"
#include "core/text/linelimit.h"

#include <QAbstractUndoItem>
#include <QTextBlock>
#include <QTextLayout>

namespace {

// Part of an undo step: when the history takes the step, notes how many
// lines the document's first line is laid out in at that moment, unless a
// note was taken already.
class LaidOutLinesProbe : public QAbstractUndoItem
{
public:
    LaidOutLinesProbe(const QTextDocument* document, int* noted)
        : m_document(document)
        , m_noted(noted)
    {
    }
    void undo() override { note(); }
    void redo() override { note(); }

private:
    void note()
    {
        if (*m_noted < 0)
            *m_noted = m_document->firstBlock().layout()->lineCount();
    }
    const QTextDocument* m_document;
    int* m_noted;
};

}  // namespace

// An undo or redo step that puts many line breaks back into a long line the
// view has laid out, as the undo of a replace that joined many lines does.
// Each line break put into a line goes through every line it is laid out
// in, so the step must find the long line no longer laid out: else it costs
// the number of line breaks times the number of laid-out lines.
class TestLimitedHistory : public QObject
{
    Q_OBJECT

private:
    // Numbered lines of the length of the bench's files.
    static QString numberedLines(int count)
    {
        QStringList lines;
        for (int i = 1; i <= count; ++i)
            lines << QStringLiteral("line %1 text").arg(i, 7, 10, QLatin1Char('0'));
        return lines.join('\n');
    }

    // Changes the whole text into text in one undo step, as a replace-all
    // does: only the part between their common start and end. A probe at
    // either end of the step notes what the step finds as the history
    // takes it, before any of its changes.
    static void replaceAll(TextEdit* editor, const QString& text, int* noted)
    {
        QTextDocument* document = editor->document();
        QTextCursor step(document);
        step.beginEditBlock();
        document->appendUndoItem(new LaidOutLinesProbe(document, noted));
        QVERIFY(ChangedPart::Replace(document, 0, editor->DocumentText(), text));
        document->appendUndoItem(new LaidOutLinesProbe(document, noted));
        step.endEditBlock();
    }

    // Lays the view out for painting, as the window shows it.
    static void show(TextEdit* editor)
    {
        editor->viewport()->repaint();
        QApplication::processEvents();
    }

private slots:
    void stepIntoALaidOutLongLine_data()
    {
        const QString lines = numberedLines(2000);
        QString joined = lines;
        joined.remove('\n');
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("edited");
        QTest::addColumn<bool>("redo");
        // The edit joins the lines; its undo breaks the long line again.
        QTest::newRow("undo of a join") << lines << joined << false;
        // The edit breaks the long line; its undo joins it, the redo breaks
        // it again.
        QTest::newRow("redo of a split") << joined << lines << true;
    }
    void stepIntoALaidOutLongLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, edited);
        QFETCH(bool, redo);
        EditorHarness e;
        e->show();
        QVERIFY(QTest::qWaitForWindowExposed(e.get()));
        e->setPlainText(text);
        int laidOutLines = -1;
        replaceAll(e.get(), edited, &laidOutLines);
        show(e.get());
        if (redo) {
            e->Undo();
            show(e.get());
        }
        const QTextBlock longLine = e->document()->firstBlock();
        QVERIFY(longLine.length() > LongLineCache::kWrapLine);
        QVERIFY(longLine.layout()->lineCount() > 1);

        laidOutLines = -1;
        if (redo)
            e->Redo();
        else
            e->Undo();
        QCOMPARE(laidOutLines, 0);
        QCOMPARE(e->DocumentText(), redo ? edited : text);
        show(e.get());
        QVERIFY(e->document()->firstBlock().layout()->lineCount() > 0);
    }

    // What the document's views hear of while a step is taken, the step
    // taken back included, is the step's; of no other document, and of
    // nothing once the step is over.
    void changesHeardDuringAStepAreTheStepsAlone_data()
    {
        QTest::addColumn<bool>("redo");
        QTest::addColumn<int>("limit");  // the line limit while the step is taken, 0 for none
        QTest::addColumn<bool>("declined");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("status");
        QTest::newRow("undo") << false << 0 << false << "abc" << int(LimitedHistory::Result::Done);
        QTest::newRow("redo") << true << 0 << false << "abcdef" << int(LimitedHistory::Result::Done);
        QTest::newRow("refused by the line limit")
            << true << 4 << false << "abc" << int(LimitedHistory::Result::Refused);
        QTest::newRow("declined by the check")
            << false << 0 << true << "abcdef" << int(LimitedHistory::Result::Declined);
    }
    void changesHeardDuringAStepAreTheStepsAlone()
    {
        QFETCH(bool, redo);
        QFETCH(int, limit);
        QFETCH(bool, declined);
        QFETCH(QString, expected);
        QFETCH(int, status);
        QTextDocument document;
        QTextDocument other;
        document.setPlainText("abc");
        QTextCursor end(&document);
        end.movePosition(QTextCursor::End);
        end.insertText("def");
        if (redo)
            document.undo();
        QList<bool> heard;
        connect(&document, &QTextDocument::contentsChanged, this, [&] {
            heard << (LimitedHistory::taking(&document) && !LimitedHistory::taking(&other));
        });
        LimitedHistory::Result result;
        {
            std::unique_ptr<LineLimit::Override> limited;
            if (limit > 0)
                limited.reset(new LineLimit::Override(limit));
            result = LimitedHistory::take(&document, redo ? LimitedHistory::Step::Redo : LimitedHistory::Step::Undo,
                [declined] { return !declined; });
        }
        QCOMPARE(int(result.status), status);
        QCOMPARE(document.toPlainText(), expected);
        QVERIFY(!heard.isEmpty());
        QVERIFY(!heard.contains(false));
        QVERIFY(!LimitedHistory::taking(&document));
        heard.clear();
        end.insertText("g");
        QCOMPARE(heard, QList<bool>{false});
    }
};

QTEST_MAIN(TestLimitedHistory)
#include "tst_limitedhistory.moc"
