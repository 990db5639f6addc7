/*
 * Turns a keyword and a file name into a search by the grep program. Both entry points ask Backups
 * for the program and write its parameter file first; start then launches the program only if that
 * write succeeded, and reports either failure to the user.
 */
#include "compare/grephandoff.h"

#include "core/settings/backups.h"
#include "core/settings/parainifile.h"
#include "core/widgets/prompt.h"

#include <QFileInfo>

namespace GrepHandOff {

namespace {

void start(QWidget* parent, const QString& program, const ParaIniFile::Result& written)
{
    if (!written.ok) {
        Prompt::critical(parent, QStringLiteral("mekkel"), written.message);
        return;
    }
    const ParaIniFile::Result started = ParaIniFile::start(program);
    // Both values go into one arg call, so a "%2" inside the program's name is not replaced by the
    // message.
    if (!started.ok)
        Prompt::warning(parent, QStringLiteral("mekkel"),
            QStringLiteral("検索プログラム %1 を起動できません。\n%2").arg(program, started.message));
}

}  // namespace

void searchFolderOf(QWidget* parent, const QString& keyword, const QString& path)
{
    const Backups backups;
    const QString program = backups.grepProgram();
    const QFileInfo info(path);
    const QString pathMask = info.path() + QStringLiteral("/*.") + info.suffix();
    start(parent, program, ParaIniFile::writeGrepPath(program, pathMask, keyword));
}

void searchBackupsOf(QWidget* parent, const QString& keyword, const QString& sourceFile)
{
    const Backups backups;
    const QString program = backups.grepProgram();
    // Here folder and mask are handed over separately, and the folder ends in a slash.
    const QString folder = backups.searchFolder(sourceFile) + QLatin1Char('/');
    start(parent, program, ParaIniFile::writeGrep(program, {folder}, Backups::searchMask(sourceFile), keyword));
}

}  // namespace GrepHandOff
