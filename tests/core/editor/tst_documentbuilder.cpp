// A loaded text's document built away from the GUI thread and adopted by
// an editor: the same document setPlainText makes, and an editor that works
// with it as with its own.

#include "common/editorfixture.h"
#include "core/editor/documentbuilder.h"
#include "core/editor/documentrecord.h"
#include "core/syntax/highlighter.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <memory>

namespace {

// The blocks of a document, one text each.
QStringList blocks(const QTextDocument* document)
{
    QStringList texts;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        texts << b.text();
    return texts;
}

// Longer than one piece of the builder, with a CR LF pair right where a
// piece of exactly that size would end.
QString pairAtAPieceEnd()
{
    return QString((1 << 20) - 1, QLatin1Char('a')) + QStringLiteral("\r\nb\r\n") + QString(1000, QLatin1Char('c'));
}

}  // namespace

class TestDocumentBuilder : public QObject
{
    Q_OBJECT

private slots:
    void buildsWhatSetPlainTextMakes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("LF") << QStringLiteral("one\ntwo\n");
        QTest::newRow("CR LF") << QStringLiteral("one\r\ntwo\r\nthree");
        QTest::newRow("CR") << QStringLiteral("one\rtwo\r");
        QTest::newRow("mixed") << QStringLiteral("a\r\nb\nc\rd\u2029e");
        QTest::newRow("empty") << QString();
        QTest::newRow("Japanese") << QStringLiteral("日本語\r\n半角ｶﾅ\r\n");
        QTest::newRow("CR LF at a piece end") << pairAtAPieceEnd();
        QTest::newRow("many pieces") << (QString(60, QChar(0x884C)) + QLatin1Char('\n')).repeated(40000);
    }

    void buildsWhatSetPlainTextMakes()
    {
        QFETCH(QString, text);
        QTextDocument expected;
        expected.setPlainText(text);
        const std::unique_ptr<QTextDocument> built(DocumentBuilder::Build(text, nullptr));
        QCOMPARE(built->blockCount(), expected.blockCount());
        QCOMPARE(blocks(built.get()), blocks(&expected));
        QVERIFY(!built->isUndoRedoEnabled());
        QVERIFY(!built->isUndoAvailable());
    }

    void progressGrowsToTheEnd()
    {
        QVector<int> reported;
        const std::unique_ptr<QTextDocument> built(
            DocumentBuilder::Build((QString(63, QLatin1Char('x')) + QLatin1Char('\n')).repeated(50000),
                [&](int p) { reported << p; }));
        QVERIFY(reported.size() > 1);
        QVERIFY(std::is_sorted(reported.begin(), reported.end()));
        QCOMPARE(std::adjacent_find(reported.begin(), reported.end()), reported.end());
        QCOMPARE(reported.last(), 100);
    }

    // The thread hands the document over to the thread that started it.
    void threadHandsTheDocumentOver()
    {
        const QString text = (QString(63, QLatin1Char('y')) + QLatin1Char('\n')).repeated(20000);
        DocumentBuilder builder(text);
        QSignalSpy progress(&builder, &DocumentBuilder::progress);
        QSignalSpy finished(&builder, &QThread::finished);
        builder.start();
        QVERIFY(finished.wait(20000));
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toInt(), 100);
        const std::unique_ptr<QTextDocument> document(builder.TakeDocument());
        QVERIFY(document);
        QCOMPARE(document->thread(), QThread::currentThread());
        QCOMPARE(document->toPlainText(), text);
        QVERIFY(!builder.TakeDocument());
    }

    // The editor shows the built document with its own font and tab stops,
    // undoes edits to it, keeps its highlighter and its record on it.
    void editorAdoptsTheDocument()
    {
        EditorHarness e;
        installCLanguage(Settings::Instance());
        const QFont font = e->document()->defaultFont();
        const qreal tabStops = e->tabStopDistance();
        QPointer<QTextDocument> own = e->document();
        Highlighter* highlighter = e->GetHighlighter();

        QTextDocument* built = DocumentBuilder::Build(QStringLiteral("int a;\r\nb\r\n"), nullptr);
        e->AdoptDocument(built);
        QCOMPARE(e->document(), built);
        QCOMPARE(built->parent(), e.get());
        QVERIFY(own.isNull());
        QCOMPARE(e->toPlainText(), QStringLiteral("int a;\nb\n"));
        QCOMPARE(built->defaultFont(), font);
        QCOMPARE(e->tabStopDistance(), tabStops);
        QCOMPARE(e->GetHighlighter(), highlighter);

        e->SetFileName("/x/a.c");
        QCOMPARE(e->GetFileName(), QStringLiteral("/x/a.c"));
        QCOMPARE(e->Record()->Views(), QList<TextEdit*>{e.get()});
        QVERIFY(e->SetLanguage("c", QString()));
        const QTextBlock first = built->firstBlock();
        QVERIFY(!first.layout()->formats().isEmpty());
        QCOMPARE(first.layout()->formats().first().format.foreground().color(), e.settings->color_reservecolor);

        QVERIFY(!built->isUndoAvailable());
        QTextCursor cursor(built);
        cursor.movePosition(QTextCursor::End);
        cursor.insertText("z");
        QVERIFY(built->isUndoAvailable());
        e->undo();
        QCOMPARE(e->toPlainText(), QStringLiteral("int a;\nb\n"));
        QCOMPARE(e->document()->blockCount(), 3);
    }
};

QTEST_MAIN(TestDocumentBuilder)
#include "tst_documentbuilder.moc"
