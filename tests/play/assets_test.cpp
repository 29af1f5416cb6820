// assets_test.cpp - the game's eight images from the generated data folder.
#include "play_fixture.h"

using playtest::PlayTest;

TEST_F(PlayTest, GameImagesLoadAsStripsOfTheirFrameSize) {
    ASSERT_TRUE(ChangeDir(std::string(ZEZOZ_DATA_DIR) + "/Files/088/"));
    LoadGameImages();
    struct Strip {
        const char* name;
        int image, frames, w, h;
    };
    for (const Strip& s : {Strip{"balls", img_ball, 100, 64, 64}, Strip{"spikes", img_spike, 100, 64, 64},
                           Strip{"floor", img_floor, 40, 640, 16}, Strip{"bg", img_bg, 40, 640, 16}}) {
        EXPECT_EQ(ImageFrames(s.image), s.frames) << s.name;
        EXPECT_EQ(ImageWidth(s.image), s.w) << s.name;
        EXPECT_EQ(ImageHeight(s.image), s.h) << s.name;
    }
    for (int image : {gamelogo, img_star, img_bul, babystar}) {
        EXPECT_NE(image, 0);
        EXPECT_EQ(ImageFrames(image), 1);
        EXPECT_GT(ImageWidth(image), 1);    // a real picture, not the blank stand-in
    }
    // Loading again replaces the handles rather than piling images up.
    int spikes = img_spike;
    LoadGameImages();
    EXPECT_EQ(ImageFrames(img_spike), 100);
    EXPECT_EQ(ImageFrames(spikes), 0);
}
