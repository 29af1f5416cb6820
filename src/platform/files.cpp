// files.cpp - the current folder (a value kept here; the process never
// changes its working directory), file types, reading, line splitting,
// atomic writing and the line writer used by the log.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string_view>

#include "platform/internal.h"

namespace platform {

namespace {

std::string g_appFolder;        // absolute, ends with '/'
std::string g_currentDir;
std::map<int, FILE*> g_writers;
int g_nextWriter = 1;

// The folder holding the executable.
std::string ExeFolder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "/";
    std::string p(buf, size_t(n));
    return p.substr(0, p.rfind('/') + 1);
}

void EnsureFolders() {
    if (g_appFolder.empty()) g_appFolder = ExeFolder();
    if (g_currentDir.empty()) g_currentDir = g_appFolder;
}

// Lexical normalisation of an absolute path: ".", ".." and repeated '/' go;
// ".." at the root stays at the root. A trailing '/' is kept.
std::string Normalise(const std::string& abs) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= abs.size()) {
        size_t j = abs.find('/', i);
        if (j == std::string::npos) j = abs.size();
        std::string part = abs.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out = "/";
    for (size_t k = 0; k < parts.size(); k++) out += parts[k] + (k + 1 < parts.size() ? "/" : "");
    bool trailing = !abs.empty() && (abs.back() == '/' || abs.ends_with("/.") || abs.ends_with("/.."));
    if (trailing && out.back() != '/') out += '/';
    return out;
}

bool StatType(const std::string& p, struct stat& st) { return ::stat(p.c_str(), &st) == 0; }

// How many letters and digits mkostemp puts at the end of a template.
const size_t TempRandomLength = 6;

// The one definition of a save's temporary beside the file it replaces:
// "." + name + ".zezoz-save-" and six letters or digits. The mark before
// the random part is what no player picks by chance for a copy of their
// own (".Setup.ini.backup" has six letters too). The writer hands this
// template to mkostemp and the start-up clean-up matches names against it,
// so whatever the writer leaves behind is what the clean-up removes.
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

// How many links a save follows before it takes them for a loop, as the
// kernel does.
const int MaxLinkHops = 40;

// The text of the link at path; false when it is none or cannot be read.
bool LinkText(const std::string& path, std::string& text) {
    std::vector<char> buf(PATH_MAX);
    ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
    if (n <= 0 || size_t(n) >= buf.size()) return false;
    text.assign(buf.data(), size_t(n));
    return true;
}

// Whether a chain of links made by these owners may lead a save to the file
// at end (to end's folder, where no file is there yet): every link must be
// the running account's, root's, or owned by whoever owns what the chain
// leads to. Otherwise one account's link could have another's run write a
// file that the link's maker may not; the kernel keeps the same rule for
// links, but only in shared sticky folders.
bool LinksLeadToTheirOwn(const std::vector<uid_t>& linkOwners, const std::string& end) {
    const uid_t self = ::geteuid();
    auto trusted = [self](uid_t owner) { return owner == self || owner == 0; };
    if (std::all_of(linkOwners.begin(), linkOwners.end(), trusted)) return true;
    struct stat st;
    if (::lstat(end.c_str(), &st) != 0 &&
        (errno != ENOENT || ::stat(end.substr(0, end.rfind('/') + 1).c_str(), &st) != 0))
        return false;
    return std::all_of(linkOwners.begin(), linkOwners.end(),
                       [&](uid_t owner) { return trusted(owner) || owner == st.st_uid; });
}

// "folder/" + name, the folder spelt as the kernel finds it when it exists,
// so that ".." after a linked folder leaves the folder it names and one
// folder has one spelling.
std::string InRealFolder(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = path.substr(0, slash + 1), name = path.substr(slash + 1);
    char* real = ::realpath(folder.c_str(), nullptr);
    if (!real) return path;
    std::string out = real;
    std::free(real);
    return (out.back() == '/' ? out : out + "/") + name;
}

}  // namespace

}  // namespace platform

using namespace platform;

//----------------------------------------------------------------------------
// Current folder
//----------------------------------------------------------------------------

void SetAppFolder(const std::string& absPath) {
    std::string p = Normalise(absPath.empty() || absPath[0] != '/' ? "/" + absPath : absPath);
    if (p.back() != '/') p += '/';
    g_appFolder = g_currentDir = p;
}

std::string AppFolder() {
    EnsureFolders();
    return g_appFolder;
}

std::string CurrentDir() {
    EnsureFolders();
    return g_currentDir;
}

// Relative paths count from the current folder; '\' counts as '/'.
std::string ResolvePath(const std::string& path) {
    EnsureFolders();
    std::string p = path;
    for (char& c : p)
        if (c == '\\') c = '/';
    if (p.empty()) return g_currentDir;
    return Normalise(p[0] == '/' ? p : g_currentDir + p);
}

bool ChangeDir(const std::string& path) {
    std::string p = ResolvePath(path);
    if (FileType(p) != FILETYPE_DIR) return false;
    if (p.back() != '/') p += '/';
    g_currentDir = p;
    return true;
}

//----------------------------------------------------------------------------
// Files
//----------------------------------------------------------------------------

int FileType(const std::string& path) {
    struct stat st;
    if (!StatType(ResolvePath(path), st)) return FILETYPE_NONE;
    if (S_ISDIR(st.st_mode)) return FILETYPE_DIR;
    return S_ISREG(st.st_mode) ? FILETYPE_FILE : FILETYPE_NONE;
}

// Creates the folder and any missing parents; true when it exists after.
bool CreateDir(const std::string& path) {
    std::string p = ResolvePath(path);
    for (size_t i = 1; i <= p.size(); i++) {
        if (i == p.size() || p[i] == '/') {
            std::string part = p.substr(0, i);
            if (::mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) return false;
        }
    }
    return FileType(p) == FILETYPE_DIR;
}

bool DeleteFile(const std::string& path) {
    std::string p = ResolvePath(path);
    return FileType(p) == FILETYPE_FILE && ::unlink(p.c_str()) == 0;
}

// The bytes of the file at p, past any link, all of them, or why there are
// none: no such file, or one that is there but is no regular file or could
// not be opened or read.
static int ReadRegularFile(const std::string& p, std::string& out) {
    out.clear();
    struct stat st;
    if (!StatType(p, st)) return errno == ENOENT || errno == ENOTDIR ? READ_MISSING : READ_FAILED;
    // Opening a pipe or a device could block or read forever, and a save
    // must not replace one: anything but a regular file is there but not
    // readable.
    if (!S_ISREG(st.st_mode)) return READ_FAILED;
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? READ_MISSING : READ_FAILED;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return READ_FAILED;
    }
    // One allocation of the file's size: a growing string would peak at
    // twice the file.
    out.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            out.clear();
            return READ_FAILED;
        }
        if (n == 0) break;
        out.append(buf, size_t(n));
    }
    ::close(fd);
    return READ_OK;
}

bool ReadFileBytes(const std::string& path, std::string& out) {
    return ReadRegularFile(ResolvePath(path), out) == READ_OK;
}

// A saved file is read where its save would write it, and not at all where
// a link on the way is one that a save refuses to follow.
int ReadSavedFile(const std::string& path, std::string& out) {
    const std::string p = SaveTarget(path);
    if (p.empty()) {
        out.clear();
        return READ_FAILED;
    }
    return ReadRegularFile(p, out);
}

// "a\r\nb\n" gives "a", "b"; "a\n\n" gives "a", ""; "" gives nothing.
bool LineReader::Next(std::string& line) {
    if (rest_.empty()) return false;
    size_t end = rest_.find_first_of(std::string_view("\n\0", 2));
    std::string_view text = rest_.substr(0, end);
    rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
    line.clear();
    for (char c : text)
        if (c != '\r') line += c;
    return true;
}

// The file a save of path writes: path itself, or the file that the link
// there (or a chain of links) finally names, which need not exist yet.
// "" for a loop of links, one that cannot be read, or one that a save must
// not follow (see LinksLeadToTheirOwn).
std::string SaveTarget(const std::string& path) {
    std::string at = ResolvePath(path);
    std::vector<uid_t> linkOwners;
    for (int hop = 0; hop <= MaxLinkHops; hop++) {
        struct stat st;
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return LinksLeadToTheirOwn(linkOwners, at) ? at : "";
        linkOwners.push_back(st.st_uid);
        std::string text;
        if (!LinkText(at, text)) return "";
        at = InRealFolder(text[0] == '/' ? text : at.substr(0, at.rfind('/') + 1) + text);
    }
    return "";
}

// Gives the temporary fd the owner and group of the file it replaces, as far
// as this account may: root both, a member of the file's group the group.
// Where it may set neither, the new file is simply the saver's, as any new
// file is. The mode is set after this: a change of owner clears set-id bits.
static void TakeOwnerOf(int fd, const struct stat& old) {
    struct stat now;
    if (::fstat(fd, &now) != 0 || (now.st_uid == old.st_uid && now.st_gid == old.st_gid)) return;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && now.st_gid != old.st_gid) ::fchown(fd, uid_t(-1), old.st_gid);
}

// Temporary file beside the file saved, fsync, rename over it, then fsync
// its folder. A link stays a link: the file it names is written, where the
// link may lead a save (SaveTarget). Anything there that is no regular
// file, or that this account may not write, is not replaced, and any
// failure leaves the old file as it was. The new file keeps the old one's
// owner, group and mode, set after the bytes are written, since a write by
// anyone but root clears set-id bits.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, bool ownerOnly) {
    std::string p = SaveTarget(path);
    if (p.empty() || p.back() == '/') return false;
    // Keep the old file's mode, owner and group, else the usual mode for
    // new files, or the owner's alone for a file that holds a secret. Only a
    // regular file is replaced, and lends them: a FIFO or a device would
    // lend its own.
    struct stat st;
    mode_t mode;
    const bool replaces = ::lstat(p.c_str(), &st) == 0;
    if (replaces) {
        if (!S_ISREG(st.st_mode)) return false;
        // The folder lets us replace the file, but writing it in place would
        // need the file itself to be writable: a file its owner made
        // read-only, or another account's, stays as it is.
        if (::faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0) return false;
        mode = st.st_mode & 07777;
    } else if (errno == ENOENT) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = (ownerOnly ? 0600 : 0666) & ~mask;
    } else {
        return false;
    }
    std::string dir = p.substr(0, p.rfind('/') + 1);
    std::string name = p.substr(dir.size());
    std::string tmp = dir + TempTemplate(name);
    std::vector<char> tmpl(tmp.begin(), tmp.end());
    tmpl.push_back('\0');
    int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) return false;
    tmp = tmpl.data();
    bool ok = true;
    for (size_t at = 0; ok && at < bytes.size();) {
        ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else at += size_t(n);
    }
    if (ok && replaces) TakeOwnerOf(fd, st);
    ok = ok && ::fchmod(fd, mode) == 0;
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(tmp.c_str(), p.c_str()) == 0;
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

// Deletes the temporaries in a folder that saves left when they were cut off
// before their rename, for every saved file name that isSaved accepts;
// returns how many went. Folders and links are never removed.
int RemoveSaveLeftovers(const std::string& folder, const std::function<bool(const std::string&)>& isSaved) {
    std::string dir = ResolvePath(folder);
    if (dir.back() != '/') dir += '/';
    std::vector<std::string> stale;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (struct dirent* e = ::readdir(d)) {
            std::string saved;
            if (SavedNameOf(e->d_name, saved) && isSaved(saved)) stale.push_back(dir + e->d_name);
        }
        ::closedir(d);
    }
    int removed = 0;
    for (const std::string& tmp : stale) {
        struct stat st;
        if (::lstat(tmp.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::unlink(tmp.c_str()) == 0) removed++;
    }
    return removed;
}

std::string JoinLinesCRLF(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

//----------------------------------------------------------------------------
// Line writer
//----------------------------------------------------------------------------

int OpenLineWriter(const std::string& path) {
    FILE* f = std::fopen(ResolvePath(path).c_str(), "wbe");
    if (!f) return 0;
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
