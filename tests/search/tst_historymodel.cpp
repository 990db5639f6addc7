// The history filter rule, learning, the row model and the safe file names
// of history names.

#include "search/historyfilter.h"
#include "search/historyname.h"
#include "search/inputtablemodel.h"
#include "search/tableview.h"

#include <QSignalSpy>
#include <QtTest>

class TestHistoryModel : public QObject
{
    Q_OBJECT

private slots:
    void filter_data();
    void filter();
    void learn_data();
    void learn();
    void modelRows();
    void removeOneRow();
    void viewReportsCurrentRow();
    void fileNames_data();
    void fileNames();
};

void TestHistoryModel::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<bool>("contains");
    QTest::addColumn<QStringList>("shown");
    // Only the text left of the cursor filters. At position 0 that is empty, so everything is
    // shown although no entry contains "zz".
    QTest::newRow("cursor at start shows all") << "zz" << 0 << true << false << QStringList{"abc", "xbc", "Abd", "ab", "a"};
    QTest::newRow("prefix ignoring case") << "a" << 1 << true << false << QStringList{"abc", "Abd", "ab", "a"};
    QTest::newRow("prefix ab") << "ab" << 2 << true << false << QStringList{"abc", "Abd", "ab"};
    QTest::newRow("case sensitive") << "Ab" << 2 << false << false << QStringList{"Abd"};
    QTest::newRow("contains") << "bc" << 2 << true << true << QStringList{"abc", "xbc"};
    // With the cursor at 1 the filter is "a"; the whole text "abz" would match nothing.
    QTest::newRow("only left of cursor") << "abz" << 1 << true << false << QStringList{"abc", "Abd", "ab", "a"};
    QTest::newRow("no match") << "q" << 1 << true << true << QStringList{};
}

void TestHistoryModel::filter()
{
    QFETCH(QString, text);
    QFETCH(int, cursor);
    QFETCH(bool, ignoreCase);
    QFETCH(bool, contains);
    QFETCH(QStringList, shown);
    const QStringList history{"abc", "xbc", "Abd", "ab", "a"};
    QStringList got;
    // filterHistory returns positions in the history, in history order, and not the texts, so they
    // are mapped back before comparing.
    for (int i : filterHistory(history, text, cursor, HistoryFilter{ignoreCase, contains}))
        got << history.at(i);
    QCOMPARE(got, shown);
}

void TestHistoryModel::learn_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("max");
    QTest::addColumn<QStringList>("learned");
    // The text is trimmed before the comparison, so " a " finds the old "a" and moves it to the
    // front instead of adding a second one.
    QTest::newRow("trimmed to front") << QStringList{"b", "a", "c"} << " a " << 50 << QStringList{"a", "b", "c"};
    // The limit applies after the new entry is put in: d, a, b, c is cut to three and the last one
    // falls out.
    QTest::newRow("max") << QStringList{"a", "b", "c"} << "d" << 3 << QStringList{"d", "a", "b"};
    QTest::newRow("blank dropped") << QStringList{"a", " ", "b"} << "c" << 50 << QStringList{"c", "a", "b"};
    QTest::newRow("blank text") << QStringList{"a"} << "  " << 50 << QStringList{"a"};
    // Even a limit of zero does not drop the entry that was just learned.
    QTest::newRow("max zero keeps new") << QStringList{"a"} << "b" << 0 << QStringList{"b"};
}

void TestHistoryModel::learn()
{
    QFETCH(QStringList, history);
    QFETCH(QString, text);
    QFETCH(int, max);
    QFETCH(QStringList, learned);
    QCOMPARE(learnHistory(history, text, max), learned);
}

void TestHistoryModel::modelRows()
{
    QStringList list{"one", "two", "three"};
    InputTableModel model;
    // The list goes in by address and is declared before the model, so it outlives it.
    model.setList(&list);
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.data(model.index(0, 0)).isValid());
    // A row holds a position in the list, not a text: row 0 points at entry 2, "three".
    // setRowCount then gives the number of rows appended.
    model.appendRow(2);
    model.appendRow(0);
    model.setRowCount(2);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QString("three"));
    QCOMPARE(model.data(model.index(1, 0)).toString(), QString("one"));
    // Text is returned for the display role, which is the default argument, but not for the edit
    // role.
    QVERIFY(!model.data(model.index(0, 0), Qt::EditRole).isValid());
    // Row 2 is one past the last row, so the removal is refused and the count stays.
    QVERIFY(!model.removeRows(2, 1));
    QCOMPARE(model.rowCount(), 2);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    model.clearRows();
    QCOMPARE(model.rowCount(), 0);
    // Both rows go in a single removal signal, so an attached view updates once.
    QCOMPARE(removed.count(), 1);
}

void TestHistoryModel::removeOneRow()
{
    QStringList list{"a", "b", "c", "d", "e"};
    InputTableModel model;
    model.setList(&list);
    for (int i = 0; i < 5; ++i)
        model.appendRow(i);
    model.setRowCount(5);
    QVERIFY(model.removeOneRow(1));
    QCOMPARE(model.rowCount(), 4);
    // The rows after the removed one still show their own entries.
    QCOMPARE(model.data(model.index(1, 0)).toString(), QString("c"));
    InputTableModel single;
    single.setList(&list);
    single.appendRow(0);
    single.setRowCount(1);
    // False does not mean that the removal failed: the row is gone, but no row is left. Above,
    // with four rows remaining, the result was true.
    QVERIFY(!single.removeOneRow(0));
    QCOMPARE(single.rowCount(), 0);
}

void TestHistoryModel::viewReportsCurrentRow()
{
    QStringList list{"a", "b", "c"};
    InputTableModel model;
    model.setList(&list);
    for (int i = 0; i < 3; ++i)
        model.appendRow(i);
    model.setRowCount(3);
    TableView view;
    view.setModel(&model);
    QSignalSpy spy(&view, &TableView::CurrentChanged);
    view.setCurrentIndex(model.index(1, 0));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QModelIndex>().row(), 1);
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(0).value<QModelIndex>().row(), 2);
    // The signal carries the new index first and the previous one second.
    QCOMPARE(spy.at(1).at(1).value<QModelIndex>().row(), 1);
}

void TestHistoryModel::fileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::newRow("plain") << "Insert-Word" << "Insert-Word";
    QTest::newRow("underscore") << "my_list2" << "my_list2";
    // Letters, digits, "-" and "_" stay as they are; the dots and separators in these rows become
    // "%" and two upper-case hex digits. "../x" turns into %2E%2E%2Fx, which is a plain file name
    // and no step to the parent folder.
    QTest::newRow("parent folder") << "../x" << "%2E%2E%2Fx";
    QTest::newRow("absolute") << "/etc/passwd" << "%2Fetc%2Fpasswd";
    QTest::newRow("backslash") << "a\\b" << "a%5Cb";
}

void TestHistoryModel::fileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QCOMPARE(historyFileName(name), file);
    QVERIFY(!historyFileName(name).contains('/'));
}

// The view test creates a real widget, so this needs the full application object and not the
// guiless main of the grep tests.
QTEST_MAIN(TestHistoryModel)
#include "tst_historymodel.moc"
