/*
 * Presents a filtered selection of a command-key list as a flat table of three columns.
 * m_filteredCount is the number of rows that views see, and m_rowIndex maps each shown row to a
 * position in the record list, which the model points to but does not own. The two can differ for
 * a while during filtering; recordAt() then yields null and data() an empty cell. Removing rows
 * changes only this selection, not the records.
 */
#include "dialogs/cmdkeytablemodel.h"

#include <QStandardItem>

CmdKeyTableModel::CmdKeyTableModel(QList<CmdKeyRecord>* records, QObject* parent)
    : QAbstractTableModel(parent), m_records(records), m_item(new QStandardItem)
{
}

CmdKeyTableModel::~CmdKeyTableModel() = default;

int CmdKeyTableModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells of a flat table have no children.
    return parent.isValid() ? 0 : m_filteredCount;
}

int CmdKeyTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 3;
}

// The record of a shown row; null while the filter is between emptying and
// refilling the row index, or when an index entry names no record.
const CmdKeyRecord* CmdKeyTableModel::recordAt(int row) const
{
    if (!m_records || row < 0 || row >= m_filteredCount || row >= m_rowIndex.size())
        return nullptr;
    const int position = m_rowIndex.at(row);
    if (position < 0 || position >= m_records->size())
        return nullptr;
    return &m_records->at(position);
}

QVariant CmdKeyTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return QVariant();
    const CmdKeyRecord* record = recordAt(index.row());
    if (!record)
        return QVariant();
    switch (index.column()) {
    case ShortNameColumn:
        return record->shortName;
    case ShortcutColumn:
        return record->shortcut;
    default:
        return record->command;
    }
}

QVariant CmdKeyTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case ShortNameColumn:
        return QStringLiteral("ファンクションキー用略称");
    case ShortcutColumn:
        return QStringLiteral("ショートカットキー");
    default:
        return QStringLiteral("内部キー");
    }
}

bool CmdKeyTableModel::removeRows(int row, int count, const QModelIndex& parent)
{
    // Takes the whole range or nothing: with 5 rows, row 4 and count 2 is turned down.
    if (parent.isValid() || row < 0 || count <= 0 || m_filteredCount < row + count)
        return false;
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    // The rows below move up: their index entries move with them.
    if (row < m_rowIndex.size())
        m_rowIndex.remove(row, qMin(count, m_rowIndex.size() - row));
    m_filteredCount -= count;
    endRemoveRows();
    return true;
}

// One item serves all calls and belongs to the model: each call overwrites the text of the item
// returned before. A cell outside the table gives an empty text.
QStandardItem* CmdKeyTableModel::itemAt(int row, int column)
{
    m_item->setText(QString());
    const QVariant value = data(index(row, column), Qt::DisplayRole);
    if (!value.isNull())
        m_item->setText(value.toString());
    return m_item.get();
}

bool CmdKeyTableModel::removeAllRows(const QModelIndex&)
{
    if (m_filteredCount > 0)
        removeRows(0, m_filteredCount);
    m_filteredCount = 0;
    // Also drops index entries beyond the shown count, which removeRows() would leave behind.
    m_rowIndex.clear();
    return true;
}

void CmdKeyTableModel::setFilteredRowCount(int n)
{
    // Rows still shown go first, so that a view never counts more rows
    // than the model has.
    if (m_filteredCount > 0) {
        // The count changes between the begin and end calls, as Qt's views require. Going from 5
        // rows to 3 reports rows 0 to 4 as removed, then 0 to 2 as inserted.
        beginRemoveRows(QModelIndex(), 0, m_filteredCount - 1);
        m_filteredCount = 0;
        endRemoveRows();
    }
    if (n > 0) {
        // The row index is not touched here; rows without a usable entry show empty cells.
        beginInsertRows(QModelIndex(), 0, n - 1);
        m_filteredCount = n;
        endInsertRows();
    } else {
        // Zero and negative counts both end here, with no rows and an empty index.
        m_rowIndex.clear();
    }
}
