#pragma once

// The window of mekkel when one file is given: the user picks one of the
// file's backups from a list (newest first) and sees it compared with the
// file at once.

#include <QDialog>
#include <QModelIndex>

class CompareWidget;
class FileModel;
class QCheckBox;
class QFileSystemModel;
class QLabel;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QTreeView;

class BackupFileSelectDialog : public QDialog
{
    Q_OBJECT

public:
    BackupFileSelectDialog(const QString& backupFolder, const QString& sourceFile, int jumpLine,
        QWidget* parent = nullptr);

    CompareWidget* Widget() const { return compareWidget; }
    QTreeView* FileView() const { return fileView; }
    FileModel* Files() const { return fileModel; }
    QString BackupFolder() const { return backupFolder; }

    void reject() override;

public slots:
    void onDiffProgressValue(int value);
    void onDiffTextCount(int linecnt);
    void GrepPathExec(QString keyword, QString fullpath);
    void currentChanged(const QModelIndex& current, const QModelIndex& previous);
    void on_treeView_clicked(const QModelIndex& index);
    void on_fileView_doubleClicked(const QModelIndex& index);
    void slotIdle();
    void on_btnJump_clicked();
    void on_btnClose_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildForm();
    void readGeometry();
    // Makes the newest backup the current entry once the list has it.
    void selectFirstBackup();

    QString appDir;
    QString backupFolder;
    QString sourceFile;
    int progressMaximum = 0;
    QFileSystemModel* dirModel = nullptr;
    FileModel* fileModel = nullptr;
    CompareWidget* compareWidget = nullptr;
    bool backupChosen = false;

    QSplitter* splitterH;
    QSplitter* splitterV;
    QTreeView* treeView;
    QTreeView* fileView;
    QLabel* lblFilename;
    QPushButton* btnJump;
    QSpinBox* spnLineNo;
    QCheckBox* chk_Jumpline;
    QStackedWidget* stackWidget;
    QProgressBar* progressBar;
    QPushButton* btnClose;
};
