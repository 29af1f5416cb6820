// cut_at_rename.h - a save cut off between writing its temporary and
// renaming it, as a kill or a power cut would cut it: the code runs in a
// child process that the kernel ends the moment it calls rename.
#pragma once

#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <vector>

enum class CutOff { AtRename, NotCut, Unsupported };

namespace cut_at_rename_detail {

#if defined(__x86_64__)
const unsigned ThisArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
const unsigned ThisArch = AUDIT_ARCH_AARCH64;
#else
const unsigned ThisArch = 0;
#endif

// The calls that rename a file on this machine.
const int RenameCalls[] = {
#ifdef __NR_rename
    __NR_rename,
#endif
    __NR_renameat, __NR_renameat2};

// From now on the kernel kills this process (SIGSYS) at any rename call.
inline bool KillAtRename() {
    if (ThisArch == 0) return false;
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ThisArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
    };
    for (int call : RenameCalls) {
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(call), 0, 1));
        filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
    struct sock_fprog program = {static_cast<unsigned short>(filter.size()), filter.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    return syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

}  // namespace cut_at_rename_detail

// Runs setUp, then save, in a child process that dies at save's first
// rename; what became of the child. The parent's state is untouched.
inline CutOff CutOffAtRename(const std::function<void()>& setUp, const std::function<void()>& save) {
    const int noFilter = 77;
    pid_t pid = fork();
    if (pid < 0) return CutOff::Unsupported;
    if (pid == 0) {
        struct rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        setUp();
        if (!cut_at_rename_detail::KillAtRename()) _exit(noFilter);
        save();
        _exit(0);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return CutOff::Unsupported;
    if (WIFEXITED(status) && WEXITSTATUS(status) == noFilter) return CutOff::Unsupported;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS ? CutOff::AtRename : CutOff::NotCut;
}
