/*
 * Writes the parameter files that started programs read, and starts those programs. The write
 * functions differ only in the keys they set: each passes a callback to one shared helper, which
 * writes a fresh file and turns the outcome into a Result. Starting is a separate call, so the
 * caller must write the file first.
 */
#include "core/settings/parainifile.h"

#include "core/settings/inifile.h"
#include "platform/programfolder.h"
#include "platform/shellexecute.h"

#include <QSettings>

#include <functional>

namespace {

ParaIniFile::Result failure(const QString& path, const QString& reason)
{
    ParaIniFile::Result result;
    result.path = path;
    // Both texts go into one arg() call, which replaces the markers in a single pass, so a "%2"
    // inside the path stays as it is.
    result.message = QStringLiteral("パラメータファイル\n%1\nを書き込めません。\n%2").arg(path, reason);
    return result;
}

// The program reads the file with QSettings and no codec, so it is written
// without one; it holds exactly the keys of this start.
ParaIniFile::Result writeKeys(const QString& path, const std::function<void(QSettings&)>& setKeys)
{
    IniFile::WriteOptions options;
    options.utf8 = false;
    options.fresh = true;
    const IniWriteResult written = IniFile::write(path, options, setKeys);
    if (!written.ok()) {
        // A failed lock gets a fixed text saying another program is using the file; other failures
        // show the detail of the write.
        const bool busy = written.status == IniWriteResult::LockFailed;
        return failure(path, busy ? QStringLiteral("他のプログラムが使用中です。") : written.detail);
    }
    ParaIniFile::Result result;
    result.ok = true;
    result.path = path;
    return result;
}

}  // namespace

QString ParaIniFile::path(const QString& program)
{
    // No separator is added, so the folder text must already end with one.
    return Platform::programFolder() + program + QStringLiteral("para.ini");
}

ParaIniFile::Result ParaIniFile::writeCompare(const QString& fname1, const QString& fname2, int line1, int line2)
{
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
        ini.setValue(QStringLiteral("pathlist"), pathlist);
        ini.setValue(QStringLiteral("mask"), mask);
        ini.setValue(QStringLiteral("findword"), findword);
    });
}

ParaIniFile::Result ParaIniFile::writeGrepPath(const QString& program, const QString& pathMask, const QString& findword)
{
    return writeKeys(path(program), [&](QSettings& ini) {
        // Uses the key "path" where writeGrep uses "pathlist"; as each write starts fresh, the
        // file never holds both.
        ini.setValue(QStringLiteral("path"), pathMask);
        ini.setValue(QStringLiteral("findword"), findword);
    });
}

ParaIniFile::Result ParaIniFile::start(const QString& program)
{
    const QString executable = Platform::executableFolder() + program;
    const Platform::LaunchResult launch = Platform::shellExecuteOpen(executable, QString(), Platform::programFolder());
    Result result;
    // Tells only whether the launch succeeded, nothing about how the program fares afterwards.
    result.ok = !launch.failed();
    result.path = executable;
    result.message = launch.message;
    return result;
}
