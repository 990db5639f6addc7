#pragma once

// A save that never finished: a child process stages a new content for a
// file and is killed on the way, as a program killed by the user, the
// system or a crash would be. The child either kills itself once the copy
// is written and flushed, before the commit, or is killed by the kernel
// (a seccomp filter) at the system call that sets the copy's permission
// bits, or at the rename system call of the commit, which is the moment an
// unnamed copy has just been given a name. The same filters let a child's
// flushes to the disk fail, as a failing disk makes them fail.

#include "core/settings/stagedfile.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <fcntl.h>
#include <cstdio>
#include <functional>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

enum class KillAt {
    BeforeCommit,  // the copy is written and flushed
    AtModeChange,  // the copy is made, its permission bits about to be set
    AtRename,      // the commit is about to rename the copy onto the file
};

namespace KilledSaveDetail {

// Installs filter for the rest of the process's life (children only).
inline bool installFilter(std::vector<struct sock_filter>& filter)
{
    struct sock_fprog program = {static_cast<unsigned short>(filter.size()), filter.data()};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
        && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Ends filter: the system call's number is compared with each of calls; a
// match gets action, any other call runs.
inline void answerCalls(std::vector<struct sock_filter>& filter, const std::vector<long>& calls, __u32 action)
{
    filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)));
    const int count = int(calls.size());
    for (int i = 0; i < count; ++i) {
        // Equal: jump over the other comparisons and the allowing return.
        const auto over = static_cast<unsigned char>(count - i);
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __u32(calls[size_t(i)]), over, 0));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, action));
}

// Gives the process's calls of the kinds in calls action from now on.
inline bool filterCalls(const std::vector<long>& calls, __u32 action)
{
    std::vector<struct sock_filter> filter;
    answerCalls(filter, calls, action);
    return installFilter(filter);
}

// Ends the process at any rename system call.
inline bool killAtRename()
{
    return filterCalls({
#ifdef SYS_rename
                           SYS_rename,
#endif
                           SYS_renameat, SYS_renameat2},
        SECCOMP_RET_KILL_PROCESS);
}

// Ends the process at the system call that sets a file's permission bits
// through its descriptor.
inline bool killAtModeChange()
{
    return filterCalls({SYS_fchmod}, SECCOMP_RET_KILL_PROCESS);
}

}  // namespace KilledSaveDetail

// Makes this process's file systems ones without unnamed files: every open
// that asks for one (O_TMPFILE) fails as such a file system fails it, so
// that any writer, ours or a library's, takes the named way. For a child.
inline bool refuseUnnamedFiles()
{
    const auto flags = [](int n) { return __u32(offsetof(struct seccomp_data, args) + n * sizeof(__u64)); };
    std::vector<struct sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flags(2)),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, __O_TMPFILE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
#ifdef SYS_open
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_open, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, flags(1)),
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, __O_TMPFILE, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
#endif
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    return KilledSaveDetail::installFilter(filter);
}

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
        if (at == KillAt::AtModeChange && !KilledSaveDetail::killAtModeChange())
            ::_exit(2);
        StagedFile staged(target);
        if (!staged.open() || staged.unnamed() != unnamed || !staged.write(bytes) || !staged.finish())
            ::_exit(1);
        if (at == KillAt::BeforeCommit)
            ::raise(SIGKILL);
        else if (at == KillAt::AtRename && !KilledSaveDetail::killAtRename())
            ::_exit(2);
        staged.commit();
        ::_exit(3);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFSIGNALED(status))
        return false;
    return WTERMSIG(status) == (at == KillAt::BeforeCommit ? SIGKILL : SIGSYS);
}

// Runs body in a child process whose flushes to the disk (fsync,
// fdatasync) fail with EIO, as they do on a failing disk. Returns body's
// result (0 to 99), or -1 when the filter could not be set or the child
// ended otherwise.
inline int withFailingFlushes(const std::function<int()>& body)
{
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return -1;
    if (pid == 0) {
        if (!KilledSaveDetail::filterCalls({SYS_fsync, SYS_fdatasync}, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)))
            ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) >= 100)
        return -1;
    return WEXITSTATUS(status);
}

// A run of body in a child process that is killed (or paused) at one of
// its system calls that may change a file or a folder (make, open for
// writing, write, name, remove, flush, lock one), as a process killed (or
// held up) at any moment would be: a kill between two such calls leaves
// what a kill at the next one leaves.
struct SystemCallKill {
    enum Outcome {
        Killed,    // killed on entering the system call asked for, before it ran
        Paused,    // paused there, then went on and body returned
        Finished,  // body made fewer such system calls and returned
        Failed,    // the child could not be traced, or body failed
    };
    Outcome outcome = Failed;
    int calls = 0;  // the system calls of that kind body entered
};

namespace KilledSaveDetail {

// Stops the process for its tracer at every system call that may change a
// file (a seccomp filter), and lets every other call run untraced, so that
// a walk over all the steps of a save costs a stop per step, not two per
// system call.
inline bool traceChangingCalls()
{
    constexpr __u32 writing = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC | O_TMPFILE;
    static const std::vector<long> changing = {
        SYS_write, SYS_pwrite64, SYS_writev, SYS_renameat, SYS_renameat2, SYS_linkat, SYS_unlinkat, SYS_mkdirat,
        SYS_symlinkat, SYS_fsync, SYS_fdatasync, SYS_ftruncate, SYS_fallocate, SYS_fchmod, SYS_fchmodat,
        SYS_fchown, SYS_fchownat, SYS_fsetxattr, SYS_setxattr, SYS_flock, SYS_utimensat, SYS_copy_file_range,
        SYS_sendfile, SYS_ioctl,
#ifdef SYS_rename
        SYS_rename, SYS_link, SYS_unlink, SYS_mkdir, SYS_rmdir, SYS_symlink, SYS_chmod, SYS_chown, SYS_truncate,
#endif
    };
    // The low half of an argument, on this little-endian machine.
    const auto argument = [](int n) { return __u32(offsetof(struct seccomp_data, args) + n * sizeof(__u64)); };

    std::vector<struct sock_filter> filter;
    filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)));
    // An open traces only when it may write or make a file: its flags are
    // the third argument of openat, the second of open.
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_openat, 0, 3));
    filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argument(2)));
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, writing, 0, 1));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
#ifdef SYS_open
    filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)));
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_open, 0, 3));
    filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, argument(1)));
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, writing, 0, 1));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_TRACE));
#endif
    answerCalls(filter, changing, SECCOMP_RET_TRACE);
    return installFilter(filter);
}

}  // namespace KilledSaveDetail

namespace KilledSaveDetail {

// Runs body in a traced child that stops on entering its n-th system call
// that may change a file (counted from body's start; 0 or less: never).
// There atStep runs while the child waits; the child is killed when it
// returns true, and goes on otherwise. A body that returns false ends the
// child as failed.
inline SystemCallKill tracedAtSystemCall(const std::function<bool()>& body, int n, const std::function<bool()>& atStep)
{
    SystemCallKill run;
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0)
        return run;
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            ::_exit(90);
        ::raise(SIGSTOP);
        if (!KilledSaveDetail::traceChangingCalls())
            ::_exit(91);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return run;
    }
    ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESECCOMP | PTRACE_O_EXITKILL));
    long deliver = 0;  // the signal stopped at, handed on
    bool paused = false;
    for (;;) {
        if (::ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(deliver)) != 0
            || ::waitpid(pid, &status, 0) != pid) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return run;
        }
        deliver = 0;
        if (WIFEXITED(status)) {
            if (WEXITSTATUS(status) == 0)
                run.outcome = paused ? SystemCallKill::Paused : SystemCallKill::Finished;
            return run;
        }
        if (WIFSIGNALED(status))
            return run;
        if (status >> 8 != (SIGTRAP | (PTRACE_EVENT_SECCOMP << 8))) {
            if (WSTOPSIG(status) != SIGSTOP && WSTOPSIG(status) != SIGTRAP)
                deliver = WSTOPSIG(status);
            continue;
        }
        if (++run.calls == n) {
            paused = true;
            if (atStep()) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
                run.outcome = SystemCallKill::Killed;
                return run;
            }
        }
    }
}

}  // namespace KilledSaveDetail

// Runs body in a traced child and kills it with SIGKILL on entering its
// n-th system call that may change a file (counted from body's start; 0 or
// less: never). A body that returns false ends the child as failed.
inline SystemCallKill killedAtSystemCall(const std::function<bool()>& body, int n)
{
    return KilledSaveDetail::tracedAtSystemCall(body, n, [] { return true; });
}

// Runs body in a traced child and holds it on entering its n-th system call
// that may change a file while whilePaused runs, as a writer that the
// system holds up there; then the child goes on (Paused, or Finished when
// body made fewer such calls).
inline SystemCallKill pausedAtSystemCall(const std::function<bool()>& body, int n, const std::function<void()>& whilePaused)
{
    return KilledSaveDetail::tracedAtSystemCall(body, n, [&whilePaused] {
        whilePaused();
        return false;
    });
}

namespace KilledSaveDetail {

// Runs runStep for step 1, 2 and so on until a run ends without reaching
// its step, each in a runtime folder of its own (see killAtEveryStep).
// Returns the number of runs that reached their step.
inline int atEveryStep(const std::function<void()>& prepare, const std::function<SystemCallKill(int step)>& runStep,
    const std::function<void(const SystemCallKill& run)>& check)
{
    const bool hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    int reached = 0;
    for (int step = 1; !QTest::currentTestFailed(); ++step) {
        if (step >= 5000) {
            QTest::qFail("the save never ends", __FILE__, __LINE__);
            break;
        }
        QTemporaryDir runFolder;
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runFolder.path()));
        prepare();
        if (QTest::currentTestFailed())
            break;
        const SystemCallKill run = runStep(step);
        if (run.outcome == SystemCallKill::Failed) {
            QTest::qFail(qPrintable(QStringLiteral("step %1: the save could not be run, or failed").arg(step)),
                __FILE__, __LINE__);
            break;
        }
        check(run);
        if (run.outcome == SystemCallKill::Finished)
            break;
        ++reached;
    }
    if (hadRuntime)
        qputenv("XDG_RUNTIME_DIR", runtime);
    else
        qunsetenv("XDG_RUNTIME_DIR");
    return reached;
}

}  // namespace KilledSaveDetail

// Kills save (a document with its backup, a compare file, a macro, a PDF)
// at each of its steps in turn, from the first, until a run ends without
// reaching its step: a step is a system call that may change a file
// (see SystemCallKill). Each run has a runtime folder of its own,
// so that the records of earlier runs' staged copies add no steps. Before
// each run, prepare() sets the files up afresh; after it, check(killed)
// looks at what the run left. Returns the number of runs killed; a test
// failure stops the walk.
inline int killAtEveryStep(const std::function<void()>& prepare, const std::function<bool()>& save,
    const std::function<void(bool killed)>& check)
{
    return KilledSaveDetail::atEveryStep(
        prepare, [&save](int step) { return killedAtSystemCall(save, step); },
        [&check](const SystemCallKill& run) { check(run.outcome == SystemCallKill::Killed); });
}

// Holds save at each of its steps in turn, as killAtEveryStep kills it,
// while whilePaused runs; then save goes on to its end. check(paused)
// looks at what the two left. Returns the number of runs held up.
inline int pauseAtEveryStep(const std::function<void()>& prepare, const std::function<bool()>& save,
    const std::function<void()>& whilePaused, const std::function<void(bool paused)>& check)
{
    return KilledSaveDetail::atEveryStep(
        prepare, [&](int step) { return pausedAtSystemCall(save, step, whilePaused); },
        [&check](const SystemCallKill& run) { check(run.outcome == SystemCallKill::Paused); });
}
