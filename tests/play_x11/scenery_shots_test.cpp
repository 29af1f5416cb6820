// scenery_shots_test.cpp - game frames drawn by the real renderer in every
// scenery set, kept as pictures beside the build for a look.
//
// The game is set straight into each scenery set (no such start exists in
// the program itself), run for a moment at top speed with passes, shots and
// sparks, and its picture grabbed before presenting. Each set must look
// unlike the one before it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "play/game_local.h"

namespace {

const std::string DataDir = std::string(ZEZOZ_DATA_DIR) + "/Files/";

// Mean colour of a picture, for telling scenery sets apart.
struct Mean {
    double r = 0, g = 0, b = 0;
};

Mean MeanColour(const Pixmap& pm) {
    Mean m;
    size_t n = size_t(pm.width) * pm.height;
    for (size_t i = 0; i < n; i++) {
        m.r += pm.rgba[i * 4], m.g += pm.rgba[i * 4 + 1], m.b += pm.rgba[i * 4 + 2];
    }
    m.r /= n, m.g /= n, m.b /= n;
    return m;
}

double Distance(const Mean& a, const Mean& b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// A real window with the game's images and the fonts the score uses.
void OpenRealTable() {
    PlatformInit();
    ASSERT_TRUE(OpenDisplay(640, 480, 0, 60));     // small: software GL is slow
    SetVirtualResolution(1280, 960);
    MyScrw = VScrw = 1280;
    MyScrh = VScrh = 960;
    DrawMax[1] = 8000, DrawMax[2] = 8000, DrawMax[3] = 4000;
    KeyV[10] = 90;
    const int sizes[9] = {8, 12, 18, 24, 32, 40, 52, 64, 96};
    for (int step = 0; step <= 8; step++)
        Fontb[step] = LoadFont(DataDir + "Common/November.ttf", sizes[step], true);
    ASSERT_TRUE(ChangeDir(DataDir + "088/"));
    LoadGameImages();
}

// Sets a game into a scenery set with a course of that set's kinds of cell.
void StartInSet(int set, float distance) {
    GameMode = 2;
    SeedRnd(1234 + set);
    GameSetUp();
    game.sceneSet = set;
    game.distance = distance;
    game.maxType = set == 4 ? 48 : 9 + 10 * set;
    for (int n = 0; n <= NewCellIndex; n++) grid[n] = n % 6 == 5 ? Rand(1, game.maxType) : 0;
    for (int n = 0; n <= NewCellIndex; n++) gridanim[n] = Rand(1, 360);
    game.ammo = 3;
    game.charge = 40;
}

// Runs a third of a second at top speed: a pass, a burst and sparks.
void RunASecond() {
    for (int f = 0; f < 20; f++) {
        game.speed = 20;
        game.endState = 0;
        if (f == 4) {
            game.combo = 12;
            game.courseOffset = -70;
            game.cellCounted = 0;
            grid[1] = 4;
        }
        if (f == 8) {
            game.fireLatch = 0;
            bullets.push_back(let{int(176 - scrx), 300, 0, -26});
            bullets.push_back(let{int(176 - scrx), 400, 0, 26});
            bullets.push_back(let{int(176 - scrx), 350, 32, 0});
        }
        GameFrameSteps();
        if (f < 19) Flip(false);
    }
}

}  // namespace

TEST(SceneryShots, EverySetLooksItsOwn) {
    OpenRealTable();
    std::filesystem::path out = std::filesystem::path(ZEZOZ_DATA_DIR) / "play-shots";
    std::filesystem::create_directories(out);
    struct Shot {
        const char* name;
        int set;
        float distance;
    };
    const Shot shots[] = {{"set0", 0, 1000}, {"set1", 1, 5000},        {"set2", 2, 9000},
                          {"set3", 3, 3000}, {"set4", 4, 0},           {"fade1to2", 1, 18600}};
    Mean previous;
    for (int i = 0; i < 6; i++) {
        StartInSet(shots[i].set, shots[i].distance);
        RunASecond();
        Pixmap pm = GrabPixmap(0, 0, DisplayWidth(), DisplayHeight());
        Flip(false);
        ASSERT_GT(pm.width, 0);
        EXPECT_TRUE(SavePixmapPNG(pm, (out / (std::string(shots[i].name) + ".png")).string()));
        Mean m = MeanColour(pm);
        EXPECT_GT(m.r + m.g + m.b, 60) << shots[i].name << " is nearly black";
        if (i > 0 && i < 5) {
            EXPECT_GT(Distance(m, previous), 6) << shots[i].name << " looks like the set before";
        }
        previous = m;
    }
}
