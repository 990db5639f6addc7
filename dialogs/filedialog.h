#pragma once

// A modal file chooser with a folder tree, a file list and a text preview
// of the current file in the editor's colours and font. It remembers its
// size and splitter positions in "fileDialog.ini" of the program folder.

#include <QDialog>
#include <QModelIndex>
#include <QString>

#include <memory>

class QFileSystemModel;

namespace Ui {
class fileDialog;
}

class fileDialog : public QDialog
{
    Q_OBJECT

public:
    // The most characters the preview shows of a file.
    static const int PreviewLength = 1024;

    // Runs the chooser on folder. On OK path is the absolute path of the
    // list's current item (empty when there is none) and the result true.
    static bool Popup(const QString& folder, QString& path, QWidget* parent = nullptr);

    fileDialog(const QString& folder, QWidget* parent = nullptr);
    ~fileDialog() override;

    // The absolute path of the file list's current item; empty for none.
    QString CurrentPath() const;
    void RestoreGeometry();
    void SaveGeometry();

    // The preview text of a file: its first characters, decoded with its
    // detected code, or the Japanese note that it cannot be read.
    static QString PreviewText(const QString& path);

private slots:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous);
    void on_treeView_clicked(const QModelIndex& index);
    void on_fileView_doubleClicked(const QModelIndex& index);

private:
    QString IniPath() const;
    void ShowFolderInTree(const QString& folder);

    QString m_appDir;
    std::unique_ptr<Ui::fileDialog> ui;
    QFileSystemModel* m_dirModel;
    QFileSystemModel* m_fileModel;
};
