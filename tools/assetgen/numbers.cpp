// numbers.cpp - the floor under the spike numbers. The game writes them in
// black at scale 2 with their middle 32 px under the floor line, in its
// 40 px font (48 px in the default window): the digits reach from 28 to 84
// screen pixels under the floor line. The rows the game draws there are
// row 1 (frame 1 of the set, tinted grey 167) from its top edge down, and
// row 2 (frame 2, grey 145) down to line 9 in the default window, line 6 at
// a widescreen size. Each row scrolls at its own speed, so any stretch of it
// comes under a digit. A digit reads where the light of the floor under it
// stands at 3:1 or more against black; the lines under the digits are
// lightened where they are darker than that, as little as gets every
// stretch there, and the rest of the floor keeps its colours.
#include "numbers.h"

#include <cmath>

namespace {
constexpr int RowW = 640, RowH = 16;
// A frame under the numbers: the grey the game tints it with, and the lines
// the digits cover at the two window sizes (first and last).
struct Under {
    int frame;
    float grey;
    int lines[2][2];
    int last() const { return std::max(lines[0][1], lines[1][1]); }
};
constexpr Under Frames[] = {{1, 167 / 255.0f, {{1, 15}, {0, 15}}}, {2, 145 / 255.0f, {{0, 9}, {0, 6}}}};
// The narrowest digit, in image pixels (22 screen pixels at scale 2).
constexpr int DigitW = 11;
// What is aimed at: a little over 3:1, so that the game's filtering and a
// digit's place between two pixels do not take it under.
constexpr float Aim = 3.1f;
// How much of its shortfall a stretch darker than the level keeps: the dark
// stretches come most of the way up, not all of it, so a row under the
// numbers still shows where its stones or its marks were darker.
constexpr float Keep = 0.35f;

// Relative luminance of a colour (sRGB channels 0..1).
float luminance(Col c) {
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}

// What the numbers cover of a frame; none for the frames they do not reach.
const Under* under(int frame) {
    for (const Under& u : Frames)
        if (u.frame == frame) return &u;
    return nullptr;
}

// The darkest stretch of a row under a digit, as a contrast against black:
// the mean light of DigitW columns of the lines a digit covers, in the
// row's grey.
float darkest(const Canvas& row, const Under& u) {
    float worst = 1e9f;
    for (const auto& lines : u.lines) {
        std::vector<float> column(RowW, 0);
        for (int x = 0; x < RowW; ++x)
            for (int y = lines[0]; y <= lines[1]; ++y) column[size_t(x)] += luminance(shade(row.at(x, y), u.grey));
        const float n = float(DigitW * (lines[1] - lines[0] + 1));
        for (int x = 0; x < RowW; ++x) {
            float sum = 0;
            for (int i = 0; i < DigitW; ++i) sum += column[size_t(wrap(x + i, RowW))];
            worst = std::min(worst, (sum / n + 0.05f) / 0.05f);
        }
    }
    return worst;
}
}  // namespace

Canvas liftedForNumbers(const Canvas& row, int frame, float level) {
    Canvas out = row;
    const Under* u = under(frame);
    if (!u) return out;
    // How bright the lines under the digits are round each column, over a digit's width.
    const int last = std::min(u->last(), RowH - 2);
    std::vector<float> column(RowW, 0), lift(RowW, 0), eased(RowW, 0);
    for (int x = 0; x < RowW; ++x)
        for (int y = 1; y <= last; ++y) column[size_t(x)] += luma(row.at(x, y)) / float(last);
    for (int x = 0; x < RowW; ++x) {
        float m = 0;
        for (int i = -DigitW / 2; i <= DigitW / 2; ++i) m += column[size_t(wrap(x + i, RowW))] / DigitW;
        if (m < level) lift[size_t(x)] = (level - m) * (1 - Keep);
    }
    // Eased across a digit's width again, so no step shows where the lift changes.
    for (int x = 0; x < RowW; ++x)
        for (int i = -DigitW / 2; i <= DigitW / 2; ++i) eased[size_t(x)] += lift[size_t(wrap(x + i, RowW))] / DigitW;
    // The same light added to every channel keeps the row's grain and marks
    // as they were, only on a lighter ground; it fades out under the digits.
    for (int y = 1; y < RowH - 1; ++y) {
        const float below = 1 - smooth(float(u->last()), float(u->last() + 5), float(y));
        for (int x = 0; x < RowW; ++x) {
            const Col& c = row.at(x, y);
            const float add = eased[size_t(x)] * below;
            out.at(x, y) = {clamp01(c.r + add), clamp01(c.g + add), clamp01(c.b + add), c.a};
        }
    }
    return out;
}

float numberLevel(int frame, const std::function<Canvas(float)>& paint) {
    const Under* u = under(frame);
    if (!u || darkest(paint(0), *u) >= Aim) return 0;
    float lo = 0, hi = 1;
    for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) / 2;
        (darkest(paint(mid), *u) >= Aim ? hi : lo) = mid;
    }
    return hi;
}
