/*
 * Sorts a target into URL, program, other file or folder, or missing, and launches it accordingly.
 * shellExecuteOpen checks the working folder, lets resolveLaunchTarget classify the target, then
 * passes documents to openWithDesktop and programs to a detached process with the arguments from
 * buildArguments. Its failures go through one helper that writes the debug lines and fills the
 * result.
 */
#include "platform/shellexecute.h"

#include "platform/debuglog.h"
#include "platform/desktopopen.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace Platform {

namespace {

// The first match wins, so sorted must hold the longest placeholders first: with "%1" ahead of
// "%10", the text "%10" would become the value of "%1" followed by "0".
QString expandPlaceholders(const QString& argument, const Placeholders& sorted)
{
    QString out;
    int i = 0;
    while (i < argument.size()) {
        bool replaced = false;
        for (const auto& p : sorted) {
            // An empty placeholder would match everywhere without moving i on, and the loop would
            // never end.
            if (!p.first.isEmpty() && argument.midRef(i, p.first.size()) == p.first) {
                out += p.second;
                i += p.first.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += argument.at(i++);
    }
    return out;
}

// A URL names its scheme before ":"; one letter would be a Windows drive.
bool isUrl(const QString& target)
{
    const int colon = target.indexOf(':');
    // Below 2 covers no colon (-1), a leading colon (0) and a drive letter (1).
    if (colon < 2 || target.contains(' ') || target.startsWith('/'))
        return false;
    const QUrl url(target, QUrl::StrictMode);
    // The parser must agree that all before the first colon is the scheme: "dir/a:b" has its colon
    // at 5 but no scheme, so it is a path.
    return url.isValid() && url.scheme().size() == colon;
}

LaunchResult failure(LaunchResult::Status status, int code, const QString& message, const QString& program,
    const QString& parameters)
{
    // A debug line only: the caller shows the message where it shows one,
    // and the terminal stays quiet.
    qCDebug(tavrinLog).noquote() << "ShellExecute error1 = " + QString::number(code);
    qCDebug(tavrinLog).noquote() << program;
    qCDebug(tavrinLog).noquote() << parameters;
    LaunchResult r;
    r.status = status;
    r.message = message;
    return r;
}

}  // namespace

QStringList buildArguments(const QString& parameterTemplate, const Placeholders& values)
{
    Placeholders sorted = values;
    // Stable, so of two equal placeholders the one the caller listed first is used.
    std::stable_sort(sorted.begin(), sorted.end(),
        [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    QStringList arguments = QProcess::splitCommand(parameterTemplate);
    for (QString& a : arguments)
        a = expandPlaceholders(a, sorted);
    return arguments;
}

LaunchTarget resolveLaunchTarget(const QString& target, const QString& workFolder)
{
    LaunchTarget t;
    if (target.isEmpty())
        return t;
    if (isUrl(target)) {
        t.kind = LaunchKind::Document;
        t.path = target;
        return t;
    }
    QString path = target;
    if (!target.contains('/')) {
        // A bare name that is not on PATH is not missing yet: it goes on to be tried as a file in
        // the working folder.
        const QString found = QStandardPaths::findExecutable(target);
        if (!found.isEmpty()) {
            t.kind = LaunchKind::Program;
            t.path = found;
            return t;
        }
    }
    if (QDir::isRelativePath(path))
        path = QDir(workFolder.isEmpty() ? QDir::currentPath() : workFolder).absoluteFilePath(path);
    const QFileInfo info(path);
    t.path = QDir::cleanPath(info.absoluteFilePath());
    // Folders usually carry the execute bit too, so isFile is needed to keep them from being
    // started as programs.
    if (!info.exists())
        t.kind = LaunchKind::Missing;
    else if (info.isFile() && info.isExecutable())
        t.kind = LaunchKind::Program;
    else
        t.kind = LaunchKind::Document;
    return t;
}

LaunchResult shellExecuteOpen(const QString& program, const QString& parameters, const QString& workFolder,
    const Placeholders& values)
{
    LaunchResult result;
    if (program.isEmpty())
        return result;
    // Tested before the target is resolved, so a bad working folder is reported even when the
    // program is missing too, or is a URL.
    if (!workFolder.isEmpty() && !QFileInfo(workFolder).isDir()) {
        return failure(LaunchResult::FolderNotFound, 3,
            QString("作業フォルダが見つかりません。\n%1").arg(workFolder), program, parameters);
    }
    const LaunchTarget target = resolveLaunchTarget(program, workFolder);
    switch (target.kind) {
    case LaunchKind::Nothing:
        return result;
    case LaunchKind::Missing:
        return failure(LaunchResult::NotFound, 2, QString("プログラムが見つかりません。\n%1").arg(program), program,
            parameters);
    case LaunchKind::Document: {
        // Local paths come back absolute and isUrl refuses a leading "/", so the first character
        // tells the two apart.
        const QUrl url = target.path.startsWith('/') ? QUrl::fromLocalFile(target.path) : QUrl(target.path);
        const LaunchResult opened = openWithDesktop({url, QString()});
        if (opened.failed())
            return failure(opened.status, 31, opened.message, program, parameters);
        break;
    }
    case LaunchKind::Program:
        // Success means only that the process started; how it ends later is not seen here.
        if (!QProcess::startDetached(target.path, buildArguments(parameters, values), workFolder)) {
            return failure(LaunchResult::StartFailed, 31,
                QString("プログラムを起動できません。\n%1").arg(program), program, parameters);
        }
        break;
    }
    result.status = LaunchResult::Started;
    return result;
}

}  // namespace Platform
