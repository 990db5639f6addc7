#pragma once

// The input dialog for folder paths: its clear button chooses a folder, and
// the path handed back has forward slashes.

#include "search/inputdialog.h"

class InputFolderDialog : public InputDialog
{
    Q_OBJECT

public:
    // As InputDialog::InputWord; after OK word has every backslash turned
    // into "/", while the history keeps the text as typed.
    static bool InputFolder(QWidget* parent, QString& word, const QString& title, const QString& historyName,
        const QString& folder);

    InputFolderDialog(const QString& historyName, const QString& folder, QWidget* parent = nullptr);

protected:
    void clearButtonClicked() override;
    QString resultText(const QString& lineText) const override;
};
