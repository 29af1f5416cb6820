// files.cpp - the current folder (a value kept here; the process never
// changes its working directory), file types, reading and line splitting.
// What the game writes, empties or deletes goes through writes.cpp.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/internal.h"

namespace platform {

namespace {

std::string g_appFolder;        // absolute, ends with '/'
std::string g_currentDir;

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

// All of an open file, READ_OK, or READ_FAILED when it is no regular file
// or a read fails.
int platform::ReadOpenFile(int fd, std::string& out) {
    out.clear();
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return READ_FAILED;
    // One allocation of the file's size: a growing string would peak at
    // twice the file.
    out.reserve(size_t(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.clear();
            return READ_FAILED;
        }
        if (n == 0) return READ_OK;
        out.append(buf, size_t(n));
    }
}

// Images, sounds and fonts are read past any link, whoever made it.
bool ReadFileBytes(const std::string& path, std::string& out) {
    out.clear();
    struct stat st;
    const std::string p = ResolvePath(path);
    // Opening a pipe or a device could block or read forever. What is put
    // in the file's place after this look is opened without waiting, and
    // read only if it is a regular file.
    if (!StatType(p, st) || !S_ISREG(st.st_mode)) return false;
    int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool read = ReadOpenFile(fd, out) == READ_OK;
    ::close(fd);
    return read;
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

std::string JoinLinesCRLF(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}
