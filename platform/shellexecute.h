#pragma once

// Starting a program or opening a document, as the Windows shell's "open"
// did. A program is started directly with an argument list, never through
// a shell, so a file name with quotes, blanks or ";" stays one argument and
// cannot change the command. The process's own current folder is never
// changed: the working folder applies to the started program only.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Platform {

// Placeholder texts ("%f", "%n", "%1" ...) and their values.
using Placeholders = QList<QPair<QString, QString>>;

// Splits a parameter template into arguments the way a command line is
// split (blanks separate, double quotes group, QProcess::splitCommand), and
// then replaces each placeholder inside its own argument. A value is
// inserted as it is and never split or searched for placeholders again.
// Placeholders are matched case-sensitively, the longest first.
QStringList buildArguments(const QString& parameterTemplate, const Placeholders& values = {});

// What shellExecuteOpen does with a target.
enum class LaunchKind {
    Nothing,   // empty target
    Program,   // an executable file, or a bare name found on PATH
    Document,  // a URL, a folder or a file that is not executable
    Missing,   // no such file or program
};

// The kind of target and, for a program or local document, its resolved
// absolute path (a URL is left as given). A relative path is taken from
// workFolder when that is given, else from the current folder; a bare name
// without "/" is looked up on PATH first.
struct LaunchTarget {
    LaunchKind kind = LaunchKind::Nothing;
    QString path;
};
LaunchTarget resolveLaunchTarget(const QString& target, const QString& workFolder);

struct LaunchResult {
    enum Status {
        Started,
        NothingToStart,  // empty program: nothing done, not an error
        NotFound,        // the program or document does not exist
        FolderNotFound,  // the working folder does not exist
        StartFailed,     // it exists but could not be started or opened
    };
    Status status = NothingToStart;
    // A Japanese message for the user; empty when nothing went wrong.
    QString message;

    bool failed() const { return status != Started && status != NothingToStart; }
};

// Opens program: a document, folder or URL with the desktop's default
// application (openWithDesktop; the parameters are not used), a program
// with the arguments of parameters (buildArguments with values), detached,
// in workFolder (empty: the current folder). A failure is written as debug
// lines of the program's logging category (off unless turned on) as
// "ShellExecute error1 = " with a code (2 not found, 3 working folder not
// found, 31 start failed), the program and the parameters; the caller
// decides whether to show the message.
LaunchResult shellExecuteOpen(const QString& program, const QString& parameters, const QString& workFolder,
    const Placeholders& values = {});

}  // namespace Platform
