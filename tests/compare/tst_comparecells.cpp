// The compare panes draw every character in the cells their columns give
// it, in the pane's first document, in a document of a compare run and in
// the line view under the panes.

#include "common/cellrows.h"
#include "compare/comparecolumns.h"
#include "compare/compareeditor.h"
#include "compare/comparelineeditor.h"
#include "comparetestenv.h"

#include <QTextCursor>
#include <QtTest>

#include <memory>

class TestCompareCells : public QObject
{
    Q_OBJECT

private slots:
    void init() { m_env = std::make_unique<CompareTestEnv>(); }
    void cleanup() { m_env.reset(); }

    void paneDrawsEveryCharacterInItsCells_data() { addCellRows(); }
    void paneDrawsEveryCharacterInItsCells()
    {
        QFETCH(QString, prefix);
        QFETCH(int, cells);
        const QString text = prefix + QStringLiteral("|x");
        CompareEditor pane;
        pane.setPlainText(text);
        expectCells(&pane, prefix, cells);
        QCOMPARE(CompareColumns::columnAt(text, prefix.size(), 4), cells + 1);

        QTextDocument* next = pane.NewDocument();
        next->moveToThread(pane.thread());
        QTextCursor(next).insertText(text);
        pane.AdoptDocument(next);
        expectCells(&pane, prefix, cells);
    }

    void lineViewDrawsEveryCharacterInItsCells_data() { addCellRows(); }
    void lineViewDrawsEveryCharacterInItsCells()
    {
        QFETCH(QString, prefix);
        QFETCH(int, cells);
        CompareLineEditor view;
        view.ShowLine(prefix + QStringLiteral("|x"), {});
        expectCells(&view, prefix, cells);
    }

private:
    std::unique_ptr<CompareTestEnv> m_env;
};

QTEST_MAIN(TestCompareCells)
#include "tst_comparecells.moc"
