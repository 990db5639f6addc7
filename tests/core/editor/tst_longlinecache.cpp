#include "common/editorfixture.h"
#include "core/editor/documentbuilder.h"
#include "core/editor/longlinecache.h"

#include <QTextDocument>
#include <QTextLayout>

// Long lines keep their laid-out text, so that a repaint does not shape
// them again; a line too long to be shown unwrapped wraps the view, broken
// anywhere.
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

    void wrapping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wrapSetting");
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<bool>("anywhere");
        QTest::newRow("short lines") << QString("a\nb") << false << false << false;
        QTest::newRow("long line") << line(LongLineCache::kWrapLine) << false << false << false;
        QTest::newRow("overlong line") << "a\n" + line(LongLineCache::kWrapLine + 1) << false << true << true;
        QTest::newRow("wrap setting") << QString("a\nb") << true << true << false;
        QTest::newRow("overlong line, wrap setting")
            << line(LongLineCache::kWrapLine + 1) << true << true << true;
    }

    // An overlong line is broken anywhere: at word boundaries, a line
    // without a space is searched to its end for every visual line.
    void wrapping()
    {
        QFETCH(QString, text);
        QFETCH(bool, wrapSetting);
        QFETCH(bool, wrapped);
        QFETCH(bool, anywhere);
        Editor e;
        Settings::Instance()->linewrap = wrapSetting;
        e->ApplyLineWrapMode();
        e->AdoptDocument(DocumentBuilder::Build(text, nullptr));
        QCOMPARE(e->lineWrapMode(), wrapped ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        const QTextOption::WrapMode shownMode = !wrapped ? QTextOption::NoWrap
            : anywhere                                   ? QTextOption::WrapAnywhere
                                                         : QTextOption::WrapAtWordBoundaryOrAnywhere;
        QCOMPARE(e->document()->defaultTextOption().wrapMode(), shownMode);
    }

    void anOverlongLineTypedInWrapsEveryView()
    {
        Editor e;
        TextEdit second(e->GetHighlighter());
        second.ShareDocument(e->document());
        e->setPlainText("a\nb");
        QCOMPARE(e->lineWrapMode(), QPlainTextEdit::NoWrap);
        QTextCursor cursor(e->document()->findBlockByNumber(1));
        cursor.insertText(line(LongLineCache::kWrapLine + 1));
        QCOMPARE(e->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(second.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }

    void theWrapCommandKeepsAnOverlongLineWrapped()
    {
        Editor e;
        e->setPlainText(line(LongLineCache::kWrapLine + 1));
        Settings::Instance()->linewrap = false;
        e->ApplyLineWrapMode();
        QCOMPARE(e->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }
};

QTEST_MAIN(TestLongLineCache)
#include "tst_longlinecache.moc"
