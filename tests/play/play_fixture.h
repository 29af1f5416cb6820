// play_fixture.h - a headless game table for the gameplay tests.
//
// Opens a 1280 x 960 headless display, binds the default controls, gives
// every effect a (silent) sound so its cues are recorded, and loads ball
// and spike strips whose frames are solid 64 x 64 squares, so that the
// crash test reduces to the overlap of two 128 px boxes. Frames listed in
// emptyBallFrames are fully transparent instead.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless.h"
#include "play/game_local.h"

namespace playtest {

// A strip of 10 x 10 frames of 64 x 64, each solid unless listed as empty.
// Strips are shared between test processes (written once, then renamed
// into place) since encoding them is the slowest part of a test.
inline std::string SquareStrip(const std::set<int>& emptyFrames) {
    std::string key = "solid";
    for (int f : emptyFrames) key += "-" + std::to_string(f);
    std::filesystem::path shared = std::filesystem::temp_directory_path() / "zezoz-play-strips";
    std::filesystem::create_directories(shared);
    std::string path = (shared / (key + ".png")).string();
    if (std::filesystem::exists(path)) return path;
    Pixmap pm;
    pm.width = 640;
    pm.height = 640;
    pm.rgba.assign(size_t(640) * 640 * 4, 0);
    for (int y = 0; y < 640; y++) {
        for (int x = 0; x < 640; x++) {
            int frame = (y / 64) * 10 + x / 64;
            if (emptyFrames.count(frame)) continue;
            uint8_t* p = &pm.rgba[(size_t(y) * 640 + x) * 4];
            p[0] = 200, p[1] = 100, p[2] = 50, p[3] = 255;
        }
    }
    std::string temp = path + "." + std::to_string(::getpid());
    SavePixmapPNG(pm, temp);
    std::filesystem::rename(temp, path);
    return path;
}

// An effect played: its number and the rate, volume and pan it was given.
struct Effect {
    int n;
    float rate;
};

class PlayTest : public ::testing::Test {
protected:
    std::set<int> emptyBallFrames;
    std::string dir;

    void SetUp() override {
        headless::UseHeadless();
        PlatformInit();
        ResetShellGlobals();
        OpenDisplay(1280, 960, 0, 60);
        SetVirtualResolution(1280, 960);
        MyScrw = VScrw = 1280;
        MyScrh = VScrh = 960;
        KeyV[0] = 38, KeyV[3] = 37, KeyV[5] = 39, KeyV[8] = 40;
        KeyV[10] = 90, KeyV[11] = 88, KeyV[12] = 67, KeyV[13] = 86;
        DrawMax[1] = 50000, DrawMax[2] = 50000, DrawMax[3] = 50000;
        UseFPS = 60;
        Options[11] = 100, Options[12] = 100, Options[13] = 100;
        for (int n = 1; n <= 10; n++) sfx[n] = LoadSound("no-such-effect-" + std::to_string(n) + ".wav");
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '_');     // parameterised names
        dir = (std::filesystem::temp_directory_path() / ("zezoz-play-" + std::to_string(::getpid()) + "-" + test))
                  .string();
        std::filesystem::create_directories(dir);
        SetAppFolder(dir);
        ChangeDir(dir);
        LoadImages();
        GameMode = 0;
        InGame = 1;
    }

    void TearDown() override {
        headless::OnFrame(nullptr);
        PlatformShutdown();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Loads the game's strips from squares; tests call it again after
    // changing emptyBallFrames.
    void LoadImages() {
        img_ball = LoadAnimImage(SquareStrip(emptyBallFrames), 64, 64, 0, 100, IMG_MASKED);
        img_spike = LoadAnimImage(SquareStrip({}), 64, 64, 0, 100, IMG_MASKED);
        img_floor = LoadAnimImage(dir + "/floor.png", 640, 16, 0, 40, IMG_MASKED);
        img_bg = LoadAnimImage(dir + "/bg.png", 640, 16, 0, 40, IMG_MASKED);
        img_star = LoadImage(dir + "/star.png", IMG_MASKED);
        img_bul = LoadImage(dir + "/bullet.png", IMG_MASKED);
        babystar = LoadImage(dir + "/babystar.png", IMG_MASKED);
    }

    // A course with nothing on it.
    static void ClearCourse() {
        for (int n = 0; n < CourseCells; n++) grid[n] = 0, gridanim[n] = 0;
    }

    // The effect number of a recorded sound handle, 0 for none.
    static int EffectOf(int sound) {
        for (int n = 1; n <= 200; n++)
            if (sfx[n] == sound) return n;
        return 0;
    }

    // Effects cued since the audio record was last cleared, with their rates.
    static std::vector<Effect> Effects() {
        std::vector<Effect> out;
        std::vector<std::pair<int, int>> cued;  // channel, effect
        for (const auto& op : headless::AudioOps()) {
            if (op.kind == headless::AU_CUE) cued.push_back({op.channel, EffectOf(op.sound)});
            if (op.kind != headless::AU_RATE) continue;
            for (auto it = cued.rbegin(); it != cued.rend(); ++it) {
                if (it->first != op.channel) continue;
                out.push_back({it->second, op.value});
                break;
            }
        }
        return out;
    }

    // How many times effect n was cued.
    static int Played(int n) {
        int count = 0;
        for (const auto& e : Effects()) count += e.n == n;
        return count;
    }

    // Image draws of one image since the draw record was last cleared.
    static std::vector<headless::DrawCall> Draws(int image) {
        std::vector<headless::DrawCall> out;
        for (const auto& c : headless::DrawCalls())
            if (c.op == headless::OP_IMAGE && c.image == image) out.push_back(c);
        return out;
    }
};

}  // namespace playtest
