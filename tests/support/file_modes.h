// file_modes.h - a file that this process may not read, even as root.
//
// Tests run as root in CI, and root reads any file whatever its mode. While
// an UnreadableFile lives, the file has mode 0000 and, where the process
// may give it away, belongs to another user; and the process's effective
// capabilities lack the ones that let root past file modes, so it is held to
// them as any player is. The destructor gives everything back.
#pragma once

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <string>

class UnreadableFile {
public:
    // The user that owns the file while it is unreadable ("nobody").
    static constexpr uid_t OtherUser = 65534;

    explicit UnreadableFile(const std::string& path) : path_(path) {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) return;
        mode_ = st.st_mode & 07777, uid_ = st.st_uid, gid_ = st.st_gid;
        given_ = ::chown(path.c_str(), OtherUser, OtherUser) == 0;
        ::chmod(path.c_str(), 0);
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (::syscall(SYS_capget, &header_, saved_) != 0) return;
        __user_cap_data_struct held[2] = {saved_[0], saved_[1]};
        for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) held[cap / 32].effective &= ~(1u << (cap % 32));
        capsHeld_ = ::syscall(SYS_capset, &header_, held) == 0;
    }
    ~UnreadableFile() {
        if (capsHeld_) ::syscall(SYS_capset, &header_, saved_);
        if (given_) ::chown(path_.c_str(), uid_, gid_);
        ::chmod(path_.c_str(), mode_);
    }
    UnreadableFile(const UnreadableFile&) = delete;
    UnreadableFile& operator=(const UnreadableFile&) = delete;

    // Whether the file really cannot be read now (a test that cannot make it
    // so has nothing to show).
    bool Holds() const {
        int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
        return fd < 0;
    }
    // The owner the file must keep: another user's, where it could be given.
    uid_t Owner() const { return given_ ? OtherUser : uid_; }

private:
    std::string path_;
    mode_t mode_ = 0644;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    bool given_ = false, capsHeld_ = false;
    __user_cap_header_struct header_ {};
    __user_cap_data_struct saved_[2] {};
};
