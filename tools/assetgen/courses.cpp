// courses.cpp - floor rows laid as courses of their material: cobbles on the
// seabed, basalt plates split by lava seams, deck plates, ice slabs, candy
// bricks, crystal tiles. Each row is one course: its stones stand side by
// side, every one whole inside the row, the joints between them run from the
// row's top edge to its bottom edge, and the top and bottom lines themselves
// are joint, one flat colour per set. The game stacks the rows, each a step
// darker and scrolling at its own speed, so wherever two rows meet, the
// bottom joint of one and the top joint of the next read as the joint
// between two courses.
#include "courses.h"

#include "brush.h"
#include "numbers.h"

namespace {
constexpr int RowW = 640, RowH = 16;
// Half a joint's width; a whole one on the row's edges, so the edge lines are all joint.
constexpr float JointHalf = 1;
// Light falls from the upper left.
constexpr float LightX = -0.55f, LightY = -0.83f;

// How a material is laid.
struct Bond {
    float minW, maxW;   // a stone's width, px
    float lean;         // how far each end of a joint may stray from upright
    int bends;          // points where a joint changes course on its way down
    float jag;          // how far a bend may stray sideways
    float round;        // rounding of a stone's corners
};

Bond bondOf(Ground g) {
    switch (g) {
        case Ground::Seabed: return {18, 34, 2.5f, 1, 1.5f, 2.5f};
        case Ground::Basalt: return {26, 52, 4, 2, 3.5f, 0.8f};
        case Ground::Metal: return {80, 80, 0, 0, 0, 0.6f};
        case Ground::Ice: return {36, 64, 4, 1, 3, 1.2f};
        case Ground::Candy: return {40, 56, 0, 0, 0, 3};
        default: return {22, 40, 3, 2, 2.5f, 0.6f};
    }
}

// A joint: points (x, y) from the row's top edge (y 0) down to its bottom edge (y 16).
using Line = std::vector<float>;

// One course's joints, at random spacing that adds up to the row's width so
// the course tiles; the first joint stands anywhere.
std::vector<Line> layJoints(const Bond& b, Rng& rng) {
    std::vector<float> widths;
    float total = 0;
    while (total < RowW - b.minW / 2) {
        widths.push_back(rng.range(b.minW, b.maxW));
        total += widths.back();
    }
    std::vector<Line> out;
    float x = rng.range(0, b.maxW);
    for (float w : widths) {
        float top = x + rng.range(-b.lean, b.lean), bottom = x + rng.range(-b.lean, b.lean);
        Line j = {top, 0};
        for (int i = 1; i <= b.bends; ++i) {
            float t = float(i) / float(b.bends + 1);
            j.insert(j.end(), {lerp(top, bottom, t) + rng.range(-b.jag, b.jag), t * RowH});
        }
        j.insert(j.end(), {bottom, float(RowH)});
        out.push_back(j);
        x += w * RowW / total;
    }
    return out;
}

// Where a pixel lies in its course: which stone, how far inside its outline
// (negative in the joint), which way the outline faces there, and the
// stone's ends on the row's middle line, measured from the pixel's own side
// of the row's end: a stone that runs past the right end and on from the
// left one is one stone on both sides, shaded as a whole.
struct Spot {
    int stone = 0;
    float depth = -1e9f, nx = 0, ny = 0;
    float left = 0, right = 0;
};

// Every pixel's spot in the course whose joints are given.
std::vector<Spot> layStones(const std::vector<Line>& joints, float round) {
    std::vector<Spot> spots(size_t(RowW) * RowH);
    const float inset = JointHalf + round;
    const int n = int(joints.size());
    for (int k = 0; k < n; ++k) {
        // The stone's outline, drawn in from its two joints and the row's edges, then rounded.
        Line left = joints[size_t(k)], right = joints[size_t((k + 1) % n)];
        if (k + 1 == n)
            for (size_t i = 0; i < right.size(); i += 2) right[i] += RowW;
        std::vector<float> outline;
        auto in = [&](float x, float y, float dx) {
            outline.push_back(x + dx);
            outline.push_back(std::clamp(y, inset, RowH - inset));
        };
        for (size_t i = 0; i < left.size(); i += 2) in(left[i], left[i + 1], inset);
        for (size_t i = right.size(); i >= 2; i -= 2) in(right[i - 2], right[i - 1], -inset);
        auto sd = [&](float x, float y) { return sdPolygon(x, y, outline) - round; };
        float x0 = RowW, x1 = -RowW, ends[2] = {0, 0};
        for (size_t i = 0; i < outline.size(); i += 2) x0 = std::min(x0, outline[i]), x1 = std::max(x1, outline[i]);
        for (size_t i = 0; i < left.size(); i += 2) ends[0] += left[i] * 2 / left.size();
        for (size_t i = 0; i < right.size(); i += 2) ends[1] += right[i] * 2 / right.size();
        for (int x = int(std::floor(x0 - round - 2)); x <= int(std::ceil(x1 + round + 2)); ++x)
            for (int y = 0; y < RowH; ++y) {
                float px = x + 0.5f, py = y + 0.5f, d = -sd(px, py);
                const int wx = wrap(x, RowW);
                Spot& s = spots[size_t(y) * RowW + size_t(wx)];
                if (d <= s.depth) continue;
                float gx = sd(px + 0.5f, py) - sd(px - 0.5f, py), gy = sd(px, py + 0.5f) - sd(px, py - 0.5f);
                float g = std::max(1e-4f, len(gx, gy));
                const float shift = float(wx - x);
                s = {k, d, gx / g, gy / g, ends[0] + inset + shift, ends[1] - inset + shift};
            }
    }
    return spots;
}

// The flat colour of a set's joints.
Col jointColour(const Scene& s) {
    switch (s.groundStyle) {
        case Ground::Basalt: return mix(s.groundAccent, hex(0xFFE070), 0.78f);   // molten rock, outshining the plates lightened under the numbers
        case Ground::Candy: return s.groundAccent;                                 // icing
        case Ground::Metal: return shade(s.groundDark, 0.55f);
        case Ground::Ice: return shade(s.groundDark, 0.8f);
        case Ground::Seabed: return shade(s.groundDark, 0.62f);                    // wet sand
        default: return shade(s.groundDark, 0.7f);
    }
}

// A stone's colour at a pixel; `tone` and `hue` are the stone's own, 0..1.
Col stoneColour(const Scene& s, const Spot& p, int x, int y, float tone, float hue, uint32_t seed) {
    const float facing = p.nx * LightX + p.ny * LightY;                   // 1 where the outline faces the light
    auto bevel = [&](float width) { return (1 - smooth(0, width, p.depth)) * facing; };
    const float grain = hash2(x, y, seed) - 0.5f;
    switch (s.groundStyle) {
        case Ground::Seabed: {   // rounded cobbles of sandstone, wet at the edges
            Col c = shade(mix(s.ground, s.groundDark, 0.3f * hue), 0.9f + 0.18f * tone);
            c = shade(c, 0.8f + 0.2f * smooth(0, 5, p.depth) + 0.22f * bevel(3) + 0.06f * grain);
            return mix(c, s.groundAccent, 0.12f * smooth(0.55f, 0.8f, fbmX(x, y, RowW, 32, 3, seed + 1)));
        }
        case Ground::Basalt: {   // dark plates, glowing where the seams run
            Col rock = shade(s.ground, (0.62f + 0.2f * tone) * (0.88f + 0.24f * fbmX(x, y, RowW, 16, 3, seed + 2)));
            rock = shade(rock, 1 + 0.14f * bevel(2) + 0.05f * grain);
            float heat = 1 - smooth(0, 4.5f, p.depth);
            return mix(rock, s.groundAccent, 0.85f * heat * heat * heat);
        }
        case Ground::Metal: {    // brushed plates with a bevelled edge
            float brushed = 0.94f + 0.08f * hash2(x / 4, y, seed);   // strokes of 4 px, so the row holds whole ones
            return shade(s.ground, (0.92f + 0.1f * tone) * brushed * (1 + 0.3f * bevel(1.6f)));
        }
        case Ground::Ice: {      // clear slabs, a gloss streak across each
            Col c = mix(s.ground, s.groundDark, 0.25f * hue);
            float streak = std::fmod(x - y * 1.2f + tone * 40 + 400, 40.0f);
            c = mix(c, hex(0xFFFFFF), 0.35f * smooth(0, 1.5f, streak) * (1 - smooth(4, 6, streak)));
            return shade(c, 0.92f + 0.2f * bevel(2.5f) + 0.04f * grain);
        }
        case Ground::Candy: {    // striped bricks with a glossy top
            float t = std::fmod(x + y * 1.5f + tone * 16, 16.0f);
            Col c = mix(s.ground, s.groundDark, 0.7f * smooth(0, 1.2f, t) * (1 - smooth(7, 8.2f, t)));
            return shade(c, 1 + 0.12f * bevel(2.5f));
        }
        default: {               // crystal tiles cut in four facets, glinting along their edges
            float cx = (p.left + p.right) / 2 + (hue - 0.5f) * 6, dx = x + 0.5f - cx, dy = (y + 0.5f - RowH / 2.0f) * 2.5f;
            float facet = std::fabs(dx) > std::fabs(dy) ? (dx < 0 ? 1.0f : 0.82f) : (dy < 0 ? 1.15f : 0.72f);
            Col c = shade(s.ground, facet * (0.9f + 0.2f * tone));
            return mix(c, s.groundAccent, 0.7f * (1 - smooth(0, 1.3f, p.depth)) * std::max(0.3f, facing));
        }
    }
}

// Marks on top of the stones: rivets and a light strip on deck plates,
// glints on ice and cobbles, each inside its stone.
void stoneMarks(Canvas& c, const Scene& s, const std::vector<Line>& joints, Rng& rng) {
    const int n = int(joints.size());
    for (int k = 0; k < n; ++k) {
        float left = joints[size_t(k)][0], right = joints[size_t((k + 1) % n)][0] + (k + 1 == n ? RowW : 0);
        switch (s.groundStyle) {
            case Ground::Metal:
                for (float rx : {left + 5.5f, right - 5.5f})
                    for (float ry : {4.5f, 11.5f}) {
                        ellipse(c, rx, ry, 1.1f, 1.1f, 0, shade(s.groundDark, 0.8f), 0.8f);
                        ellipse(c, rx - 0.3f, ry - 0.3f, 0.5f, 0.5f, 0, hex(0xFFFFFF), 0.8f);
                    }
                for (int x = int(left + 12); x < int(right - 12); ++x) {
                    float pulse = 0.5f + 0.5f * std::sin(x * 2 * Pi / 80);
                    int wx = wrap(x, RowW);
                    c.glow(wx, 8, s.groundAccent, 0.5f + 0.4f * pulse);
                    c.glow(wx, 7, s.groundAccent, 0.15f);
                    c.glow(wx, 9, s.groundAccent, 0.15f);
                }
                break;
            case Ground::Ice:
            case Ground::Seabed:
                if (rng.uni() < 0.5f)
                    spark(c, rng.range(left + 6, right - 6), rng.range(5, 11), 0.6f,
                          s.groundStyle == Ground::Ice ? s.groundAccent : hex(0xFFFFFF), 0.8f);
                break;
            default: break;
        }
    }
}
}  // namespace

bool laidInCourses(Ground style) {
    switch (style) {
        case Ground::Seabed: case Ground::Basalt: case Ground::Metal:
        case Ground::Ice: case Ground::Candy: case Ground::Crystal: return true;
        default: return false;
    }
}

std::vector<Canvas> courseRows(const Scene& s, uint32_t seed) {
    const Bond bond = bondOf(s.groundStyle);
    const Col joint = jointColour(s);
    std::vector<Canvas> out;
    for (int f = 0; f < 4; ++f) {
        Rng rng(seed + uint32_t(f));
        const std::vector<Line> joints = layJoints(bond, rng);
        const std::vector<Spot> spots = layStones(joints, bond.round);
        std::vector<float> tone, hue;
        for (size_t k = 0; k < joints.size(); ++k) tone.push_back(rng.uni()), hue.push_back(rng.uni());
        Canvas c(RowW, RowH);
        c.tilesX = true;
        for (int y = 0; y < RowH; ++y)
            for (int x = 0; x < RowW; ++x) {
                const Spot& p = spots[size_t(y) * RowW + size_t(x)];
                c.at(x, y) = stoneColour(s, p, x, y, tone[size_t(p.stone)], hue[size_t(p.stone)], seed + uint32_t(f));
                c.at(x, y).a = 1;
            }
        stoneMarks(c, s, joints, rng);
        // The joints go on last, so lightening the stones under the spike numbers leaves them as they are.
        auto lay = [&](float level) {
            Canvas row = liftedForNumbers(c, f, level);
            for (int y = 0; y < RowH; ++y)
                for (int x = 0; x < RowW; ++x) {
                    Col& px = row.at(x, y);
                    px = mix(joint, px, clamp01(0.5f + spots[size_t(y) * RowW + size_t(x)].depth));
                    px.a = 1;
                }
            return row;
        };
        out.push_back(lay(numberLevel(f, lay)));
    }
    return out;
}
