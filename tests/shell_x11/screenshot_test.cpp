// Screenshots on the real back-end under X: the PNG holds the real screen,
// right way up and opaque, every shot survives, and a failed write says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "shell/shell.h"
#include "support/shell_fixture.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh application folder and an open display; SetUp builds GameName and the
// globals before entering the files and game folders, so FilesPath and GamePath are set by the
// time a test reads them.
class ScreenshotX11 : public ::testing::Test {
protected:
    void SetUp() override {
        root = MakeTestAppFolder(false);
        PlatformInit();
        SetAppFolder(root);
        GameName = "#" + std::to_string(GameWeek) + " : " + GameName1 + " " + GameName2;
        CreateGlobals();
        EnterFilesFolder();
        EnterGameFolder();
        // The window opens at MyScrw by MyScrh while drawing uses the virtual VScrw by VScrh, so
        // the PNG is checked against DisplayWidth and DisplayHeight, not the virtual size.
        ASSERT_TRUE(OpenDisplay(MyScrw, MyScrh, 0, 60));
        SetVirtualResolution(VScrw, VScrh);
    }
    void TearDown() override {
        CloseLog();
        PlatformShutdown();
        RemoveTestAppFolder(root);
    }
    // A picture whose corners tell top from bottom and left from right.
    void DrawCorners() {
        SetClsColor(0, 0, 0);
        Cls();
        ResetDraw();
        SetCol(255, 0, 0, 1);
        DrawRect(0, 0, float(VScrw / 2), float(VScrh / 2));             // top left red
        SetCol(0, 0, 255, 1);
        DrawRect(0, float(VScrh / 2), float(VScrw / 2), float(VScrh / 2));  // bottom left blue
        // Alpha 0.5 green over the black clear should read near 128 green in the file, while the
        // file's alpha must still be 255.
        SetCol(0, 255, 0, 0.5f);
        DrawRect(float(VScrw / 2), 0, float(VScrw / 2), float(VScrh));  // right half half-green
    }
    std::string LogText() const { return ReadWholeFile(FilesPath + "Debug.txt"); }
    // The screenshots in "Files/".
    std::set<std::string> Shots() {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(root + "Files"))
            if (e.path().extension() == ".png") out.insert(e.path().filename().string());
        return out;
    }
    std::string root;
};

TEST_F(ScreenshotX11, ThePngHoldsTheRealScreenRightWayUpAndOpaque) {
    DrawCorners();
    std::string dateBefore, timeBefore, dateAfter, timeAfter;
    // The clock is read on both sides of the save because the second may turn during it; the file
    // name must match one of the two readings.
    CurrentDateTime(dateBefore, timeBefore);
    SaveScreenshot();
    CurrentDateTime(dateAfter, timeAfter);

    auto shots = Shots();
    ASSERT_EQ(shots.size(), 1u);
    const std::string name = *shots.begin();
    auto expected = [](std::string date, std::string time) {
        // A time of "12:03:05" becomes "120305" in the expected name.
        std::erase(time, ':');
        return "Zezoz Quorvane (Screenshot_" + date + "_" + time + ").png";
    };
    EXPECT_TRUE(name == expected(dateBefore, timeBefore) || name == expected(dateAfter, timeAfter)) << name;

    Pixmap png;
    ASSERT_TRUE(LoadPixmapPNG(root + "Files/" + name, png));
    ASSERT_EQ(png.width, DisplayWidth());
    ASSERT_EQ(png.height, DisplayHeight());
    // Pixels are four RGBA bytes in rows: on a 640-wide image, (10, 10) starts at byte 4 * (10 *
    // 640 + 10) = 25640.
    auto at = [&](int x, int y) { return &png.rgba[size_t(4 * (y * png.width + x))]; };
    // Samples sit 10 pixels in from the edges; an upside-down image would show blue here and red
    // at the bottom left.
    const uint8_t* topLeft = at(10, 10);
    const uint8_t* bottomLeft = at(10, png.height - 10);
    const uint8_t* right = at(png.width - 10, png.height / 2);
    EXPECT_GT(topLeft[0], 200);
    EXPECT_LT(topLeft[2], 50);
    EXPECT_GT(bottomLeft[2], 200);
    EXPECT_LT(bottomLeft[0], 50);
    EXPECT_NEAR(right[1], 128, 8) << "half green over black";
    // Starting at byte 3 and stepping by 4 visits each pixel's alpha byte.
    for (size_t i = 3; i < png.rgba.size(); i += 4) ASSERT_EQ(png.rgba[i], 255) << "pixel " << i / 4;

    EXPECT_EQ(CurrentDir(), GamePath) << "back in the game's folder";
    ASSERT_FALSE(comments.empty());
    EXPECT_EQ(comments.back().txt, "Saved Screenshot");
    const std::string log = LogText();
    EXPECT_NE(log.find("\tSaving Screenshot : " + name + "\r\n\tSaved Screenshot 1\r\n"), std::string::npos);
}

TEST_F(ScreenshotX11, ShotsInTheSameSecondAllSurvive) {
    DrawCorners();
    // Three saves within one second must leave three distinct files; a set of fewer means one shot
    // overwrote another.
    for (int i = 0; i < 3; i++) SaveScreenshot();
    EXPECT_EQ(Shots().size(), 3u);
    for (const auto& c : comments) EXPECT_EQ(c.txt, "Saved Screenshot");
}

TEST_F(ScreenshotX11, AFailedWriteSaysSo) {
    DrawCorners();
    // "Files/" vanishes under the running game.
    fs::remove_all(root + "Files");
    SaveScreenshot();
    ASSERT_FALSE(comments.empty());
    EXPECT_EQ(comments.back().txt, "Screenshot could not be saved");
    EXPECT_EQ(CurrentDir(), GamePath);
}

}  // namespace
