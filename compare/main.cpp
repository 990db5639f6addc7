// mekkel: compares two files side by side, or a file with one of its
// backups. The editor starts it after leaving "mekkelpara.ini" in the
// program folder; without that file the command line names the files.

#include "compare/backupfileselectdialog.h"
#include "compare/comparedialog.h"
#include "compare/comparesettings.h"
#include "compare/startparams.h"
#include "core/settings/applook.h"
#include "core/settings/backups.h"
#include "core/widgets/prompt.h"
#include "core/widgets/qttranslation.h"
#include "platform/filesizelimit.h"
#include "platform/programfolder.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

int main(int argc, char* argv[])
{
    // A save beyond the file-size limit fails with a message instead of
    // ending the program.
    Platform::ignoreFileSizeSignal();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("mekkel"));
    installQtTranslation(&app);

    CompareSettings* settings = CompareSettings::Instance();
    settings->Load();
    settings->Install();
    const QString folder = Platform::programFolder();
    AppLook::apply(AppLook::palette({settings->palette_Window, settings->palette_WindowText, settings->palette_Base,
                       settings->palette_AlternateBase, settings->palette_ToolTipBase, settings->palette_ToolTipText,
                       settings->palette_Text, settings->palette_Button, settings->palette_ButtonText,
                       settings->palette_BrightText, settings->palette_Link, settings->palette_Highlight,
                       settings->palette_HighlightedText}),
        folder);

    const StartParams params =
        StartParams::read(folder, QCoreApplication::arguments().mid(1), QDir::currentPath());
    QDialog* window = nullptr;
    if (!params.chooseBackup()) {
        window = new CompareDialog(params.left, params.right, params.leftLine, params.rightLine);
    } else {
        // Where the editor makes the backups: one rule for both programs.
        const QString backupFolder = Backups().searchFolder(params.left);
        window = new BackupFileSelectDialog(backupFolder, params.left, params.leftLine);
    }
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();

    // Files of the program folder that were not read leave their defaults.
    QStringList refused = settings->refusedFiles;
    if (!params.refusedParaFile.isEmpty())
        refused << params.refusedParaFile;
    if (!refused.isEmpty()) {
        QTimer::singleShot(0, window, [window, refused] {
            Prompt::warning(window, QStringLiteral("mekkel"), refused.join(QStringLiteral("\n\n")));
        });
    }
    return app.exec();
}
