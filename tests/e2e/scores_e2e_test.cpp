// scores_e2e_test.cpp - a game's record survives a restart: the whole
// program plays a game (quit from the pause screen), takes a name, ends,
// starts again and shows the record in the history chart and table.
#include "program_support.h"

#include <algorithm>
#include <set>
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
    // Holds a key down for a while, then lets go.
    void Hold(const std::string& keyName, std::chrono::milliseconds time) {
        Xdo(x.display, "keydown " + keyName);
        std::this_thread::sleep_for(time);
        Xdo(x.display, "keyup " + keyName);
        std::this_thread::sleep_for(400ms);
    }
    // Esc on the title, then a key on the exit screen.
    void QuitProgram() {
        Hold("Escape", 600ms);
        ASSERT_TRUE(LogHolds("Play again, soon!!", 30s)) << ReadAll(dir / "Files" / "Debug.txt");
        std::this_thread::sleep_for(1s);
        Hold("space", 600ms);
        EXPECT_EQ(WaitForExit(60s), 0);
    }
};

TEST_F(ScoresRun, AGameSurvivesARestartInTheFileTheChartAndTheTable) {
    const fs::path scoreFile = dir / "Files" / "088" / "nuscores.dat";
    fs::remove(scoreFile);   // a history left in the build's data folder
    ASSERT_NO_FATAL_FAILURE(StartToTitle());
    // Keys are held long enough for a slow frame to see them.
    Hold("z", 600ms);                   // start a game on "Path A"
    std::this_thread::sleep_for(3s);
    Hold("Escape", 600ms);              // pause, then "Quit"
    Hold("Down", 600ms);
    Hold("space", 600ms);
    // "Game Over", then the name entry; the name goes in until the record
    // reaches the file (keys sent before the entry screen opens are dropped).
    for (int attempt = 0; attempt < 6 && !fs::exists(scoreFile); attempt++) {
        std::this_thread::sleep_for(3s);
        for (int i = 0; i < 8; i++) Xdo(x.display, "key --delay 60 BackSpace");
        Xdo(x.display, "type --delay 120 E2E");
        std::this_thread::sleep_for(300ms);
        Hold("Return", 400ms);
        for (int i = 0; i < 60 && !fs::exists(scoreFile); i++) std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(fs::exists(scoreFile)) << ReadAll(dir / "Files" / "Debug.txt");
    std::this_thread::sleep_for(1500ms);

    // Saved right after the game, before the program ends.
    std::vector<std::string> texts = RecordTexts(scoreFile);
    ASSERT_EQ(texts.size(), 1u) << ReadAll(scoreFile);
    EXPECT_EQ(SplitText(texts[0], "|", 2), "E2E");
    EXPECT_EQ(SplitText(texts[0], "|", 8).substr(0, 1), "1");   // Quit
    ASSERT_NO_FATAL_FAILURE(QuitProgram());

    // Second run: the chart and the table show the record. The title's panel
    // slides in, so a few screenshots are taken until one shows it settled.
    ASSERT_NO_FATAL_FAILURE(StartToTitle());
    // One record is its own best: its point sits 150 above the base line
    // (B = 950 of 960), or on it for a score of 0, at x = 1256 of 1280,
    // drawn in (255 - h, 255, 80). Table row 1 (its top at 371) holds the
    // record's white score digits at the panel's right.
    const int h = ReadLong(SplitText(texts[0], "|", 1)) > 0 ? 150 : 0;
    bool point = false, row = false;
    std::set<fs::path> seen;
    for (int attempt = 0; attempt < 4 && !(point && row); attempt++) {
        std::this_thread::sleep_for(1500ms);   // one screenshot name per second
        Hold("F11", 400ms);
        fs::path shot;
        for (int i = 0; i < 100 && shot.empty(); i++) {
            for (const auto& e : fs::directory_iterator(dir / "Files"))
                if (e.path().extension() == ".png" && !seen.count(e.path())) shot = e.path();
            std::this_thread::sleep_for(100ms);
        }
        ASSERT_FALSE(shot.empty()) << "no screenshot";
        seen.insert(shot);
        std::this_thread::sleep_for(1s);
        Pixmap pm;
        ASSERT_TRUE(LoadPixmapPNG(shot.string(), pm));
        ASSERT_EQ(pm.width, 800);
        const float s = pm.width / 1280.0f;
        const int px = int(1256 * s), py = int((950 - h) * s);
        point = AnyPixel(pm, px - 6, py - 6, px + 6, py + 6, [](int, int g, int b) { return g > 150 && b < 150; });
        row = AnyPixel(pm, int(1100 * s), int(371 * s), pm.width, int(388 * s),
                       [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
    }
    EXPECT_TRUE(point) << "no chart point";
    EXPECT_TRUE(row) << "no table row";
    ASSERT_NO_FATAL_FAILURE(QuitProgram());

    // The second run read the record and wrote it back at its end.
    texts = RecordTexts(scoreFile);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(SplitText(texts[0], "|", 2), "E2E");
}

}  // namespace
