// shell_fixture.cpp - the headless game shell that tests start from.
#include "support/shell_fixture.h"

#include "scores/scores.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

std::string MakeTestAppFolder(bool copyAssets) {
    std::string pattern = (fs::temp_directory_path() / "zezoz-test-XXXXXX").string();
    // mkdtemp fills in the six X's of the pattern in place and creates the folder; on failure ""
    // comes back, which SetUp asserts against.
    if (!mkdtemp(pattern.data())) return "";
    std::string path = pattern;
    fs::create_directories(fs::path(path) / "Files" / "Common");
    fs::create_directories(fs::path(path) / "Files" / "088");
    if (copyAssets) {
        fs::path data = fs::path(ZEZOZ_DATA_DIR) / "Files";
        for (const char* sub : {"Common", "088"})
            if (fs::exists(data / sub))
                fs::copy(data / sub, fs::path(path) / "Files" / sub,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // The trailing slash lets callers append relative names directly.
    return path + "/";
}

void RemoveTestAppFolder(const std::string& path) {
    std::error_code ignored;
    // Only a path carrying the temporary-name marker is removed, so the "" of a failed make
    // removes nothing; errors are dropped.
    if (path.find("zezoz-test-") != std::string::npos) fs::remove_all(path, ignored);
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

int ExitStatusOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const ProgramExit& e) {
        return e.status;
    }
    return -1;
}

void ShellFixture::SetUp() {
    headless::UseHeadless();
    root = MakeTestAppFolder(CopyAssets());
    ASSERT_FALSE(root.empty()) << "no temporary folder";
    PlatformInit();
    SetAppFolder(root);
    // For example, GameWeek 7 gives "#7 : " followed by the two name parts joined by a space.
    GameName = "#" + std::to_string(GameWeek) + " : " + GameName1 + " " + GameName2;
    CreateGlobals();
    GetUniqueKey();
    EnterFilesFolder();
    TakeAudioDrivers();
    ChooseAudioDriver();
    EnterGameFolder();
    // This is the fixture's virtual switch; the next line's :: reaches the global OpenDisplay that
    // this member hides. Returning here also skips asset loading.
    if (!OpenDisplay()) return;
    ::OpenDisplay(MyScrw, MyScrh, 0, 60);
    SetVirtualResolution(VScrw, VScrh);
    if (LoadAssets()) LoadCommon();
}

void ShellFixture::TearDown() {
    headless::OnFrame(nullptr);
    CloseLog();
    PlatformShutdown();
    RemoveTestAppFolder(root);
}

void ShellFixture::Script(std::function<void(int)> script) {
    // An empty script clears the hook instead of installing a callback that would call an empty
    // function.
    if (!script) {
        headless::OnFrame(nullptr);
        return;
    }
    // The count is shared, so every copy of the callback advances one number; the pre-increment
    // makes the first boundary 1.
    auto boundaries = std::make_shared<int>(0);
    headless::OnFrame([boundaries, script](int) { script(++*boundaries); });
}

int ShellFixture::RunFrames(int n, const std::function<void(int)>& body, int showPointer) {
    int result = 0;
    for (int i = 0; i < n; i++) {
        CLS3d(1);
        if (body) body(i);
        // Each frame overwrites the result, so only the last fps result is returned; n of 0
        // returns 0.
        result = fps(60, 0, showPointer);
    }
    return result;
}
