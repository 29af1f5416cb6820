// The platform's loaders take every generated file as it is: no file falls
// back to a placeholder (which the platform would log), images keep their
// declared frames, sounds their length and rate.
#include <gtest/gtest.h>

#include "media.h"
#include "platform/headless.h"
#include "platform/platform.h"

namespace {
// Starts the headless platform and collects its log lines.
class PlatformLoad : public ::testing::Test {
protected:
    // The log hook is set after PlatformInit, so only loads made by the test itself are collected.
    void SetUp() override {
        headless::UseHeadless();
        PlatformInit();
        SetPlatformLog([this](const std::string& l) { log.push_back(l); });
    }
    // Clearing the hook keeps the platform from calling a lambda that captures this fixture after
    // the fixture is gone.
    void TearDown() override { SetPlatformLog(nullptr); }
    std::vector<std::string> log;
};
}  // namespace

TEST_F(PlatformLoad, ImagesLoadWithTheirDeclaredFrames) {
    struct Strip { const char* file; int w, h, frames; };
    // Each entry is a strip's frame width and height and its frame count, as the game loads it.
    const Strip strips[] = {{"Common/icons.png", 16, 16, 64},  {"088/balls.png", 64, 64, 100},
                            {"088/spikes.png", 64, 64, 100},   {"088/floor.png", 640, 16, 40},
                            {"088/bg.png", 640, 16, 40},       {"088/badges.png", 64, 64, 16}};
    for (const Strip& s : strips) {
        // Frames are counted from 0, with the same masked and filtered flags the game uses.
        int img = LoadAnimImage(dataDir() + "/" + s.file, s.w, s.h, 0, s.frames, IMG_MASKED | IMG_FILTERED);
        EXPECT_EQ(ImageWidth(img), s.w) << s.file;
        EXPECT_EQ(ImageFrames(img), s.frames) << s.file;
    }
    for (const char* f : {"Common/logo.png", "Common/Brackwell.png", "088/logo.png", "088/star.png", "088/bullet.png",
                          "088/babystar.png"}) {
        int img = LoadImage(dataDir() + "/" + f, IMG_MASKED | IMG_FILTERED);
        EXPECT_GT(ImageWidth(img), 1) << f;
    }
    // Google Test builds the streamed message only on failure, so log.front() is read only when
    // the log holds at least one line.
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(PlatformLoad, SoundsAndFontsLoadWithoutFallback) {
    std::vector<std::string> sounds = {"Common/open.ogg"};
    for (const char* e : {"002", "003", "004", "005", "006", "007", "008", "009", "010", "098", "099"})
        sounds.push_back(std::string("088/") + e + ".wav");
    for (const char* m : {"d1-1", "d1-8", "d2-1", "d2-8", "bass1", "bass2", "lead1", "lead2", "accompany1", "accompany2"})
        sounds.push_back(std::string("088/music/") + m + ".wav");
    for (const std::string& s : sounds) {
        int snd = LoadSound(dataDir() + "/" + s);
        // The length floor is 44100 / 50 = 882.
        EXPECT_EQ(SoundRate(snd), 44100) << s;
        EXPECT_GT(SoundLength(snd), 44100 / 50) << s;
    }
    for (const char* f : {"SVBasicManual.ttf", "November.ttf", "Blue Highway.ttf", "Acknowledge TT ZMT.ttf"})
        EXPECT_NE(LoadFont(dataDir() + "/Common/" + f, 24, true), 0) << f;
    EXPECT_TRUE(log.empty()) << log.front();
}
