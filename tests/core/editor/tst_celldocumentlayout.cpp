// The cell layout of a built document: what it lays out when it is
// installed, and that a view that takes the document then shows it whole.

#include "common/cellrows.h"
#include "core/editor/celldocumentlayout.h"
#include "core/editor/documentbuilder.h"
#include "core/editor/fixedpitchfont.h"

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

class TestCellDocumentLayout : public QObject
{
    Q_OBJECT

private:
    static QTextDocument* built(const QString& text)
    {
        QTextDocument* document = DocumentBuilder::Build(text, nullptr);
        document->setDocumentLayout(new CellDocumentLayout(document, CharType::WidthRule::Display));
        return document;
    }

    static std::unique_ptr<QTextDocument> cellDocument()
    {
        auto document = std::make_unique<QTextDocument>();
        document->setDocumentLayout(new CellDocumentLayout(document.get(), CharType::WidthRule::Display));
        return document;
    }

    static qreal lineHeight(const QPlainTextEdit& view)
    {
        QTextCursor cursor(view.document());
        return view.cursorRect(cursor).height();
    }

    // Stretches of one line each: goOn is asked before every line, however
    // quick the layout.
    static constexpr int EveryLine = 0;

    // Where each line of a block's layout starts, how long it is and where
    // it stands.
    static QStringList linesOf(const QTextBlock& block)
    {
        QStringList lines;
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines << QStringLiteral("%1+%2@%3,%4 w%5")
                         .arg(line.textStart())
                         .arg(line.textLength())
                         .arg(line.position().x())
                         .arg(line.position().y())
                         .arg(line.width());
        }
        return lines;
    }

    // A wrapping view of a short line and a long line (some of it wide
    // characters, each run of which takes a format of its own) after a
    // change inside the long one, which leaves it without lines.
    struct LongLineView {
        QPlainTextEdit view;
        CellDocumentLayout* layout = nullptr;

        LongLineView()
        {
            view.resize(400, 300);
            view.setWordWrapMode(QTextOption::WrapAnywhere);
            const QString stretch = QStringLiteral("ab,x-").repeated(1000) + QStringLiteral("山川");
            QTextDocument* document = built(QStringLiteral("short\n") + stretch.repeated(LongLength / stretch.size()));
            view.setDocument(document);
            document->setParent(&view);
            // A fixed-pitch font, as the editor's: only the wide characters
            // are spaced.
            view.setFont(fixedPitchFont(view.font()));
            layout = static_cast<CellDocumentLayout*>(document->documentLayout());
        }
        static constexpr int LongLength = 200000;

        bool ShowAndChange()
        {
            view.show();
            if (!QTest::qWaitForWindowExposed(&view))
                return false;
            // In an edit block, as a replace makes it: a cursor that inserts
            // on its own lays its line out to know where it stands.
            QTextCursor cursor(view.document());
            cursor.setPosition(Long().position() + 10);
            cursor.beginEditBlock();
            cursor.insertText(QStringLiteral("川"));
            cursor.endEditBlock();
            return Long().layout()->lineCount() == 0;
        }
        QTextBlock Long() const { return view.document()->lastBlock(); }
        int Width() const { return view.viewport()->width(); }
        // The lines Qt's own layout gives the long line now.
        QStringList QtsLines()
        {
            Long().layout()->clearLayout();
            layout->blockBoundingRect(Long());
            return linesOf(Long());
        }
    };

private slots:
    // The view lays the document out again for its width, so a lone block
    // (a long line takes seconds) is left to it.
    void installingLeavesALoneBlockToTheView()
    {
        QTextDocument* document = built(QString(5000, QLatin1Char('x')));
        QCOMPARE(document->firstBlock().layout()->lineCount(), 0);

        QPlainTextEdit view;
        view.resize(400, 300);
        view.setDocument(document);
        document->setParent(&view);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QTextLayout* layout = document->firstBlock().layout();
        QVERIFY(layout->lineCount() > 1);
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        QCOMPARE(last.textStart() + last.textLength(), 5000);
    }

    void theViewShowsEveryBlock_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("lines");
        QTest::newRow("one block") << QStringLiteral("abc") << 1;
        QTest::newRow("several blocks") << QStringLiteral("a\nb\nc\nd") << 4;
        QTest::newRow("empty") << QString() << 1;
    }

    void theViewShowsEveryBlock()
    {
        QFETCH(QString, text);
        QFETCH(int, lines);
        QPlainTextEdit view;
        view.resize(400, 300);
        view.setLineWrapMode(QPlainTextEdit::NoWrap);
        QTextDocument* document = built(text);
        view.setDocument(document);
        document->setParent(&view);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QSizeF size = document->documentLayout()->documentSize();
        // The plain-text layout counts its size in lines.
        QCOMPARE(int(size.height()), lines);
        QTextCursor end(document);
        end.movePosition(QTextCursor::End);
        QCOMPARE(view.cursorRect(end).top(), view.cursorRect(QTextCursor(document)).top()
                + int((lines - 1) * lineHeight(view)));
    }

    // The spacing formats set while the document is laid out are no edit:
    // the next edit reports its own place only, so that what follows it
    // (highlighting, the long-line watch) looks at that alone.
    void anEditReportsOnlyItsOwnPlace()
    {
        QPlainTextEdit view;
        view.resize(400, 300);
        QTextDocument* document = built(QStringLiteral("山川αβ×\n").repeated(50) + QStringLiteral("x"));
        view.setDocument(document);
        document->setParent(&view);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QSignalSpy changes(document, &QTextDocument::contentsChange);
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::End);
        const int at = cursor.position();
        cursor.insertText(QStringLiteral("y"));
        QVERIFY(!changes.isEmpty());
        for (const QList<QVariant>& change : changes)
            QVERIFY2(change.at(0).toInt() >= document->lastBlock().position(), qPrintable(QString::number(change.at(0).toInt())));
        QCOMPARE(changes.first().at(0).toInt(), at);
    }

    // A document whose spacing was held while it was filled and edited,
    // then spaced as a whole, is spaced as one spaced at every change; so
    // is an edit after that.
    void heldSpacingEndsAsSpacedAtEveryChange_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QList<int>>("breaksAt");
        QTest::addColumn<bool>("spaced");
        QTest::newRow("one piece") << QStringList{QStringLiteral("山川\nab\nαβ×\n\n日本語x")} << QList<int>() << true;
        QTest::newRow("pieces cut inside lines")
            << QStringList{QStringLiteral("山"), QStringLiteral("川\nab\nα"), QStringLiteral("β×\n\n日本"),
                   QStringLiteral("語x\n")}
            << QList<int>() << true;
        QTest::newRow("line breaks put in after")
            << QStringList{QStringLiteral("山川\nab\nαβ×\n日本語x")} << QList<int>{3, 3, 0, 8} << true;
        QTest::newRow("only empty lines") << QStringList{QStringLiteral("\n"), QStringLiteral("\n")} << QList<int>{1}
                                          << false;
        QTest::newRow("separators other than LF")
            << QStringList{QStringLiteral("山\u2029α\r\nβ\rγ\u2028δ"), QStringLiteral("\uFDD0川\uFDD1×")}
            << QList<int>{2} << true;
        QTest::newRow("empty") << QStringList() << QList<int>() << false;
    }

    void heldSpacingEndsAsSpacedAtEveryChange()
    {
        QFETCH(QStringList, pieces);
        QFETCH(QList<int>, breaksAt);
        QFETCH(bool, spaced);
        const std::unique_ptr<QTextDocument> held = cellDocument();
        const std::unique_ptr<QTextDocument> reference = cellDocument();
        auto* heldCells = static_cast<CellDocumentLayout*>(held->documentLayout());
        heldCells->HoldSpacing();
        for (QTextDocument* document : {held.get(), reference.get()}) {
            QTextCursor cursor(document);
            for (const QString& piece : pieces) {
                cursor.movePosition(QTextCursor::End);
                cursor.insertText(piece);
            }
            for (int at : breaksAt) {
                cursor.setPosition(at);
                cursor.insertText(QStringLiteral("\n"));
            }
        }
        const QStringList expected = cellRangesOf(*reference);
        QCOMPARE(expected.join(QString()).isEmpty(), !spaced);
        QVERIFY2(cellRangesOf(*held).join(QString()).isEmpty(), "nothing is spaced while the spacing is held");

        heldCells->SpaceWholeDocument();
        QCOMPARE(cellRangesOf(*held), expected);

        for (QTextDocument* document : {held.get(), reference.get()}) {
            QTextCursor cursor(document);
            cursor.insertText(QStringLiteral("川×"));
        }
        QCOMPARE(cellRangesOf(*held), cellRangesOf(*reference));
        QVERIFY(!cellRangesOf(*held).constFirst().isEmpty());
    }

    // A long line laid out in steps has the lines Qt gives it in one go,
    // and the view's size in lines counts them; goOn is asked on the way.
    void aLongLineLaidOutInStepsIsLaidOutAsQtDoes()
    {
        LongLineView view;
        QVERIFY(view.ShowAndChange());
        int asked = 0;
        QVERIFY(view.layout->LayOutInSteps(view.Long(), view.Width(), [&] {
            ++asked;
            return true;
        }, EveryLine));
        QVERIFY(asked > 1);
        const QStringList stepped = linesOf(view.Long());
        QVERIFY(stepped.size() > 1000);
        QCOMPARE(view.Long().lineCount(), stepped.size());
        QCOMPARE(int(view.layout->documentSize().height()), 1 + stepped.size());
        QCOMPARE(view.QtsLines(), stepped);
    }

    // goOn saying no leaves the line without lines, to be laid out whole
    // when it is next needed.
    void aStopLeavesTheLineWithoutLines()
    {
        LongLineView view;
        QVERIFY(view.ShowAndChange());
        QVERIFY(!view.layout->LayOutInSteps(view.Long(), view.Width(), [] { return false; }, EveryLine));
        QCOMPARE(view.Long().layout()->lineCount(), 0);
        view.layout->blockBoundingRect(view.Long());
        const QStringList lines = linesOf(view.Long());
        QVERIFY(lines.size() > 1000);
        QCOMPARE(view.QtsLines(), lines);
    }

    // What may happen while goOn lets events in: a view asks for the line's
    // rectangle (it paints), a change reaches the line or lies before it,
    // the view's width changes.
    void theLineMeanwhile_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::newRow("a view asks for its rectangle") << "rectangle";
        QTest::newRow("a change inside the line") << "inside";
        QTest::newRow("a change on the line before") << "before";
        QTest::newRow("the line joined to the one before") << "join";
        QTest::newRow("the whole text removed") << "remove";
        QTest::newRow("the view made narrower") << "narrower";
    }

    void theLineMeanwhile()
    {
        QFETCH(QString, meanwhile);
        LongLineView view;
        QVERIFY(view.ShowAndChange());
        QTextDocument* document = view.view.document();
        const QTextBlock line = view.Long();
        bool done = false;
        QRectF asked;
        QVERIFY(view.layout->LayOutInSteps(line, view.Width(), [&] {
            if (done)
                return true;
            done = true;
            QTextCursor cursor(document);
            if (meanwhile == "rectangle") {
                asked = view.layout->blockBoundingRect(line);
            } else if (meanwhile == "inside") {
                cursor.setPosition(line.position() + 100);
                cursor.insertText(QStringLiteral("山"));
            } else if (meanwhile == "before") {
                cursor.insertText(QStringLiteral("more "));
            } else if (meanwhile == "join") {
                cursor.setPosition(line.position());
                cursor.deletePreviousChar();
            } else if (meanwhile == "narrower") {
                view.view.resize(300, 300);
            } else {
                cursor.select(QTextCursor::Document);
                cursor.removeSelectedText();
            }
            return true;
        }, EveryLine));
        QVERIFY(done);
        // Whatever stands is laid out as Qt lays it out, to its end.
        const QTextBlock last = document->lastBlock();
        const QRectF rect = view.layout->blockBoundingRect(last);
        const QStringList lines = linesOf(last);
        QVERIFY(!lines.isEmpty());
        const QTextLine end = last.layout()->lineAt(last.layout()->lineCount() - 1);
        QCOMPARE(end.textStart() + end.textLength(), last.length() - 1);
        if (meanwhile == "rectangle")
            QCOMPARE(asked, rect);
        QCOMPARE(view.QtsLines(), lines);
    }

    // Lines of another width than Qt's are never made: the line is laid
    // out whole, as Qt lays it out, without a step.
    void anotherWidthIsLaidOutWhole()
    {
        LongLineView view;
        QVERIFY(view.ShowAndChange());
        int asked = 0;
        QVERIFY(view.layout->LayOutInSteps(view.Long(), view.Width() - 50, [&] {
            ++asked;
            return true;
        }, EveryLine));
        QCOMPARE(asked, 0);
        const QStringList lines = linesOf(view.Long());
        QVERIFY(lines.size() > 1000);
        QCOMPARE(view.QtsLines(), lines);
    }

    // A change inside a long line clears its lines instead of laying it out
    // again at once; a short one is laid out as it comes.
    void aChangedLongLineIsLaidOutWhenNeeded()
    {
        LongLineView view;
        QVERIFY(view.ShowAndChange());
        QTextCursor cursor(view.view.document());
        cursor.beginEditBlock();
        cursor.insertText(QStringLiteral("x"));
        cursor.endEditBlock();
        QVERIFY(view.view.document()->firstBlock().layout()->lineCount() > 0);
        QCOMPARE(view.Long().layout()->lineCount(), 0);
    }

    // After the installation, a change is laid out as it comes.
    void anEditIsLaidOutAtOnce()
    {
        std::unique_ptr<QTextDocument> document(built(QStringLiteral("abc")));
        QTextCursor cursor(document.get());
        cursor.insertText(QStringLiteral("x"));
        const QTextLayout* layout = document->firstBlock().layout();
        QCOMPARE(layout->lineCount(), 1);
        QCOMPARE(layout->lineAt(0).textLength(), 4);
    }
};

QTEST_MAIN(TestCellDocumentLayout)
#include "tst_celldocumentlayout.moc"
