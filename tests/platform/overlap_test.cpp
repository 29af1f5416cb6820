// The pixel-exact overlap test: a table of hand-worked placements, then a
// comparison with a brute-force painter on the virtual pixel grid.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "fixtures.h"

using fixtures::Dots;
using fixtures::TempDir;

namespace {

class Overlap : public ::testing::Test {
protected:
    // Saves a pixel map as PNG and loads it as an image of frames fw x fh.
    int Make(const Pixmap& pm, int fw = -1, int fh = -1) {
        std::string path = dir / ("img" + std::to_string(n++) + ".png");
        EXPECT_TRUE(SavePixmapPNG(pm, path));
        if (fw < 0) return LoadImage(path, IMG_MASKED);
        return LoadAnimImage(path, fw, fh, 0, (pm.width / fw) * (pm.height / fh), IMG_MASKED);
    }
    void TearDown() override { SetScale(1, 1); }
    TempDir dir;
    int n = 0;
};

// DrawImage centres a frame on (x, y); these give the centre for a wanted
// top-left corner at scale s.
float Cx(int left, int w, float s) { return left + w * s / 2; }

}  // namespace

TEST_F(Overlap, TableAtScale1) {
    int a = Make(Dots(8, 8, {{3, 3}}));
    int b = Make(Dots(8, 8, {{3, 3}}));
    SetScale(1, 1);
    // Same place: the solid pixels coincide.
    EXPECT_TRUE(ImagesOverlap(a, 100, 100, 0, b, 100, 100, 0));
    // Disjoint boxes.
    EXPECT_FALSE(ImagesOverlap(a, 100, 100, 0, b, 200, 100, 0));
    // Boxes overlap, solid pixels one apart: transparent contact only.
    EXPECT_FALSE(ImagesOverlap(a, 100, 100, 0, b, 101, 100, 0));
    EXPECT_FALSE(ImagesOverlap(a, 100, 100, 0, b, 100, 99, 0));
    // Half a pixel apart: the squares share half their area.
    EXPECT_TRUE(ImagesOverlap(a, 100, 100, 0, b, 100.5f, 100, 0));
}

TEST_F(Overlap, AlphaThresholdIs128) {
    int solid = Make(Dots(4, 4, {{1, 1}}, 128));
    int faint = Make(Dots(4, 4, {{1, 1}}, 127));
    int probe = Make(Dots(4, 4, {{1, 1}}, 255));
    EXPECT_TRUE(ImagesOverlap(solid, 10, 10, 0, probe, 10, 10, 0));
    EXPECT_FALSE(ImagesOverlap(faint, 10, 10, 0, probe, 10, 10, 0));
}

TEST_F(Overlap, EdgeContactAndOddOffsetsAtScale2) {
    // 64 x 64 frames as the game uses them, drawn at scale 2 (128 x 128).
    // A's solid pixel (63, 20) covers virtual x 126..128 from A's left edge;
    // B's pixel (0, 20) covers 0..2 from B's left edge.
    const float s = 2;
    int a = Make(Dots(64, 64, {{63, 20}}));
    int b = Make(Dots(64, 64, {{0, 20}}));
    SetScale(s, s);
    auto at = [&](int leftA, int topA, int leftB, int topB) {
        return ImagesOverlap(a, Cx(leftA, 64, s), Cx(topA, 64, s), 0, b, Cx(leftB, 64, s), Cx(topB, 64, s), 0);
    };
    EXPECT_FALSE(at(0, 0, 128, 0));   // B's pixel starts where A's ends: edge contact
    EXPECT_TRUE(at(0, 0, 127, 0));    // one virtual pixel (half an image pixel) of overlap
    EXPECT_TRUE(at(0, 0, 126, 0));    // whole pixel
    EXPECT_TRUE(at(0, 0, 125, 0));    // half again
    EXPECT_FALSE(at(0, 0, 124, 0));   // B's pixel ends where A's begins
    // Vertical odd offsets: the rows are 20 in both, each 2 high.
    EXPECT_TRUE(at(0, 0, 127, 1));
    EXPECT_TRUE(at(0, 0, 127, -1));
    EXPECT_FALSE(at(0, 0, 127, 2));
    EXPECT_FALSE(at(0, 0, 127, -2));
    // Odd placements of A as well (the game's ball at x 120 and odd y).
    EXPECT_TRUE(at(121, 333, 248, 334));
    EXPECT_FALSE(at(121, 333, 249, 333));
}

TEST_F(Overlap, Symmetric) {
    int a = Make(Dots(64, 64, {{63, 20}, {5, 5}}));
    int b = Make(Dots(64, 64, {{0, 20}, {30, 60}}));
    SetScale(2, 2);
    for (int dx = -130; dx <= 130; dx += 3)
        for (int dy = -130; dy <= 130; dy += 7)
            ASSERT_EQ(ImagesOverlap(a, 500, 500, 0, b, 500.0f + dx, 500.0f + dy, 0),
                      ImagesOverlap(b, 500.0f + dx, 500.0f + dy, 0, a, 500, 500, 0))
                << dx << "," << dy;
}

TEST_F(Overlap, FramesOfAStrip) {
    // Frame k of a 2 x 2 sheet of 4 x 4 frames has its solid pixel at (k, 0):
    // frames run left to right, then top to bottom.
    Pixmap sheet = Dots(8, 8, {{0, 0}, {4 + 1, 0}, {2, 4}, {4 + 3, 4}});
    int strip = Make(sheet, 4, 4);
    ASSERT_EQ(ImageFrames(strip), 4);
    for (int k = 0; k < 4; k++) {
        int probe = Make(Dots(4, 4, {{k, 0}}));
        for (int f = 0; f < 4; f++)
            EXPECT_EQ(ImagesOverlap(strip, 50, 50, f, probe, 50, 50, 0), f == k) << "frame " << f << " probe " << k;
    }
}

TEST_F(Overlap, FrameOutsideTheImageNeverOverlaps) {
    int a = Make(Dots(4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}));
    EXPECT_TRUE(ImagesOverlap(a, 0, 0, 0, a, 0, 0, 0));
    EXPECT_FALSE(ImagesOverlap(a, 0, 0, 1, a, 0, 0, 0));
    EXPECT_FALSE(ImagesOverlap(a, 0, 0, -1, a, 0, 0, 0));
    EXPECT_FALSE(ImagesOverlap(a, 0, 0, 0, 12345, 0, 0, 0));
}

TEST_F(Overlap, MatchesABruteForcePainter) {
    // Random sparse frames, 100 pixels wide so rows span two 64-bit words,
    // placed at random integer top-left corners at scale 1 and 2; the
    // painter marks every virtual pixel each solid image pixel covers.
    std::mt19937 rng(12345);
    const int W = 100, H = 37;
    for (int trial = 0; trial < 60; trial++) {
        std::vector<std::pair<int, int>> da, db;
        for (int i = 0; i < 25; i++) {
            da.push_back({int(rng() % W), int(rng() % H)});
            db.push_back({int(rng() % W), int(rng() % H)});
        }
        int a = Make(Dots(W, H, da));
        int b = Make(Dots(W, H, db));
        for (int s : {1, 2}) {
            SetScale(float(s), float(s));
            for (int k = 0; k < 40; k++) {
                int ax = int(rng() % 50), ay = int(rng() % 50);
                int bx = ax + int(rng() % (2 * W * s)) - W * s, by = ay + int(rng() % (2 * H * s)) - H * s;
                std::set<std::pair<int, int>> painted;
                for (auto [x, y] : da)
                    for (int i = 0; i < s; i++)
                        for (int j = 0; j < s; j++) painted.insert({ax + x * s + i, ay + y * s + j});
                bool want = false;
                for (auto [x, y] : db)
                    for (int i = 0; i < s && !want; i++)
                        for (int j = 0; j < s && !want; j++) want = painted.count({bx + x * s + i, by + y * s + j}) > 0;
                bool got = ImagesOverlap(a, Cx(ax, W, float(s)), Cx(ay, H, float(s)), 0, b, Cx(bx, W, float(s)),
                                         Cx(by, H, float(s)), 0);
                ASSERT_EQ(got, want) << "trial " << trial << " scale " << s << " A at " << ax << "," << ay
                                     << " B at " << bx << "," << by;
            }
        }
    }
}

TEST_F(Overlap, ScaleZeroNeverOverlaps) {
    int a = Make(Dots(4, 4, {{1, 1}}));
    SetScale(0, 0);
    EXPECT_FALSE(ImagesOverlap(a, 0, 0, 0, a, 0, 0, 0));
}

TEST_F(Overlap, NegativeScaleMirrorsBoth) {
    // Mirrored about their centres, A's pixel (0, 0) sits at the right edge.
    int a = Make(Dots(4, 4, {{0, 0}}));
    int b = Make(Dots(4, 4, {{3, 0}}));
    SetScale(1, 1);
    EXPECT_TRUE(ImagesOverlap(a, 10, 10, 0, b, 7, 10, 0));
    SetScale(-1, 1);
    EXPECT_FALSE(ImagesOverlap(a, 10, 10, 0, b, 7, 10, 0));
    EXPECT_TRUE(ImagesOverlap(a, 10, 10, 0, b, 13, 10, 0));
}
