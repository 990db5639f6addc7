// The cell layout of a built document: what it lays out when it is
// installed, and that a view that takes the document then shows it whole.

#include "common/cellrows.h"
#include "core/editor/celldocumentlayout.h"
#include "core/editor/documentbuilder.h"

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
