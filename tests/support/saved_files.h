// saved_files.h - what a save leaves on disk, as a test looks at it: the
// text of a link, the hidden entries (where a save's temporaries would be)
// and the mode a new file gets.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

// The text a link holds; "" when path is no link.
inline std::string LinkTextOf(const std::string& path) {
    char buf[PATH_MAX];
    ssize_t n = readlink(path.c_str(), buf, sizeof buf);
    return n > 0 ? std::string(buf, size_t(n)) : std::string();
}

// The hidden entries anywhere below a folder (links are not followed): a
// save's temporary is hidden, so none may be left.
inline std::vector<std::string> HiddenBelow(const std::string& folder) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.path().filename().string()[0] == '.') found.push_back(e.path().string());
    return found;
}

// The mode a new file gets from the process's umask.
inline mode_t UsualNewMode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}
