#pragma once

// The rows of a history list shown in a keyword line or an input dialog.
// The model holds no strings: each row is an index into the owner's list.
// The owner rebuilds the rows in one sequence: clearRows, appendRow for each
// index, setRowCount with their number.

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

class InputTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit InputTableModel(QObject* parent = nullptr);

    // The owner's history list; it outlives the model.
    void setList(const QStringList* list) { m_list = list; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Removes the rows from the views and from the row map.
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    bool clearRows();
    void appendRow(int historyIndex) { m_rowMap.append(historyIndex); }
    void setRowCount(int n);
    // Removes one row; with exactly one row left clears the model and
    // returns false.
    bool removeOneRow(int row);
    // The history index of a row, -1 for none.
    int historyIndex(int row) const { return row >= 0 && row < m_rowCount ? m_rowMap.at(row) : -1; }

private:
    int m_rowCount = 0;
    QVector<int> m_rowMap;
    const QStringList* m_list = nullptr;
};
