// The generated images: every file the loaders ask for, cut into the frame
// geometry they declare, hard alpha where the crash test reads pixels, and
// the pictures the game relies on (one ball silhouette, apex-up spikes,
// seamless light rows, the pointer's tip, distinct scenery colours).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "media.h"

namespace {
struct Strip {
    const char* file;
    int frameW, frameH, frames;  // 0 x 0 means the whole file is one frame
};
// Frame sizes as the common-asset and game-asset loaders declare them.
const Strip Images[] = {
    {"Common/icons.png", 16, 16, 64},   {"Common/logo.png", 0, 0, 1},   {"Common/Brackwell.png", 0, 0, 1},
    {"088/logo.png", 0, 0, 1},          {"088/balls.png", 64, 64, 100}, {"088/spikes.png", 64, 64, 100},
    {"088/floor.png", 640, 16, 40},     {"088/bg.png", 640, 16, 40},    {"088/star.png", 256, 256, 1},
    {"088/bullet.png", 8, 8, 1},        {"088/babystar.png", 0, 0, 1},  {"088/badges.png", 64, 64, 16},
};

// Loads a generated image or fails the test.
Png load(const std::string& rel) {
    Png p;
    EXPECT_TRUE(readPng(dataDir() + "/" + rel, p)) << rel;
    return p;
}

// Top-left corner of frame k of a strip, cut left to right then top to bottom.
void corner(const Png& p, int fw, int fh, int k, int& x, int& y) {
    int across = p.width / fw;
    x = (k % across) * fw;
    y = (k / across) * fh;
    (void)fh;
}

// Opaque pixels of one frame as a bit mask.
std::vector<bool> mask(const Png& p, int fw, int fh, int k) {
    int x0, y0;
    corner(p, fw, fh, k, x0, y0);
    std::vector<bool> m(size_t(fw) * fh);
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x) m[size_t(y) * fw + x] = p.alpha(x0 + x, y0 + y) >= 128;
    return m;
}

// Mean colour (0..1) of one frame's visible pixels.
void meanColour(const Png& p, int fw, int fh, int k, double out[3]) {
    int x0, y0;
    corner(p, fw, fh, k, x0, y0);
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int y = 0; y < fh; ++y)
        for (int x = 0; x < fw; ++x)
            if (p.alpha(x0 + x, y0 + y) >= 128) {
                for (int c = 0; c < 3; ++c) sum[c] += p.px(x0 + x, y0 + y)[c] / 255.0;
                ++n;
            }
    for (int c = 0; c < 3; ++c) out[c] = n ? sum[c] / n : 0;
}
}  // namespace

TEST(AssetImages, EveryImageExistsWithItsDeclaredFrameGeometry) {
    for (const Strip& s : Images) {
        Png p = load(s.file);
        ASSERT_GT(p.width, 0) << s.file;
        if (s.frameW == 0) continue;
        EXPECT_EQ(p.width % s.frameW, 0) << s.file;
        EXPECT_EQ(p.height % s.frameH, 0) << s.file;
        EXPECT_EQ((p.width / s.frameW) * (p.height / s.frameH), s.frames) << s.file;
    }
}

TEST(AssetImages, CollisionImagesHaveOnlyClearOrSolidAlpha) {
    for (const char* file : {"088/balls.png", "088/spikes.png"}) {
        Png p = load(file);
        size_t soft = 0;
        for (size_t i = 3; i < p.rgba.size(); i += 4) soft += p.rgba[i] != 0 && p.rgba[i] != 255;
        EXPECT_EQ(soft, 0u) << file;
    }
}

TEST(AssetImages, EveryBallFrameIsTheSameCentredDisc) {
    Png p = load("088/balls.png");
    std::vector<bool> first = mask(p, 64, 64, 0);
    int area = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool in = first[y * 64 + x];
            area += in;
            // Symmetric both ways: a disc about the frame's centre.
            EXPECT_EQ(in, first[y * 64 + 63 - x]) << x << "," << y;
            EXPECT_EQ(in, first[(63 - y) * 64 + x]) << x << "," << y;
        }
    // A disc that fills the frame without touching its edge: radius 28..31.5.
    EXPECT_GT(area, int(M_PI * 28 * 28));
    EXPECT_LT(area, int(M_PI * 31.5 * 31.5));
    for (int k = 1; k < 100; ++k) EXPECT_EQ(mask(p, 64, 64, k), first) << "frame " << k;
}

// Spikes and the ball are drawn at scale 2. The ball's disc (radius 30 in
// its frame) has its left edge 4 px right of screen x 120, and a spike is
// scored only once its frame's left edge is below screen x 50: until then
// the ball's left edge lies at spike frame column (124 - 50) / 2 = 37 or
// further right. A CLOSE pass puts the ball's centre within 100 px of the
// spike's centre, so a ball skimming over needs the frame's upper part.
TEST(AssetImages, SpikesAreThornsStandingLowOnTheFramesBottomRow) {
    Png p = load("088/spikes.png");
    for (int k = 0; k < 100; ++k) {
        std::vector<bool> m = mask(p, 64, 64, k);
        int width[64], top = -1;
        for (int y = 0; y < 64; ++y) {
            int left = 64, right = -1;
            for (int x = 0; x < 64; ++x)
                if (m[y * 64 + x]) left = std::min(left, x), right = std::max(right, x);
            width[y] = right < 0 ? 0 : right - left + 1;
            if (right >= 0 && top < 0) top = y;
            if (y >= 32) {
                EXPECT_LT(right, 37) << "frame " << k << " row " << y << ": reaches where the ball bounces beside it";
            }
        }
        ASSERT_GE(top, 0) << "frame " << k;
        EXPECT_GE(top, 32) << "frame " << k << ": the upper half is left clear";
        EXPECT_GE(63 - top, 20) << "frame " << k << ": still stands tall enough to read as a spike";
        EXPECT_GE(width[63], 12) << "frame " << k << ": stands on a base on the bottom row";
        EXPECT_LE(width[top], 2) << "frame " << k << ": ends in a point";
        for (int y = top; y < 63; ++y) {
            EXPECT_LE(width[y], width[y + 1]) << "frame " << k << " row " << y << ": narrows towards its tip";
        }
    }
}

TEST(AssetImages, SceneryRowsAreOpaqueSeamlessAndLightEnoughToTint) {
    for (const char* file : {"088/floor.png", "088/bg.png"}) {
        Png p = load(file);
        for (int k = 0; k < 40; ++k) {
            int y0 = k * 16;
            // Mean colour step between column x - 1 and x (x = 0 is the wrap from 639).
            auto step = [&](int x) {
                double d = 0;
                for (int y = y0; y < y0 + 16; ++y)
                    for (int ch = 0; ch < 3; ++ch) d += std::abs(p.px(x, y)[ch] - p.px((x + 639) % 640, y)[ch]);
                return d / 16;
            };
            double largestInside = 0, luma = 0;
            for (int x = 1; x < 640; ++x) largestInside = std::max(largestInside, step(x));
            for (int y = y0; y < y0 + 16; ++y)
                for (int x = 0; x < 640; ++x) {
                    ASSERT_EQ(p.alpha(x, y), 255) << file << " frame " << k;
                    const uint8_t* c = p.px(x, y);
                    luma += (0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]) / 255;
                }
            // The rows scroll and repeat: the wrap join looks like any join inside the row.
            EXPECT_LE(step(0), largestInside) << file << " frame " << k;
            EXPECT_GT(luma / (640 * 16), 0.3) << file << " frame " << k;
        }
    }
}

TEST(AssetImages, EachScenerySetHasItsOwnColours) {
    struct Sheet { const char* file; int fw, fh, perSet; };
    for (const Sheet& s : {Sheet{"088/balls.png", 64, 64, 10}, Sheet{"088/spikes.png", 64, 64, 10},
                           Sheet{"088/floor.png", 640, 16, 4}, Sheet{"088/bg.png", 640, 16, 4}}) {
        Png p = load(s.file);
        std::vector<std::array<double, 3>> means(10);
        for (int set = 0; set < 10; ++set) meanColour(p, s.fw, s.fh, set * s.perSet, means[set].data());
        for (int a = 0; a < 10; ++a)
            for (int b = a + 1; b < 10; ++b) {
                double d = std::hypot(means[a][0] - means[b][0], means[a][1] - means[b][1], means[a][2] - means[b][2]);
                EXPECT_GT(d, 0.04) << s.file << ": sets " << a << " and " << b << " look alike";
            }
    }
}

TEST(AssetImages, IconsTheProgramDrawsArePictures) {
    Png p = load("Common/icons.png");
    const int used[] = {0, 3, 7, 8, 9, 10, 11, 12, 13, 14, 18, 19, 21, 22, 23, 24, 25, 63};
    std::set<std::vector<uint8_t>> seen;
    for (int k : used) {
        std::vector<bool> m = mask(p, 16, 16, k);
        int n = 0;
        for (bool b : m) n += b;
        EXPECT_GT(n, 20) << "icon " << k;
        // Alternatives a button flips between must differ (e.g. window and full screen).
        int x0, y0;
        corner(p, 16, 16, k, x0, y0);
        std::vector<uint8_t> picture;
        for (int y = 0; y < 16; ++y) picture.insert(picture.end(), p.px(x0, y0 + y), p.px(x0, y0 + y) + 64);
        EXPECT_TRUE(seen.insert(picture).second) << "icon " << k << " repeats another";
    }
    // The pointer's tip is its top-left pixel.
    int x0, y0;
    corner(p, 16, 16, 63, x0, y0);
    EXPECT_EQ(p.alpha(x0, y0), 255);
    EXPECT_EQ(p.alpha(x0 + 1, y0), 0);
}

TEST(AssetImages, TitleLogoLeavesThePanelAndHintsClear) {
    Png p = load("088/logo.png");
    // Centred at (1280 - 415) / 2 with the panel from 1280 - 420 = 860: half-width under 428.
    EXPECT_LE(p.width, 2 * 428);
    // Lower edge on the middle line (450 on a 900 high screen); the hints reach about y 100.
    EXPECT_LE(p.height, 450 - 100);
    // The start prompt is centred on that middle line: the logo's last 20 rows hold no solid lettering.
    for (int y = p.height - 20; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) ASSERT_LT(p.alpha(x, y), 200) << x << "," << y;
}

TEST(AssetImages, SpritesTurnedAboutTheirCentreStayInPlace) {
    // The game turns the star, the sparks and the shots about the image centre:
    // each picture's weight must sit there or it wobbles as it spins.
    for (const char* file : {"088/star.png", "088/babystar.png", "088/bullet.png"}) {
        Png p = load(file);
        double sum = 0, sx = 0, sy = 0;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) {
                double a = p.alpha(x, y) / 255.0;
                sum += a, sx += a * (x + 0.5), sy += a * (y + 0.5);
            }
        ASSERT_GT(sum, 0) << file;
        EXPECT_NEAR(sx / sum, p.width / 2.0, 0.05 * p.width) << file;
        EXPECT_NEAR(sy / sum, p.height / 2.0, 0.05 * p.height) << file;
    }
}
