/*
 * Maps table rows to entries of a history list that belongs to someone else. Appended indices stay
 * invisible to the views until setRowCount announces them.
 */
#include "search/inputtablemodel.h"

InputTableModel::InputTableModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

int InputTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int InputTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1;
}

// A row whose index has fallen outside the owner's list gives an empty value instead of reading
// past the end.
QVariant InputTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !m_list || !index.isValid() || index.row() >= m_rowCount)
        return QVariant();
    const int at = m_rowMap.value(index.row(), -1);
    if (at < 0 || at >= m_list->size())
        return QVariant();
    return m_list->at(at);
}

// Only rows go, the owner's strings stay: a map of 4, 7, 9 without row 1 becomes 4, 9.
bool InputTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    if (row < 0 || count <= 0 || row + count > m_rowCount)
        return false;
    beginRemoveRows(parent, row, row + count - 1);
    m_rowCount -= count;
    // The row map shrinks with the rows, so it never names a row that the
    // views no longer have.
    m_rowMap.remove(row, qMin(count, m_rowMap.size() - row));
    endRemoveRows();
    return true;
}

bool InputTableModel::clearRows()
{
    if (m_rowCount > 0) {
        beginRemoveRows(QModelIndex(), 0, m_rowCount - 1);
        m_rowCount = 0;
        m_rowMap.clear();
        endRemoveRows();
    }
    // Indices appended but not yet announced must go too, or they would precede the next ones.
    m_rowMap.clear();
    return true;
}

// Expects an emptied model, since it announces rows 0 to n - 1 as new.
void InputTableModel::setRowCount(int n)
{
    if (n <= 0) {
        m_rowCount = 0;
        m_rowMap.clear();
        return;
    }
    n = qMin(n, m_rowMap.size());
    beginInsertRows(QModelIndex(), 0, n - 1);
    m_rowCount = n;
    endInsertRows();
}

bool InputTableModel::removeOneRow(int row)
{
    if (m_rowCount == 1) {
        clearRows();
        return false;
    }
    return removeRows(row, 1);
}
