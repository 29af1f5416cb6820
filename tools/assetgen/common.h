// common.h - colours, a seeded random source and tileable noise shared by
// every image the generator paints. Nothing here reads the clock, so a run
// paints the same pixels every time.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

constexpr float Pi = 3.14159265358979f;

// Straight (not premultiplied) colour, every channel 0..1.
struct Col {
    float r = 0, g = 0, b = 0, a = 0;
};

// Length of (x, y); plain sqrt, far quicker than std::hypot's overflow care.
inline float len(float x, float y) { return std::sqrt(x * x + y * y); }
// Limits to 0..1; linear blend; smoothstep between two edges.
inline float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float smooth(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// 0xRRGGBB with an optional alpha.
inline Col hex(uint32_t rgb, float a = 1) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}
// Blends two colours, alpha included.
inline Col mix(Col a, Col b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
// Scales the colour channels, leaving alpha; clamps so highlights saturate.
inline Col shade(Col c, float k) { return {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k), c.a}; }
// The colour with another alpha; its perceived brightness.
inline Col withAlpha(Col c, float a) { return {c.r, c.g, c.b, a}; }
inline float luma(Col c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

// A small deterministic generator (splitmix64); every asset seeds its own.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    uint64_t next() {
        uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    float uni() { return (next() >> 40) / float(1 << 24); }           // [0, 1)
    float range(float a, float b) { return a + (b - a) * uni(); }
    int irange(int a, int b) { return a + int(next() % uint64_t(b - a + 1)); }
};

// Hash of a lattice point to [0, 1).
inline float hash2(int x, int y, uint32_t seed) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xFFFFFF) / float(0x1000000);
}

// v modulo period, never negative.
inline int wrap(int v, int period) { return ((v % period) + period) % period; }

// Value noise that repeats every `period` lattice cells in x, so scrolling
// rows join without a seam.
inline float noiseX(float x, float y, int period, uint32_t seed) {
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - ix, fy = y - iy;
    float ux = fx * fx * (3 - 2 * fx), uy = fy * fy * (3 - 2 * fy);
    int x0 = wrap(ix, period), x1 = wrap(ix + 1, period);
    float a = hash2(x0, iy, seed), b = hash2(x1, iy, seed);
    float c = hash2(x0, iy + 1, seed), d = hash2(x1, iy + 1, seed);
    return lerp(lerp(a, b, ux), lerp(c, d, ux), uy);
}

// Fractal sum of noiseX: x and the period are in pixels, `cell` the coarsest
// feature size (must divide the period).
inline float fbmX(float x, float y, int periodPx, float cell, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        int period = int(periodPx / cell);
        sum += amp * noiseX(x / cell, y / cell, period, seed + o * 101);
        norm += amp;
        amp *= 0.5f;
        cell *= 0.5f;
    }
    return sum / norm;
}

// Hue in turns (0..1), saturation and value 0..1.
inline Col hsv(float h, float s, float v, float a = 1) {
    h = h - std::floor(h);
    float k[3] = {5, 3, 1};
    float out[3];
    for (int i = 0; i < 3; ++i) {
        float t = std::fmod(k[i] + h * 6, 6.0f);
        out[i] = v - v * s * std::max(0.0f, std::min({t, 4 - t, 1.0f}));
    }
    return {out[0], out[1], out[2], a};
}
