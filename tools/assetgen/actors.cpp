// actors.cpp - the ball and spike strips: ten frames per scenery set. Both
// take part in the pixel-exact crash test, so their alpha is hard (0 or 255)
// while shading and highlights live inside the silhouette.
#include "assets.h"
#include "scenes.h"

namespace {
constexpr int Frame = 64;
constexpr float BallR = 30;            // every ball frame: the same disc
constexpr float BallC = Frame / 2.0f;

// Period of each ball pattern's rotational symmetry, in degrees: the ten
// frames turn the ball through one period, so the roll loops seamlessly.
float patternPeriod(BallLook look) {
    switch (look) {
        case BallLook::Stripes: return 180;
        case BallLook::Spots: return 72;
        default: return 120;
    }
}

// Pattern colour at a point of the ball's unit disc, already turned.
Col ballPattern(const Scene& s, float u, float v) {
    float r = len(u, v), phi = std::atan2(v, u);
    switch (s.ballLook) {
        case BallLook::Beach: {
            if (r < 0.22f) return s.ballB;
            int seg = int(std::floor((phi + Pi) / (Pi / 3)));  // six panels, two colours
            return seg % 2 ? s.ballA : s.ballB;
        }
        case BallLook::Stripes: {
            float d = std::fabs(v);
            if (d < 0.28f) return s.ballB;
            if (d < 0.36f) return shade(s.ballA, 0.7f);
            return s.ballA;
        }
        case BallLook::Spots: {
            if (r < 0.24f) return s.ballB;
            for (int k = 0; k < 5; ++k) {
                float a = k * 2 * Pi / 5;
                if (len(u - 0.66f * std::cos(a), v - 0.66f * std::sin(a)) < 0.2f) return s.ballB;
            }
            return s.ballA;
        }
        case BallLook::Swirl: {
            float t = std::sin(3 * phi + 7 * r);
            return mix(s.ballA, s.ballB, smooth(-0.15f, 0.15f, t));
        }
        case BallLook::Moon: {
            Col c = s.ballA;
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 3; ++j) {
                    float a = k * 2 * Pi / 3 + j * 0.9f, rr = 0.25f + 0.22f * j, cr = 0.16f - 0.035f * j;
                    float d = len(u - rr * std::cos(a), v - rr * std::sin(a));
                    if (d < cr) c = mix(s.ballB, s.ballA, 0.35f * d / cr);
                    else if (d < cr + 0.05f) c = shade(s.ballA, 1.15f);
                }
            return c;
        }
    }
    return s.ballA;
}

// A lit sphere: pattern turned by `turn` degrees (clockwise on screen).
Canvas ball(const Scene& s, float turn) {
    Canvas c(Frame, Frame);
    float a = turn * Pi / 180, ca = std::cos(a), sa = std::sin(a);
    const float lx = -0.45f, ly = -0.6f, lz = 0.66f;  // light from the upper left
    for (int y = 0; y < Frame; ++y)
        for (int x = 0; x < Frame; ++x) {
            float px = x + 0.5f - BallC, py = y + 0.5f - BallC;
            if (len(px, py) > BallR) continue;
            float nx = px / BallR, ny = py / BallR;
            float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
            // Turn the surface back by the roll to find which pattern point shows here.
            float u = nx * ca + ny * sa, v = -nx * sa + ny * ca;
            // Squash towards the rim so the pattern wraps round the sphere.
            float k = 1 / (1 + 0.35f * (1 - nz));
            Col base = ballPattern(s, u * k, v * k);
            float diff = std::max(0.0f, nx * lx + ny * ly + nz * lz);
            float rz = 2 * diff * nz - lz;  // reflection towards the viewer
            float spec = std::pow(std::max(0.0f, rz), 28.0f);
            Col lit = shade(base, 0.42f + 0.75f * diff);
            lit = mix(lit, hex(0xFFFFFF), 0.85f * spec);
            float rim = smooth(0.86f, 1.0f, len(nx, ny));
            lit = mix(lit, shade(base, 0.25f), 0.55f * rim);
            lit.a = 1;
            c.at(x, y) = lit;
        }
    return c;
}

// One thorn with inward-bowed sides: its base spans mid +- halfBase on
// y = by, its tip is at (ax, ay) and may lean away from the middle.
std::vector<float> thorn(float mid, float halfBase, float ax, float ay, float by) {
    std::vector<float> poly;
    auto side = [&](float bx, float sign, bool upwards) {
        float cx = lerp(bx, ax, 0.62f) + sign * halfBase * 0.5f, cy = lerp(by, ay, 0.45f);
        for (int i = 0; i <= 12; ++i) {
            float t = upwards ? i / 12.0f : 1 - i / 12.0f, m = 1 - t;
            poly.push_back(m * m * bx + 2 * m * t * cx + t * t * ax);
            poly.push_back(m * m * by + 2 * m * t * cy + t * t * ay);
        }
    };
    side(mid - halfBase, 1, true);
    side(mid + halfBase, -1, false);
    return poly;
}

// The spike's outline, the same in every frame: per pixel the distance to
// the silhouette and to the thorn's own edge. Worked out once, then only
// recoloured.
//
// One short thorn, standing left of the frame's middle. A CLOSE pass puts
// the ball's centre within 100 px (50 frame pixels) of the spike's centre,
// so a ball skimming over it has its lower edge in the frame's upper part:
// that part stays clear and the thorn narrows to a point well below it.
// When the course stops with a spike just past the ball (the pass not yet
// scored), the ball's left edge falls at frame column 37; the thorn keeps
// to the left of it, so a high spike can be passed under while the ball
// climbs towards it.
struct SpikeShape {
    static constexpr float Mid = 19, HalfBase = 12, TipX = 17, TipY = 35, Foot = 64;
    std::vector<float> dist;
    SpikeShape() : dist(Frame * Frame) {
        std::vector<float> poly = thorn(Mid, HalfBase, TipX, TipY, Foot);
        for (int y = 0; y < Frame; ++y)
            for (int x = 0; x < Frame; ++x) dist[y * Frame + x] = sdPolygon(x + 0.5f, y + 0.5f, poly);
    }
};

// A thorn rising from the frame's bottom row; `level` 0..9 tints its glowing core.
Canvas spike(const Scene& s, int level) {
    static const SpikeShape shape;
    using S = SpikeShape;
    Canvas c(Frame, Frame);
    float warm = 0.9f + 0.025f * level;
    Col light = shade(s.spikeLight, warm), dark = shade(s.spikeDark, warm);
    Col edge = shade(s.spikeDark, 0.45f);
    Col gem = mix(s.spikeGem, hsv(0.62f - 0.07f * level, 0.8f, 1), 0.45f);
    for (int y = 0; y < Frame; ++y)
        for (int x = 0; x < Frame; ++x) {
            float d = shape.dist[y * Frame + x], px = x + 0.5f, py = y + 0.5f;
            if (cover(d) <= 0) continue;
            float h = clamp01((py - S::TipY) / (S::Foot - S::TipY));  // 0 at the tip, 1 at the base
            bool lit = px < lerp(S::TipX, S::Mid, h);                  // the ridge runs from the tip to the base's middle
            Col p = lit ? mix(shade(light, 1.25f), light, h) : mix(light, dark, 0.6f + 0.4f * h);
            if (lit && d > -2.4f && d < -1.1f && h < 0.85f) p = mix(p, hex(0xFFFFFF), 0.5f);
            if (py > S::Foot - 3) p = mix(p, dark, 0.5f);              // shadowed foot
            if (d > -1.3f) p = mix(p, edge, 0.9f);
            float g = len(px - S::Mid, (py - 56) * 0.8f);  // glowing core low in the thorn
            if (g < 3.5f) p = mix(p, gem, smooth(3.5f, 1.2f, g));
            p.a = 1;
            c.blend(x, y, p, cover(d));
        }
    return c;
}

// Ten frames per scenery set, each made by make(scene, k), alpha hardened.
template <class Make>
std::vector<Canvas> tenPerSet(Make make) {
    std::vector<Canvas> frames;
    for (int set = 0; set < SceneCount; ++set)
        for (int k = 0; k < 10; ++k) {
            Canvas c = make(scene(set), k);
            hardenAlpha(c);
            frames.push_back(std::move(c));
        }
    return frames;
}
}  // namespace

// Frame set x 10 + k shows the ball of set `set` turned by k tenths of its pattern period.
std::vector<Canvas> ballFrames() {
    return tenPerSet([](const Scene& s, int k) { return ball(s, k * patternPeriod(s.ballLook) / 10); });
}

// Frame set x 10 + (level - 1): the spike of one level in one scenery set.
std::vector<Canvas> spikeFrames() { return tenPerSet(spike); }
