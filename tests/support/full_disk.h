// full_disk.h - a full disk for tests that run as root, where a read-only
// folder stops nothing: a file size limit binds root as well.
#pragma once

#include <sys/resource.h>

// While it lives, a write that would make any file longer than 8 bytes fails.
// Such a write also raises SIGXFSZ, which ends the process unless someone
// ignores it: that is left to the program's own signal set-up
// (PlatformInit), so a test under a full disk also shows that it is there.
class FullDisk {
public:
    FullDisk() {
        getrlimit(RLIMIT_FSIZE, &old_);
        struct rlimit small = old_;
        small.rlim_cur = 8;
        active_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &old_); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool Active() const { return active_; }

private:
    struct rlimit old_ {};
    bool active_ = false;
};
