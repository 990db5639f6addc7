/*
 * Fits a file list's columns through a helper object: fitToContents creates a ColumnFitter, which
 * the view owns as its child, and which refits on each loaded folder and each viewport resize. The
 * call itself fits nothing yet.
 */
#include "core/widgets/filecolumns.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>

namespace {

// Size, type and date in a file-system model; the name is column 0.
const int NameColumn = 0;
const int FirstDetailColumn = 1;
const int LastDetailColumn = 3;
// A name column narrower than this shows too little of a name.
const int MinimumNameCharacters = 12;

class ColumnFitter : public QObject
{
public:
    ColumnFitter(QTreeView* view, QFileSystemModel* model)
        : QObject(view)
        , m_view(view)
    {
        connect(model, &QFileSystemModel::directoryLoaded, this, &ColumnFitter::fit);
        // The viewport, not the view: fit() measures it, and it also narrows when a vertical
        // scroll bar appears.
        view->viewport()->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    void fit()
    {
        QHeaderView* header = m_view->header();
        int details = 0;
        for (int column = FirstDetailColumn; column <= LastDetailColumn; ++column) {
            if (header->isSectionHidden(column))
                continue;
            m_view->resizeColumnToContents(column);
            details += header->sectionSize(column);
        }
        const int minimumName = m_view->fontMetrics().averageCharWidth() * MinimumNameCharacters;
        // With a 600 pixel viewport and 250 of details the name gets 350; at 300 pixels and 8 per
        // character the minimum of 96 beats 50.
        header->resizeSection(NameColumn, qMax(minimumName, m_view->viewport()->width() - details));
    }

    QTreeView* m_view;
};

}  // namespace

void FileColumns::fitToContents(QTreeView* view, QFileSystemModel* model)
{
    new ColumnFitter(view, model);
}

void FileColumns::fitToContents(QFileDialog* dialog)
{
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* model = dialog->findChild<QFileSystemModel*>();
    if (view && model)
        fitToContents(view, model);
}
