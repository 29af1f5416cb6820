// A generator run writes every file again with identical bytes, and the
// build's data folder holds what it writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "media.h"

namespace fs = std::filesystem;

namespace {
// Every file under a folder, by path relative to it.
std::map<std::string, std::vector<char>> snapshot(const fs::path& root) {
    std::map<std::string, std::vector<char>> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = readBytes(e.path().string());
    return files;
}

// Runs the generator into a folder; true when it succeeded.
bool generate(const fs::path& dir) {
    std::string cmd = "'" + assetgenExe() + "' '" + dir.string() + "' > /dev/null";
    return std::system(cmd.c_str()) == 0;
}
}  // namespace

TEST(AssetRepeat, TwoRunsWriteIdenticalFiles) {
    fs::path base = fs::temp_directory_path() / ("assetgen-test-" + std::to_string(getpid()));
    fs::remove_all(base);
    ASSERT_TRUE(generate(base / "a" / "Files"));
    ASSERT_TRUE(generate(base / "b" / "Files"));
    auto a = snapshot(base / "a"), b = snapshot(base / "b");
    EXPECT_GE(a.size(), 50u);
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [name, bytes] : a) {
        ASSERT_TRUE(b.count(name)) << name;
        EXPECT_TRUE(bytes == b[name]) << name << " differs between runs";
    }
    // The build's own data folder holds the same files (it may hold more, such as the log).
    auto built = snapshot(dataDir());
    for (const auto& [name, bytes] : a) {
        std::string inFiles = name.substr(name.find('/') + 1);
        ASSERT_TRUE(built.count(inFiles)) << inFiles << " missing from the build's data folder";
        EXPECT_TRUE(built[inFiles] == bytes) << inFiles << " in the build's data folder is stale";
    }
    fs::remove_all(base);
}
