// readable_art_test.cpp - art that the game draws over or stacks: the
// binding buttons' caps under captions in their own tint, the award star
// under labels in its own colour, and the scenery rows that meet one under
// another. Measured on the generated pixels, tinted and composed the way the
// game draws them.
//
// "Reads" means a contrast ratio of at least 3:1 between the caption and
// what lies under it (under each letter, for the star's labels), by the
// usual relative-luminance formula: the least that is asked of large text
// and of the parts of a user interface. More is out of reach here: the blue
// caption (80, 80, 255) reaches only 3.9:1 even on black, the darkest star
// label (100, 100, 100) only 3.5:1. Texts are measured in the game's own
// fonts at its default window and a widescreen one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "media.h"
#include "play/game_local.h"
#include "settings/settings.h"
#include "support/param_name.h"
#include "support/shell_fixture.h"
#include "support/window_size.h"

namespace {
// Linear light of one 8-bit sRGB channel.
double Linear(double v) {
    v /= 255;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
// Relative luminance of an 8-bit colour.
double Luminance(double r, double g, double b) { return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b); }
// Contrast ratio of two luminances, the lighter over the darker.
double Contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// Loads a generated image or fails the test.
Png Load(const std::string& rel) {
    Png p;
    EXPECT_TRUE(readPng(dataDir() + "/" + rel, p)) << rel;
    return p;
}


// --- The game's fonts at its two window sizes ----------------------------

// The window sizes texts are checked at: the default window and a
// widescreen one, each with its own font sizes and main face.
const WindowSize WindowSizes[] = {{800, 600}, {1600, 900}};

// Opens the display of a ShellFixture (with CopyAssets) at a window size, as
// "Apply" does, so texts are measured with the real font files at that size.
void OpenAt(const WindowSize& size) {
    headless::UseRealTextMetrics(true);
    Options[5] = size.w;
    Options[6] = size.h;
    ChangeRes();
    ASSERT_EQ(MyScrw, size.w);
    Options[7] = 0;     // every frame drawn, whatever the engine test chose
    headless::SetMouse(-100, -100);
}

using Box = headless::DrawCall::Box;

// The ink of a text call on the screen (texts here are drawn at scale 1).
Box InkOnScreen(const headless::DrawCall& c) {
    Box ink{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Box& g : c.ink)
        ink = {std::min(ink.x0, c.x + g.x0), std::min(ink.y0, c.y + g.y0), std::max(ink.x1, c.x + g.x1),
               std::max(ink.y1, c.y + g.y1)};
    return ink;
}


// The binding buttons' tints (green for the cross and one diamond button,
// then yellow, blue and red), each also the colour of the caption.
struct Tint {
    const char* name;
    Rgb colour;
};
const Tint Tints[] = {{"Green", {80, 255, 80}}, {"Yellow", {255, 255, 80}}, {"Blue", {80, 80, 255}},
                      {"Red", {255, 80, 80}}};
void PrintTo(const Tint& t, std::ostream* os) { *os << t.name; }

// Where each cap's face lies in its 16 x 16 frame (inclusive pixel boxes):
// the key's and the controller button's middle, under their centred
// caption; the d-pad's upright arm; the stick's knob.
struct Cap {
    int frame, x0, y0, x1, y1;
};
const Cap Caps[] = {{3, 5, 4, 10, 9}, {8, 7, 4, 8, 11}, {9, 7, 3, 8, 4}, {10, 6, 6, 9, 9}};

class KeyCapTint : public ::testing::TestWithParam<Tint> {};

// The game multiplies each pixel by the tint, then writes the caption in the
// full tint over it.
TEST_P(KeyCapTint, CaptionStandsOutOnTheTintedFace) {
    const Tint& tint = GetParam();
    Png p = Load("Common/icons.png");
    ASSERT_EQ(p.width, 8 * 16);
    const double caption = Luminance(tint.colour.r, tint.colour.g, tint.colour.b);
    for (const Cap& cap : Caps) {
        int fx = (cap.frame % 8) * 16, fy = (cap.frame / 8) * 16;
        Rgb sum;
        int n = 0;
        for (int y = cap.y0; y <= cap.y1; ++y)
            for (int x = cap.x0; x <= cap.x1; ++x) {
                ASSERT_EQ(p.alpha(fx + x, fy + y), 255) << "frame " << cap.frame << " face at " << x << "," << y;
                const uint8_t* c = p.px(fx + x, fy + y);
                sum.r += c[0] * tint.colour.r / 255, sum.g += c[1] * tint.colour.g / 255,
                    sum.b += c[2] * tint.colour.b / 255;
                ++n;
            }
        double face = Luminance(sum.r / n, sum.g / n, sum.b / n);
        EXPECT_GE(Contrast(caption, face), 3.0) << "frame " << cap.frame << ": the caption sinks into the face";
        // The cap still reads as a cap: somewhere a rim as light as the old near-white art's grey.
        double lightest = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (p.alpha(fx + x, fy + y) == 255) {
                    const uint8_t* c = p.px(fx + x, fy + y);
                    lightest = std::max(lightest, Luminance(c[0], c[1], c[2]));
                }
        EXPECT_GE(lightest, 0.5) << "frame " << cap.frame << " has no light rim";
    }
}

INSTANTIATE_TEST_SUITE_P(ReadableArt, KeyCapTint, ::testing::ValuesIn(Tints), PrintedName());


// The settings panel at one window size.
class KeyCapCaptions : public ShellFixture, public ::testing::WithParamInterface<WindowSize> {
protected:
    bool CopyAssets() override { return true; }
    bool OpenDisplay() override { return false; }
    void SetUp() override {
        ShellFixture::SetUp();
        OpenAt(GetParam());
    }
};

// Each caption in its cap's tint sits inside the cap's dark face with at
// least one screen pixel to spare, so it never touches the light rim.
// Player 1 has the default keys, players 2 to 4 controller buttons 0..19,
// and player 4's last four slots nothing ("?!").
TEST_P(KeyCapCaptions, SitInsideTheDarkFaceWithAPixelToSpare) {
    Png icons = Load("Common/icons.png");
    ASSERT_EQ(icons.width, 8 * 16);
    AvailablePlayers = 4;
    const int slots[8] = {0, 3, 5, 8, 10, 11, 12, 13};
    for (int k = 0; k < 20; ++k) KeyV[20 * (1 + k / 8) + slots[k % 8]] = 330 + k;
    OptionScreen = 1;
    optin = 20;
    headless::ClearDrawCalls();
    RunFrames(1);
    const float spare = float(VScrw) / float(MyScrw);   // one screen pixel in the virtual screen
    const auto& calls = headless::DrawCalls();
    int caps = 0;
    for (size_t i = 0; i < calls.size(); ++i) {
        const headless::DrawCall& cap = calls[i];
        if (cap.op != headless::OP_IMAGE || cap.image != CommonIcons || (cap.frame != 3 && cap.frame != 10)) continue;
        // The caption: the first text in the cap's tint after it (its glow copy and the dark shadow come first).
        const headless::DrawCall* caption = nullptr;
        for (size_t j = i + 1; j < calls.size() && !caption; ++j)
            if (calls[j].op == headless::OP_TEXT && calls[j].r == cap.r && calls[j].g == cap.g && calls[j].b == cap.b)
                caption = &calls[j];
        ASSERT_NE(caption, nullptr) << "frame " << cap.frame;
        ++caps;
        // The caption's ink with the spare round it, in the cap's frame pixels.
        const float left = cap.x - cap.w * cap.sx / 2, top = cap.y - cap.h * cap.sy / 2;
        const Box ink = InkOnScreen(*caption);
        const float fx0 = (ink.x0 - spare - left) / cap.sx, fx1 = (ink.x1 + spare - left) / cap.sx;
        const float fy0 = (ink.y0 - spare - top) / cap.sy, fy1 = (ink.y1 + spare - top) / cap.sy;
        const int ox = (cap.frame % 8) * 16, oy = (cap.frame / 8) * 16;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                if (x + 1 <= fx0 || x >= fx1 || y + 1 <= fy0 || y >= fy1) continue;
                const uint8_t* c = icons.px(ox + x, oy + y);
                EXPECT_TRUE(icons.alpha(ox + x, oy + y) == 255 && Luminance(c[0], c[1], c[2]) < 0.1)
                    << '"' << caption->text << "\" on frame " << cap.frame << " reaches pixel " << x << "," << y
                    << ", which is not the dark face";
            }
    }
    EXPECT_EQ(caps, 4 * 8);
}

INSTANTIATE_TEST_SUITE_P(ReadableArt, KeyCapCaptions, ::testing::ValuesIn(WindowSizes), PrintedName());

// --- Award star ----------------------------------------------------------

constexpr int StarCentre = 128;
// The middle of the star, where the points are written: well inside its
// dark face.
constexpr double InnerRadius = 32;

// Light the star gives off at a pixel: brightness times coverage, 0..1.
double Light(const Png& s, int x, int y) {
    const uint8_t* c = s.px(x, y);
    return (0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]) / 255 * (c[3] / 255.0);
}

TEST(ReadableArt, AwardStarIsDarkInsideItsBrightRim) {
    Png s = Load("088/star.png");
    ASSERT_EQ(s.width, 256);
    double inner = 0;
    int n = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x)
            if (std::hypot(x + 0.5 - StarCentre, y + 0.5 - StarCentre) <= InnerRadius) inner += Light(s, x, y), ++n;
    inner /= n;
    // The rim: the brightest point on each ray out of the middle.
    double rim = 0;
    const int rays = 360;
    for (int k = 0; k < rays; ++k) {
        double a = 2 * M_PI * k / rays, best = 0;
        for (double d = InnerRadius; d < 128; d += 0.5) {
            int x = int(StarCentre + d * std::cos(a)), y = int(StarCentre + d * std::sin(a));
            if (x >= 0 && y >= 0 && x < 256 && y < 256) best = std::max(best, Light(s, x, y));
        }
        rim += best / rays;
    }
    EXPECT_LE(inner, rim / 3) << "middle " << inner << ", rim " << rim;
}

// The game loads the star masked: a pixel is there (alpha 128 and up) or it
// is not, so its edge is hard wherever it lies. It must be the outline of a
// shape, as a star's points are: the solid pixels one piece and the
// see-through pixels round it one piece, with no loose dots and no pinholes
// (a dither or a speckle, whose dots crawl as the star turns and scales),
// and an outline no longer than a shape's: at most four times round the
// circle that holds it (a starburst's goes about one and a half times
// round, a ragged or dotted edge many times). Inside, no pixel stands out as
// a dot, lighter or darker than all eight of its neighbours.
TEST(ReadableArt, AwardStarsEdgeIsTheOutlineOfAShape) {
    const Png s = Load("088/star.png");
    ASSERT_EQ(s.width, 256);
    ASSERT_EQ(s.height, 256);
    auto solid = [&](int x, int y) { return x >= 0 && y >= 0 && x < 256 && y < 256 && s.alpha(x, y) >= 128; };
    // Pieces of pixels that are all solid, or all see-through, joined side by side or one above another.
    auto pieces = [&](bool want) {
        std::vector<bool> seen(256 * 256, false);
        int count = 0;
        for (int start = 0; start < 256 * 256; ++start) {
            if (seen[start] || solid(start % 256, start / 256) != want) continue;
            ++count;
            std::vector<int> todo = {start};
            seen[start] = true;
            while (!todo.empty()) {
                const int x = todo.back() % 256, y = todo.back() / 256;
                todo.pop_back();
                const int nx[4] = {x + 1, x - 1, x, x}, ny[4] = {y, y, y + 1, y - 1};
                for (int k = 0; k < 4; ++k)
                    if (nx[k] >= 0 && ny[k] >= 0 && nx[k] < 256 && ny[k] < 256 && !seen[ny[k] * 256 + nx[k]] &&
                        solid(nx[k], ny[k]) == want) {
                        seen[ny[k] * 256 + nx[k]] = true;
                        todo.push_back(ny[k] * 256 + nx[k]);
                    }
            }
        }
        return count;
    };
    EXPECT_EQ(pieces(true), 1) << "solid pieces: loose dots";
    EXPECT_EQ(pieces(false), 1) << "see-through pieces: pinholes";
    // The outline, counted in pixel sides between a solid and a see-through pixel.
    int outline = 0;
    double reach = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            outline += (solid(x, y) != solid(x + 1, y)) + (solid(x, y) != solid(x, y + 1));
            if (solid(x, y)) reach = std::max(reach, std::hypot(x + 0.5 - StarCentre, y + 0.5 - StarCentre));
        }
    EXPECT_LE(outline, 4 * 2 * M_PI * reach) << "a ragged or dotted outline";
    // Dots inside.
    int dots = 0;
    for (int y = 1; y < 255; ++y)
        for (int x = 1; x < 255; ++x) {
            int lighter = 0, darker = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!solid(x + dx, y + dy)) lighter = darker = -9;
                    if (dx || dy) {
                        const double d = Light(s, x, y) - Light(s, x + dx, y + dy);
                        lighter += d > 24 / 255.0, darker += d < -24 / 255.0;
                    }
                }
            dots += lighter == 8 || darker == 8;
        }
    EXPECT_EQ(dots, 0) << "dots of light or dark inside the star";
}

// The star at its full size over one scenery set's sky, as the award-star
// step draws it: tinted to half the label's colour over the sky, then an
// additive copy 1.3 times the size turned with it (1.6 times, turning on its
// own, under a SUPER label), then the label in the full colour on three lines
// 32 px apart. Labels are 50 x (2..5) per channel: 64 colours.
constexpr double FullSize = 0.75;   // the size a star grows to, and keeps while its spin is slow
constexpr int LineGap = 32;         // the lines' middles lie at y - 32, y and y + 32
constexpr int LineInk = 14;         // a line's ink reaches at most this far above and below its middle
constexpr int LabelReach = 75;      // and at most this far either side of the star's point
// The ground behind one letter: a window about one capital of the label font
// wide (15 to 22 px at the two window sizes), as tall as the line's ink.
constexpr int LetterW = 16;

// What one copy of the star leaves on the three lines, turned and scaled:
// on a grid of screen pixels round the star's point, its coverage and its
// premultiplied colour (0..255), masked (alpha 128 and up is solid, the rest
// is not there) and bilinearly filtered, as the game loads and draws it, summed
// down each line's ink and then along the line, so a window's sum is one
// difference.
struct StarCover {
    static constexpr int W = 2 * LabelReach;
    // run[line][map][x]: the sum over columns 0..x-1; maps: coverage, red, green, blue.
    std::vector<double> run[3][4];

    StarCover(const Png& s, double degrees, double scale) {
        const double t = degrees * M_PI / 180, cs = std::cos(t), sn = std::sin(t);
        for (auto& line : run)
            for (auto& m : line) m.assign(W + 1, 0);
        for (int x = 0; x < W; ++x)
            for (int line = 0; line < 3; ++line) {
                double column[4] = {0, 0, 0, 0};
                for (int y = -LineInk; y < LineInk; ++y) {
                    const double dx = x + 0.5 - LabelReach, dy = (line - 1) * LineGap + y + 0.5;
                    const double u = (dx * cs + dy * sn) / scale + 127.5, v = (-dx * sn + dy * cs) / scale + 127.5;
                    const int u0 = int(std::floor(u)), v0 = int(std::floor(v));
                    for (int j = 0; j < 2; ++j)
                        for (int i = 0; i < 2; ++i) {
                            const int px = u0 + i, py = v0 + j;
                            if (px < 0 || py < 0 || px >= s.width || py >= s.height) continue;
                            if (s.alpha(px, py) < 128) continue;  // the game loads the star masked
                            const double w = (i ? u - u0 : 1 - (u - u0)) * (j ? v - v0 : 1 - (v - v0));
                            column[0] += w;
                            for (int ch = 0; ch < 3; ++ch) column[1 + ch] += w * s.px(px, py)[ch];
                        }
                }
                for (int m = 0; m < 4; ++m) run[line][m][x + 1] = run[line][m][x] + column[m];
            }
    }
    // Mean of a map over the letter window of a line whose left edge is column x.
    double Mean(int line, int map, int x) const {
        return (run[line][map][x + LetterW] - run[line][map][x]) / (LetterW * 2 * LineInk);
    }
};

// One letter's window under a star and its glow copy: how much of the sky
// shows through (0..1), and the light of both copies per unit of tint.
struct Window {
    double sky = 0, light[3] = {0, 0, 0};
    int line = 0, x = 0;    // the line (0 the top one) and the window's middle, from the star's point
};

// Every letter window of the three lines, reach[line] either side of the star's point.
std::vector<Window> Windows(const StarCover& star, const StarCover& glow, const int reach[3]) {
    std::vector<Window> out;
    for (int line = 0; line < 3; ++line)
        for (int x = LabelReach - reach[line]; x + LetterW <= LabelReach + reach[line]; ++x) {
            Window w;
            w.line = line;
            w.x = x + LetterW / 2 - LabelReach;
            w.sky = 1 - star.Mean(line, 0, x);
            for (int ch = 0; ch < 3; ++ch) w.light[ch] = (star.Mean(line, 1 + ch, x) + glow.Mean(line, 1 + ch, x)) / 255;
            out.push_back(w);
        }
    return out;
}

// A scenery set, by its number.
struct SceneSet {
    int index;
};
void PrintTo(const SceneSet& s, std::ostream* os) { *os << "Set" << s.index; }
const SceneSet Sets[] = {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}};

// The set's brightest backdrop row, at the grey of the lowest and brightest row of the sky (210).
Rgb BrightestSky(const Png& bg, int set) {
    Rgb sky;
    double brightest = -1;
    for (int f = 0; f < 4; ++f) {
        Rgb row;
        for (int y = 16 * (4 * set + f); y < 16 * (4 * set + f + 1); ++y)
            for (int x = 0; x < 640; ++x) {
                const uint8_t* c = bg.px(x, y);
                row.r += c[0], row.g += c[1], row.b += c[2];
            }
        const double k = 210.0 / 255 / (640 * 16);
        row = {row.r * k, row.g * k, row.b * k};
        if (Luminance(row.r, row.g, row.b) > brightest) sky = row, brightest = Luminance(row.r, row.g, row.b);
    }
    return sky;
}

// The star over each set's sky; the labels' place is measured in the game's
// own fonts at both window sizes.
class StarOverSky : public ShellFixture, public ::testing::WithParamInterface<SceneSet> {
protected:
    bool CopyAssets() override { return true; }
    bool OpenDisplay() override { return false; }

    // How far the words above and below the points (CLOSE!, SUPER!, SHOT...)
    // reach either side of the star's point, at the wider of the two sizes.
    int WordReach() {
        int reach = 0;
        for (const WindowSize& size : WindowSizes) {
            OpenAt(size);
            UseFont(1, 5);
            auto ink = [](const std::string& text) {
                headless::ClearDrawCalls();
                Text(1000, 500, text, 1, 1);
                const Box b = InkOnScreen(headless::DrawCalls().back());
                return Box{b.x0 - 1000, b.y0 - 500, b.x1 - 1000, b.y1 - 500};
            };
            for (const char* word : {"CLOSE!", "Combo", "SUPER!", "GOOD", "SIDE", "SHOT"}) {
                const Box b = ink(word);
                EXPECT_GE(b.y0, -LineInk) << word << " at " << size.w;
                EXPECT_LE(b.y1, LineInk) << word << " at " << size.w;
                reach = std::max(reach, int(std::ceil(std::max(-b.x0, b.x1))));
            }
            // The points in the middle: six digits fit, far more than one pass ever scores.
            const Box points = ink("888888");
            EXPECT_LE(std::max(-points.x0, points.x1), LabelReach) << "at " << size.w;
        }
        return reach;
    }
};

TEST_P(StarOverSky, LabelsReadAlongTheirWholeWidth) {
    const int set = GetParam().index;
    const int words = WordReach();
    const int reach[3] = {words, LabelReach, words};
    const Png s = Load("088/star.png");
    const Rgb sky = BrightestSky(Load("088/bg.png"), set);
    const double skyRgb[3] = {sky.r, sky.g, sky.b};
    // The star's turns, every 10 degrees; a SUPER star's glow copy turns on its own.
    std::vector<StarCover> stars, glows13, glows16;
    for (int d = 0; d < 360; d += 10) {
        stars.emplace_back(s, d, FullSize);
        glows13.emplace_back(s, d, FullSize * 1.3);
        glows16.emplace_back(s, d, FullSize * 1.6);
    }
    // Each label colour against what lies under each of its letters, as a
    // share of what that colour can reach at all (3:1, or less on black).
    double worst = 1e9;
    std::string where;
    auto check = [&](const std::vector<Window>& windows, const std::string& how) {
        for (int r = 100; r <= 250; r += 50)
            for (int g = 100; g <= 250; g += 50)
                for (int b = 100; b <= 250; b += 50) {
                    const double label = Luminance(r, g, b), asked = std::min(3.0, Contrast(label, 0));
                    const double tint[3] = {double(r / 2), double(g / 2), double(b / 2)};
                    for (const Window& w : windows) {
                        double under[3];
                        for (int ch = 0; ch < 3; ++ch)
                            under[ch] = std::min(255.0, skyRgb[ch] * w.sky + tint[ch] * w.light[ch]);
                        const double contrast = Contrast(label, Luminance(under[0], under[1], under[2]));
                        if (contrast / asked < worst) {
                            worst = contrast / asked;
                            where = "label (" + std::to_string(r) + ", " + std::to_string(g) + ", " +
                                    std::to_string(b) + ") " + how + ", line " + std::to_string(w.line) +
                                    ", letter at " + std::to_string(w.x) + ": " + std::to_string(contrast) +
                                    ", asked " + std::to_string(asked);
                        }
                    }
                }
    };
    for (size_t k = 0; k < stars.size(); ++k) {
        check(Windows(stars[k], glows13[k], reach), "turned " + std::to_string(10 * k));
        for (size_t j = 0; j < glows16.size(); ++j)
            check(Windows(stars[k], glows16[j], reach),
                  "SUPER, turned " + std::to_string(10 * k) + ", glow " + std::to_string(10 * j));
    }
    EXPECT_GE(worst, 1.0) << "set " << set << ", worst " << where;
}

INSTANTIATE_TEST_SUITE_P(ReadableArt, StarOverSky, ::testing::ValuesIn(Sets), PrintedName());

// --- Scenery rows --------------------------------------------------------

// The floors whose material has shapes are laid in courses: the ocean's
// cobbles, the volcano's basalt plates, the deck plates in space, ice slabs,
// candy bricks and crystal tiles. The others (grass, sand, leaves, sludge)
// are loose textures.
const bool LaidInCourses[10] = {false, false, true, true, true, true, false, true, true, false};

// A strip of scenery rows (bg.png, floor.png): 40 frames of 640 x 16.
Png LoadRows(const std::string& file) {
    Png p = Load("088/" + file);
    EXPECT_EQ(p.width, 640) << file;
    EXPECT_EQ(p.height, 40 * 16) << file;
    return p;
}

// Backdrop and floor rows are stacked four frames to a set, each row
// scrolling at its own speed: only a flat edge shared by the set's four
// frames meets its neighbour without a seam, and a flat edge means nothing
// painted on the row (a cloud, a blade of grass) is cut by it.
class RowEdges : public ::testing::TestWithParam<const char*> {};

TEST_P(RowEdges, EachSetsRowsShareOneFlatEdgeColour) {
    const std::string file = GetParam();
    const Png p = LoadRows(file);
    ASSERT_EQ(p.width * p.height, 640 * 40 * 16);
    for (int set = 0; set < 10; ++set) {
        const uint8_t* edge = p.px(0, set * 64);
        int off = 0;
        for (int f = 0; f < 4; ++f)
            for (int y : {0, 15})
                for (int x = 0; x < 640; ++x) {
                    const uint8_t* c = p.px(x, set * 64 + f * 16 + y);
                    bool apart = false;
                    for (int ch = 0; ch < 3; ++ch) apart = apart || std::abs(c[ch] - edge[ch]) > 2;
                    off += apart;
                }
        EXPECT_EQ(off, 0) << file << " set " << set << ": edge pixels off the set's edge colour";
        // A loose texture's edge is the colour the rows show as a whole, so
        // no lighter or darker line runs along the seam. (A floor laid in
        // courses has its joint there instead: FloorCourses.)
        if (file == "floor.png" && LaidInCourses[set]) continue;
        for (int f = 0; f < 4; ++f) {
            double mean[3] = {0, 0, 0};
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 640; ++x)
                    for (int ch = 0; ch < 3; ++ch) mean[ch] += p.px(x, set * 64 + f * 16 + y)[ch] / (640.0 * 16);
            for (int ch = 0; ch < 3; ++ch)
                EXPECT_NEAR(mean[ch], edge[ch], 8) << file << " set " << set << " frame " << f << " channel " << ch;
        }
    }
}

// Names a case of a table of row images by its file: "bg", "floor".
std::string FileName(const ::testing::TestParamInfo<const char*>& info) {
    return std::string(info.param).substr(0, std::string(info.param).find('.'));
}

INSTANTIATE_TEST_SUITE_P(ReadableArt, RowEdges, ::testing::Values("bg.png", "floor.png"), FileName);

// One row of a floor laid in courses, taken apart: its joint colour (the
// colour of its edge lines), the stones' mean colour inside the edge lines,
// and every pixel as joint or as part of a stone. A pixel is joint when it
// lies nearer the joint colour than half the way to the stones'; a stone is
// the pixels joined side by side or one above another, round the row's ends
// too, so a stone that crosses the place where the row repeats is one stone.
struct Course {
    const uint8_t* joint = nullptr;
    double mean[3] = {0, 0, 0};
    std::vector<int> stone = std::vector<int>(640 * 16, -1);  // by y * 640 + x: -1 joint, else the stone's number
    std::vector<std::vector<int>> stones;                     // each stone's pixels
    // True when a pixel lies within `reach` pixels (across, down or aslant) of the joint.
    bool NearJoint(int at, int reach) const {
        const int x = at % 640, y = at / 640;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx)
                if (y + dy >= 0 && y + dy < 16 && stone[(y + dy) * 640 + (x + dx + 640) % 640] < 0) return true;
        return false;
    }
};

Course SplitCourse(const Png& p, int set, int f) {
    Course c;
    const int top = set * 64 + f * 16;
    c.joint = p.px(0, set * 64);
    for (int y = 1; y < 15; ++y)
        for (int x = 0; x < 640; ++x)
            for (int ch = 0; ch < 3; ++ch) c.mean[ch] += p.px(x, top + y)[ch] / (640.0 * 14);
    auto distance = [](const double a[3], const uint8_t* b) {
        return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
    };
    const double j[3] = {double(c.joint[0]), double(c.joint[1]), double(c.joint[2])};
    const double apart = distance(c.mean, c.joint);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 640; ++x)
            if (distance(j, p.px(x, top + y)) >= apart / 2) c.stone[y * 640 + x] = -2;   // stone, not yet visited
    for (int start = 0; start < 640 * 16; ++start) {
        if (c.stone[start] != -2) continue;
        std::vector<int> todo = {start}, pixels;
        c.stone[start] = int(c.stones.size());
        while (!todo.empty()) {
            const int at = todo.back();
            todo.pop_back();
            pixels.push_back(at);
            const int x = at % 640, y = at / 640;
            const int next[4] = {y * 640 + (x + 1) % 640, y * 640 + (x + 639) % 640, at - 640, at + 640};
            for (int k = 0; k < 4; ++k) {
                if ((k == 2 && y == 0) || (k == 3 && y == 15) || c.stone[next[k]] != -2) continue;
                c.stone[next[k]] = int(c.stones.size());
                todo.push_back(next[k]);
            }
        }
        c.stones.push_back(std::move(pixels));
    }
    return c;
}

// A floor laid in courses: each row is one course of whole stones. Its edge
// lines are joint, a colour that stands apart from the stones, so two rows
// stacked meet like two courses; between them every stone reaches from near
// the top joint to near the bottom one, so none is cut off at an edge and
// none lies on top of another; and a row holds several stones side by side.
class FloorCourses : public ::testing::TestWithParam<SceneSet> {
protected:
    void SetUp() override { ASSERT_EQ(p.width * p.height, 640 * 40 * 16); }
    const int set = GetParam().index;
    const Png p = LoadRows("floor.png");
};

TEST_P(FloorCourses, EachRowIsOneCourseOfWholeStones) {
    for (int f = 0; f < 4; ++f) {
        const Course c = SplitCourse(p, set, f);
        EXPECT_GE(Contrast(Luminance(c.joint[0], c.joint[1], c.joint[2]), Luminance(c.mean[0], c.mean[1], c.mean[2])),
                  1.5)
            << "set " << set << " frame " << f << ": the joint does not stand apart from the stones";
        for (const std::vector<int>& stone : c.stones) {
            if (stone.size() < 12) continue;    // a glint or a speck
            int y0 = 16, y1 = -1;
            for (int at : stone) y0 = std::min(y0, at / 640), y1 = std::max(y1, at / 640);
            EXPECT_LE(y0, 3) << "set " << set << " frame " << f << ": a stone at x " << stone[0] % 640
                             << " starts at line " << y0 << ", below the top joint";
            EXPECT_GE(y1, 12) << "set " << set << " frame " << f << ": a stone at x " << stone[0] % 640
                              << " ends at line " << y1 << ", above the bottom joint";
        }
        EXPECT_GE(c.stones.size(), 5u) << "set " << set << " frame " << f << ": not a course of stones";
    }
}

// Every stone of a course is painted by the same rule, the one that the row
// carries past its end and on from its start included: none is flat where the
// others are shaded (facets, bevels, streaks, grain). A stone's shading is the
// spread of the brightness inside it, away from its joints; each stone keeps
// at least half the shading of the row's middle stone.
TEST_P(FloorCourses, EveryStoneIsShadedLikeTheOthers) {
    for (int f = 0; f < 4; ++f) {
        const Course c = SplitCourse(p, set, f);
        std::vector<double> spread;
        std::vector<int> where;
        for (const std::vector<int>& stone : c.stones) {
            double sum = 0, squares = 0;
            int n = 0;
            for (int at : stone)
                if (!c.NearJoint(at, 2)) {
                    const double v = Light(p, at % 640, set * 64 + f * 16 + at / 640);
                    sum += v, squares += v * v, ++n;
                }
            if (n < 10) continue;    // a glint, or a stone too narrow to hold an inside
            spread.push_back(std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n))));
            where.push_back(stone[0] % 640);
        }
        ASSERT_GE(spread.size(), 5u) << "set " << set << " frame " << f;
        std::vector<double> sorted = spread;
        std::sort(sorted.begin(), sorted.end());
        const double middle = sorted[sorted.size() / 2];
        for (size_t k = 0; k < spread.size(); ++k)
            EXPECT_GE(spread[k], middle / 2) << "set " << set << " frame " << f << ": the stone at x " << where[k]
                                             << " is flat (" << spread[k] << " against " << middle << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(ReadableArt, FloorCourses, ::testing::Values(SceneSet{2}, SceneSet{3}, SceneSet{4},
                                                                      SceneSet{5}, SceneSet{7}, SceneSet{8}),
                         PrintedName());

// Each row is drawn side by side with itself as it scrolls, its last column
// against its first. There the picture goes on as it does everywhere else:
// no straight cut runs down it. A cut shows as a step in brightness on many
// lines of the same column boundary; the steps across the repeat are counted
// and must be no more than at some other boundary of the row. Joints run
// down a floor laid in courses on purpose, so steps next to a joint do not
// count there.
class RowSeams : public ::testing::TestWithParam<const char*> {};

TEST_P(RowSeams, NoCutWhereARowRepeats) {
    const std::string file = GetParam();
    const Png p = LoadRows(file);
    ASSERT_EQ(p.width * p.height, 640 * 40 * 16);
    constexpr double Step = 8 / 255.0;      // a step in brightness the eye takes for an edge
    for (int set = 0; set < 10; ++set)
        for (int f = 0; f < 4; ++f) {
            const int top = set * 64 + f * 16;
            Course course;
            const bool courses = file == "floor.png" && LaidInCourses[set];
            if (courses) course = SplitCourse(p, set, f);
            // steps[b]: lines with a step between column b and the next (column 639's next is column 0).
            std::vector<int> steps(640, 0);
            for (int b = 0; b < 640; ++b)
                for (int y = 1; y < 15; ++y) {
                    const int a = b, n = (b + 1) % 640;
                    if (courses && (course.NearJoint(y * 640 + a, 2) || course.NearJoint(y * 640 + n, 2))) continue;
                    steps[b] += std::fabs(Light(p, n, top + y) - Light(p, a, top + y)) > Step;
                }
            const int elsewhere = *std::max_element(steps.begin(), steps.end() - 1);
            EXPECT_LE(steps[639], elsewhere) << file << " set " << set << " frame " << f << ": a cut on "
                                             << steps[639] << " lines where the row repeats";
        }
}

INSTANTIATE_TEST_SUITE_P(ReadableArt, RowSeams, ::testing::Values("bg.png", "floor.png"), FileName);

// --- Spike numbers on the floor ------------------------------------------

// Each spike's number is written in black just under the floor line, at
// scale 2, over floor rows that each scroll at their own speed, so any part
// of a row may come to lie under any digit. The floor is drawn and the
// numbers are written by the game's own steps, at both window sizes; what
// lies under a digit is taken from the real floor image, in the grey its row
// is tinted with, as the mean light (relative luminance, which adds up as
// light does) over the digit's ink box. A digit reads or sinks row by row:
// where two rows meet across a digit, the part over each row is measured on
// its own, but a row under no more than a quarter of the digit's height (the
// joint along its top edge) is not.
class SpikeNumbers : public ShellFixture, public ::testing::WithParamInterface<SceneSet> {
protected:
    bool CopyAssets() override { return true; }
    bool OpenDisplay() override { return false; }
    // A game standing in the set at rest (no cross-fade), its course empty.
    void SetUp() override {
        ShellFixture::SetUp();
        game = Game{};
        game.sceneSet = GetParam().index;
        for (int n = 0; n < CourseCells; ++n) grid[n] = 0;
    }
};

TEST_P(SpikeNumbers, ReadOnTheFloorUnderThem) {
    const int set = GetParam().index;
    const Png floor = LoadRows("floor.png");
    ASSERT_EQ(floor.width * floor.height, 640 * 40 * 16);
    double worst = 1e9;
    std::string where;
    // Five spikes whose numbers hold every digit between them.
    for (int n = 0; n <= 24; n += 6) grid[n] = 1;
    for (const WindowSize& size : WindowSizes) {
        OpenAt(size);
        game.passedCount = 1234567890;
        headless::ClearDrawCalls();
        FloorStep();
        RunNumbers();
        struct Row {
            int top, frame, grey;
        };
        std::vector<Row> rows;
        std::vector<Box> digits;
        for (const headless::DrawCall& c : headless::DrawCalls()) {
            // One of each row's three copies; the next set's layer is drawn at alpha 0.
            if (c.op == headless::OP_IMAGE && c.image == img_floor && c.alpha > 0 &&
                (rows.empty() || rows.back().top != int(std::lround(c.y - c.h * c.sy / 2))))
                rows.push_back({int(std::lround(c.y - c.h * c.sy / 2)), c.frame, c.r});
            if (c.op == headless::OP_TEXT && c.r == 0 && c.g == 0 && c.b == 0)
                for (const Box& g : c.ink)
                    digits.push_back({c.x + g.x0 * c.sx, c.y + g.y0 * c.sy, c.x + g.x1 * c.sx, c.y + g.y1 * c.sy});
        }
        ASSERT_EQ(digits.size(), 5u * 10) << "at " << size.w;
        for (const Box& d : digits) {
            const int x0 = int(std::floor(d.x0)), x1 = int(std::ceil(d.x1));
            const int y0 = int(std::floor(d.y0)), y1 = int(std::ceil(d.y1));
            for (const Row& row : rows) {
                const int top = std::max(y0, row.top), bottom = std::min(y1, row.top + 32);
                if (4 * (bottom - top) < y1 - y0) continue;
                // The light of the part of the row under the digit, summed down its screen lines, per screen column.
                std::vector<double> column(1280, 0);
                const double k = row.grey / 255.0;
                for (int sx = 0; sx < 1280; ++sx)
                    for (int sy = top; sy < bottom; ++sy) {
                        const uint8_t* c = floor.px(sx / 2, 16 * row.frame + (sy - row.top) / 2);
                        column[sx] += Luminance(c[0] * k, c[1] * k, c[2] * k);
                    }
                // Every place the row can scroll to under the digit.
                const int w = x1 - x0, n = w * (bottom - top);
                for (int at = 0; at < 1280; ++at) {
                    double sum = 0;
                    for (int i = 0; i < w; ++i) sum += column[(at + i) % 1280];
                    const double contrast = Contrast(0, sum / n);
                    if (contrast < worst) {
                        worst = contrast;
                        where = "at " + std::to_string(size.w) + "x" + std::to_string(size.h) + ", frame " +
                                std::to_string(row.frame) + " in grey " + std::to_string(row.grey) + ", lines " +
                                std::to_string((top - row.top) / 2) + ".." + std::to_string((bottom - 1 - row.top) / 2) +
                                ", columns from " + std::to_string(at / 2) + ", " + std::to_string(w) + " px wide";
                    }
                }
            }
        }
    }
    RecordProperty("worst", std::to_string(worst));
    EXPECT_GE(worst, 3.0) << "set " << set << ": a black number stands at " << worst << ":1, " << where;
}

INSTANTIATE_TEST_SUITE_P(ReadableArt, SpikeNumbers, ::testing::ValuesIn(Sets), PrintedName());

}  // namespace
