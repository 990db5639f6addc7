#include "dialogs/filedialog.h"

#include "core/settings/inifile.h"
#include "core/settings/loadsettings.h"
#include "core/settings/settings.h"
#include "core/text/codesetdetection.h"
#include "core/text/regularfile.h"
#include "core/widgets/dialogdefault.h"
#include "core/widgets/filecolumns.h"
#include "core/widgets/prompt.h"
#include "platform/programfolder.h"
#include "ui_filedialog.h"
#include "platform/debuglog.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QFileSystemModel>
#include <QPointer>
#include <QSettings>
#include <QTextCodec>
#include <QTextDecoder>
#include <QTimer>

namespace {

// Bytes read for the preview: enough for the code detection and for 1024
// characters of any code (UTF-32 needs four bytes each).
const qint64 PreviewBytes = 8192;

}  // namespace

fileDialog::fileDialog(const QString& folder, QWidget* parent)
    : QDialog(parent)
    , m_appDir(Platform::programFolder())
    , ui(new Ui::fileDialog)
    , m_dirModel(new QFileSystemModel(this))
    , m_fileModel(new QFileSystemModel(this))
{
    ui->setupUi(this);
    DialogDefault::pressOnReturn(this, ui->buttonBox);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_dirModel->setFilter(QDir::Drives | QDir::AllDirs | QDir::NoDotAndDotDot);
    m_dirModel->setRootPath(QString());
    ui->treeView->setModel(m_dirModel);
    ui->treeView->setHeaderHidden(true);
    ui->treeView->setColumnWidth(0, 200);
    for (int column = 1; column <= 3; ++column)
        ui->treeView->hideColumn(column);
    const QModelIndex folderIndex = m_dirModel->index(folder);
    if (folderIndex.isValid()) {
        ui->treeView->setCurrentIndex(folderIndex);
        ui->treeView->expand(folderIndex);
        ShowFolderInTree(folder);
    }

    m_fileModel->setFilter(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot);
    ui->fileView->setModel(m_fileModel);
    ui->fileView->setRootIsDecorated(false);
    FileColumns::fitToContents(ui->fileView, m_fileModel);
    ui->fileView->setRootIndex(m_fileModel->setRootPath(folder));

    connect(ui->fileView->selectionModel(), &QItemSelectionModel::currentChanged, this, &fileDialog::currentChanged);

    RestoreGeometry();

    const Settings* s = Settings::Instance();
    ui->plainTextEdit->setStyleSheet(QStringLiteral("QPlainTextEdit { color: %1 ; background-color: %2 ; "
                                                    "selection-color: %3; selection-background-color: %4;}")
                                         .arg(s->color_forecolor.name(), s->color_backcolor.name(),
                                             s->color_hlforecolor.name(), s->color_hlbackcolor.name()));
    ui->plainTextEdit->setFont(s->font_text);
    ui->fileView->setFocus();
}

fileDialog::~fileDialog() = default;

void fileDialog::ShowFolderInTree(const QString& folder)
{
    // The tree is read in the background: the folders above the chosen one
    // fill in after this first scroll and push it out of sight. Until the
    // user takes the tree over, it keeps the folder in view once the window
    // has its size and each time a folder above it has been read.
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const auto show = [this, path] {
        const QModelIndex index = m_dirModel->index(path);
        if (index.isValid())
            ui->treeView->scrollTo(index, QAbstractItemView::PositionAtCenter);
    };
    const QMetaObject::Connection loads =
        connect(m_dirModel, &QFileSystemModel::directoryLoaded, this, [path, show](const QString& loaded) {
            const QString above = QDir::cleanPath(loaded);
            if (path == above || path.startsWith(above.endsWith(QLatin1Char('/')) ? above : above + QLatin1Char('/')))
                show();
        });
    connect(ui->treeView, &QTreeView::pressed, this, [this, loads] { disconnect(loads); });
    QTimer::singleShot(0, this, show);
}

QString fileDialog::IniPath() const
{
    return m_appDir + QStringLiteral("fileDialog.ini");
}

QString fileDialog::CurrentPath() const
{
    const QModelIndex current = ui->fileView->currentIndex();
    return current.isValid() ? m_fileModel->filePath(current) : QString();
}

QString fileDialog::PreviewText(const QString& path)
{
    // A FIFO or a device would block the dialog, or never end.
    QFile file;
    const RegularFile::OpenResult opened = RegularFile::open(file, path);
    if (opened == RegularFile::OpenResult::NotRegular)
        return RegularFile::refusal(path);
    if (opened != RegularFile::OpenResult::Opened)
        return QStringLiteral("%1 プレビューできません。").arg(path);
    const QByteArray bytes = file.read(PreviewBytes);
    file.close();
    // Files in Japanese codes are common here: the code is detected as
    // for loading, not taken from the locale.
    if (CodesetDetection::LooksBinary(bytes.constData(), quint32(bytes.size())))
        return QStringLiteral("%1 プレビューできません。").arg(path);
    const DetectionSettings detection = LoadSettings::detection(*Settings::Instance());
    QTextCodec* codec =
        Codesets::codec(CodesetDetection::Detect(bytes.constData(), quint32(bytes.size()), detection).codeset);
    if (!codec)
        codec = QTextCodec::codecForLocale();
    QTextDecoder decoder(codec);
    return decoder.toUnicode(bytes).left(PreviewLength);
}

void fileDialog::currentChanged(const QModelIndex& current, const QModelIndex&)
{
    QString text;
    if (current.isValid() && !m_fileModel->isDir(current))
        text = PreviewText(m_fileModel->filePath(current));
    ui->plainTextEdit->setPlainText(text);
}

void fileDialog::on_treeView_clicked(const QModelIndex& index)
{
    const QString path = m_dirModel->filePath(index);
    ui->fileView->setRootIndex(m_fileModel->setRootPath(path));
}

void fileDialog::on_fileView_doubleClicked(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    if (m_fileModel->isDir(index)) {
        const QString path = m_fileModel->filePath(index);
        ui->treeView->setCurrentIndex(m_dirModel->setRootPath(path));
        ui->fileView->setRootIndex(m_fileModel->setRootPath(path));
        return;
    }
    accept();
}

void fileDialog::RestoreGeometry()
{
    const QSize defaultSize(800, 700);
    // At the first size the list has the room to show size, type and date
    // beside the names: two thirds of the width.
    // The splitter has its width once the window is shown.
    const auto firstSplit = [this] {
        QTimer::singleShot(0, this, [this] {
            const int width = ui->splitterV->width();
            ui->splitterV->setSizes({width / 3, width - width / 3});
        });
    };
    if (!IniFile::mayRead(IniPath())) {
        resize(defaultSize);
        firstSplit();
        return;
    }
    QSettings ini(IniPath(), QSettings::IniFormat);
    resize(ini.value(QStringLiteral("size"), defaultSize).toSize());
    if (!ui->splitterV->restoreState(ini.value(QStringLiteral("splitterV")).toByteArray()))
        firstSplit();
    ui->splitterH->restoreState(ini.value(QStringLiteral("splitterH")).toByteArray());
}

void fileDialog::SaveGeometry()
{
    IniFile::WriteOptions options;
    options.utf8 = false;
    const IniWriteResult result = IniFile::write(IniPath(), options, [this](QSettings& ini) {
        ini.setValue(QStringLiteral("pos"), pos());
        ini.setValue(QStringLiteral("size"), size());
        ini.setValue(QStringLiteral("splitterV"), ui->splitterV->saveState());
        ini.setValue(QStringLiteral("splitterH"), ui->splitterH->saveState());
    });
    // The sizes are a convenience: a failure only goes to the debug output.
    if (!result.ok())
        qCDebug(tavrinLog).noquote() << result.message();
}

bool fileDialog::Popup(const QString& folder, QString& path, QWidget* parent)
{
    QPointer<fileDialog> dialog = new fileDialog(folder, parent);
    const int result = Prompt::exec(dialog);
    if (!dialog)
        return false;
    dialog->SaveGeometry();
    const bool accepted = result == QDialog::Accepted;
    if (accepted)
        path = dialog->CurrentPath();
    delete dialog;
    return accepted;
}
