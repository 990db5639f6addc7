/*
 * Checks that a document filled with a file's text and then given its padding rows ends up as the
 * pane's layout demands. LineBreaksToAdd, which finds where line breaks turn one text into
 * another, is tested on its own. The main test lays out a comparison and takes each side through
 * PaneDocumentBuilder: an empty document goes in, FillWithFile comes first, then Finish returns
 * the document for the given thread. Text, padding rows, undo state and cell ranges are then
 * compared with the pane and with a document filled at once.
 */
#include "compare/comparelayout.h"
#include "compare/panedocument.h"
#include "common/cellrows.h"
#include "compare/comparecolumns.h"
#include "compare/realline.h"
#include "core/editor/celldocumentlayout.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

QByteArray numbered(int count, const char* word)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += word + QByteArray::number(i) + "\n";
    return text;
}

// A document laid out as CompareEditor::NewDocument lays it out.
QTextDocument* cellDocument()
{
    auto* document = new QTextDocument;
    // Set while the document is still empty, so that all text put in later is laid out by it. The
    // document owns the layout.
    document->setDocumentLayout(new CellDocumentLayout(document, CompareColumns::Rule));
    return document;
}

// A document as CompareEditor::NewDocument hands it to a worker.
QTextDocument* emptyDocument()
{
    QTextDocument* document = cellDocument();
    // Qt lets an object be moved only from the thread it belongs to, unless it belongs to none.
    // Without a thread, the document can be pulled over by whichever thread works on it next.
    document->moveToThread(nullptr);
    return document;
}

// The blocks marked as padding rows.
QSet<int> paddingOf(const QTextDocument& document)
{
    QSet<int> rows;
    for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
        // Block numbers count from 0, as do the rows in a pane's padding set, so the two can be
        // compared directly.
        if (RealLine::isPadding(b))
            rows.insert(b.blockNumber());
    }
    return rows;
}

}  // namespace

// A pane's document is filled with its file first and takes its padding
// rows once the comparison is done; it must come out as the pane's layout.
class TestPaneDocument : public QObject
{
    Q_OBJECT

private slots:
    void lineBreaksToAdd_data()
    {
        QTest::addColumn<QString>("filled");
        QTest::addColumn<QString>("wanted");
        QTest::addColumn<bool>("possible");
        // Offsets into the filled text, not counting breaks added earlier: two rows at the top are
        // {0, 0}. A new break goes after an existing one where both places would do, so "a\nb" to
        // "a\n\nb" gives 2 and not 1.
        QTest::addColumn<QVector<int>>("breaks");
        QTest::newRow("the same") << "a\nb" << "a\nb" << true << QVector<int>{};
        QTest::newRow("both empty") << "" << "" << true << QVector<int>{};
        QTest::newRow("rows at the top") << "a\n" << "\n\na\n" << true << QVector<int>{0, 0};
        QTest::newRow("a row between") << "a\nb" << "a\n\nb" << true << QVector<int>{2};
        QTest::newRow("a final line break") << "a\nb" << "a\nb\n" << true << QVector<int>{3};
        QTest::newRow("into an empty file") << "" << "\n\n" << true << QVector<int>{0, 0};
        // Line breaks are all that may be added. A changed character, text left over or further
        // text means that there is no answer, which differs from an empty list of breaks.
        QTest::newRow("other text") << "a\nb" << "a\nc" << false << QVector<int>{};
        QTest::newRow("text left over") << "a\nbc" << "a\nb" << false << QVector<int>{};
        QTest::newRow("more text") << "a" << "ab" << false << QVector<int>{};
    }

    void lineBreaksToAdd()
    {
        QFETCH(QString, filled);
        QFETCH(QString, wanted);
        QFETCH(bool, possible);
        QFETCH(QVector<int>, breaks);
        const std::optional<QVector<int>> found = LineBreaksToAdd(filled, wanted);
        QCOMPARE(found.has_value(), possible);
        // Without a value *found must not be read.
        if (possible)
            QCOMPARE(*found, breaks);
    }

    void comesOutAsThePane_data()
    {
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<QByteArray>("right");
        QTest::addColumn<int>("leftStart");
        QTest::addColumn<int>("rightStart");
        QTest::newRow("identical") << QByteArray("a\nb\n") << QByteArray("a\nb\n") << 0 << 0;
        QTest::newRow("a line only on the right") << QByteArray("a\nc\n") << QByteArray("a\nb\nc\n") << 0 << 0;
        QTest::newRow("a line only on the left") << QByteArray("a\nb\nc\n") << QByteArray("a\nc\n") << 0 << 0;
        QTest::newRow("a line changed") << QByteArray("a\nb\nc") << QByteArray("a\nB\nc") << 0 << 0;
        QTest::newRow("a final line break on the left") << QByteArray("abc\n") << QByteArray("abc\nxyz") << 0 << 0;
        QTest::newRow("a final line break on the right") << QByteArray("abc\nxyz") << QByteArray("abc\n") << 0 << 0;
        QTest::newRow("no final line break") << QByteArray("a") << QByteArray("a\nb") << 0 << 0;
        QTest::newRow("an empty file") << QByteArray() << QByteArray("x\ny\n") << 0 << 0;
        QTest::newRow("both empty") << QByteArray() << QByteArray() << 0 << 0;
        QTest::newRow("empty lines") << QByteArray("\n\n\n") << QByteArray("\n\nx\n\n") << 0 << 0;
        // The start numbers match the four "h" lines and the one "g" line, so both sides start
        // comparing at "a".
        QTest::newRow("start lines apart") << QByteArray("h1\nh2\nh3\nh4\na\nb\n") << QByteArray("g\na\nc\n") << 4 << 1;
        // The left side gets all its rows between "a" and "z", in one place.
        QTest::newRow("many rows at one place") << QByteArray("a\nz\n") << "a\n" + numbered(300, "new ") + "z\n"
                                                << 0 << 0;
        QTest::newRow("more rows than fit in place") << QByteArray("a\n") << numbered(9000, "line ") << 0 << 0;
        QTest::newRow("spaced lines, rows before them")
            << QByteArray("山川\nαβ×\n日本語\n") << QByteArray("x\n山川\ny\nαβ×\n日本語\n") << 0 << 0;
        QTest::newRow("lines enough for layouts made side by side")
            << numbered(40000, "行 ") << "先頭\n" + numbered(20000, "行 ") + "途中\n" + numbered(40000, "行 ").mid(200)
            << 0 << 0;
    }

    void comesOutAsThePane()
    {
        QFETCH(QByteArray, left);
        QFETCH(QByteArray, right);
        QFETCH(int, leftStart);
        QFETCH(int, rightStart);
        const SplitText leftSplit = SplitAtStartLine(QString::fromUtf8(left), leftStart);
        const SplitText rightSplit = SplitAtStartLine(QString::fromUtf8(right), rightStart);
        const CompareLayout layout = LayoutComparison(leftSplit, rightSplit, CompareOptions());
        for (const auto& [split, pane] : {std::pair(&leftSplit, &layout.left), std::pair(&rightSplit, &layout.right)}) {
            std::atomic<int> lines{0};
            PaneDocumentBuilder builder(emptyDocument(), &lines);
            // The split only divides the text at the start line, so head and body together give
            // the file again.
            const QString file = split->head + split->body;
            builder.FillWithFile(file);
            // The builder reports progress through this counter: it must have moved for any file
            // with text and stay 0 for an empty one.
            QCOMPARE(lines.load() == 0, file.isEmpty());
            // Finish hands the document over to the caller, who must delete it.
            std::unique_ptr<QTextDocument> document(builder.Finish(*pane, QThread::currentThread()));
            QCOMPARE(document->thread(), QThread::currentThread());
            QCOMPARE(document->toPlainText(), pane->text);
            QCOMPARE(paddingOf(*document), pane->padding);
            // Filling and padding must leave nothing to undo and no modified mark, while undo
            // itself has to be switched on for later edits.
            QVERIFY(!document->isModified());
            QVERIFY(!document->isUndoAvailable());
            QVERIFY(document->isUndoRedoEnabled());
            // Spaced as a document that takes the text at once.
            const std::unique_ptr<QTextDocument> reference(cellDocument());
            QTextCursor(reference.get()).insertText(pane->text);
            QCOMPARE(cellRangesOf(*document), cellRangesOf(*reference));
        }
    }

    // Should the pane not be the file with rows added, it still comes out
    // as the pane.
    void aPaneOtherThanTheFileIsPutInWhole()
    {
        // No added line breaks turn "abc\ndef" into this text, so the rows cannot simply be
        // inserted. Block 1, the empty line after "xyz", is the padding row.
        PaneLayout pane;
        pane.text = QStringLiteral("xyz\n\n");
        pane.padding = {1};
        PaneDocumentBuilder builder(emptyDocument());
        builder.FillWithFile(QStringLiteral("abc\ndef"));
        std::unique_ptr<QTextDocument> document(builder.Finish(pane, QThread::currentThread()));
        QCOMPARE(document->toPlainText(), pane.text);
        QCOMPARE(paddingOf(*document), pane.padding);
    }
};

// Laying out text needs fonts and thus a GUI application, which the guiless main would not create.
QTEST_MAIN(TestPaneDocument)
#include "tst_panedocument.moc"
