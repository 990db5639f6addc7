// Every walk over display columns counts a line as the editor does: each
// character (a surrogate pair is one) in the cells of the width rule, tabs
// to the next tab stop. A tab after three characters of each range lands
// where the editor's columns put it, in tab and space conversion, print,
// the compare panes, the grep result view and reshaping's head width.

#include "common/cellrows.h"
#include "common/testenv.h"
#include "compare/comparecolumns.h"
#include "core/editor/reshaper.h"
#include "core/editor/tabspaceconvert.h"
#include "core/settings/settings.h"
#include "core/text/displaycolumn.h"
#include "print/printtemplate.h"
#include "search/grepeditor.h"
#include "tools/linetools.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include <memory>

namespace {

const int TabWidth = 4;

QString lineOf(const QString& prefix)
{
    return prefix + QStringLiteral("\tx");
}

// The line with its tab turned into the spaces up to the editor's tab stop.
QString expanded(const QString& prefix, int cells)
{
    return prefix + QString(columnAfterTab(cells) - 1 - cells, QLatin1Char(' ')) + QLatin1Char('x');
}

}  // namespace

class TestColumnWalkers : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_dir = std::make_unique<TestAppDir>();
        Settings::Instance()->Load();
        Settings::Instance()->tabcolm = TabWidth;
    }

    void editorColumns_data() { addCellRows(); }
    void editorColumns()
    {
        QFETCH(QString, prefix);
        QFETCH(int, cells);
        const QString line = lineOf(prefix);
        QCOMPARE(DisplayColumn::At(line, 0, prefix.size(), TabWidth), cells + 1);
        QCOMPARE(DisplayColumn::At(line, 0, line.size() - 1, TabWidth), columnAfterTab(cells));
    }

    void tabToSpaceKeepsTheEditorsColumn_data() { addCellRows(); }
    void tabToSpaceKeepsTheEditorsColumn()
    {
        QFETCH(QString, prefix);
        QFETCH(int, cells);
        QCOMPARE(TabSpace::TabToSpcLine(lineOf(prefix), TabWidth), expanded(prefix, cells));
    }

    void spaceToTabKeepsTheEditorsColumn_data() { addCellRows(); }
    void spaceToTabKeepsTheEditorsColumn()
    {
        QFETCH(QString, prefix);
        QFETCH(int, cells);
        // A run of at least a tab's width of spaces ends on a tab stop.
        const QString spaced = prefix + QString(TabWidth, QLatin1Char(' ')) + expanded(prefix, cells).mid(prefix.size());
        const QString converted = TabSpace::SpcToTabLine(spaced, TabWidth);
        QCOMPARE(DisplayColumn::At(converted, 0, converted.size() - 1, TabWidth),
            DisplayColumn::At(spaced, 0, spaced.size() - 1, TabWidth));
        QVERIFY(converted.contains(QLatin1Char('\t')));
    }

    void printExpandsTabsToTheEditorsColumn_data() { addCellRows(); }
    void printExpandsTabsToTheEditorsColumn()
    {
        QFETCH(QString, prefix);
        QFETCH(int, cells);
        QCOMPARE(PrintTemplate::expandTabs(lineOf(prefix), TabWidth), expanded(prefix, cells));
    }

    void comparePaneColumns_data() { addCellRows(); }
    void comparePaneColumns()
    {
        QFETCH(QString, prefix);
        QFETCH(int, cells);
        const QString line = lineOf(prefix);
        QCOMPARE(CompareColumns::columnAt(line, line.size() - 1, TabWidth), columnAfterTab(cells));
        QCOMPARE(CompareColumns::columnAt(line, prefix.size(), TabWidth), cells + 1);

        QTextDocument document(line);
        QTextCursor cursor(&document);
        QVERIFY(CompareColumns::moveToColumn(cursor, columnAfterTab(cells), TabWidth));
        QCOMPARE(cursor.positionInBlock(), line.size() - 1);
        QVERIFY(CompareColumns::moveToColumn(cursor, cells + 1, TabWidth));
        QCOMPARE(cursor.positionInBlock(), prefix.size());
        // Inside the tab's cells the cursor stays before the tab.
        QVERIFY(CompareColumns::moveToColumn(cursor, columnAfterTab(cells) - 1, TabWidth));
        QCOMPARE(cursor.positionInBlock(), prefix.size());
        QVERIFY(!CompareColumns::moveToColumn(cursor, columnAfterTab(cells) + 5, TabWidth));
    }

    void grepResultColumns_data() { addCellRows(); }
    void grepResultColumns()
    {
        QFETCH(QString, prefix);
        QFETCH(int, cells);
        GrepEditor view(true);
        view.setPlainText(lineOf(prefix));
        QTextCursor cursor(view.document());
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.movePosition(QTextCursor::Left);
        // Counted from 0.
        QCOMPARE(view.DisplayColumn(cursor), columnAfterTab(cells) - 1);
    }

    void reshapingHeadWidth_data() { addCellRows(); }
    void reshapingHeadWidth()
    {
        QFETCH(QString, prefix);
        QFETCH(int, cells);
        QCOMPARE(Reshaper::HeadWidth(prefix, TabWidth), cells);
    }

    void lineToolKeyColumns_data() { addCellRows(); }
    void lineToolKeyColumns()
    {
        QFETCH(QString, prefix);
        QFETCH(int, cells);
        QCOMPARE(LineTools::ColumnToIndex(prefix + QStringLiteral("xy"), cells), prefix.size());
        QCOMPARE(LineTools::ColumnToIndex(prefix + QStringLiteral("xy"), cells + 1), prefix.size() + 1);
    }

private:
    std::unique_ptr<TestAppDir> m_dir;
};

QTEST_MAIN(TestColumnWalkers)
#include "tst_columnwalkers.moc"
