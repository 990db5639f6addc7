#include "core/editor/markglyph.h"

#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

// The whitespace marks: the glyph a mark is drawn with, and which tabs and
// ideographic spaces of a line lie in view.
class TestMarkGlyph : public QObject
{
    Q_OBJECT

private:
    // The blanks found on the first line of the editor's first block, as
    // "index:t" (tab) or "index:s" (ideographic space).
    static QStringList blanks(QPlainTextEdit& edit, qreal left, int width, bool tabs = true, bool spaces = true)
    {
        const QTextBlock block = edit.document()->firstBlock();
        const QTextLine line = block.layout()->lineAt(0);
        QStringList found;
        forEachBlankInView(block, line, left, width, tabs, spaces,
            [&found](int i, bool tab) { found << QString("%1:%2").arg(i).arg(tab ? 't' : 's'); });
        return found;
    }

private slots:
    void markFallsBackToAPlainArrow()
    {
        const QFontMetrics metrics(QFont("monospace"));
        const QChar tab = visibleMark(0xFFEB, metrics);
        QVERIFY(tab == QChar(0xFFEB) || tab == QChar(0x2192));
        QVERIFY(metrics.inFont(tab) || tab == QChar(0xFFEB));
        // Marks that are no half-width arrow are used as they are.
        QCOMPARE(visibleMark(0x21B5, metrics), QChar(0x21B5));
        QCOMPARE(visibleMark(0x10000 + 'x', metrics), QChar('x'));
    }

    void blanksOfAShortLine()
    {
        QPlainTextEdit edit;
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.resize(600, 200);
        edit.setPlainText(QString::fromUtf8("a\tb\u3000c\t"));
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        QCOMPARE(blanks(edit, 0, 600), (QStringList{"1:t", "3:s", "5:t"}));
        QCOMPARE(blanks(edit, 0, 600, false, true), QStringList{"3:s"});
        QCOMPARE(blanks(edit, 0, 600, true, false), (QStringList{"1:t", "5:t"}));
        QVERIFY(blanks(edit, 0, 600, false, false).isEmpty());
    }

    // A long line is read only where it is in view: scrolled to its middle,
    // the blanks found are those near the middle, not those at its ends.
    void longLineIsReadOnlyInView()
    {
        QPlainTextEdit edit;
        edit.setLineWrapMode(QPlainTextEdit::NoWrap);
        edit.resize(300, 200);
        QString text(6000, 'x');
        for (const int i : {10, 3000, 3005, 5990})
            text[i] = '\t';
        text[3002] = QChar(0x3000);
        edit.setPlainText(text);
        edit.show();
        QVERIFY(QTest::qWaitForWindowExposed(&edit));
        const QTextLine line = edit.document()->firstBlock().layout()->lineAt(0);
        const qreal middle = line.cursorToX(2998);
        QCOMPARE(blanks(edit, -middle, 300), (QStringList{"3000:t", "3002:s", "3005:t"}));
        QCOMPARE(blanks(edit, 0, 300), QStringList{"10:t"});
    }
};

QTEST_MAIN(TestMarkGlyph)
#include "tst_markglyph.moc"
