// What the views draw and what the columns count agree: every character is
// drawn in the cells the width rule gives it, whatever the font's own
// glyph width, in the editor, its small view and any plain layout of a
// line; colours and a new font keep it so.

#include "core/editor/cellspacing.h"

#include "common/cellrows.h"
#include "common/editorfixture.h"
#include "core/editor/celldocumentlayout.h"
#include "core/text/findpattern.h"
#include "core/syntax/highlighter.h"
#include "core/widgets/layoutedit.h"

#include <algorithm>


class TestCellSpacing : public QObject
{
    Q_OBJECT

private slots:
    void editorDrawsEveryCharacterInItsCells_data() { addCellRows(); }
    void editorDrawsEveryCharacterInItsCells()
    {
        QFETCH(QString, prefix);
        QFETCH(int, cells);
        EditorHarness h;
        h.edit->setPlainText(prefix + QStringLiteral("|x\nnext line"));
        expectCells(h.edit.get(), prefix, cells);
        // The cursor's column is where the cursor is drawn.
        QTextCursor cursor(h.edit->document());
        cursor.setPosition(prefix.size());
        QCOMPARE(h.edit->GetCursorDisplayColumn(cursor), cells + 1);
    }

    void smallViewDrawsEveryCharacterInItsCells_data() { addCellRows(); }
    void smallViewDrawsEveryCharacterInItsCells()
    {
        QFETCH(QString, prefix);
        QFETCH(int, cells);
        EditorHarness h;
        h.edit->setPlainText(prefix + QStringLiteral("|x"));
        LayoutEdit view(h.edit.get());
        view.CopyText(h.edit->document());
        expectCells(&view, prefix, cells);
    }

    // A line break put in before a line, which leaves the line a block of
    // its own anew, keeps its characters in their cells.
    void aLinePushedDownKeepsItsCells_data() { addCellRows(); }
    void aLinePushedDownKeepsItsCells()
    {
        QFETCH(QString, prefix);
        QFETCH(int, cells);
        EditorHarness h;
        h.edit->setPlainText(prefix + QStringLiteral("|x"));
        expectCells(h.edit.get(), prefix, cells);
        QTextCursor cursor(h.edit->document());
        cursor.insertText(QStringLiteral("\n"));
        expectCells(h.edit.get(), prefix, cells, h.edit->document()->findBlockByNumber(1));
    }

    // Typed into, coloured by a find word and shown in a larger font, a
    // line keeps its characters in their cells.
    void cellsSurviveEditsColoursAndFonts()
    {
        EditorHarness h;
        h.edit->setPlainText(QStringLiteral("ab\n"));
        QTextCursor cursor(h.edit->document());
        cursor.setPosition(2);
        cursor.insertText(QStringLiteral("αβγ|"));
        const QString prefix = QStringLiteral("abαβγ");
        expectCells(h.edit.get(), prefix, 8);

        h.edit->SetLanguage(QStringLiteral("txt"), QString());
        h.edit->SetFindWord(FindPattern(QStringLiteral("β"), FindOptions()));
        h.edit->GetHighlighter()->RehighlightAll();
        const QVector<QTextLayout::FormatRange> formats = h.edit->document()->firstBlock().layout()->formats();
        QVERIFY2(std::any_of(formats.cbegin(), formats.cend(),
                     [](const QTextLayout::FormatRange& r) { return !CellSpacing::IsCellFormat(r.format); }),
            "the find word is coloured");
        expectCells(h.edit.get(), prefix, 8);

        QFont larger = h.edit->document()->defaultFont();
        larger.setPointSizeF(larger.pointSizeF() * 2);
        h.edit->document()->setDefaultFont(larger);
        expectCells(h.edit.get(), prefix, 8);
    }

    // Text being composed stands in the line's layout before the spaced
    // characters: their spacing moves along with them.
    void cellsStayWhileComposing_data()
    {
        QTest::addColumn<QString>("composing");
        QTest::addColumn<int>("cells");
        QTest::newRow("ASCII") << QStringLiteral("x") << 1;
        QTest::newRow("hiragana") << QStringLiteral("あい") << 4;
    }
    void cellsStayWhileComposing()
    {
        QFETCH(QString, composing);
        QFETCH(int, cells);
        EditorHarness h;
        h.edit->setPlainText(QStringLiteral("αβγab"));
        QInputMethodEvent event(composing, {});
        QApplication::sendEvent(h.edit.get(), &event);
        QCOMPARE(h.edit->document()->firstBlock().layout()->preeditAreaText(), composing);
        const qreal cell = cellOf(h.edit->document()->defaultFont());
        // The spaced characters start after the composed text, and end
        // after their own cells.
        QVERIFY(qAbs(xInFirstLine(h.edit.get(), composing.size()) - cells * cell) < 0.5);
        expectCells(h.edit.get(), composing + QStringLiteral("αβγ"), cells + 6);
    }

    // A text whose characters all take the cells the font gives them needs
    // no formats; a line laid out with the formats of its own puts each
    // character at its cells.
    void formatsOfALine_data() { addCellRows(); }
    void formatsOfALine()
    {
        QFETCH(QString, prefix);
        QFETCH(int, cells);
        EditorSettings settings;
        const QFont font = h_font();
        const CellSpacing spacing(font, CharType::WidthRule::Display);
        QVERIFY(spacing.Formats(QStringLiteral("plain ASCII text")).isEmpty());
        // Greek takes two cells by the rule and one in most monospaced fonts;
        // a font that draws it in two cells of its own leaves the formats
        // below unexercised, and a pass would show nothing.
        if (spacing.Formats(QStringLiteral("αβγ")).isEmpty())
            QSKIP("the test font draws Greek in its cells already: no spacing to check");
        const QString text = prefix + QStringLiteral("|x");
        QTextLayout layout(text, font);
        layout.setFormats(spacing.Formats(text));
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        QVERIFY(qAbs(line.cursorToX(prefix.size()) - cells * cellOf(font)) < 0.5);
    }

    // A tab goes to its tab stop, whatever stands before it: no spacing
    // run covers it, in any font, even where its glyph is no cell wide.
    void tabsTakeNoSpacing_data() { addCellRows(); }
    void tabsTakeNoSpacing()
    {
        QFETCH(QString, prefix);
        EditorSettings settings;
        const CellSpacing spacing(h_font(), CharType::WidthRule::Display);
        const QString text = prefix + QStringLiteral("\t\t|x");
        for (int tab : {prefix.size(), prefix.size() + 1}) {
            for (const QTextLayout::FormatRange& range : spacing.Formats(text))
                QVERIFY2(tab < range.start || tab >= range.start + range.length,
                    qPrintable(QStringLiteral("tab %1 in a run of %2 from %3").arg(tab).arg(range.length).arg(range.start)));
        }
    }

private:
    static QFont h_font()
    {
        TextEdit edit;
        return edit.document()->defaultFont();
    }
};

QTEST_MAIN(TestCellSpacing)
#include "tst_cellspacing.moc"
