#pragma once

// The command-key list of the options dialog as a table: one row per shown
// command with its name, function-key short name and shortcut. The dialog
// owns the records and decides which of them are shown (its filter); the
// model shows the records whose positions stand in its row index.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVector>

#include <memory>

class QStandardItem;

// One row of the key list.
struct CmdKeyRecord {
    QString command;    // the action's object name, such as "openAct"
    QString shortName;  // function-key short name
    QString shortcut;   // portable key text ("Ctrl+S"); empty for none
};

class CmdKeyTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { CommandColumn = 0, ShortNameColumn = 1, ShortcutColumn = 2 };

    // records stays the caller's and must outlive the model.
    explicit CmdKeyTableModel(QList<CmdKeyRecord>* records, QObject* parent = nullptr);
    ~CmdKeyTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Takes shown rows out of the view (the records stay in the list).
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    // The shown text of a cell in one reused item that the model keeps;
    // the next call overwrites it. Empty text for a cell without data.
    QStandardItem* itemAt(int row, int column);

    // Takes every shown row out of the view and empties the row index.
    bool removeAllRows(const QModelIndex& parent = QModelIndex());
    // Shows rows 0 to n - 1 through the first n entries of the row index,
    // which the caller has filled; 0 shows nothing and empties the index.
    void setFilteredRowCount(int n);

    // For shown row r, the position of its record in the list. The filter
    // empties it, calls removeAllRows, appends the positions of the records
    // to show and then calls setFilteredRowCount with their number.
    QVector<int>& rowIndex() { return m_rowIndex; }
    const QVector<int>& rowIndex() const { return m_rowIndex; }

private:
    const CmdKeyRecord* recordAt(int row) const;

    QList<CmdKeyRecord>* m_records;
    QVector<int> m_rowIndex;
    std::unique_ptr<QStandardItem> m_item;
    int m_filteredCount = 0;
};
