/*
 * Shows a window that lists the backups of one source file, newest first, and compares the current
 * row with that file below the list. Two file models drive it: a folder tree picks the directory,
 * and a list filtered by the source's backup mask shows the files. A row becoming current, by the
 * user or by selectFirstBackup, leads to currentChanged, which hands the path to the compare
 * widget, runs the comparison and jumps. The progress signals of that widget feed the bar. Closing
 * by button or Escape ends in closeEvent, which stores the jump option.
 */
#include "compare/backupfileselectdialog.h"

#include "compare/comparesettings.h"
#include "compare/comparewidget.h"
#include "compare/comparewindowframe.h"
#include "compare/filemodel.h"
#include "compare/grephandoff.h"
#include "core/settings/backups.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/prompt.h"
#include "core/widgets/screenfit.h"
#include "platform/programfolder.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

// Builds the form first, since the models, signals and saved geometry all need its widgets. The
// comparison itself waits for a row to become current, so the compare widget starts with an empty
// right-hand file.
BackupFileSelectDialog::BackupFileSelectDialog(const QString& folder, const QString& source, int jumpLine,
    QWidget* parent)
    : QDialog(parent)
    , backupFolder(folder)
    , sourceFile(source)
{
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::WindowMaximizeButtonHint);
    buildForm();
    DialogDefault::pressNothingOnReturn(this);
    const CompareSettings* s = CompareSettings::Instance();
    chk_Jumpline->setChecked(s->backupJumpline);
    lblFilename->setTextFormat(Qt::RichText);
    lblFilename->setText(
        QStringLiteral("<strong>ファイルマスク：%1</strong>").arg(QFileInfo(sourceFile).fileName().toHtmlEscaped()));
    // The spin box clamps the value to 0 to 999999, so a jumpLine of -1 becomes 0.
    spnLineNo->setValue(jumpLine);
    appDir = Platform::programFolder();

    dirModel = new QFileSystemModel(this);
    dirModel->setRootPath(QString());
    dirModel->setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    treeView->setModel(dirModel);
    treeView->header()->hide();
    treeView->resizeColumnToContents(0);
    treeView->setColumnWidth(0, 200);
    // Columns 1 to 3 of a file system model are size, type and date; the tree keeps only the name.
    for (int c = 1; c <= 3; ++c)
        treeView->hideColumn(c);
    const QModelIndex folderIndex = dirModel->index(backupFolder);
    if (folderIndex.isValid()) {
        treeView->setCurrentIndex(folderIndex);
        treeView->expand(folderIndex);
        treeView->scrollTo(folderIndex);
    }

    fileModel = new FileModel(this);
    fileModel->setRootPath(backupFolder);
    fileModel->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    // Files that miss the mask are hidden; with the default they would stay in the list greyed
    // out.
    fileModel->setNameFilterDisables(false);
    // Column 3 is the modification date, so descending order puts the newest backup in row 0.
    fileModel->sort(3, Qt::DescendingOrder);
    fileModel->setNameFilters({Backups::searchMask(sourceFile)});
    fileView->setModel(fileModel);
    fileView->resizeColumnToContents(0);
    fileView->setColumnWidth(0, 400);
    fileView->setRootIsDecorated(false);
    fileView->setRootIndex(fileModel->setRootPath(backupFolder));
    // Must follow setModel, which gives the view a new selection model; a connection made earlier
    // would stay on the old one.
    connect(fileView->selectionModel(), &QItemSelectionModel::currentChanged, this,
        &BackupFileSelectDialog::currentChanged);
    // The list fills in the background; the newest backup is chosen when the
    // folder has been read, not at a guessed moment.
    connect(fileModel, &QFileSystemModel::directoryLoaded, this, [this](const QString& path) {
        // The signal comes for each folder the model reads, also those the user browses to, so
        // only the backup folder starts the automatic choice. The zero timer lets the model finish
        // its signal first.
        if (QFileInfo(path) == QFileInfo(backupFolder))
            QTimer::singleShot(0, this, &BackupFileSelectDialog::selectFirstBackup);
    });

    compareWidget = new CompareWidget(sourceFile, QString(), true, stackWidget);
    connect(compareWidget, &CompareWidget::GrepPathExec, this, &BackupFileSelectDialog::GrepPathExec);
    connect(compareWidget, &CompareWidget::DiffTextCount, this, &BackupFileSelectDialog::onDiffTextCount);
    connect(compareWidget, &CompareWidget::DiffProgressValue, this, &BackupFileSelectDialog::onDiffProgressValue);
    progressBar->hide();
    stackWidget->insertWidget(0, compareWidget);
    // Inserting at index 0 pushes the empty page that was current to index 1, so the compare
    // widget has to be made current explicitly.
    stackWidget->setCurrentIndex(0);

    readGeometry();
    QTimer::singleShot(100, this, &BackupFileSelectDialog::slotIdle);
}

void BackupFileSelectDialog::buildForm()
{
    setObjectName(QStringLiteral("BackupFileSelectDialog"));
    resize(808, 680);
    setWindowTitle(QStringLiteral("バックアップファイルを探してください"));
    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));

    splitterH = new QSplitter(Qt::Vertical, this);
    splitterH->setObjectName(QStringLiteral("splitterH"));
    splitterV = new QSplitter(Qt::Horizontal, splitterH);
    splitterV->setObjectName(QStringLiteral("splitterV"));
    treeView = new QTreeView(splitterV);
    treeView->setObjectName(QStringLiteral("treeView"));
    treeView->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* layoutWidget = new QWidget(splitterV);
    layoutWidget->setObjectName(QStringLiteral("layoutWidget"));
    auto* listColumn = new QVBoxLayout(layoutWidget);
    listColumn->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    lblFilename = new QLabel(layoutWidget);
    lblFilename->setObjectName(QStringLiteral("lblFilename"));
    btnJump = new QPushButton(QStringLiteral("行番号へ"), layoutWidget);
    btnJump->setObjectName(QStringLiteral("btnJump"));
    btnJump->setMinimumWidth(60);
    spnLineNo = new QSpinBox(layoutWidget);
    spnLineNo->setObjectName(QStringLiteral("spnLineNo"));
    spnLineNo->setFixedWidth(80);
    spnLineNo->setMaximum(999999);
    spnLineNo->setSingleStep(5);
    chk_Jumpline = new QCheckBox(QStringLiteral("開いた時にジャンプ(最優先)"), layoutWidget);
    chk_Jumpline->setObjectName(QStringLiteral("chk_Jumpline"));
    chk_Jumpline->setToolTip(QStringLiteral(
        "<html><head/><body><p>差異の先頭に自動ジャンプよりも、最優先で行番号にジャンプします。</p>"
        "<p>これは、上に差異があっても、カーソル位置に着目して探したいケースが多い為です。</p>"
        "<p>チェックを外せば、差異に先頭に自動ジャンプします。</p></body></html>"));
    row->addWidget(lblFilename);
    row->addStretch();
    row->addWidget(btnJump);
    row->addWidget(spnLineNo);
    row->addWidget(chk_Jumpline);
    listColumn->addLayout(row);
    fileView = new QTreeView(layoutWidget);
    fileView->setObjectName(QStringLiteral("fileView"));
    fileView->setSelectionBehavior(QAbstractItemView::SelectRows);
    listColumn->addWidget(fileView);
    auto* compareArea = new QWidget(splitterH);
    compareArea->setObjectName(QStringLiteral("verticalLayoutWidget"));
    auto* compareColumn = new QVBoxLayout(compareArea);
    compareColumn->setContentsMargins(0, 0, 0, 0);
    stackWidget = new QStackedWidget(compareArea);
    stackWidget->setObjectName(QStringLiteral("stackWidget"));
    stackWidget->addWidget(new QWidget);
    stackWidget->addWidget(new QWidget);
    compareColumn->addWidget(stackWidget);
    grid->addWidget(splitterH, 0, 0);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    progressBar = new QProgressBar(this);
    progressBar->setObjectName(QStringLiteral("progressBar"));
    progressBar->setFixedWidth(200);
    progressBar->setValue(24);
    btnClose = new QPushButton(QStringLiteral("終了"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Never the first focus: a Space meant for the list would end the program.
    btnClose->setFocusPolicy(Qt::ClickFocus);
    bottom->addWidget(progressBar);
    bottom->addWidget(btnClose);
    grid->addLayout(bottom, 2, 0);
    // Connects the on_NAME_SIGNAL slots, such as on_btnJump_clicked, by the object names of the
    // children. It has to come after the widgets are created and named, and renaming a widget
    // without its slot drops the connection.
    QMetaObject::connectSlotsByName(this);
}

// Without a readable ini file the size is 800 by 700, replacing the one from buildForm, and the
// splitters keep their layout. A missing splitter key gives an empty state, which restoreState
// ignores.
void BackupFileSelectDialog::readGeometry()
{
    QSize size(800, 700);
    const QString path = Platform::programFolder() + QStringLiteral("BackupFileSelectDialog.ini");
    if (CompareSettings::Instance()->Readable(path)) {
        QSettings ini(path, QSettings::IniFormat);
        size = ini.value(QStringLiteral("size"), size).toSize();
        splitterV->restoreState(ini.value(QStringLiteral("splitterV")).toByteArray());
        splitterH->restoreState(ini.value(QStringLiteral("splitterH")).toByteArray());
    }
    resize(ScreenFit::boundedSize(this, size));
}

// Called from slotIdle and after the folder is read, whichever comes first with a filled list. An
// empty list leaves backupChosen false, so the later call tries again; once a backup was compared,
// by the user's choice too, it does nothing. Setting the current index triggers currentChanged and
// thereby the comparison.
void BackupFileSelectDialog::selectFirstBackup()
{
    if (backupChosen)
        return;
    const QModelIndex root = fileView->rootIndex();
    fileModel->sort(3, Qt::DescendingOrder);
    const QModelIndex first = fileModel->index(0, 0, root);
    if (!first.isValid())
        return;
    fileView->setCurrentIndex(first);
}

void BackupFileSelectDialog::slotIdle()
{
    // Shown and framed by now: its minimum size may run it off the screen.
    ScreenFit::keepOnScreen(this);
    fileView->setFocus(Qt::OtherFocusReason);
    selectFirstBackup();
    if (!QFileInfo(backupFolder).isDir()) {
        Prompt::critical(this, QStringLiteral("mekkel"),
            QStringLiteral(" %1\nフォルダが見つかりません。").arg(backupFolder));
    }
}

// Runs the whole comparison for the new row. Folders and an invalid index are ignored, and so is a
// change that arrives before the constructor has made the compare widget.
void BackupFileSelectDialog::currentChanged(const QModelIndex& current, const QModelIndex&)
{
    if (!current.isValid() || fileModel->isDir(current) || !compareWidget)
        return;
    backupChosen = true;
    // Blocks input to the window while the comparison runs, so no second row can be picked
    // meanwhile. Disabling also takes the focus away, hence the setFocus at the end.
    setEnabled(false);
    fileView->setCurrentIndex(current);
    const QModelIndex folder = dirModel->index(QFileInfo(fileModel->filePath(current)).absolutePath());
    if (folder.isValid()) {
        treeView->setCurrentIndex(folder);
        treeView->expand(folder);
        treeView->scrollTo(folder);
    }
    progressBar->show();
    // The order matters: the right-hand file is set before comparing, and the jump follows on the
    // finished comparison.
    compareWidget->SetRightFile(QFileInfo(fileModel->filePath(current)).absoluteFilePath());
    compareWidget->RunCompare(0, 0);
    compareWidget->JumpToStart(spnLineNo->value(), chk_Jumpline->isChecked());
    progressBar->hide();
    setEnabled(true);
    update();
    fileView->setFocus();
}

void BackupFileSelectDialog::on_treeView_clicked(const QModelIndex& index)
{
    // The name mask stays set, so the clicked folder shows only backups of the same source file.
    // backupFolder is unchanged, and no row is chosen automatically there.
    fileView->setRootIndex(fileModel->setRootPath(dirModel->fileInfo(index).absoluteFilePath()));
}

void BackupFileSelectDialog::on_fileView_doubleClicked(const QModelIndex&)
{
}

void BackupFileSelectDialog::on_btnJump_clicked()
{
    // Passing true asks for the line number even when the check box is off.
    compareWidget->JumpToStart(spnLineNo->value(), true);
}

void BackupFileSelectDialog::onDiffTextCount(int linecnt)
{
    // Receives progressMaximum by address; onDiffProgressValue later scales by it, so the count
    // has to arrive before the values.
    CompareWindowFrame::startProgress(progressBar, &progressMaximum, linecnt);
}

void BackupFileSelectDialog::onDiffProgressValue(int value)
{
    CompareWindowFrame::progress(progressBar, progressMaximum, value);
}

// Takes only the keyword from the signal; the search covers the backups of sourceFile, whatever
// path was sent.
void BackupFileSelectDialog::GrepPathExec(QString keyword, QString)
{
    GrepHandOff::searchBackupsOf(this, keyword, sourceFile);
}

void BackupFileSelectDialog::on_btnClose_clicked()
{
    close();
}

void BackupFileSelectDialog::reject()
{
    // Escape closes the help windows first, and the window only when none
    // are open.
    if (compareWidget && compareWidget->CloseHelp())
        return;
    // Goes through close() because QDialog::reject would only hide the dialog and skip closeEvent,
    // losing the stored option and the frame's closing step.
    close();
}

// Leaves out QDialog::closeEvent, which would call reject() again. The option is stored even if
// the frame then refuses to close and the event is ignored.
void BackupFileSelectDialog::closeEvent(QCloseEvent* event)
{
    CompareSettings::Instance()->backupJumpline = chk_Jumpline->isChecked();
    if (CompareWindowFrame::close(this, compareWidget))
        event->accept();
    else
        event->ignore();
}
