// The drawing helpers: setters and their clamps, budgets and frameskip,
// the glow copy, aligned text and the backdrop's easing.
#include <gtest/gtest.h>

#include "support/shell_fixture.h"

namespace {

using headless::DrawCall;

class Draw : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        image = CreateImage(32, 16, 4, 0);
        glow = CreateImage(8, 8, 4, 0);
        headless::ClearDrawCalls();
    }
    std::vector<DrawCall> Images() const {
        std::vector<DrawCall> out;
        for (const DrawCall& c : headless::DrawCalls())
            if (c.op == headless::OP_IMAGE) out.push_back(c);
        return out;
    }
    int image = 0, glow = 0;
};

TEST_F(Draw, Setters) {
    float sx, sy;
    // OmittedY makes the y scale follow x, so a single argument of 2 gives 2 on both axes.
    SetSize(2, OmittedY);
    GetScale(sx, sy);
    EXPECT_EQ(sx, 2);
    EXPECT_EQ(sy, 2);
    SetSize(2, 3);
    GetScale(sx, sy);
    EXPECT_EQ(sy, 3);

    int r, g, b;
    SetAlpha(0.25f);
    // Each colour channel is clamped to 0..255 and the fraction is dropped: 300 becomes 255, -5
    // becomes 0 and 12.7 becomes 12. The three-argument form leaves the alpha set just before
    // untouched.
    SetCol(300, -5, 12.7f);
    GetColor(r, g, b);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 0, 12}));
    EXPECT_FLOAT_EQ(GetAlpha(), 0.25f);
    // The fourth argument is alpha, clamped to 0..1, so 1.5 reads back as 1 and 0 stays 0.
    SetCol(0, 0, 0, 1.5f);
    EXPECT_FLOAT_EQ(GetAlpha(), 1);
    SetCol(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(GetAlpha(), 0);

    // Mode 2 is taken, but 7 and -1 are ignored, so the last accepted mode stays in force.
    Blend(2);
    Blend(7);
    EXPECT_EQ(GetBlend(), 2);
    Blend(-1);
    EXPECT_EQ(GetBlend(), 2);

    SetRot(30);
    // ResetDraw puts every setter back at once: rotation 0, scale 1, white, alpha 1 and blend 1.
    ResetDraw();
    GetScale(sx, sy);
    GetColor(r, g, b);
    EXPECT_EQ(GetRotation(), 0);
    EXPECT_EQ(sx, 1);
    EXPECT_EQ(sy, 1);
    EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(GetAlpha(), 1);
    EXPECT_EQ(GetBlend(), 1);

    // With the bounds reversed the lower one wins: Limit(5, 10, 1) gives 10.
    EXPECT_EQ(Limit(5, 10, 1), 10);
    EXPECT_EQ(Limit(5, 1, 10), 5);
    EXPECT_EQ(Limit(-5, 1, 10), 1);
    EXPECT_FLOAT_EQ(LimitF(0.5f, 0, 1), 0.5f);
    EXPECT_FLOAT_EQ(LimitF(2, 0, 1), 1);
}

// drawimg is given the top-left corner but records the centre. With the 32 by 16 image at scale 2,
// the recorded x is 100 + 32 = 132 and y is 50 + 16 = 66. The draw counts against budget kind 1.
TEST_F(Draw, ImagePlacedByItsTopLeftCorner) {
    DrawMax[1] = 10;
    SetSize(2);
    drawimg(image, 100, 50, 3, 1);
    std::vector<DrawCall> drawn = Images();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_FLOAT_EQ(drawn[0].x, 100 + 32 * 2 / 2.0f);
    EXPECT_FLOAT_EQ(drawn[0].y, 50 + 16 * 2 / 2.0f);
    EXPECT_EQ(drawn[0].frame, 3);
    EXPECT_EQ(DrawCount[1], 1);
}

// Kind 1 is capped at 2, so 2 of its 4 draws appear. Kind 3 is capped at 1, so one of its two
// draws appears. Kinds 0, 4, 25 and -1 add no image, giving 3 in all. CLS3d(0) zeroes the counters
// so the budgets start again.
TEST_F(Draw, BudgetsPerKind) {
    DrawMax[1] = 2;
    DrawMax[3] = 1;
    for (int i = 0; i < 4; i++) drawimg(image, 0, 0, 0, 1);
    EXPECT_EQ(DrawCount[1], 2);
    drawimg(image, 0, 0, 0, 0);
    drawimg(image, 0, 0, 0, 4);
    drawimg(image, 0, 0, 0, 3);
    drawimg(image, 0, 0, 0, 3);
    drawimg(image, 0, 0, 0, 25);
    drawimg(image, 0, 0, 0, -1);
    EXPECT_EQ(Images().size(), 3u);
    EXPECT_EQ(DrawCount[3], 1);
    CLS3d(0);
    EXPECT_EQ(DrawCount[1], 0);
    EXPECT_EQ(DrawCount[3], 0);
    drawimg(image, 0, 0, 0, 1);
    EXPECT_EQ(DrawCount[1], 1);
}

// Options[7] with SkipDraw set drops both plain and glow draws without counting them. The setters
// still take effect. With Options[7] off, SkipDraw is ignored.
TEST_F(Draw, FrameskipLeavesEverySecondFrameUndrawn) {
    DrawMax[1] = DrawMax[2] = 100;
    Options[7] = 1;
    SkipDraw = 1;
    SetSize(3);
    SetAlpha(0.5f);
    Blend(2);
    drawimg(image, 0, 0, 0, 1);
    GlowImg(image, 0, 0, 0, 0, 1.1f, 1);
    EXPECT_TRUE(Images().empty());
    EXPECT_EQ(DrawCount[1], 0);
    EXPECT_EQ(DrawCount[2], 0);
    float sx, sy;
    GetScale(sx, sy);
    EXPECT_EQ(sx, 3);
    EXPECT_FLOAT_EQ(GetAlpha(), 0.5f);
    EXPECT_EQ(GetBlend(), 2);
    SkipDraw = 0;
    drawimg(image, 0, 0, 0, 1);
    EXPECT_EQ(Images().size(), 1u);
    Options[7] = 0;
    SkipDraw = 1;
    drawimg(image, 0, 0, 0, 1);
    EXPECT_EQ(Images().size(), 2u);
}

TEST_F(Draw, GlowCopyCentredOnTheImageAndStateRestored) {
    // Glow kind 2 has room for 5, so the single recorded image must be the copy.
    DrawMax[1] = 0;     // main budget spent: only the copy shows
    DrawMax[2] = 5;
    SetSize(2);
    SetAlpha(0.5f);
    Blend(1);
    SetRot(10);
    SetCol(10, 20, 30);
    GlowImg(image, 100, 100, 2, glow, 1.5f, 0.8f);
    std::vector<DrawCall> drawn = Images();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].image, glow);
    EXPECT_EQ(drawn[0].frame, 2);
    // The copy is centred on the image: 100 + 32 * 2 / 2 = 132 across and 100 + 16 down. Its scale
    // is 2 * 1.5 = 3, its alpha 0.5 * 0.8 = 0.4 and its blend mode 3, all with the source frame,
    // 2.
    EXPECT_FLOAT_EQ(drawn[0].x, 100 + 32);
    EXPECT_FLOAT_EQ(drawn[0].y, 100 + 16);
    EXPECT_FLOAT_EQ(drawn[0].sx, 3);
    EXPECT_FLOAT_EQ(drawn[0].alpha, 0.4f);
    EXPECT_EQ(drawn[0].blend, 3);
    EXPECT_EQ(DrawCount[2], 1);
    float sx, sy;
    // Scale, alpha, blend and rotation read back as set before the call, so the glow's changes do
    // not leak into later draws.
    GetScale(sx, sy);
    EXPECT_EQ(sx, 2);
    EXPECT_FLOAT_EQ(GetAlpha(), 0.5f);
    EXPECT_EQ(GetBlend(), 1);
    EXPECT_EQ(GetRotation(), 10);

    // Here the glow budget is spent instead, so only the main image is drawn, with the blend mode
    // as set.
    DrawMax[1] = 5;
    DrawMax[2] = 0;
    headless::ClearDrawCalls();
    GlowImage(image, 0, 0, 0, 0, 1.1f, 0);
    drawn = Images();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].image, image);
    EXPECT_EQ(drawn[0].blend, 1);
}

TEST_F(Draw, TextAlignment) {
    SetFont(0);
    std::string seven = "1234567";
    int w = TextWidth(seven), h = TextHeight(seven);
    struct Case {
        int alignH, alignV;
        int dx, dy;
    };
    // Horizontal 1 centres and 2 right-aligns; vertical works the same with the height. Halves use
    // integer division. The out-of-range pair 3,5 behaves like 0,0.
    const Case cases[] = {{0, 0, 0, 0}, {1, 0, -(w / 2), 0}, {2, 0, -w, 0}, {0, 1, 0, -(h / 2)},
                          {0, 2, 0, -h}, {1, 1, -(w / 2), -(h / 2)}, {3, 5, 0, 0}};
    for (const Case& c : cases) {
        headless::ClearDrawCalls();
        Text(200, 100, seven, c.alignH, c.alignV);
        ASSERT_EQ(headless::DrawCalls().size(), 1u);
        EXPECT_FLOAT_EQ(headless::DrawCalls()[0].x, 200 + c.dx) << c.alignH << "," << c.alignV;
        EXPECT_FLOAT_EQ(headless::DrawCalls()[0].y, 100 + c.dy) << c.alignH << "," << c.alignV;
    }
}

TEST_F(Draw, BackdropBands) {
    VScrh = 960;
    VScrw = 1280;
    AddGradient();
    std::vector<DrawCall> rects;
    for (const DrawCall& c : headless::DrawCalls())
        if (c.op == headless::OP_RECT) rects.push_back(c);
    // The band count follows the screen height: 97 bands at 960 and 91 at 900, that is VScrh / 10
    // + 1. Each band is 30 high and drawn rotated -45 degrees across 1280 + 1800.
    ASSERT_EQ(rects.size(), 97u);
    // The tint starts on its target, so the first band is 26 x (0, 0.2, 1).
    EXPECT_EQ((std::vector<int>{rects[0].r, rects[0].g, rects[0].b}), (std::vector<int>{0, 5, 26}));
    EXPECT_EQ(rects[96].b, 122);
    EXPECT_FLOAT_EQ(rects[1].y, 30);
    EXPECT_FLOAT_EQ(rects[0].x, -100);
    EXPECT_FLOAT_EQ(rects[0].w, 1280 + 1800);
    EXPECT_FLOAT_EQ(rects[0].h, 30);
    EXPECT_FLOAT_EQ(rects[0].rotation, -45);
    // Rotation is back at 0 afterwards, so the tilt does not leak into later draws.
    EXPECT_EQ(GetRotation(), 0);
    VScrh = 900;
    headless::ClearDrawCalls();
    AddGradient();
    // After the clear, every recorded call is a band, so the call count equals the band count.
    EXPECT_EQ(headless::DrawCalls().size(), 91u);
}

TEST_F(Draw, BackdropTintEases) {
    GradR = AimGradR = 0;
    GradG = 0.2f, GradB = 1;
    // A gap of 0.004 is already under 0.005, so one call snaps GradG onto its aim.
    AimGradG = 0.2f + 0.004f;
    AimGradB = 1;
    AddGradient();
    EXPECT_EQ(GradG, AimGradG);

    // A difference of 1 shrinks by 15/16 per call and snaps once below 0.005.
    GradR = 1;
    AimGradR = 0;
    int calls = 0;
    while (GradR != AimGradR && calls < 1000) AddGradient(), calls++;
    // Worked through: (15/16)^n falls below 0.005 once n exceeds ln 200 / ln(16/15), about 82.1,
    // hence 83 calls.
    EXPECT_EQ(calls, 83);

    // Blue to green and back again: 79 calls each way.
    AimGradR = 0, AimGradG = 1, AimGradB = 0.2f;
    GradR = 0, GradG = 0.2f, GradB = 1;
    calls = 0;
    while ((GradG != AimGradG || GradB != AimGradB) && calls < 1000) AddGradient(), calls++;
    // The widest gap here is 0.8 on both green and blue. 0.8 * (15/16)^n < 0.005 needs n above
    // about 78.6, hence 79 calls.
    EXPECT_EQ(calls, 79);
}

}  // namespace
