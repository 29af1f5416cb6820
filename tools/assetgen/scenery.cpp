// scenery.cpp - the backdrop rows (bg.png) and floor rows (floor.png): four
// 640 x 16 rows per scenery set, seamless left to right because the game
// scrolls them, and bright because the game shades each row with a grey.
// The game stacks the rows, each scrolling at its own speed, so a row's top
// and bottom pixel lines are one flat colour shared by the set's four rows
// and every mark (cloud, star, blade, leaf...) stays inside the band between
// them: neighbouring rows then meet with nothing but the grey step between.
// The floors whose material has shapes (cobbles, plates, bricks, tiles) are
// laid in courses instead (courses.cpp): there the edge lines are joint.
// Every floor is lightened where the game writes the spike numbers over it
// in black and it would be too dark for them (numbers.cpp).
#include "assets.h"
#include "brush.h"
#include "courses.h"
#include "numbers.h"
#include "scenes.h"

namespace {
constexpr int RowW = 640, RowH = 16;
// Marks keep to y 2..14 (lines 2..13); the two lines above and below fade to the edge colour.
constexpr float BandTop = 2, BandBottom = RowH - 2;

// A mark's centre height: anywhere that keeps `reach` pixels of it inside the band.
float within(Rng& rng, float reach) {
    float lo = BandTop + reach, hi = BandBottom - reach;
    float t = rng.uni();
    return lo < hi ? lerp(lo, hi, t) : (BandTop + BandBottom) / 2;
}

// Base colour with a gentle cloudy variation.
void wash(Canvas& c, Col base, float depth, uint32_t seed) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            float n = fbmX(x, y, RowW, 80, 4, seed);
            c.at(x, y) = shade(base, 1 - depth + 2 * depth * n);
            c.at(x, y).a = 1;
        }
}

// One puffy cloud: a few overlapping ellipses, lit from above, the whole
// cloud (soft edges and the shaded underside included) inside the band.
void cloud(Canvas& c, Rng& rng, Col light) {
    float cx = rng.range(0, RowW), cy = rng.range(7, 9);
    int parts = rng.irange(3, 5);
    float w = rng.range(14, 30);
    for (int i = 0; i < parts; ++i) {
        float px = cx + rng.range(-w, w), py = cy + rng.range(-0.6f, 0.6f);
        float rx = rng.range(6, 13), ry = rng.range(1.8f, 2.6f);
        ellipse(c, px, py + 0.6f, rx, ry, 0, shade(light, 0.9f), 1.2f);
        ellipse(c, px, py, rx * 0.9f, ry * 0.85f, 0, light, 1.2f);
    }
}

// Backdrop detail by style, painted over the wash.
void skyDetail(Canvas& c, const Scene& s, Rng& rng, uint32_t seed) {
    Col acc = s.skyAccent;
    switch (s.skyStyle) {
        case Sky::Clouds:
            // Rows of one frame stack every fourth row at game start, so clouds
            // stay few and faint enough to read as haze rather than columns.
            for (int i = 0, n = rng.irange(1, 2); i < n; ++i) cloud(c, rng, withAlpha(acc, 0.45f));
            for (int i = 0; i < 6; ++i)
                ellipse(c, rng.range(0, RowW), rng.range(6, 10), rng.range(40, 120), rng.range(1, 1.8f), 0,
                        withAlpha(acc, 0.06f), 2);
            break;
        case Sky::Haze:
            for (int i = 0; i < 14; ++i)
                ellipse(c, rng.range(0, RowW), rng.range(4.5f, 11.5f), rng.range(30, 110), rng.range(0.7f, 1.2f), 0,
                        withAlpha(acc, rng.range(0.15f, 0.3f)), 1.5f);
            for (int i = 0, n = rng.irange(-2, 1); i < n; ++i) {  // now and then a distant bird
                float x = rng.range(0, RowW), y = rng.range(4, 10);
                stroke(c, x - 3, y - 1, x, y + 0.5f, 0.9f, withAlpha(shade(s.sky, 0.55f), 0.8f));
                stroke(c, x, y + 0.5f, x + 3, y - 1, 0.9f, withAlpha(shade(s.sky, 0.55f), 0.8f));
            }
            break;
        case Sky::Bubbles:
            for (int x = 0; x < RowW; ++x) {  // light shafts from the surface
                float shaft = std::pow(fbmX(x, 0, RowW, 40, 2, seed + 9), 3.0f);
                for (int y = 0; y < RowH; ++y) c.glow(x, y, acc, 0.08f * shaft);
            }
            for (int i = 0; i < 8; ++i) {
                float r = rng.range(1.2f, 2.6f), x = rng.range(0, RowW), y = within(rng, r + 1.2f);
                ellipse(c, x, y, r, r, 0, withAlpha(acc, 0.55f), 1.2f);
                ellipse(c, x, y, r - 0.8f, r - 0.8f, 0, withAlpha(s.sky, 0.6f), 1);
                spark(c, x - r * 0.35f, y - r * 0.35f, 0.6f, acc, 0.9f);
            }
            break;
        case Sky::Embers:
            for (int i = 0; i < 10; ++i)
                ellipse(c, rng.range(0, RowW), rng.range(5.5f, 10.5f), rng.range(20, 60), rng.range(1.2f, 2), 0,
                        withAlpha(shade(s.sky, 0.7f), 0.5f), 2);
            for (int i = 0; i < 22; ++i) {
                float r = rng.range(0.6f, 1.1f);
                spark(c, rng.range(0, RowW), within(rng, 2 * r), r, acc, rng.range(0.6f, 1));
            }
            break;
        case Sky::Stars:
            for (int x = 0; x < RowW; ++x)  // faint nebula
                for (int y = 0; y < RowH; ++y) {
                    float n = smooth(0.55f, 0.85f, fbmX(x, y, RowW, 160, 4, seed + 3));
                    c.glow(x, y, hex(0xF08ACC), 0.15f * n);
                }
            for (int i = 0; i < 40; ++i) {
                float x = rng.range(0, RowW), r = rng.range(0.4f, 0.8f);
                spark(c, x, within(rng, 2 * r), r, acc, rng.range(0.5f, 1));
            }
            for (int i = 0; i < 3; ++i) {
                float x = rng.range(0, RowW), y = rng.range(7.5f, 8.5f);
                stroke(c, x - 4, y, x + 4, y, 0.5f, withAlpha(acc, 0.7f));
                stroke(c, x, y - 3.5f, x, y + 3.5f, 0.5f, withAlpha(acc, 0.7f));
                spark(c, x, y, 1.1f, acc, 1);
            }
            break;
        case Sky::Aurora:
            for (int x = 0; x < RowW; ++x) {
                // The curtain waves within the band; it fades out before either edge.
                float band = 8 + 1.5f * std::sin(x * 2 * Pi / RowW * 3 + fbmX(x, 0, RowW, 80, 2, seed) * 4);
                float strength = 0.6f * fbmX(x, 5, RowW, 40, 3, seed + 1);
                for (int y = 0; y < RowH; ++y) {
                    float d = std::fabs(y + 0.5f - band);
                    c.glow(x, y, acc, strength * std::exp(-d * d / 5));
                }
            }
            for (int i = 0; i < 14; ++i)
                spark(c, rng.range(0, RowW), within(rng, 1), 0.5f, hex(0xFFFFFF), rng.range(0.4f, 0.9f));
            break;
        case Sky::Leaves:
            for (int i = 0; i < 18; ++i) {
                Col leaf = mix(acc, hex(0xF0C030), rng.uni());
                float rx = rng.range(1.8f, 3);
                ellipse(c, rng.range(0, RowW), within(rng, rx + 1), rx, rng.range(0.8f, 1.3f), rng.range(0, Pi),
                        withAlpha(leaf, 0.85f), 1);
            }
            break;
        case Sky::Sparkles:
            for (int i = 0; i < 10; ++i) cloud(c, rng, withAlpha(hex(0xFFE8F6), 0.7f));
            for (int i = 0; i < 16; ++i) {
                float x = rng.range(0, RowW), y = within(rng, 3.5f);
                stroke(c, x - 2.5f, y, x + 2.5f, y, 0.6f, withAlpha(acc, 0.8f));
                stroke(c, x, y - 2.5f, x, y + 2.5f, 0.6f, withAlpha(acc, 0.8f));
            }
            break;
        case Sky::Glints:
            for (int i = 0; i < 12; ++i) {
                float x = rng.range(0, RowW), y = within(rng, 3.6f);
                ellipse(c, x, y, 1.2f, 2.6f, rng.range(-0.4f, 0.4f), withAlpha(acc, 0.5f), 1);
                spark(c, x, y, 0.8f, acc, 0.8f);
            }
            break;
        case Sky::Murk:
            for (int i = 0; i < 12; ++i)
                ellipse(c, rng.range(0, RowW), rng.range(5.5f, 10.5f), rng.range(15, 45), rng.range(1.2f, 2), 0,
                        withAlpha(shade(s.sky, 0.75f), 0.45f), 2);
            for (int i = 0; i < 12; ++i) {
                float r = rng.range(1, 2.2f), x = rng.range(0, RowW), y = within(rng, r + 1);
                ellipse(c, x, y, r, r, 0, withAlpha(acc, 0.5f), 1);
                spark(c, x - r * 0.3f, y - r * 0.3f, 0.5f, hex(0xFFFFFF), 0.6f);
            }
            break;
    }
}

// Ground texture by style.
void groundDetail(Canvas& c, const Scene& s, Rng& rng, uint32_t seed) {
    Col acc = s.groundAccent, dark = s.groundDark;
    switch (s.groundStyle) {
        case Ground::Grass:
            for (int i = 0; i < 700; ++i) {
                float h = rng.range(2, 5), x = rng.range(0, RowW), y = rng.range(BandTop + h + 1, BandBottom - 1);
                Col blade = mix(dark, shade(s.ground, 1.2f), rng.uni());
                stroke(c, x, y, x + rng.range(-1.5f, 1.5f), y - h, 0.8f, blade);
            }
            for (int i = 0; i < 26; ++i) {
                float x = rng.range(0, RowW), y = within(rng, 3.2f);
                Col petal = i % 3 == 0 ? hex(0xFFFFFF) : (i % 3 == 1 ? acc : hex(0xFF8AB8));
                for (int p = 0; p < 5; ++p) {
                    float a = p * 2 * Pi / 5;
                    ellipse(c, x + std::cos(a) * 1.3f, y + std::sin(a) * 1.3f, 1, 1, 0, petal, 0.8f);
                }
                ellipse(c, x, y, 0.8f, 0.8f, 0, hex(0xFFB020), 0.8f);
            }
            break;
        case Ground::Sand:
            for (int y = 0; y < RowH; ++y)
                for (int x = 0; x < RowW; ++x) {
                    float warp = fbmX(x, y, RowW, 64, 2, seed + 4) * 24;
                    float ripple = 0.5f + 0.5f * std::sin((x + y * 2.2f + warp) * 2 * Pi / 16);
                    c.at(x, y) = mix(c.at(x, y), shade(acc, 1.05f), 0.35f * ripple * ripple);
                }
            for (int i = 0; i < 260; ++i)
                ellipse(c, rng.range(0, RowW), within(rng, 1.3f), 0.6f, 0.6f, 0, withAlpha(dark, 0.6f), 0.7f);
            break;
        case Ground::Litter:
            for (int i = 0; i < 180; ++i) {
                Col leaf = mix(mix(hex(0xD04A1A), acc, rng.uni()), dark, rng.range(0, 0.4f));
                float rx = rng.range(2, 4);
                ellipse(c, rng.range(0, RowW), within(rng, rx + 0.9f), rx, rng.range(1, 1.8f), rng.range(0, Pi), leaf,
                        0.9f);
            }
            break;
        case Ground::Sludge:
            for (int y = 0; y < RowH; ++y)
                for (int x = 0; x < RowW; ++x) {
                    float swirl = fbmX(x + 8 * std::sin(y * 0.6f), y, RowW, 40, 3, seed + 9);
                    c.at(x, y) = mix(c.at(x, y), dark, 0.5f * smooth(0.45f, 0.75f, swirl));
                }
            for (int i = 0; i < 24; ++i) {
                float r = rng.range(1, 2.2f), x = rng.range(0, RowW), y = within(rng, r + 0.8f);
                ellipse(c, x, y, r, r, 0, withAlpha(acc, 0.7f), 0.8f);
                spark(c, x - 0.4f, y - 0.4f, 0.5f, hex(0xFFFFFF), 0.7f);
            }
            break;
        default: break;  // the floors laid in courses (courses.cpp)
    }
}

// Mean colour of the band of some rows: what the rows look like as a whole.
Col bandMean(const std::vector<Canvas>& rows) {
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (const Canvas& c : rows)
        for (int y = int(BandTop); y < int(BandBottom); ++y)
            for (int x = 0; x < c.w; ++x, ++n) {
                sum[0] += c.at(x, y).r, sum[1] += c.at(x, y).g, sum[2] += c.at(x, y).b;
            }
    return {float(sum[0] / n), float(sum[1] / n), float(sum[2] / n), 1};
}

// Brings a row's overall colour to the set's, so no row of the stack stands
// out lighter or darker than the others (a starry row with more nebula).
void matchMean(Canvas& c, Col want) {
    Col has = bandMean({c});
    auto gain = [](float w, float h) { return h > 0 ? w / h : 1.0f; };
    float gr = gain(want.r, has.r), gg = gain(want.g, has.g), gb = gain(want.b, has.b);
    for (Col& p : c.px) p = {clamp01(p.r * gr), clamp01(p.g * gg), clamp01(p.b * gb), p.a};
}

// Fades the lines above and below the band into the edge colour, the
// outermost lines all the way, so the texture thins out towards the seam.
void fadeEdges(Canvas& c, Col edge) {
    for (int y = 0; y < RowH; ++y) {
        float keep = smooth(0, BandTop, float(std::min(y, RowH - 1 - y)));
        for (int x = 0; x < c.w; ++x) c.at(x, y) = mix(edge, c.at(x, y), keep);
    }
}

// The four rows of one set: a washed base colour and the set's detail, the
// rows sharing one edge colour (the band's mean, so the edges look like the
// rows they join). `finish`, when given, changes the rows once their colour
// is the set's and before their edges are found; the edge is then midway
// between the lightest and the darkest of the finished rows, so no row
// stands further from its edges than it must.
template <class Detail>
std::vector<Canvas> markedRows(const Scene& s, Col base, float depth, uint32_t seedBase, Detail detail,
                               const std::function<void(std::vector<Canvas>&, Col edge)>& finish = {}) {
    std::vector<Canvas> four;
    for (int f = 0; f < 4; ++f) {
        uint32_t seed = seedBase + uint32_t(f);
        Canvas c(RowW, RowH);
        c.tilesX = true;
        wash(c, base, depth, seed);
        Rng rng(seed);
        detail(c, s, rng, seed);
        for (Col& p : c.px) p.a = 1;  // nothing shows through a row
        four.push_back(std::move(c));
    }
    Col edge = bandMean(four);
    for (Canvas& c : four) matchMean(c, edge);
    if (finish) {
        finish(four, edge);
        Col lo = bandMean({four[0]}), hi = lo;
        for (const Canvas& c : four) {
            const Col m = bandMean({c});
            lo = {std::min(lo.r, m.r), std::min(lo.g, m.g), std::min(lo.b, m.b), 1};
            hi = {std::max(hi.r, m.r), std::max(hi.g, m.g), std::max(hi.b, m.b), 1};
        }
        edge = mix(lo, hi, 0.5f);
    }
    for (Canvas& c : four) fadeEdges(c, edge);
    return four;
}

// Lightens the darks of a loose floor's rows under the spike numbers, each
// judged with its edges faded into the set's colour as they will be.
void lightenUnderNumbers(std::vector<Canvas>& rows, Col edge) {
    for (int f = 0; f < int(rows.size()); ++f) {
        auto lay = [&](float level) {
            Canvas c = liftedForNumbers(rows[size_t(f)], f, level);
            fadeEdges(c, edge);
            return c;
        };
        rows[size_t(f)] = liftedForNumbers(rows[size_t(f)], f, numberLevel(f, lay));
    }
}
}  // namespace

// The sky rows and the ground rows, four per set, 40 in all.
std::vector<Canvas> backdropRows() {
    std::vector<Canvas> out;
    for (int set = 0; set < SceneCount; ++set) {
        const Scene& s = scene(set);
        for (Canvas& c : markedRows(s, s.sky, 0.04f, uint32_t(1000 + set * 10), skyDetail)) out.push_back(std::move(c));
    }
    return out;
}
std::vector<Canvas> floorRows() {
    std::vector<Canvas> out;
    for (int set = 0; set < SceneCount; ++set) {
        const Scene& s = scene(set);
        const uint32_t seed = uint32_t(2000 + set * 10);
        if (laidInCourses(s.groundStyle)) {
            for (Canvas& c : courseRows(s, seed)) out.push_back(std::move(c));
            continue;
        }
        for (Canvas& c : markedRows(s, s.ground, 0.12f, seed, groundDetail, lightenUnderNumbers)) out.push_back(std::move(c));
    }
    return out;
}
