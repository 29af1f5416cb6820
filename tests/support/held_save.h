// held_save.h - a save held still once its walk is done: the code runs in a
// child process that the kernel stops at its first call that makes a file
// anew (an open with O_CREAT and O_EXCL: a save's temporary), while a
// thread of that child changes the files under it as another account
// could; then the call goes on as the kernel would run it at that moment.
#pragma once

#include <fcntl.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>

#include <atomic>
#include <cstring>
#include <future>
#include <thread>

#include "support/cut_at_rename.h"

enum class Held { AndWentOn, NeverHeld, Unsupported };

namespace held_save_detail {

// From now on this thread's calls that make a file anew wait for the
// listener this returns (-1 when the kernel cannot do it).
inline int HoldNewFiles() {
    using cut_at_rename_detail::ThisArch;
    if (ThisArch == 0) return -1;
    const unsigned both = O_CREAT | O_EXCL;
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ThisArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, unsigned(__NR_openat), 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        // The flags, openat's third argument (its low half on this
        // little-endian machine).
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[2])),
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, both),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, both, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    struct sock_fprog program = {static_cast<unsigned short>(filter.size()), filter.data()};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return -1;
    return int(syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, SECCOMP_FILTER_FLAG_NEW_LISTENER, &program));
}

// Answers every held call with "go on", running meanwhile before the first
// answer; true once it has. Ends when the listener fails (the process ends).
inline void Answer(int listener, const std::function<void()>& meanwhile, std::atomic<bool>& held) {
    for (;;) {
        struct seccomp_notif call;
        std::memset(&call, 0, sizeof call);
        if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &call) != 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (!held.exchange(true)) meanwhile();
        struct seccomp_notif_resp answer;
        std::memset(&answer, 0, sizeof answer);
        answer.id = call.id;
        answer.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &answer);
    }
}

}  // namespace held_save_detail

// Runs setUp, then save, in a child process whose first new file (save's
// temporary) waits until meanwhile has run. The parent's state is untouched.
inline Held HoldSave(const std::function<void()>& setUp, const std::function<void()>& save,
                     const std::function<void()>& meanwhile) {
    const int noFilter = 77, neverHeld = 78;
    pid_t pid = fork();
    if (pid < 0) return Held::Unsupported;
    if (pid == 0) {
        struct rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        setUp();
        // The answering thread starts before the filter, which then holds
        // the saving thread alone.
        std::promise<int> listenerFor;
        std::atomic<bool> held{false};
        std::thread answering([&, listener = listenerFor.get_future()]() mutable {
            int fd = listener.get();
            if (fd >= 0) held_save_detail::Answer(fd, meanwhile, held);
        });
        answering.detach();
        const int listener = held_save_detail::HoldNewFiles();
        listenerFor.set_value(listener);
        if (listener < 0) _exit(noFilter);
        save();
        _exit(held ? 0 : neverHeld);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return Held::Unsupported;
    if (WEXITSTATUS(status) == noFilter) return Held::Unsupported;
    return WEXITSTATUS(status) == 0 ? Held::AndWentOn : Held::NeverHeld;
}
