#pragma once

// The history list of a keyword line or an input dialog. A new current row
// is only reported; the owner scrolls and repaints.

#include <QTableView>

class TableView : public QTableView
{
    Q_OBJECT

public:
    explicit TableView(QWidget* parent = nullptr)
        : QTableView(parent)
    {
    }

signals:
    void CurrentChanged(const QModelIndex& current, const QModelIndex& previous);

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override
    {
        emit CurrentChanged(current, previous);
    }
};
