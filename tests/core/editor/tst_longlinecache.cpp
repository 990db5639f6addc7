#include "common/editorfixture.h"
#include "core/editor/documentbuilder.h"
#include "core/editor/longlinecache.h"

#include <QTextDocument>
#include <QTextLayout>

// Long lines keep their laid-out text, so that a repaint does not shape
// them again.
class TestLongLineCache : public QObject
{
    Q_OBJECT

private:
    static QString line(int length) { return QString(length, QLatin1Char('x')); }

    struct Editor : EditorHarness {
        Editor()
            : EditorHarness([](Settings* s) { s->linewrap = false; })
        {
        }
    };

private slots:
    void longLinesKeepTheirLayout_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("cached");
        QTest::newRow("short line") << 80 << false;
        QTest::newRow("at the limit") << LongLineCache::kLongLine << false;
        QTest::newRow("past the limit") << LongLineCache::kLongLine + 1 << true;
    }

    void longLinesKeepTheirLayout()
    {
        QFETCH(int, length);
        QFETCH(bool, cached);
        Editor e;
        e->setPlainText("a\n" + line(length) + "\nb");
        const QTextDocument* doc = e->document();
        QCOMPARE(LongLineCache::IsCached(doc->findBlockByNumber(1)), cached);
        QVERIFY(!LongLineCache::IsCached(doc->findBlockByNumber(0)));
        QVERIFY(!LongLineCache::IsCached(doc->findBlockByNumber(2)));
    }

    void aLineThatGrowsLongKeepsItsLayout()
    {
        Editor e;
        e->setPlainText("a\nb");
        QTextCursor cursor(e->document()->findBlockByNumber(1));
        cursor.insertText(line(LongLineCache::kLongLine));
        QVERIFY(LongLineCache::IsCached(e->document()->findBlockByNumber(1)));
        QVERIFY(!LongLineCache::IsCached(e->document()->findBlockByNumber(0)));
    }

    void anAdoptedDocumentKeepsTheLayoutOfItsLongLines()
    {
        Editor e;
        e->AdoptDocument(DocumentBuilder::Build("a\n" + line(LongLineCache::kLongLine + 1), nullptr));
        QVERIFY(LongLineCache::IsCached(e->document()->findBlockByNumber(1)));
    }

};

QTEST_MAIN(TestLongLineCache)
#include "tst_longlinecache.moc"
