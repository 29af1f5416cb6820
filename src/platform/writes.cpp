// writes.cpp - every file the game writes, empties or deletes, and every
// folder it makes: the saves (written through a temporary and renamed), the
// log, the crash marker, screenshots, the temporaries a cut-off save leaves,
// and Files/ with the game folder.
//
// Each is reached by one walk from the root, a name at a time, each folder
// held open as it is reached. A link met on the way, a folder's or the
// file's own, is held too, and its owner and text are read from it as held;
// it is followed only when it belongs to the account running, to root, or
// to the owner of what it leads to: otherwise one account's link could have
// another account's run write where the link's maker may not. (The kernel
// keeps that rule only in shared sticky folders.) Every later step happens
// inside the folder the walk reached, on what the walk found there, never
// by its path again, so a name or a folder swapped for a link after the
// walk looked at it cannot move the write elsewhere.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <utility>

#include "platform/internal.h"

namespace platform {

namespace {

// A file descriptor that closes itself.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd& operator=(Fd&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

// How many links one walk follows before it takes them for a loop, as the
// kernel does.
const int MaxLinkHops = 40;

// Where a walk left a file: the folder it is in, held open, its name there
// ("" when the path names the folder itself), and what stands at that name
// as the walk saw it, held (none when nothing is there). No link stands at
// the name when the walk ends: it has followed any that did.
struct Place {
    Fd folder;
    std::string name;
    Fd entry;
};

enum class Reach {
    Ok,        // the place is reached (the file itself need not be there)
    Missing,   // a folder on the way is not there
    Refused,   // a link that may not be followed, a loop, or no way through
};

// Whose a link in a file's own place must be, where it is not the running
// account's or root's. A write goes where the write in place would: into
// the link maker's own file, or where it would make one (into its own
// folder). A deletion goes where the maker could delete the file itself:
// into its own folder. A file made to be deleted again must pass both.
enum class Vouch { ForWrite, ForDelete, ForWriteAndDelete };

// The entry name in folder as it is: a link is held itself, not followed.
Fd HoldEntry(int folder, const std::string& name) {
    return Fd(::openat(folder, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
}

// The text of a held link; false when it cannot be read. Read from the
// link held, not by its name: a link renamed over it meanwhile is another
// link, whose owner nobody looked at.
bool LinkText(int link, std::string& text) {
    char buf[PATH_MAX];
    ssize_t n = ::readlinkat(link, "", buf, sizeof buf);
    if (n <= 0 || size_t(n) >= sizeof buf) return false;
    text.assign(buf, size_t(n));
    return true;
}

// The names of a path, in order, without "" and "."; folderOnly when it
// ends in '/', "." or "..", so that it names a folder.
std::vector<std::string> NamesOf(const std::string& path, bool& folderOnly) {
    std::vector<std::string> names;
    folderOnly = true;
    for (size_t at = 0; at <= path.size();) {
        size_t end = std::min(path.find('/', at), path.size());
        std::string name = path.substr(at, end - at);
        folderOnly = name.empty() || name == "." || name == "..";
        if (!name.empty() && name != ".") names.push_back(name);
        at = end + 1;
    }
    return names;
}

// The folder a walk starts in: the root for an absolute path, else from.
Fd StartOf(int from, const std::string& path) {
    const bool absolute = path.starts_with('/');
    return Fd(::openat(absolute ? AT_FDCWD : from, absolute ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
}

// One walk: the links it has followed count towards the loop limit.
class Walk {
public:
    explicit Walk(Vouch fileLinks = Vouch::ForWrite) : fileLinks_(fileLinks) {}

    // Walks path from the folder from (from the root when path starts with
    // '/'). A path ending in '/', "." or ".." names a folder.
    Reach To(int from, const std::string& path, Place& out) {
        bool folderOnly;
        const std::vector<std::string> names = NamesOf(path, folderOnly);
        Fd here = StartOf(from, path);
        if (!here) return Reach::Refused;
        const size_t steps = folderOnly ? names.size() : names.size() - 1;
        for (size_t i = 0; i < steps; i++) {
            Reach r = Enter(here, names[i]);
            if (r != Reach::Ok) return r;
        }
        out.folder = std::move(here);
        out.name = folderOnly ? "" : names.back();
        out.entry = Fd();
        if (out.name.empty()) return Reach::Ok;
        Fd entry = HoldEntry(out.folder.get(), out.name);
        struct stat st;
        if (!entry || ::fstat(entry.get(), &st) != 0) return errno == ENOENT ? Reach::Ok : Reach::Refused;
        if (!S_ISLNK(st.st_mode)) {
            out.entry = std::move(entry);
            return Reach::Ok;
        }
        Place end;
        Reach r = Follow(out.folder.get(), entry.get(), st.st_uid, false, end);
        if (r == Reach::Ok) out = std::move(end);
        return r;
    }

    // Walks to the folder at path (absolute), making each folder missing on
    // the way inside the folder the walk holds, where its links allow.
    Reach MakeFolders(const std::string& path) {
        bool folderOnly;
        Fd here = StartOf(AT_FDCWD, path);
        if (!here) return Reach::Refused;
        for (const std::string& name : NamesOf(path, folderOnly)) {
            Reach r = Enter(here, name);
            if (r == Reach::Missing) {
                if (::mkdirat(here.get(), name.c_str(), 0777) != 0 && errno != EEXIST) return Reach::Refused;
                r = Enter(here, name);
            }
            if (r != Reach::Ok) return r;
        }
        return Reach::Ok;
    }

private:
    Vouch fileLinks_;
    int hops_ = 0;

    // One step from the folder here into its folder name, past a link there.
    Reach Enter(Fd& here, const std::string& name) {
        if (name == "..") {
            Fd up(::openat(here.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
            if (!up) return Reach::Refused;
            here = std::move(up);
            return Reach::Ok;
        }
        Fd entry = HoldEntry(here.get(), name);
        struct stat st;
        if (!entry || ::fstat(entry.get(), &st) != 0) return errno == ENOENT ? Reach::Missing : Reach::Refused;
        if (S_ISDIR(st.st_mode)) {
            here = std::move(entry);
            return Reach::Ok;
        }
        // A file on the way, as the kernel's "not a folder", is no folder
        // there.
        if (!S_ISLNK(st.st_mode)) return Reach::Missing;
        Place end;
        Reach r = Follow(here.get(), entry.get(), st.st_uid, true, end);
        if (r == Reach::Ok) here = std::move(end.folder);
        return r;
    }

    // Where the link held in folder, made by owner, leads: a folder
    // (asFolder), else a file's place. Followed only when its owner is the
    // account running, root, or the owner of what it leads to: of the
    // folder, for a folder link; for a file's own link, as fileLinks_ says.
    // Where it leads nowhere, that counts as missing only for a link that
    // needs no vouching.
    Reach Follow(int folder, int link, uid_t owner, bool asFolder, Place& out) {
        if (++hops_ > MaxLinkHops) return Reach::Refused;
        std::string text;
        if (!LinkText(link, text)) return Reach::Refused;
        const bool trusted = owner == ::geteuid() || owner == 0;
        const Reach nowhere = trusted ? Reach::Missing : Reach::Refused;
        Place end;
        Reach r = To(folder, text, end);
        if (r != Reach::Ok) return r == Reach::Missing ? nowhere : r;
        struct stat st;
        if (asFolder && !end.name.empty()) {
            if (!end.entry) return nowhere;
            if (::fstat(end.entry.get(), &st) != 0) return Reach::Refused;
            if (!S_ISDIR(st.st_mode)) return nowhere;
            end.folder = std::move(end.entry);
            end.name.clear();
        }
        if (::fstat(end.folder.get(), &st) != 0) return Reach::Refused;
        bool vouched = trusted || owner == st.st_uid;
        if (!trusted && !end.name.empty() && fileLinks_ != Vouch::ForDelete) {
            // The file's owner, or the folder's where none is there yet.
            if (end.entry && ::fstat(end.entry.get(), &st) != 0) return Reach::Refused;
            const bool itsOwn = owner == st.st_uid;
            vouched = fileLinks_ == Vouch::ForWrite ? itsOwn : vouched && itsOwn;
        }
        if (!vouched) return Reach::Refused;
        out = std::move(end);
        return Reach::Ok;
    }
};

// The place of the file at path (relative to the current folder), walked
// from the root; links in the file's own place vouched for as given.
Reach WalkTo(const std::string& path, Place& out, Vouch fileLinks = Vouch::ForWrite) {
    return Walk(fileLinks).To(AT_FDCWD, ResolvePath(path), out);
}

// How many letters and digits end a temporary's name.
const size_t TempRandomLength = 6;

// The one definition of a save's temporary beside the file it replaces:
// "." + name + ".zezoz-save-" and six letters or digits. The mark before
// the random part is what no player picks by chance for a copy of their
// own (".Setup.ini.backup" has six letters too). The writer fills in this
// template and the start-up clean-up matches names against it, so whatever
// the writer leaves behind is what the clean-up removes.
std::string TempTemplate(const std::string& name) {
    return "." + name + ".zezoz-save-" + std::string(TempRandomLength, 'X');
}

// Whether a folder entry is a temporary that a save made, and of which file:
// the name that, put through TempTemplate, gives the entry's shape.
bool SavedNameOf(const std::string& entry, std::string& saved) {
    const size_t around = TempTemplate("").size();   // what the template adds to a name
    if (entry.size() < around + 1 || entry[0] != '.') return false;
    saved = entry.substr(1, entry.size() - around);
    std::string tmpl = TempTemplate(saved);
    size_t fixed = tmpl.size() - TempRandomLength;
    if (entry.size() != tmpl.size() || entry.compare(0, fixed, tmpl, 0, fixed) != 0) return false;
    for (size_t i = fixed; i < entry.size(); i++) {
        char c = entry[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

// A new temporary for name, made in the folder itself (mkostemp would take
// a path) with the mode asked for, as the umask or the folder's default
// access list shape it; tmp gets its name.
Fd MakeTemporary(int folder, const std::string& name, mode_t mode, std::string& tmp) {
    static const char Chars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; attempt++) {
        tmp = TempTemplate(name);
        for (size_t i = tmp.size() - TempRandomLength; i < tmp.size(); i++) tmp[i] = Chars[random() % (sizeof Chars - 1)];
        Fd fd(::openat(folder, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
        if (fd || errno != EEXIST) return fd;
    }
    return Fd();
}

// Where a file's access list is kept.
const char AccessListAttribute[] = "system.posix_acl_access";

// The access list of the file held by a path-only descriptor, "" for none.
// Attribute calls take no such descriptor, but its /proc entry names that
// very file.
std::string AccessListOf(int held) {
    const std::string at = "/proc/self/fd/" + std::to_string(held);
    ssize_t n = ::getxattr(at.c_str(), AccessListAttribute, nullptr, 0);
    if (n <= 0) return "";
    std::string list(size_t(n), '\0');
    n = ::getxattr(at.c_str(), AccessListAttribute, list.data(), list.size());
    if (n <= 0) return "";
    list.resize(size_t(n));
    return list;
}

// Gives the temporary fd the owner and group of the file it replaces, as far
// as this account may: root both, a member of the file's group the group.
// Where it may set neither, the new file is simply the saver's, as any new
// file is. The mode is set after this: a change of owner clears set-id bits.
void TakeOwnerOf(int fd, const struct stat& old) {
    struct stat now;
    if (::fstat(fd, &now) != 0 || (now.st_uid == old.st_uid && now.st_gid == old.st_gid)) return;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && now.st_gid != old.st_gid) ::fchown(fd, uid_t(-1), old.st_gid);
}

// Deletes the temporaries of cut-off saves in the folder for the saved
// names that isSaved accepts; how many went. Folders and links stay.
int RemoveLeftoversIn(int folder, const std::function<bool(const std::string&)>& isSaved) {
    Fd listing(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!listing) return 0;
    std::vector<std::string> stale;
    if (DIR* d = ::fdopendir(listing.get())) {
        listing.release();
        while (struct dirent* e = ::readdir(d)) {
            std::string saved;
            if (SavedNameOf(e->d_name, saved) && isSaved(saved)) stale.push_back(e->d_name);
        }
        ::closedir(d);
    }
    int removed = 0;
    for (const std::string& tmp : stale) {
        struct stat st;
        if (::fstatat(folder, tmp.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            ::unlinkat(folder, tmp.c_str(), 0) == 0)
            removed++;
    }
    return removed;
}

// Whether the open file fd is the one whose status held gives.
bool SameFile(int fd, const struct stat& held) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && st.st_dev == held.st_dev && st.st_ino == held.st_ino;
}

// Opens, with flags, the regular file the walk found at its place, and
// only that: none when it found no regular file there (opening a FIFO or a
// device could wait or read forever), or when the name has come to name
// another file since. errno is ENOENT only when the name went meanwhile.
Fd OpenFound(const Place& at, int flags) {
    struct stat held;
    if (!at.entry || ::fstat(at.entry.get(), &held) != 0 || !S_ISREG(held.st_mode)) {
        errno = EINVAL;
        return Fd();
    }
    Fd fd(::openat(at.folder.get(), at.name.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd && !SameFile(fd.get(), held)) {
        errno = ESTALE;
        return Fd();
    }
    return fd;
}

// Renames tmp to name in the folder unless something stands at name. A
// file system that knows no such rename gets a hard link and the
// temporary's removal, which fail the same way.
bool RenameIfFree(int folder, const std::string& tmp, const std::string& name) {
    if (::renameat2(folder, tmp.c_str(), folder, name.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL || ::linkat(folder, tmp.c_str(), folder, name.c_str(), 0) != 0) return false;
    ::unlinkat(folder, tmp.c_str(), 0);
    return true;
}

// Saves bytes at the place a walk reached: a temporary beside the file,
// fsync, rename over it, then fsync the folder, all inside the folder the
// walk holds. Only the regular file the walk found there is replaced, where
// this account may write it itself, and it lends the new file its owner,
// group, access list and mode, set after the bytes are written, since a
// write by anyone but root clears set-id bits. Where the walk found nothing,
// the file is made as a plain create with createMode would make it. Unless
// replace, nothing at the name is replaced, up to the rename itself. Any
// failure leaves the old file as it was.
bool SaveAt(const Place& at, const std::string& bytes, mode_t createMode, bool replace) {
    if (at.name.empty()) return false;
    struct stat old;
    std::string accessList;
    if (at.entry) {
        // A FIFO or a device would lend its own mode and owner.
        if (!replace || ::fstat(at.entry.get(), &old) != 0 || !S_ISREG(old.st_mode)) return false;
        // The folder lets us replace the file, but writing it in place would
        // need the file itself to be writable: a file its owner made
        // read-only, or another account's, stays as it is.
        if (::faccessat(at.entry.get(), "", W_OK, AT_EACCESS | AT_EMPTY_PATH) != 0) return false;
        accessList = AccessListOf(at.entry.get());
        createMode = 0600;    // until it takes the old file's mode
    }
    // Opened for reading where the account may, so that it can be synced.
    Fd readable(::openat(at.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const int folder = readable ? readable.get() : at.folder.get();
    std::string tmp;
    Fd fd = MakeTemporary(folder, at.name, createMode, tmp);
    if (!fd) return false;
    bool ok = true;
    for (size_t done = 0; ok && done < bytes.size();) {
        ssize_t n = ::write(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += size_t(n);
    }
    if (ok && at.entry) {
        TakeOwnerOf(fd.get(), old);
        // Where the file system or the account cannot set it, the file is
        // saved without it, as before.
        if (!accessList.empty())
            ::fsetxattr(fd.get(), AccessListAttribute, accessList.data(), accessList.size(), 0);
        ok = ::fchmod(fd.get(), old.st_mode & 07777) == 0;
    }
    ok = ok && ::fsync(fd.get()) == 0;
    ok = (::close(fd.release()) == 0) && ok;
    ok = ok && (replace ? ::renameat(folder, tmp.c_str(), folder, at.name.c_str()) == 0
                        : RenameIfFree(folder, tmp, at.name));
    if (!ok) {
        ::unlinkat(folder, tmp.c_str(), 0);
        return false;
    }
    if (readable) ::fsync(readable.get());
    return true;
}

std::map<int, FILE*> g_writers;
int g_nextWriter = 1;

}  // namespace

}  // namespace platform

using namespace platform;

//----------------------------------------------------------------------------
// Saved files
//----------------------------------------------------------------------------

// A saved file is read where its save would write it, and not at all where
// a link on the way is one that the walk refuses to follow.
int ReadSavedFile(const std::string& path, std::string& out) {
    out.clear();
    Place at;
    Reach reach = WalkTo(path, at);
    if (reach == Reach::Missing) return READ_MISSING;
    if (reach != Reach::Ok || at.name.empty()) return READ_FAILED;
    if (!at.entry) return READ_MISSING;
    // Anything but a regular file is there but not readable, and a save
    // must not replace it.
    Fd fd = OpenFound(at, O_RDONLY);
    if (!fd) return errno == ENOENT ? READ_MISSING : READ_FAILED;
    return ReadOpenFile(fd.get(), out);
}

// A link stays a link: the file it names is written, where the walk may
// follow it. A new file gets the mode a plain create gives: the usual one,
// or the owner's alone for a file that holds a secret.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, bool ownerOnly) {
    Place at;
    return WalkTo(path, at) == Reach::Ok && SaveAt(at, bytes, ownerOnly ? 0600 : 0666, true);
}

bool WriteNewFile(const std::string& path, const std::string& bytes) {
    Place at;
    return WalkTo(path, at) == Reach::Ok && SaveAt(at, bytes, 0666, false);
}

// Made only where the same run may delete it again, so that a run that
// ends well leaves none behind.
bool MakeMarkerFile(const std::string& path) {
    Place at;
    return WalkTo(path, at, Vouch::ForWriteAndDelete) == Reach::Ok && SaveAt(at, "", 0666, true);
}

// Only a regular file goes; a link's own file, where the walk may follow
// the link, rather than the link. The name is removed from the folder the
// walk holds: only one who may write that folder, and so could delete the
// name themselves, can have changed what it names since.
bool DeleteFile(const std::string& path) {
    Place at;
    struct stat st;
    return WalkTo(path, at, Vouch::ForDelete) == Reach::Ok && at.entry && ::fstat(at.entry.get(), &st) == 0 &&
           S_ISREG(st.st_mode) && ::unlinkat(at.folder.get(), at.name.c_str(), 0) == 0;
}

// Each folder missing on the way is made inside the folder before it, as
// the walk holds it, so a link on the way leads to a new folder only where
// it could lead to a new file.
bool CreateDir(const std::string& path) {
    std::string folder = ResolvePath(path);
    if (folder.back() != '/') folder += '/';
    return Walk().MakeFolders(folder) == Reach::Ok;
}

int RemoveSaveLeftovers(const std::string& folder, const std::function<bool(const std::string&)>& isSaved) {
    Place at;
    std::string dir = ResolvePath(folder);
    if (dir.back() != '/') dir += '/';
    return WalkTo(dir, at) == Reach::Ok ? RemoveLeftoversIn(at.folder.get(), isSaved) : 0;
}

int RemoveSaveLeftoversOf(const std::string& path) {
    Place at;
    if (WalkTo(path, at) != Reach::Ok || at.name.empty()) return 0;
    return RemoveLeftoversIn(at.folder.get(), [&](const std::string& saved) { return saved == at.name; });
}

//----------------------------------------------------------------------------
// Line writer
//----------------------------------------------------------------------------

// Emptied and written in place, as the account running may. Only a
// regular file is a log: a FIFO would hold the start until a reader came,
// and a device is nobody's log. The open never waits, and what is emptied
// is the file the walk looked at.
int OpenLineWriter(const std::string& path) {
    Place at;
    if (WalkTo(path, at) != Reach::Ok || at.name.empty()) return 0;
    Fd fd = at.entry ? OpenFound(at, O_WRONLY)
                     : Fd(::openat(at.folder.get(), at.name.c_str(),
                                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666));
    if (!fd || ::ftruncate(fd.get(), 0) != 0) return 0;
    FILE* f = ::fdopen(fd.get(), "wb");
    if (!f) return 0;
    fd.release();
    int h = g_nextWriter++;
    g_writers[h] = f;
    return h;
}

void WriteLine(int writer, const std::string& line) {
    auto it = g_writers.find(writer);
    if (it == g_writers.end()) return;
    std::fwrite(line.data(), 1, line.size(), it->second);
    std::fwrite("\r\n", 1, 2, it->second);
    std::fflush(it->second);
}

void CloseLineWriter(int writer) {
    auto it = g_writers.find(writer);
    if (it == g_writers.end()) return;
    std::fclose(it->second);
    g_writers.erase(it);
}
