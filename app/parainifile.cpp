/*
 * Passes parameters to a companion program through an INI file and starts that program.
 * writeCompare() and writeGrep() choose the file and its keys, and writeKeys() produces and places
 * the content. start() does not look at the file, so write it first and check the result.
 */
#include "app/parainifile.h"

#include "app/stagedfile.h"
#include "platform/programfolder.h"
#include "platform/shellexecute.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryFile>

#include <functional>

namespace {

ParaIniFile::Result failure(const QString& path, const QString& reason)
{
    ParaIniFile::Result result;
    result.path = path;
    result.message = QStringLiteral("パラメータファイル\n%1\nを書き込めません。\n%2").arg(path, reason);
    return result;
}

// QSettings makes the bytes in a private scratch file; only the finished
// content goes to the program folder, in one rename.
ParaIniFile::Result writeKeys(const QString& path, const std::function<void(QSettings&)>& setKeys)
{
    QTemporaryFile scratch;
    if (!scratch.open())
        return failure(path, scratch.errorString());
    scratch.close();
    {
        QSettings ini(scratch.fileName(), QSettings::IniFormat);
        ini.clear();
        setKeys(ini);
        // Forces the write now, so that status() can report a failure; left to the destructor, the
        // error would go unseen.
        ini.sync();
        if (ini.status() != QSettings::NoError)
            return failure(path, QStringLiteral("一時ファイルに書き込めません。"));
    }
    // Opened anew by name, because QSettings may have replaced the file that scratch created. The
    // scratch file is deleted when scratch goes out of scope.
    QFile made(scratch.fileName());
    if (!made.open(QIODevice::ReadOnly))
        return failure(path, made.errorString());
    const QByteArray bytes = made.readAll();

    StagedFile file(path);
    if (!file.open() || !file.write(bytes) || !file.commit())
        return failure(path, file.errorText());
    ParaIniFile::Result result;
    result.ok = true;
    result.path = path;
    return result;
}

}  // namespace

QString ParaIniFile::path(const QString& program)
{
    // Joined without a separator, so the folder has to end in one; "mekkel" gives
    // "mekkelpara.ini".
    return Platform::programFolder() + program + QStringLiteral("para.ini");
}

ParaIniFile::Result ParaIniFile::writeCompare(const QString& fname1, const QString& fname2, int line1, int line2)
{
    // Capturing by reference works because writeKeys() runs the lambda before it returns.
    return writeKeys(path(QStringLiteral("mekkel")), [&](QSettings& ini) {
        ini.setValue(QStringLiteral("fname1"), fname1);
        ini.setValue(QStringLiteral("fname2"), fname2);
        ini.setValue(QStringLiteral("line1"), line1);
        ini.setValue(QStringLiteral("line2"), line2);
    });
}

ParaIniFile::Result ParaIniFile::writeGrep(const QString& program, const QStringList& pathlist, const QString& mask,
    const QString& findword)
{
    return writeKeys(path(program), [&](QSettings& ini) {
        // QSettings stores a list with one entry as a plain string, so a reader should convert the
        // value with toStringList().
        ini.setValue(QStringLiteral("pathlist"), pathlist);
        ini.setValue(QStringLiteral("mask"), mask);
        ini.setValue(QStringLiteral("findword"), findword);
    });
}

ParaIniFile::Result ParaIniFile::start(const QString& program)
{
    const QString executable = Platform::executableFolder() + program;
    const Platform::LaunchResult launch = Platform::shellExecuteOpen(executable, QString(), Platform::programFolder());
    Result result;
    result.ok = !launch.failed();
    // Here path names the executable, not the parameter file as in the write results.
    result.path = executable;
    result.message = launch.message;
    return result;
}
