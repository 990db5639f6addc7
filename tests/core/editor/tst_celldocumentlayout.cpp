// The cell layout of a built document: what it lays out when it is
// installed, and that a view that takes the document then shows it whole.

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
