// full_disk.h - a full disk for tests that run as root, where a read-only
// folder stops nothing: a file size limit binds root as well.
#pragma once

#include <signal.h>
#include <sys/resource.h>

// While it lives, a write that would make any file longer than 8 bytes fails
// (the signal that would end the process is ignored meanwhile).
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old_;
        small.rlim_cur = 8;
        active_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, oldHandler_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool Active() const { return active_; }

private:
    struct rlimit old_ {};
    sighandler_t oldHandler_ = SIG_DFL;
    bool active_ = false;
};
