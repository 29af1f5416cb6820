// Screenshot names, the log, the notice and the message line, on the
// headless back-end with a fixed local date and time.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "screen_fixture.h"
#include "support/held_save.h"
#include "support/saved_files.h"

namespace fs = std::filesystem;

namespace {

class ScreenshotTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        headless::SetDateTime("14 Dec 2026", "14:07:09");
    }
    bool Exists(const std::string& name) { return fs::exists(root + "Files/" + name); }
};

const std::string FirstName = "Zezoz Quorvane (Screenshot_14 Dec 2026_140709).png";

TEST(SFW, RemovesTheTwelveUnsafeCharactersOnly) {
    EXPECT_EQ(SFW("#',`.\\/:|*?\""), "");
    EXPECT_EQ(SFW("a#b'c,d`e.f\\g/h:i|j*k?l\"m"), "abcdefghijklm");
    EXPECT_EQ(SFW("Zezoz Quorvane (Screenshot_14 Dec 2026_14:07:09)"),
              "Zezoz Quorvane (Screenshot_14 Dec 2026_140709)");
    EXPECT_EQ(SFW(" ()[]{}-_!~"), " ()[]{}-_!~");
    EXPECT_EQ(SFW(""), "");
}

TEST_F(ScreenshotTest, NamedFromTheTitleDateAndTimeInTheFilesFolder) {
    const std::string gameDir = CurrentDir();
    headless::ClearDrawCalls();
    const int presented = headless::FramesPresented();
    SaveScreenshot();

    EXPECT_TRUE(Exists(FirstName));
    EXPECT_EQ(CurrentDir(), gameDir);
    EXPECT_EQ(headless::FramesPresented(), presented + 1) << "the notice shows at once";
    EXPECT_NE(FindText("Saving Screenshot"), nullptr);
    EXPECT_NE(FindText("Sometimes, this takes a while!"), nullptr);
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments.back().txt, "Saved Screenshot");
    EXPECT_EQ(comments.back().c, 1);
    const std::string log = LogText();
    EXPECT_NE(log.find("\r\n\r\n\tScreenshot\r\n\tGrabbing Screenshot\r\n\tSaving Screenshot : " + FirstName +
                       "\r\n\tSaved Screenshot 1\r\n\r\n"),
              std::string::npos)
        << log;

    Pixmap png;
    ASSERT_TRUE(LoadPixmapPNG(root + "Files/" + FirstName, png));
    EXPECT_EQ(png.width, MyScrw);
    EXPECT_EQ(png.height, MyScrh);
}

TEST_F(ScreenshotTest, ShotsInTheSameSecondAllSurvive) {
    for (int i = 0; i < 3; i++) SaveScreenshot();
    EXPECT_TRUE(Exists(FirstName));
    EXPECT_TRUE(Exists("Zezoz Quorvane (Screenshot_14 Dec 2026_140709) (2).png"));
    EXPECT_TRUE(Exists("Zezoz Quorvane (Screenshot_14 Dec 2026_140709) (3).png"));
    for (const ment& line : comments) EXPECT_EQ(line.txt, "Saved Screenshot");
}

TEST_F(ScreenshotTest, AFailedWriteSaysSo) {
    // "Files/" vanishes under the running game: nothing can be written.
    const std::string gameDir = CurrentDir();
    fs::remove_all(root + "Files");
    SaveScreenshot();
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments.back().txt, "Screenshot could not be saved");
    EXPECT_FALSE(Exists(FirstName));
    EXPECT_EQ(CurrentDir(), gameDir);
}

// A file that takes the chosen name while the shot is being saved (another
// game's shot of the same second, say) is not written over: it stays as it
// was, no temporary is left, and the player is told the shot could not be
// saved.
TEST_F(ScreenshotTest, AFileThatTakesItsNameMeanwhileIsNotWrittenOver) {
    const std::string earlier = root + "Files/" + FirstName;
    const HeldRun run = HoldAt(
        HeldCall::NewFile, [] {},
        [] {
            SaveScreenshot();
            return comments.size() == 1 && comments.back().txt == "Screenshot could not be saved" ? 0 : 3;
        },
        [&] { std::ofstream(earlier) << "an earlier shot"; });
    if (run.held == Held::Unsupported) GTEST_SKIP() << "no way to hold a save here";
    ASSERT_EQ(run.held, Held::AndWentOn);
    EXPECT_EQ(run.answer, 0) << "3: the message line said it was saved";
    EXPECT_EQ(ReadWholeFile(earlier), "an earlier shot");
    EXPECT_EQ(HiddenBelow(root), std::vector<std::string>{}) << "a temporary was left";
}

TEST_F(ScreenshotTest, F11InTheFrameRoutineTakesOne) {
    headless::Hit(KEY_F11);
    PollEvents();
    RunFrames(1);
    EXPECT_TRUE(Exists(FirstName));
}

}  // namespace
