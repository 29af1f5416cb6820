// sprites.cpp - the award star, the shot, the spark and the badge sheet.
// All are white or near-white where the game tints them, with soft glows
// (none of them takes part in a pixel-exact test). The award star is the
// exception inside: its labels are drawn over it in its own colour, so its
// face is dark and only its points are bright. The game loads these images
// masked (alpha 128 and up solid, the rest gone): their edges are hard, so
// the star's edge is the outline of its points, which looks meant.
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

// A starburst badge round (cx, cy): a dark round face out to `face`, a
// bright bezel ring `bezel` pixels wide just inside its edge, and round it
// `points` points, every other one reaching `tip` and the rest `shortTip`,
// their tips rounded by `round`. Each point is cut in a lit and a shaded
// half like a gem, the points towards the upper left lighter, with a white
// edge `edge` pixels wide along its sides. Every part is a solid band
// several pixels wide, so nothing thin flickers as the star turns small.
void starburst(Canvas& c, float cx, float cy, int points, float face, float tip, float shortTip, float round,
               float edge, float bezel) {
    std::vector<float> outline;
    for (int i = 0; i < points * 2; ++i) {
        float a = -Pi / 2 + i * Pi / points, r = i % 2 ? face : (i % 4 ? shortTip : tip);
        outline.push_back(cx + r * std::cos(a));
        outline.push_back(cy + r * std::sin(a));
    }
    auto shape = [&](float x, float y) { return sdPolygon(x, y, outline) - round; };
    fill(c, shape, [&](float x, float y) {
        const float seg = 2 * Pi / points, a = std::atan2(y - cy, x - cx) + Pi / 2 + 10 * Pi + seg / 2;
        const float across = std::fmod(a, seg) / seg;                       // 0..1 across a point, 0.5 on its axis
        const float axis = std::floor(std::fmod(a, 2 * Pi) / seg) * seg;    // the point's direction, 0 straight up
        const float facing = 0.5f + 0.5f * std::cos(axis + Pi / 4);         // 1 for the point towards the upper left
        const float r = len(x - cx, y - cy), depth = -shape(x, y);
        const Col point = shade(hex(0xFFFFFF), 0.62f + 0.26f * (across < 0.5f) + 0.12f * facing);
        // The face, then the bezel from `bezel` pixels inside the face's edge, then the points from that edge out.
        Col p = mix(hex(0x0A0A10), hex(0xE8E8F0), smooth(face - bezel - 0.5f, face - bezel + 0.5f, r));
        p = mix(p, point, smooth(face - 0.5f, face + 0.5f, r));
        return mix(p, hex(0xFFFFFF), (1 - smooth(edge - 0.5f, edge + 0.5f, depth)) * smooth(face, face + 2, r));
    });
}
}  // namespace

// The award star: 256 x 256, centred, a starburst badge. At its full size
// (0.75) the game writes three lines of label over it, 32 px apart: the
// points in the middle may run 75 px (100 image pixels) either side of its
// point, the words above and below about 55, and it turns as it flies. Its
// face, dark so a label in the star's own colour reads whatever the sky,
// covers all of that at any turn: it reaches 102 pixels from the centre.
// Its sixteen points, eight long and eight short, stand round the face;
// their bright halves, tinted with the label, are what the star shows, and
// the larger copy the game adds on top glows in their shape round it.
Canvas starImage() {
    Canvas c(256, 256);
    starburst(c, 128, 128, 16, 102, 126, 114, 1.5f, 3, 4);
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
