/*
 * Tests a table model that shows a caller's list of key records through a separate index of record
 * positions. Callers fill rowIndex() with positions and then publish a row count with
 * setFilteredRowCount(); only published rows are shown, and data() and itemAt() follow row to
 * index entry to record. Most cases set up that state by hand, while the filter cases go through
 * applyFilter(), which repeats the full clear, remove, fill and publish sequence. A model tester
 * attached to several of the models checks the change signals as they are sent, and signal spies
 * check their counts and ranges.
 */
#include "dialogs/cmdkeytablemodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QStandardItem>
#include <QTableView>
#include <QtTest>

namespace {

// The tests name records by position, so the order matters: 4 is the user script that the filter
// leaves out, and 5 is the record with an empty shortcut. Inserting or moving a record shifts the
// expected values throughout.
QList<CmdKeyRecord> sampleRecords()
{
    return {
        {"copyAct", "Copy", "Ctrl+C"},
        {"findnextAct", "Next", "F3"},
        {"openAct", "Open", "Ctrl+O"},
        {"saveAct", "Save", "Ctrl+S"},
        {"userScriptAct01", "Script1", "Ctrl+1"},
        {"undoAct", "Undo", ""},
    };
}

// The command names of the shown rows, top to bottom.
QStringList shownCommands(const QAbstractItemModel& model)
{
    // Goes by rowCount() rather than the index size, so a comparison with the result checks the
    // published count and the row-to-record mapping together.
    QStringList names;
    for (int r = 0; r < model.rowCount(); ++r)
        names << model.data(model.index(r, 0)).toString();
    return names;
}

// The filter of the options dialog's key page, in its calling order.
void applyFilter(CmdKeyTableModel& model, const QList<CmdKeyRecord>& records, const QString& text)
{
    // At this point the old row count still stands with no entries behind it, so removeAllRows()
    // has to take its range from the count and not from the index.
    model.rowIndex().clear();
    model.removeAllRows();
    for (int i = 0; i < records.size(); ++i) {
        // Only the typed text ignores case. An empty text is contained in every command, so it
        // keeps all but the user scripts, and the entries appended are positions in records, not
        // row numbers.
        if (!records[i].command.contains("userScriptAct") && records[i].command.contains(text, Qt::CaseInsensitive))
            model.rowIndex().append(i);
    }
    // Published last, once every entry is in place, because views may read the cells as soon as
    // rows are announced.
    model.setFilteredRowCount(model.rowIndex().size());
}

}  // namespace

// QtTest runs each private slot as a test of its own. A slot ending in _data is not a test: it
// fills the table for the slot it is named after, which then runs once per row.
class TestCmdKeyTableModel : public QObject
{
    Q_OBJECT

private slots:
    void emptyModelHasNoRowsAndNoData()
    {
        QList<CmdKeyRecord> records = sampleRecords();
        CmdKeyTableModel model(&records);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 3);
        // Entries in the row index are not shown until their count is published.
        model.rowIndex() << 0 << 1;
        QCOMPARE(model.rowCount(), 0);
        for (int c = 0; c < 3; ++c)
            QVERIFY(model.data(model.index(0, c)).isNull());
    }

    void cellTexts_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("expected");
        QTest::newRow("command") << 0 << "saveAct";
        QTest::newRow("short name") << 1 << "Save";
        QTest::newRow("shortcut") << 2 << "Ctrl+S";
    }

    void cellTexts()
    {
        QFETCH(int, column);
        QFETCH(QString, expected);
        QList<CmdKeyRecord> records = sampleRecords();
        CmdKeyTableModel model(&records);
        // Row 0 maps to record 3, so a model that used the row number as the record position would
        // show copyAct here instead of saveAct.
        model.rowIndex() << 3 << 0;
        model.setFilteredRowCount(2);
        QCOMPARE(model.data(model.index(0, column)).toString(), expected);
        QCOMPARE(model.data(model.index(0, column), Qt::DisplayRole).toString(), expected);
        // Other roles must give a null value; text returned for the tooltip role, say, would pop
        // up over each cell.
        QVERIFY(model.data(model.index(0, column), Qt::EditRole).isNull());
        QVERIFY(model.data(model.index(0, column), Qt::ToolTipRole).isNull());
        QCOMPARE(model.itemAt(0, column)->text(), expected);
    }

    void headerTexts_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << 0 << QString::fromUtf8("内部キー");
        QTest::newRow("1") << 1 << QString::fromUtf8("ファンクションキー用略称");
        QTest::newRow("2") << 2 << QString::fromUtf8("ショートカットキー");
    }

    void headerTexts()
    {
        QFETCH(int, section);
        QFETCH(QString, expected);
        // The headers are expected even with an empty record list and no published rows.
        QList<CmdKeyRecord> records;
        CmdKeyTableModel model(&records);
        QCOMPARE(model.headerData(section, Qt::Horizontal).toString(), expected);
        QVERIFY(model.headerData(section, Qt::Vertical).isNull());
        QVERIFY(model.headerData(section, Qt::Horizontal, Qt::ToolTipRole).isNull());
    }

    // The filter's calling order; the tester checks every announcement
    // against the model's answers.
    void filterShowsRowsThroughTheIndex()
    {
        QList<CmdKeyRecord> records = sampleRecords();
        CmdKeyTableModel model(&records);
        // Attached before the first change, since the tester can only check signals sent while it
        // is listening.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        applyFilter(model, records, QString());
        // Record 4 is filtered out, so row 4 shows record 5, undoAct.
        QCOMPARE(shownCommands(model), QStringList({"copyAct", "findnextAct", "openAct", "saveAct", "undoAct"}));
        QCOMPARE(model.data(model.index(4, 2)).toString(), QString());

        applyFilter(model, records, "OPEN");
        QCOMPARE(shownCommands(model), QStringList({"openAct"}));
        QCOMPARE(model.data(model.index(0, 1)).toString(), QString("Open"));

        applyFilter(model, records, "nothing matches");
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.rowIndex().isEmpty());

        // Goes from no rows back to five. Each command ends in "Act", which the lower-case letter
        // matches because case is ignored.
        applyFilter(model, records, "a");
        QCOMPARE(shownCommands(model), QStringList({"copyAct", "findnextAct", "openAct", "saveAct", "undoAct"}));
    }

    void removeAllRowsAnnouncesTheShownRows_data()
    {
        QTest::addColumn<int>("shown");
        QTest::newRow("one row") << 1;
        QTest::newRow("several rows") << 4;
    }

    void removeAllRowsAnnouncesTheShownRows()
    {
        QFETCH(int, shown);
        QList<CmdKeyRecord> records = sampleRecords();
        CmdKeyTableModel model(&records);
        for (int i = 0; i < shown; ++i)
            model.rowIndex() << i;
        // Published before the spy exists, so the spy sees only what removeAllRows() sends.
        model.setFilteredRowCount(shown);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy removing(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
        // No row count can be -1, so the value stays recognisable if the lambda never runs.
        int rowsWhenAnnounced = -1;
        // Runs while the signal is being sent. Views still look up the old rows at that moment, so
        // the model must not lower its count before announcing the removal.
        connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [&] { rowsWhenAnnounced = model.rowCount(); });

        QVERIFY(model.removeAllRows());
        QCOMPARE(removing.count(), 1);
        // The signal carries parent, first and last, with last included: four shown rows are
        // announced as 0 to 3.
        QCOMPARE(removing.at(0).at(1).toInt(), 0);
        QCOMPARE(removing.at(0).at(2).toInt(), shown - 1);
        QCOMPARE(rowsWhenAnnounced, shown);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.rowIndex().isEmpty());

        // Nothing shown: nothing to announce.
        QVERIFY(model.removeAllRows());
        QCOMPARE(removing.count(), 1);
    }

    void removeRowsOutsideTheShownRowsChangesNothing_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("count");
        // Three rows are shown. Row 0 with count 5 and row 2 with count 2 both run past the end,
        // and a range that only partly fits is refused whole rather than cut short.
        QTest::newRow("past the end") << 0 << 5;
        QTest::newRow("last row and one more") << 2 << 2;
        QTest::newRow("negative row") << -1 << 1;
        QTest::newRow("no rows") << 1 << 0;
    }

    void removeRowsOutsideTheShownRowsChangesNothing()
    {
        QFETCH(int, row);
        QFETCH(int, count);
        QList<CmdKeyRecord> records = sampleRecords();
        CmdKeyTableModel model(&records);
        model.rowIndex() << 0 << 1 << 2;
        model.setFilteredRowCount(3);
        QSignalSpy removing(&model, &QAbstractItemModel::rowsAboutToBeRemoved);
        // Refusal is reported as false, unlike removeAllRows(), which returns true even when
        // nothing is shown.
        QVERIFY(!model.removeRows(row, count));
        QCOMPARE(removing.count(), 0);
        QCOMPARE(shownCommands(model), QStringList({"copyAct", "findnextAct", "openAct"}));
    }

    // Rows below a removed range move up with their records; the last
    // record is still shown, the removed ones are not.
    void removeRowsInTheMiddle()
    {
        QList<CmdKeyRecord> records = sampleRecords();
        CmdKeyTableModel model(&records);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Leaves out record 4, so the last row number and its record differ: row 4 shows record 5.
        model.rowIndex() << 0 << 1 << 2 << 3 << 5;
        model.setFilteredRowCount(5);

        // Takes out rows 1 and 2, that is entries 1 and 2 of the index, leaving 0, 3 and 5. The
        // entries are record positions and keep their values, because the record list does not
        // shrink.
        QVERIFY(model.removeRows(1, 2));
        QCOMPARE(shownCommands(model), QStringList({"copyAct", "saveAct", "undoAct"}));
        QCOMPARE(model.rowIndex(), QVector<int>({0, 3, 5}));
        QCOMPARE(model.itemAt(2, 2)->text(), QString());
        QCOMPARE(model.itemAt(1, 2)->text(), QString("Ctrl+S"));
        QCOMPARE(records.size(), 6);  // the list itself is the caller's
    }

    void setFilteredRowCount()
    {
        QList<CmdKeyRecord> records = sampleRecords();
        CmdKeyTableModel model(&records);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

        // Two entries published from an empty model must arrive as one insertion covering rows 0
        // to 1.
        model.rowIndex() << 2 << 3;
        model.setFilteredRowCount(2);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        QCOMPARE(inserted.at(0).at(2).toInt(), 1);
        QCOMPARE(shownCommands(model), QStringList({"openAct", "saveAct"}));

        // Publishing again while rows are shown keeps views in step.
        model.rowIndex() = {4, 5, 0};
        // Two rows are on show when the index is replaced, so the count changes to three and both
        // old rows come to name other records.
        model.setFilteredRowCount(3);
        QCOMPARE(shownCommands(model), QStringList({"userScriptAct01", "undoAct", "copyAct"}));

        // Publishing zero also empties the index, which still held three entries.
        model.setFilteredRowCount(0);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(model.rowIndex().isEmpty());
    }

    // An index entry naming no record, or fewer entries than published
    // rows, shows empty cells instead of reading past the list.
    void indexEntriesOutsideTheListShowNothing()
    {
        QList<CmdKeyRecord> records = sampleRecords();
        CmdKeyTableModel model(&records);
        // Four rows are published over three entries: row 1 names a position past the list, row 2
        // a negative one, and row 3 has no entry at all.
        model.rowIndex() << 1 << 99 << -1;
        model.setFilteredRowCount(4);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QString("findnextAct"));
        QVERIFY(model.data(model.index(1, 0)).isNull());
        QVERIFY(model.data(model.index(2, 0)).isNull());
        QVERIFY(model.data(model.index(3, 0)).isNull());
        // itemAt() still returns an item here, with empty text, so the result can be used without
        // a null check.
        QCOMPARE(model.itemAt(3, 1)->text(), QString());
    }

    // The item is the model's: one object, overwritten by each call.
    void itemAtReusesOneItem()
    {
        QList<CmdKeyRecord> records = sampleRecords();
        CmdKeyTableModel model(&records);
        model.rowIndex() << 0 << 1;
        model.setFilteredRowCount(2);
        QStandardItem* first = model.itemAt(0, 1);
        QCOMPARE(first->text(), QString("Copy"));
        QStandardItem* second = model.itemAt(1, 2);
        // Both pointers are the same, so first now reads "F3" too; a caller that needs a text
        // later must copy it before the next call.
        QCOMPARE(second, first);
        QCOMPARE(second->text(), QString("F3"));
        // Row 7 is past the two shown rows, and the text of the previous call must not linger in
        // the shared item.
        QCOMPARE(model.itemAt(7, 0)->text(), QString());
    }

    // The model behind a table view: edits of the caller's records show
    // after the filter runs again.
    void viewFollowsTheFilter()
    {
        QList<CmdKeyRecord> records = sampleRecords();
        CmdKeyTableModel model(&records);
        // Declared after the model, so the view is destroyed first and does not outlive what it
        // displays.
        QTableView view;
        view.setModel(&model);
        applyFilter(model, records, QString());
        QCOMPARE(view.model()->rowCount(), 5);
        // Changes the caller's own list. The model was given its address, so the new shortcut is
        // read without handing the records over again.
        records[0].shortcut = "Ctrl+Insert";
        applyFilter(model, records, "copy");
        QCOMPARE(view.model()->rowCount(), 1);
        QCOMPARE(view.model()->index(0, 2).data().toString(), QString("Ctrl+Insert"));
    }
};

// The view needs a full widget application, which this macro sets up. The moc include below is
// needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestCmdKeyTableModel)
#include "tst_cmdkeytablemodel.moc"
