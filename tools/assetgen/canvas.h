// canvas.h - the generator's painting surface: float RGBA pixels, shapes
// drawn from signed distances (smooth edges), compositing, sheets of equal
// frames and PNG output.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "common.h"

struct Canvas {
    int w = 0, h = 0;
    std::vector<Col> px;
    bool tilesX = false;  // a scrolling row: soft marks wrap round its ends

    Canvas() = default;
    Canvas(int width, int height) : w(width), h(height), px(size_t(width) * height) {}
    Col& at(int x, int y) { return px[size_t(y) * w + x]; }
    const Col& at(int x, int y) const { return px[size_t(y) * w + x]; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
    // Source-over compositing of c, its alpha scaled by cover.
    void blend(int x, int y, Col c, float cover);
    // Adds light: brightens the colour and raises alpha (glows).
    void glow(int x, int y, Col c, float amount);
    // Composites another canvas with its top-left corner at (dx, dy).
    void over(const Canvas& src, int dx, int dy);
    // Copies a canvas in, replacing pixels.
    void paste(const Canvas& src, int dx, int dy);
};

// Signed distance functions: negative inside, in pixels.
float sdCircle(float x, float y, float cx, float cy, float r);
float sdBox(float x, float y, float cx, float cy, float hw, float hh, float radius);
float sdSegment(float x, float y, float ax, float ay, float bx, float by, float thickness);
float sdPolygon(float x, float y, const std::vector<float>& xy);  // x0,y0,x1,y1...

// Fraction of a pixel covered by a shape whose centre distance is d.
inline float cover(float d) { return clamp01(0.5f - d); }

using Sdf = std::function<float(float, float)>;
using Paint = std::function<Col(float, float)>;

// Fills a shape over the whole canvas with a position-dependent colour.
void fill(Canvas& c, const Sdf& shape, const Paint& paint);
void fill(Canvas& c, const Sdf& shape, Col colour);
// Soft halo around a shape: light falling off over `radius` pixels.
void halo(Canvas& c, const Sdf& shape, Col colour, float radius, float strength);

// Puts equal frames into a sheet, `columns` across, left to right then down.
Canvas sheet(const std::vector<Canvas>& frames, int columns);

// Alpha of every pixel to exactly 0 or 255 (threshold 0.5): for images whose
// pixels take part in the overlap test.
void hardenAlpha(Canvas& c);

// Writes an 8-bit RGBA PNG. Transparent pixels take the colour of their
// visible neighbours first, so filtered scaling shows no dark fringes.
// Returns false on failure.
bool writePng(const std::string& path, const Canvas& c);
