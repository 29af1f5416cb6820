// held_save.h - code held still at one call while another account changes
// the files under it: the code runs in a child process that the kernel
// stops at its first call of a kind (an open that makes a file anew, as a
// save makes its temporary; a read of a link's text by a walk; any open),
// while a thread of that child changes the files as another account could;
// then the call goes on as the kernel would run it at that moment.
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

// The call to hold at: an open with O_CREAT and O_EXCL (a save's
// temporary), a readlinkat in a held folder (a walk reading a link's text,
// not a readlink of a path), or any openat.
enum class HeldCall { NewFile, LinkRead, Open };

namespace held_save_detail {

// From now on this thread's calls of that kind wait for the listener this
// returns (-1 when the kernel cannot do it).
inline int HoldCalls(HeldCall kind) {
    using cut_at_rename_detail::ThisArch;
    if (ThisArch == 0) return -1;
    const unsigned both = O_CREAT | O_EXCL;
    const unsigned fromCurrentFolder = unsigned(AT_FDCWD);
    const unsigned call = kind == HeldCall::LinkRead ? unsigned(__NR_readlinkat) : unsigned(__NR_openat);
    std::vector<sock_filter> filter = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, ThisArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, call, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    if (kind == HeldCall::NewFile) {
        // The flags, openat's third argument (its low half on this
        // little-endian machine).
        filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[2])));
        filter.push_back(BPF_STMT(BPF_ALU | BPF_AND | BPF_K, both));
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, both, 0, 1));
    } else if (kind == HeldCall::LinkRead) {
        // The folder, readlinkat's first argument.
        filter.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[0])));
        filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, fromCurrentFolder, 1, 0));
    }
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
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

// How a held run went: whether it was held, and what body answered (-1
// when the child did not end by itself).
struct HeldRun {
    Held held;
    int answer;
};

// Runs setUp, then body, in a child process whose first call of the kind
// waits until meanwhile has run; the parent's state is untouched. body's
// answer is its exit status (0 to 99).
inline HeldRun HoldAt(HeldCall kind, const std::function<void()>& setUp, const std::function<int()>& body,
                      const std::function<void()>& meanwhile) {
    const int noFilter = 177, neverHeld = 178;
    pid_t pid = fork();
    if (pid < 0) return {Held::Unsupported, -1};
    if (pid == 0) {
        struct rlimit noCore = {0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        setUp();
        // The answering thread starts before the filter, which then holds
        // the calling thread alone.
        std::promise<int> listenerFor;
        std::atomic<bool> held{false};
        std::thread answering([&, listener = listenerFor.get_future()]() mutable {
            int fd = listener.get();
            if (fd >= 0) held_save_detail::Answer(fd, meanwhile, held);
        });
        answering.detach();
        const int listener = held_save_detail::HoldCalls(kind);
        listenerFor.set_value(listener);
        if (listener < 0) _exit(noFilter);
        const int answer = body();
        _exit(held ? answer : neverHeld);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return {Held::Unsupported, -1};
    if (!WIFEXITED(status)) return {Held::AndWentOn, -1};
    if (WEXITSTATUS(status) == noFilter) return {Held::Unsupported, -1};
    if (WEXITSTATUS(status) == neverHeld) return {Held::NeverHeld, -1};
    return {Held::AndWentOn, WEXITSTATUS(status)};
}

// Runs setUp, then save, in a child process whose first new file (save's
// temporary) waits until meanwhile has run. The parent's state is untouched.
inline Held HoldSave(const std::function<void()>& setUp, const std::function<void()>& save,
                     const std::function<void()>& meanwhile) {
    return HoldAt(HeldCall::NewFile, setUp, [&] { save(); return 0; }, meanwhile).held;
}
