#pragma once

// The sessions in which a settings write must still succeed: TMPDIR unset,
// naming no folder, naming a folder the user may not write, or on a full
// disk, and the user's runtime folder full. Each runs in a child process,
// so that the environment, the user and the mounts it changes go with it.

#include "common/nobody.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

enum class ScratchCondition {
    TmpdirUnset,
    // As "nobody": root may write any folder, "/" too, where Qt's temporary
    // folder ends up when TMPDIR names none.
    TmpdirMissing,
    TmpdirUnwritable,
    TmpdirFull,
    RuntimeFolderFull,  // $XDG_RUNTIME_DIR, and TMPDIR with it
};

struct ScratchRow {
    const char* name;
    ScratchCondition condition;
};

inline QList<ScratchRow> scratchRows()
{
    return {
        {"TMPDIR unset", ScratchCondition::TmpdirUnset},
        {"TMPDIR missing", ScratchCondition::TmpdirMissing},
        {"TMPDIR unwritable", ScratchCondition::TmpdirUnwritable},
        {"TMPDIR full", ScratchCondition::TmpdirFull},
        {"runtime folder full", ScratchCondition::RuntimeFolderFull},
    };
}

// The exit code of a child that could not make its condition here: a small
// full file system needs a tmpfs mounted in a mount namespace of its own.
constexpr int ScratchUnavailable = 77;

namespace ScratchDetail {

// Mounts a small tmpfs on folder in a mount namespace of this process
// alone, and fills it; false when this system does not let it.
inline bool mountFull(const QByteArray& folder)
{
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
        || ::mount("tmpfs", folder.constData(), "tmpfs", 0, "size=64k,mode=0700") != 0)
        return false;
    const int fd = ::open((folder + "/filler").constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

// Hands a folder and everything in it to "nobody".
inline bool giveToNobody(const QString& folder)
{
    if (::chown(QFile::encodeName(folder).constData(), 65534, 65534) != 0)
        return false;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (::lchown(QFile::encodeName(it.next()).constData(), 65534, 65534) != 0)
            return false;
    }
    return true;
}

}  // namespace ScratchDetail

// Runs body in a child process under the condition, with programFolder
// (TAVRIN_APPDIR) handed to "nobody" where the child becomes that user.
// Returns body's exit code, ScratchUnavailable, or 90 and up when the
// condition could not be set up.
inline int underScratchCondition(ScratchCondition condition, const QString& programFolder, const std::function<int()>& body)
{
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return 90;
    const QByteArray place = QFile::encodeName(scratch.path());
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return 91;
    if (pid == 0) {
        ::unsetenv("XDG_RUNTIME_DIR");
        switch (condition) {
        case ScratchCondition::TmpdirUnset:
            ::unsetenv("TMPDIR");
            break;
        case ScratchCondition::TmpdirMissing:
        case ScratchCondition::TmpdirUnwritable:
            if (condition == ScratchCondition::TmpdirMissing)
                ::setenv("TMPDIR", "/nonexistent/tavrin-tmp", 1);
            else
                ::setenv("TMPDIR", place.constData(), 1);
            if (::chmod(place.constData(), 0755) != 0 || !ScratchDetail::giveToNobody(programFolder))
                ::_exit(92);
            if (::getuid() == 0 && !becomeNobody())
                ::_exit(93);
            break;
        case ScratchCondition::TmpdirFull:
        case ScratchCondition::RuntimeFolderFull:
            if (!ScratchDetail::mountFull(place))
                ::_exit(ScratchUnavailable);
            ::setenv("TMPDIR", place.constData(), 1);
            if (condition == ScratchCondition::RuntimeFolderFull)
                ::setenv("XDG_RUNTIME_DIR", place.constData(), 1);
            break;
        }
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return 94;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}
