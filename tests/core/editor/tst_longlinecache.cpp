/*
 * Checks which lines of an editor have their layout cached and when a line's length decides the
 * wrapping of the view. Two limits carry the tests: a line longer than kLongLine is cached, and
 * one longer than kWrapLine wraps the view even with the wrap setting off. Text reaches the editor
 * through setPlainText, through a QTextCursor or as an adopted document, and the limits have to
 * hold on each path. The wrap setting lives in the shared Settings instance, so tests change it
 * after building the harness and then call ApplyLineWrapMode.
 */
#include "common/editorfixture.h"
#include "core/editor/documentbuilder.h"
#include "core/editor/longlinecache.h"

#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

// Long lines keep their laid-out text, so that a repaint does not shape
// them again; a line too long to be shown unwrapped wraps the view, broken
// anywhere.
class TestLongLineCache : public QObject
{
    Q_OBJECT

private:
    // One unbroken word: with no space in it, a wrapped view can only cut it between letters.
    static QString line(int length) { return QString(length, QLatin1Char('x')); }

    // Starts with the wrap setting off, so a view that wraps does so because of its text, unless
    // the test turns the setting on.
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
        // The limit itself still counts as short; caching begins one character later.
        QTest::newRow("at the limit") << LongLineCache::kLongLine << false;
        QTest::newRow("past the limit") << LongLineCache::kLongLine + 1 << true;
    }

    void longLinesKeepTheirLayout()
    {
        QFETCH(int, length);
        QFETCH(bool, cached);
        Editor e;
        // The long line is block 1, between two short ones that must stay uncached whatever its
        // length.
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
        // The "b" already there makes the line kLongLine + 1 characters, just past the limit.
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
        // The document comes after the wrap mode was applied, so in the row with the setting off
        // the adoption itself has to switch the view to wrapping.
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
        // Both views show the same document, so text set through one is the text of the other.
        e->setPlainText("a\nb");
        QCOMPARE(e->lineWrapMode(), QPlainTextEdit::NoWrap);
        QTextCursor cursor(e->document()->findBlockByNumber(1));
        cursor.insertText(line(LongLineCache::kWrapLine + 1));
        QCOMPARE(e->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(second.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }

    // An edit that makes a line overlong wraps the view, and one that
    // changes the number of lines changes the margin, while the document's
    // layout has not heard of the edit yet: the view then stands as one given
    // the new text from the start, cursor shown.
    void aLineMadeOverlongInOneEditIsShownAsFromTheStart_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("every line joined") << 1200;
        QTest::newRow("one line grown") << 1;
    }

    void aLineMadeOverlongInOneEditIsShownAsFromTheStart()
    {
        QFETCH(int, lines);
        const QString result = line(LongLineCache::kWrapLine + 4000);
        QStringList text;
        for (int i = 0; i < lines; ++i)
            text << line(20);

        Editor e;
        e->resize(400, 300);
        e->show();
        e->setPlainText(text.join('\n'));
        e->moveCursor(QTextCursor::End);
        QTextCursor edit(e->document());
        edit.beginEditBlock();
        // The loop has no step: deleting the separator at the block's end pulls the next block
        // into this one, so the first block grows until none follows. With 20 letters at position
        // 0 the block's length is 21, and the separator sits at 20.
        for (QTextBlock block = e->document()->firstBlock(); block.next().isValid();) {
            edit.setPosition(block.position() + block.length() - 1);
            edit.deleteChar();
        }
        edit.movePosition(QTextCursor::End);
        edit.insertText(line(result.size() - 20 * lines));
        edit.endEditBlock();
        QCOMPARE(e->toPlainText(), result);

        Editor fresh;
        // Same size as the first editor, or the scroll ranges could not be compared.
        fresh->resize(400, 300);
        fresh->show();
        fresh->setPlainText(result);
        fresh->moveCursor(QTextCursor::End);

        QCOMPARE(e->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(e->viewport()->geometry(), fresh->viewport()->geometry());
        // Without a range to scroll, the comparisons below would hold trivially as 0 against 0.
        QVERIFY(fresh->verticalScrollBar()->maximum() > 0);
        QCOMPARE(e->verticalScrollBar()->maximum(), fresh->verticalScrollBar()->maximum());
        QCOMPARE(e->verticalScrollBar()->value(), fresh->verticalScrollBar()->value());
        QVERIFY(e->viewport()->rect().contains(e->cursorRect()));
    }

    void theWrapCommandKeepsAnOverlongLineWrapped()
    {
        Editor e;
        e->setPlainText(line(LongLineCache::kWrapLine + 1));
        Settings::Instance()->linewrap = false;
        // Applying the setting again has to look at the line lengths too, or switching it off
        // would unwrap the overlong line.
        e->ApplyLineWrapMode();
        QCOMPARE(e->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    }
};

QTEST_MAIN(TestLongLineCache)
#include "tst_longlinecache.moc"
