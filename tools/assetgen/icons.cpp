// icons.cpp - the common icon strip: 64 frames of 16 x 16. The game tints
// most icons (settings panel green, slider knob red, chart points by score),
// so they are drawn near-white with a dark one-pixel outline that keeps
// them readable on any backdrop. The binding buttons' caps (key, hat, axis,
// controller button) carry a caption in their own tint, so their faces are
// dark grey inside a light rim. Frame 63 is the mouse pointer, its tip on
// the top-left pixel.
#include "assets.h"

namespace {
constexpr int S = 16;
const Col White = hex(0xFFFFFF), Soft = hex(0xC8CCD8), Ink = hex(0x101018);
// A binding cap's face: dark enough that, tinted, it stays well under the
// caption drawn over it in the full tint (even the blue one, the darkest).
const Col Face = hex(0x33363E), FaceLit = hex(0x40434C);

using Draw = void (*)(Canvas&);

// Shapes, in 16 x 16 pixel coordinates (pixel centres at .5).
// Distance to a circle.
float circle(float x, float y, float cx, float cy, float r) { return sdCircle(x, y, cx, cy, r); }
// Filled polygon.
void poly(Canvas& c, std::vector<float> pts, Col col = White) {
    fill(c, [&](float x, float y) { return sdPolygon(x, y, pts); }, col);
}
// Filled box from (x0, y0) to (x1, y1), corners rounded.
void box(Canvas& c, float x0, float y0, float x1, float y1, float round, Col col = White) {
    fill(c, [=](float x, float y) { return sdBox(x, y, (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, round); },
         col);
}
// Filled circle.
void disc(Canvas& c, float cx, float cy, float r, Col col = White) {
    fill(c, [=](float x, float y) { return circle(x, y, cx, cy, r); }, col);
}
// Circle outline of width w.
void ring(Canvas& c, float cx, float cy, float r, float w, Col col = White) {
    fill(c, [=](float x, float y) { return std::fabs(circle(x, y, cx, cy, r)) - w / 2; }, col);
}
// Thick round-capped line.
void line(Canvas& c, float ax, float ay, float bx, float by, float w, Col col = White) {
    fill(c, [=](float x, float y) { return sdSegment(x, y, ax, ay, bx, by, w); }, col);
}

// A loudspeaker; the audio back-end icons add waves or a cross to it.
void speaker(Canvas& c) { poly(c, {2, 6, 5, 6, 9, 2.5f, 9, 13.5f, 5, 10, 2, 10}); }

// A plain dot.
void iconDot(Canvas& c) { disc(c, 8, 8, 5); }
// A five-pointed star.
void iconStar(Canvas& c) {
    std::vector<float> p;
    for (int i = 0; i < 10; ++i) {
        float a = -Pi / 2 + i * Pi / 5, r = i % 2 ? 2.8f : 6.8f;
        p.insert(p.end(), {8 + r * std::cos(a), 8.5f + r * std::sin(a)});
    }
    poly(c, p);
}
// A heart.
void iconHeart(Canvas& c) {
    disc(c, 5.5f, 6.5f, 3.3f);
    disc(c, 10.5f, 6.5f, 3.3f);
    poly(c, {2.3f, 7.5f, 13.7f, 7.5f, 8, 14});
}
// A key cap: a light rim, thicker below like the cap's side, round a dark
// face as wide as the frame allows: a caption as long as "Down" or "Right"
// fills most of it.
void iconKey(Canvas& c) {
    box(c, 0, 0.6f, 16, 15.4f, 3, Soft);
    box(c, 1, 1.6f, 15, 12.6f, 2, Face);
}
// Arrow up.
void iconUp(Canvas& c) { poly(c, {8, 2, 14, 9, 10.5f, 9, 10.5f, 14, 5.5f, 14, 5.5f, 9, 2, 9}); }
// Arrow down.
void iconDown(Canvas& c) { poly(c, {8, 14, 14, 7, 10.5f, 7, 10.5f, 2, 5.5f, 2, 5.5f, 7, 2, 7}); }
// A tick.
void iconCheck(Canvas& c) { poly(c, {2, 8, 5, 5.5f, 7, 8, 12.5f, 2.5f, 14.5f, 5, 7, 12.5f}); }
// Chart point: a bright bead.
void iconPoint(Canvas& c) {
    disc(c, 8, 8, 4.5f, Soft);
    disc(c, 7.2f, 7.2f, 2.2f, White);
}
// Hat binding: a d-pad cross, a light rim round its dark top.
void iconHat(Canvas& c) {
    box(c, 5.5f, 1.5f, 10.5f, 14.5f, 1.2f);
    box(c, 1.5f, 5.5f, 14.5f, 10.5f, 1.2f);
    box(c, 6.5f, 2.5f, 9.5f, 13.5f, 0.6f, Face);
    box(c, 2.5f, 6.5f, 13.5f, 9.5f, 0.6f, Face);
    disc(c, 8, 8, 1.3f, FaceLit);
}
// Axis binding: an analogue stick tilted up, its knob's top dark inside a light rim.
void iconAxis(Canvas& c) {
    box(c, 2, 11, 14, 14.5f, 1.5f, Soft);
    line(c, 8, 12, 8, 5, 2.2f, Soft);
    disc(c, 8, 4.5f, 3.6f);
    disc(c, 8, 4.3f, 2.5f, Face);
}
// Controller-button binding: a round button, a dark top inside a light rim,
// wide enough for a two-digit button number.
void iconButton(Canvas& c) {
    disc(c, 8, 8.7f, 7.2f, Soft);
    disc(c, 8, 8, 6.8f, White);
    disc(c, 8, 8, 5.8f, Face);
}
// A screen on a stand, its outer edge given.
void monitor(Canvas& c, float x0, float y0, float x1, float y1) {
    box(c, x0, y0, x1, y1, 1, White);
    box(c, x0 + 1.5f, y0 + 1.5f, x1 - 1.5f, y1 - 1.5f, 0.5f, Soft);
    box(c, 6.5f, y1, 9.5f, y1 + 2, 0, White);
    box(c, 4.5f, y1 + 1.5f, 11.5f, y1 + 3, 0.8f, White);
}
// Resolution: a 4:3 screen.
void iconRes(Canvas& c) { monitor(c, 2.5f, 1.5f, 13.5f, 10.5f); }
// Resolution while widescreen: a 16:9 screen.
void iconWide(Canvas& c) { monitor(c, 0.8f, 3, 15.2f, 11); }
// Windowed: a window with a title bar.
void iconWindow(Canvas& c) {
    box(c, 1.5f, 2.5f, 14.5f, 13.5f, 1, White);
    box(c, 2.8f, 5.5f, 13.2f, 12.2f, 0.3f, Soft);
    disc(c, 12.3f, 4, 0.8f, Soft);
}
// Full screen: four arrows pushing out to the corners.
void iconFull(Canvas& c) {
    for (int q = 0; q < 4; ++q) {
        float sx = q % 2 ? 1.0f : -1.0f, sy = q / 2 ? 1.0f : -1.0f;
        poly(c, {8 + sx * 7, 8 + sy * 7, 8 + sx * 2.5f, 8 + sy * 7, 8 + sx * 7, 8 + sy * 2.5f});
        line(c, 8 + sx * 2.2f, 8 + sy * 2.2f, 8 + sx * 5.5f, 8 + sy * 5.5f, 1.8f);
    }
}
// A gear.
void iconGear(Canvas& c) {
    for (int i = 0; i < 8; ++i) {
        float a = i * Pi / 4;
        line(c, 8, 8, 8 + 6.3f * std::cos(a), 8 + 6.3f * std::sin(a), 2.4f);
    }
    disc(c, 8, 8, 4.8f);
    disc(c, 8, 8, 1.8f, Soft);
}
// Two beamed notes.
void iconNote(Canvas& c) {
    disc(c, 5, 12, 2.6f);
    disc(c, 12, 10.5f, 2.6f);
    line(c, 7.2f, 12, 7.2f, 3, 1.4f);
    line(c, 14.2f, 10.5f, 14.2f, 1.5f, 1.4f);
    poly(c, {6.5f, 2, 14.9f, 0.5f, 14.9f, 3.5f, 6.5f, 5});
}
// A film strip; with skip its middle picture is missing.
void filmStrip(Canvas& c, bool skip) {
    box(c, 1, 2, 15, 14, 1, White);
    for (int i = 0; i < 4; ++i) {
        box(c, 2 + i * 3.3f, 2.6f, 3.2f + i * 3.3f, 3.8f, 0.2f, Ink);
        box(c, 2 + i * 3.3f, 12.2f, 3.2f + i * 3.3f, 13.4f, 0.2f, Ink);
    }
    for (int i = 0; i < 3; ++i) {
        bool empty = skip && i == 1;
        box(c, 2.2f + i * 4.3f, 5, 5.6f + i * 4.3f, 11, 0.4f, empty ? Ink : Soft);
    }
}
// Draw all frames: a full film strip.
void iconFrames(Canvas& c) { filmStrip(c, false); }
// Frameskip: a film strip with a frame left out.
void iconSkip(Canvas& c) { filmStrip(c, true); }
// A lightning bolt.
void iconBolt(Canvas& c) { poly(c, {10, 1, 3, 9, 7.5f, 9, 5.5f, 15, 13, 6.5f, 8.5f, 6.5f}); }
// Slider track, left half: runs off the right edge into the right half.
void iconTrackLeft(Canvas& c) { box(c, 2, 5.5f, 24, 10.5f, 2.5f); }
// Slider track, right half: runs off the left edge.
void iconTrackRight(Canvas& c) { box(c, -8, 5.5f, 14, 10.5f, 2.5f); }
// A slider's knob.
void iconKnob(Canvas& c) {
    box(c, 4.5f, 1, 11.5f, 15, 3);
    line(c, 8, 4.5f, 8, 11.5f, 1.2f, Soft);
}
// An audio back-end that plays: a speaker sounding.
void iconOpenAL(Canvas& c) {
    speaker(c);
    fill(c, [](float x, float y) { return x < 10 ? 9.0f : std::fabs(circle(x, y, 7, 8, 4.5f)) - 0.7f; }, White);
    fill(c, [](float x, float y) { return x < 10 ? 9.0f : std::fabs(circle(x, y, 7, 8, 7.5f)) - 0.7f; }, White);
}
// The silent back-end: a speaker crossed out.
void iconSilent(Canvas& c) {
    speaker(c);
    line(c, 10.5f, 5.5f, 14.5f, 10.5f, 1.6f);
    line(c, 14.5f, 5.5f, 10.5f, 10.5f, 1.6f);
}
// A quiet speaker.
void iconOneWave(Canvas& c) {
    speaker(c);
    fill(c, [](float x, float y) { return x < 10 ? 9.0f : std::fabs(circle(x, y, 7, 8, 5)) - 0.7f; }, White);
}
// Headphones.
void iconHeadphones(Canvas& c) {
    fill(c, [](float x, float y) { return y > 9 ? 9.0f : std::fabs(circle(x, y, 8, 9, 6)) - 0.8f; }, White);
    box(c, 1.5f, 8.5f, 5, 14.5f, 1.2f);
    box(c, 11, 8.5f, 14.5f, 14.5f, 1.2f);
}
// A generic output: a sine wave.
void iconWave(Canvas& c) {
    for (int i = 0; i < 14; ++i) {
        float x0 = 1 + i, x1 = 2 + i;
        line(c, x0, 8 - 4.5f * std::sin(i * Pi / 3.5f), x1, 8 - 4.5f * std::sin((i + 1) * Pi / 3.5f), 1.6f);
    }
}
// A cross.
void iconCross(Canvas& c) {
    line(c, 3, 3, 13, 13, 2.6f);
    line(c, 13, 3, 3, 13, 2.6f);
}
// A plus.
void iconPlus(Canvas& c) {
    line(c, 8, 2.5f, 8, 13.5f, 2.8f);
    line(c, 2.5f, 8, 13.5f, 8, 2.8f);
}
// Arrow left.
void iconLeft(Canvas& c) { poly(c, {2, 8, 9, 2, 9, 5.5f, 14, 5.5f, 14, 10.5f, 9, 10.5f, 9, 14}); }
// Arrow right.
void iconRight(Canvas& c) { poly(c, {14, 8, 7, 2, 7, 5.5f, 2, 5.5f, 2, 10.5f, 7, 10.5f, 7, 14}); }
// A trophy.
void iconTrophy(Canvas& c) {
    poly(c, {3, 2, 13, 2, 12, 7, 9.5f, 9.5f, 6.5f, 9.5f, 4, 7});
    ring(c, 3, 5, 2, 1.2f);
    ring(c, 13, 5, 2, 1.2f);
    box(c, 7, 9, 9, 12, 0);
    box(c, 4, 12, 12, 14.5f, 0.8f);
}
// A flag.
void iconFlag(Canvas& c) {
    line(c, 3.5f, 1.5f, 3.5f, 14.5f, 1.6f);
    poly(c, {4, 2, 13.5f, 4.5f, 4, 8.5f});
}
// A clock.
void iconClock(Canvas& c) {
    ring(c, 8, 8, 6, 1.8f);
    line(c, 8, 8, 8, 4, 1.3f);
    line(c, 8, 8, 11, 9.5f, 1.3f);
}
// A ball.
void iconBall(Canvas& c) {
    disc(c, 8, 8, 6.5f, Soft);
    disc(c, 6.5f, 6.5f, 3, White);
}
// A spike.
void iconSpike(Canvas& c) {
    poly(c, {8, 1.5f, 13.5f, 13, 2.5f, 13});
    box(c, 1.5f, 12.5f, 14.5f, 14.5f, 0.6f);
}
// A person.
void iconPerson(Canvas& c) {
    disc(c, 8, 5, 3);
    fill(c, [](float x, float y) { return y < 9 ? 9.0f : sdCircle(x, y, 8, 16, 6.5f); }, White);
}
// A padlock.
void iconLock(Canvas& c) {
    fill(c, [](float x, float y) { return y > 7 ? 9.0f : std::fabs(sdCircle(x, y, 8, 6.5f, 3.5f)) - 0.8f; }, White);
    box(c, 3, 7, 13, 14.5f, 1.2f);
    disc(c, 8, 10.5f, 1.2f, Ink);
}
// The mouse pointer.
void iconPointer(Canvas& c) {
    // Pixel art: the tip must sit exactly on pixel (0, 0).
    static const char* rows[S] = {
        "B...............", "BB..............", "BWB.............", "BWWB............",
        "BWWWB...........", "BWWWWB..........", "BWWWWWB.........", "BWWWWWWB........",
        "BWWWWWWWB.......", "BWWWWWWWWB......", "BWWWWWBBBBB.....", "BWWBWWB.........",
        "BWB.BWWB........", "BB..BWWB........", "B....BWWB.......", ".....BBBB.......",
    };
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x)
            if (rows[y][x] != '.') c.at(x, y) = rows[y][x] == 'B' ? Ink : White;
}

// Dark outline round whatever was drawn: one pixel, slightly soft.
Canvas outlined(const Canvas& body) {
    Canvas out(S, S);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            float a = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (body.inside(x + dx, y + dy)) a = std::max(a, body.at(x + dx, y + dy).a * (dx && dy ? 0.7f : 1));
            out.at(x, y) = withAlpha(Ink, a * 0.9f);
        }
    out.over(body, 0, 0);
    return out;
}
}  // namespace

// All 64 frames; those the program draws are 3, 7..14, 18, 19, 21..23, 24.. and 63.
std::vector<Canvas> iconFrames() {
    Draw table[64] = {};
    const std::pair<int, Draw> assigned[] = {
        {0, iconDot},       {1, iconStar},       {2, iconHeart},     {3, iconKey},        {4, iconUp},
        {5, iconDown},      {6, iconCheck},      {7, iconPoint},     {8, iconHat},        {9, iconAxis},
        {10, iconButton},   {11, iconRes},       {12, iconWide},     {13, iconWindow},    {14, iconFull},
        {15, iconGear},     {16, iconOneWave},   {17, iconNote},     {18, iconFrames},    {19, iconSkip},
        {20, iconBolt},     {21, iconTrackLeft}, {22, iconTrackRight}, {23, iconKnob},    {24, iconOpenAL},
        {25, iconSilent},   {26, iconHeadphones}, {27, iconWave},    {28, iconOneWave},   {29, iconOpenAL},
        {30, iconCross},    {31, iconPlus},      {32, iconLeft},     {33, iconRight},     {34, iconTrophy},
        {35, iconFlag},     {36, iconClock},     {37, iconBall},     {38, iconSpike},     {39, iconPerson},
        {40, iconLock},
    };
    for (auto& [k, f] : assigned) table[k] = f;
    std::vector<Canvas> frames;
    for (int k = 0; k < 64; ++k) {
        Canvas body(S, S);
        if (k == 63) {
            iconPointer(body);
            frames.push_back(body);  // already outlined, and the tip stays on (0, 0)
            continue;
        }
        if (table[k]) table[k](body);
        frames.push_back(table[k] ? outlined(body) : body);
    }
    return frames;
}
