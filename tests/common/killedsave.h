#pragma once

// A save that never finished: a child process stages a new content for a
// file and is killed on the way, as a program killed by the user, the
// system or a crash would be. The child either kills itself once the copy
// is written and flushed, before the commit, or is killed by the kernel at
// the rename system call of the commit (a seccomp filter), which is the
// moment an unnamed copy has just been given a name.

#include "core/settings/stagedfile.h"

#include <QByteArray>
#include <QString>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

enum class KillAt {
    BeforeCommit,  // the copy is written and flushed
    AtRename,      // the commit is about to rename the copy onto the file
};

namespace KilledSaveDetail {

// Ends the process at any rename system call.
inline bool killAtRename()
{
    struct sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
#ifdef __NR_rename
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_rename, 3, 0),
#else
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat, 3, 0),
#endif
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat, 2, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    };
    struct sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace KilledSaveDetail

// Whether the file system of folder gives the staged writer unnamed copies.
inline bool unnamedCopiesIn(const QString& folder)
{
    StagedFile probe(folder + QStringLiteral("/probe"));
    return probe.open() && probe.unnamed();
}

// Saves bytes to target in a child that is killed at the given point;
// unnamed chooses whether the child's copy may be unnamed. True when the
// child died there (by SIGKILL or by the filter's SIGSYS).
inline bool killedSave(const QString& target, const QByteArray& bytes, KillAt at, bool unnamed = true)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        StagedFile::setUnnamedCopies(unnamed);
        StagedFile staged(target);
        if (!staged.open() || staged.unnamed() != unnamed || !staged.write(bytes) || !staged.finish())
            ::_exit(1);
        if (at == KillAt::BeforeCommit)
            ::raise(SIGKILL);
        else if (!KilledSaveDetail::killAtRename())
            ::_exit(2);
        staged.commit();
        ::_exit(3);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFSIGNALED(status))
        return false;
    return WTERMSIG(status) == (at == KillAt::BeforeCommit ? SIGKILL : SIGSYS);
}
