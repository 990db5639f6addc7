#pragma once

// Answers the program's file chooser (dialogs/filedialog) with a file.

#include "core/widgets/prompt.h"

#include <QDialog>
#include <QFileSystemModel>
#include <QTreeView>

// The next choosers the program opens take path, as a click on it and OK
// would.
inline void chooseInFileDialog(const QString& path)
{
    Prompt::setDialogResponder([path](QDialog* dialog) {
        auto* view = dialog->findChild<QTreeView*>("fileView");
        auto* model = qobject_cast<QFileSystemModel*>(view->model());
        view->setCurrentIndex(model->index(path));
        dialog->accept();
        return dialog->result();
    });
}
