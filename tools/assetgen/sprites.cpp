// sprites.cpp - the award star, the shot, the spark and the badge sheet.
// All are white or near-white where the game tints them, with soft glows
// (none of them takes part in a pixel-exact test). The award star is the
// exception inside: its labels are drawn over it in its own colour, so only
// its rim is bright and its body and the shadow round it are dark. The game
// loads these images masked (alpha 128 and up solid, the rest gone), so
// what must fade, fades by thinning out.
#include "assets.h"
#include "brush.h"

namespace {
// Corners of a star with `points` tips, centred at (cx, cy).
std::vector<float> starPoints(float cx, float cy, float outer, float inner, int points, float turn = 0) {
    std::vector<float> v;
    for (int i = 0; i < points * 2; ++i) {
        float a = turn - Pi / 2 + i * Pi / points, r = i % 2 ? inner : outer;
        v.push_back(cx + r * std::cos(a));
        v.push_back(cy + r * std::sin(a));
    }
    return v;
}

// A round shadow, solid out to `inner` pixels from (cx, cy) and thinning out
// by `outer`. An image loaded masked keeps only solid pixels, so the fade is
// drawn as solid dots growing sparser (an ordered dither), which the game's
// filtered scaling blends into a soft edge.
void roundShadow(Canvas& c, float cx, float cy, float inner, float outer, Col colour) {
    static const int order[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            float density = 1 - smooth(inner, outer, len(x + 0.5f - cx, y + 0.5f - cy));
            if (density > (order[y % 4][x % 4] + 0.5f) / 16) c.blend(x, y, colour, 1);
        }
}

// Bevelled star: each tip has a lit and a shaded half, like a cut gem; the
// facets glow only along a rim `rim` pixels wide, its outline a little
// brighter, and sink into a near-black body. The light gathers towards the
// tips: the labels written over the middle, and over the larger copy the
// game adds on top, cross the rim's inner reaches, where it stays dim.
void bevelStar(Canvas& c, float cx, float cy, float outer, float inner, float round, float rim, Col light, Col dark) {
    auto pts = starPoints(cx, cy, outer, inner, 5);
    auto shape = [&](float x, float y) { return sdPolygon(x, y, pts) - round; };
    fill(c, shape, [&](float x, float y) {
        float a = std::atan2(y - cy, x - cx) + Pi / 2;                  // 0 at the top tip
        float local = std::fmod(a + 10 * Pi, 2 * Pi / 5) / (2 * Pi / 5); // 0..1 across one tip
        float sideLight = local < 0.5f ? 1.0f : 0.0f;
        float tipAngle = std::floor(std::fmod(a + 10 * Pi + Pi / 5, 2 * Pi) / (2 * Pi / 5)) * 2 * Pi / 5;
        float facing = 0.5f + 0.5f * std::cos(tipAngle + Pi / 3);        // tips towards the upper left are brighter
        Col facet = mix(dark, light, 0.35f + 0.4f * sideLight + 0.25f * facing);
        float depth = -shape(x, y);                                     // pixels in from the outline
        float tip = smooth(0.7f * outer, outer, len(x - cx, y - cy));   // 0 up to 70 % of the way out, 1 at the tips
        Col body = shade(facet, 0.05f + 0.03f * sideLight);
        Col band = shade(facet, lerp(0.15f, 1, tip));
        Col edge = mix(body, mix(facet, hex(0xFFFFFF), 0.5f), lerp(0.5f, 1, tip));
        Col lit = mix(body, band, 1 - smooth(rim * 0.7f, rim, depth));
        return mix(lit, edge, 1 - smooth(1, 2, depth));
    });
}
}  // namespace

// The award star: 256 x 256, centred, a bevelled star with a bright rim
// round a dark body, in a round shadow. At its full size (0.75) the game
// writes three lines of label over it, 32 px apart: the points in the middle
// may run 75 px (100 image pixels) either side of its point, the words above
// and below about 55. The shadow is solid out to there, so a label reads
// whatever the sky, and then thins out towards the frame's edge so it reads
// as a shadow, not a disc.
Canvas starImage() {
    Canvas c(256, 256);
    roundShadow(c, 128, 128, 104, 127.5f, hex(0x08080C));
    bevelStar(c, 128, 128, 100, 44, 3, 9, hex(0xFFFFFF), hex(0xB8B8C8));
    return c;
}

// A shot: a bright round pellet, 8 x 8.
Canvas bulletImage() {
    Canvas c(8, 8);
    fill(c, [](float x, float y) { return sdCircle(x, y, 4, 4, 3.2f); }, hex(0xE8E8E8));
    fill(c, [](float x, float y) { return sdCircle(x, y, 3.4f, 3.4f, 1.6f); }, hex(0xFFFFFF));
    return c;
}

// A spark: a small four-pointed twinkle, 16 x 16.
Canvas babystarImage() {
    Canvas c(16, 16);
    spark(c, 8, 8, 3.2f, hex(0xFFFFFF), 0.7f);
    auto pts = starPoints(8, 8, 7.5f, 1.6f, 4);
    fill(c, [&](float x, float y) { return sdPolygon(x, y, pts); }, hex(0xFFFFFF));
    fill(c, [](float x, float y) { return sdCircle(x, y, 8, 8, 1.8f); }, hex(0xFFFFFF));
    return c;
}

// Sixteen medals: four metals by four emblems.
std::vector<Canvas> badgeFrames() {
    const Col metals[4][2] = {{hex(0xE8A070), hex(0x8A4A2A)},   // bronze
                              {hex(0xF0F4FA), hex(0x8090A8)},   // silver
                              {hex(0xFFE070), hex(0xB07A10)},   // gold
                              {hex(0x9AF0FF), hex(0x3A70C0)}};  // crystal
    std::vector<Canvas> frames;
    for (int i = 0; i < 16; ++i) {
        Col light = metals[i / 4][0], dark = metals[i / 4][1];
        Canvas c(64, 64);
        // Ribbon tails behind the medal.
        Col ribbon = hsv(0.08f * i, 0.7f, 0.9f);
        fill(c, [](float x, float y) { return sdPolygon(x, y, {18, 40, 28, 40, 24, 63, 19, 58, 14, 62}); }, ribbon);
        fill(c, [](float x, float y) { return sdPolygon(x, y, {36, 40, 46, 40, 50, 62, 45, 58, 40, 63}); }, ribbon);
        fill(c, [](float x, float y) { return sdCircle(x, y, 32, 28, 25); }, [&](float x, float y) {
            float t = clamp01((x + y - 30) / 60);
            return mix(light, dark, t);
        });
        fill(c, [](float x, float y) { return sdCircle(x, y, 32, 28, 19); }, [&](float x, float y) {
            float t = clamp01((x + y - 30) / 60);
            return mix(dark, light, 0.3f + 0.7f * t);
        });
        Col mark = mix(light, hex(0xFFFFFF), 0.6f);
        Sdf emblem;
        switch (i % 4) {
            case 0: {
                auto pts = starPoints(32, 29, 13, 5.5f, 5);
                emblem = [pts](float x, float y) { return sdPolygon(x, y, pts); };
                break;
            }
            case 1: emblem = [](float x, float y) { return sdCircle(x, y, 32, 28, 9); }; break;
            case 2: emblem = [](float x, float y) { return sdPolygon(x, y, {32, 14, 42, 38, 22, 38}); }; break;
            default:
                emblem = [](float x, float y) { return sdPolygon(x, y, {35, 13, 24, 31, 31, 31, 28, 43, 40, 24, 33, 24}); };
                break;
        }
        // Struck into the medal: a dark edge below right, the raised emblem on top.
        fill(c, [&](float x, float y) { return emblem(x - 1.5f, y - 1.5f); }, withAlpha(shade(dark, 0.6f), 0.8f));
        fill(c, emblem, mark);
        spark(c, 24, 18, 4, hex(0xFFFFFF), 0.5f);
        frames.push_back(std::move(c));
    }
    return frames;
}
