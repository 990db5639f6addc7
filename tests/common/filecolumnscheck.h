#pragma once

// Whether a file list shows its size, type and date whole, and within the
// list's width, at the size the list has now.

#include <QAbstractItemView>
#include <QHeaderView>
#include <QString>
#include <QTreeView>

// The first detail column that is cut, said in words; empty when none is.
// With withinWidth, also the date reaching beyond the list's width.
inline QString unreadableFileColumn(QTreeView* view, bool withinWidth)
{
    QHeaderView* header = view->header();
    const int lastDetail = 3;
    for (int column = 1; column <= lastDetail; ++column) {
        // What the cells of a column need (the view's own measure).
        const int needs =
            qMax(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column), header->sectionSizeHint(column));
        if (view->columnWidth(column) < needs)
            return QStringLiteral("column %1 is %2 wide and needs %3").arg(column).arg(view->columnWidth(column)).arg(needs);
    }
    const int right = header->sectionViewportPosition(lastDetail) + header->sectionSize(lastDetail);
    if (withinWidth && right > view->viewport()->width())
        return QStringLiteral("the date ends at %1, beyond the list's width %2").arg(right).arg(view->viewport()->width());
    return QString();
}
