// scores_e2e_test.cpp - a game's record survives a restart: the whole
// program plays a game (quit from the pause screen), takes a name, ends,
// starts again and shows the record in the history chart and table.
#include "program_support.h"

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "scores/scores.h"

namespace {

using namespace e2e;

// The records of a score file, unscrambled with the game's key.
std::vector<std::string> RecordTexts(const fs::path& file) {
    GetUniqueKey();
    std::vector<std::string> lines = SplitLines(ReadAll(file)), texts;
    for (size_t i = 1; i < lines.size(); i++)
        if (!lines[i].empty()) texts.push_back(Unscramble(lines[i]));
    return texts;
}

// Whether any pixel of a box passes a test.
template <class Test>
bool AnyPixel(const Pixmap& pm, int x0, int y0, int x1, int y1, Test test) {
    for (int y = std::max(y0, 0); y < std::min(y1, pm.height); y++)
        for (int x = std::max(x0, 0); x < std::min(x1, pm.width); x++) {
            const uint8_t* p = &pm.rgba[size_t(4 * (y * pm.width + x))];
            if (test(p[0], p[1], p[2])) return true;
        }
    return false;
}

class ScoresRun : public ProgramRun {
protected:
    // Starts the program and waits until the title is up, the keyboard
    // following the pointer (there is no window manager).
    void StartToTitle() {
        std::error_code ignored;
        fs::remove(dir / "Files" / "Debug.txt", ignored);
        ASSERT_GT(Launch(), 0);
        ASSERT_TRUE(LogHolds("Finished Loading", 120s)) << ReadAll(dir / "Files" / "Debug.txt");
        std::this_thread::sleep_for(3s);
        ASSERT_TRUE(Xdo(x.display, "mousemove 640 512"));
        std::this_thread::sleep_for(300ms);
    }
    // Esc on the title, then a key on the exit screen.
    void QuitProgram() {
        Press("Escape");
        ASSERT_TRUE(LogHolds("Play again, soon!!", 20s));
        std::this_thread::sleep_for(500ms);
        Press("space");
        EXPECT_EQ(WaitForExit(30s), 0);
    }
};

TEST_F(ScoresRun, AGameSurvivesARestartInTheFileTheChartAndTheTable) {
    const fs::path scoreFile = dir / "Files" / "088" / "nuscores.dat";
    fs::remove(scoreFile);   // a history left in the build's data folder
    StartToTitle();
    Press("z");                         // start a game on "Path A"
    std::this_thread::sleep_for(1500ms);
    Press("Escape");                    // pause, then "Quit"
    Press("Down");
    Press("space");
    std::this_thread::sleep_for(3500ms);   // "Game Over", then the name entry
    for (int i = 0; i < 8; i++) Xdo(x.display, "key BackSpace");
    Xdo(x.display, "type --delay 120 E2E");
    std::this_thread::sleep_for(300ms);
    Press("Return");
    std::this_thread::sleep_for(1500ms);

    // Saved right after the game, before the program ends.
    std::vector<std::string> texts = RecordTexts(scoreFile);
    ASSERT_EQ(texts.size(), 1u) << ReadAll(scoreFile);
    EXPECT_EQ(SplitText(texts[0], "|", 2), "E2E");
    EXPECT_EQ(SplitText(texts[0], "|", 8).substr(0, 1), "1");   // Quit
    QuitProgram();

    // Second run: the chart and the table show the record.
    StartToTitle();
    Press("F11");
    fs::path shot;
    for (int i = 0; i < 50 && shot.empty(); i++) {
        for (const auto& e : fs::directory_iterator(dir / "Files"))
            if (e.path().extension() == ".png") shot = e.path();
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_FALSE(shot.empty()) << "no screenshot";
    std::this_thread::sleep_for(1s);
    Pixmap pm;
    ASSERT_TRUE(LoadPixmapPNG(shot.string(), pm));
    ASSERT_EQ(pm.width, 800);
    // One record is its own best: its point sits 150 above the base line
    // (B = 950 of 960), or on it for a score of 0, at x = 1256 of 1280,
    // drawn in (255 - h, 255, 80).
    const int h = ReadLong(SplitText(texts[0], "|", 1)) > 0 ? 150 : 0;
    const float s = pm.width / 1280.0f;
    const int px = int(1256 * s), py = int((950 - h) * s);
    EXPECT_TRUE(AnyPixel(pm, px - 6, py - 6, px + 6, py + 6, [](int, int g, int b) { return g > 150 && b < 150; }))
        << "no chart point";
    // Table row 1 (its top at 371) holds the record's white score digits at the panel's right.
    EXPECT_TRUE(AnyPixel(pm, int(1100 * s), int(371 * s), pm.width, int(388 * s), [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; }))
        << "no table row";
    QuitProgram();

    // The second run read the record and wrote it back at its end.
    texts = RecordTexts(scoreFile);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(SplitText(texts[0], "|", 2), "E2E");
}

}  // namespace
