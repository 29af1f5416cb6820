// brush.cpp - wrapped soft marks for tiling textures.
#include "brush.h"

namespace {
// Calls f for each horizontal copy of a mark that can touch the canvas
// (only the mark itself unless the canvas tiles).
template <class F>
void wrapped(const Canvas& c, float cx, float reach, F f) {
    for (int k = -1; k <= 1; ++k) {
        if (k != 0 && !c.tilesX) continue;
        float ox = cx + k * c.w;
        if (ox + reach < 0 || ox - reach > c.w) continue;
        f(ox);
    }
}

// Visits the pixels of a box clipped to the canvas.
template <class F>
void box(const Canvas& c, float x0, float y0, float x1, float y1, F f) {
    int ix0 = std::max(0, int(std::floor(x0))), ix1 = std::min(c.w - 1, int(std::ceil(x1)));
    int iy0 = std::max(0, int(std::floor(y0))), iy1 = std::min(c.h - 1, int(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y)
        for (int x = ix0; x <= ix1; ++x) f(x, y, x + 0.5f, y + 0.5f);
}
}  // namespace

// Rotated soft ellipse; distance approximated by scaling the unit circle.
void ellipse(Canvas& c, float cx, float cy, float rx, float ry, float angle, Col col, float soft) {
    float reach = std::max(rx, ry) + soft + 1;
    float ca = std::cos(angle), sa = std::sin(angle);
    wrapped(c, cx, reach, [&](float ox) {
        box(c, ox - reach, cy - reach, ox + reach, cy + reach, [&](int x, int y, float px, float py) {
            float dx = px - ox, dy = py - cy;
            float u = (dx * ca + dy * sa) / rx, v = (-dx * sa + dy * ca) / ry;
            float d = (std::sqrt(u * u + v * v) - 1) * std::min(rx, ry);
            c.blend(x, y, col, clamp01(0.5f - d / soft));
        });
    });
}

// Gaussian light dot.
void spark(Canvas& c, float cx, float cy, float radius, Col col, float strength) {
    float reach = radius * 3;
    wrapped(c, cx, reach, [&](float ox) {
        box(c, ox - reach, cy - reach, ox + reach, cy + reach, [&](int x, int y, float px, float py) {
            float d2 = ((px - ox) * (px - ox) + (py - cy) * (py - cy)) / (radius * radius);
            c.glow(x, y, col, strength * std::exp(-d2));
        });
    });
}

// Thick line, round caps, soft one-pixel edge.
void stroke(Canvas& c, float ax, float ay, float bx, float by, float width, Col col) {
    float reach = std::max(std::fabs(bx - ax), std::fabs(by - ay)) + width + 1;
    float mx = (ax + bx) / 2;
    wrapped(c, mx, reach, [&](float ox) {
        float sx = ox - mx;
        box(c, std::min(ax, bx) + sx - width - 1, std::min(ay, by) - width - 1, std::max(ax, bx) + sx + width + 1,
            std::max(ay, by) + width + 1, [&](int x, int y, float px, float py) {
                c.blend(x, y, col, cover(sdSegment(px, py, ax + sx, ay, bx + sx, by, width)));
            });
    });
}
