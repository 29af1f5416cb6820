// canvas.cpp - shapes, compositing and PNG output for the generator.
#include "canvas.h"

#include <png.h>

#include <cstdio>

// Source-over of a straight-alpha colour.
void Canvas::blend(int x, int y, Col c, float cover) {
    if (!inside(x, y) || cover <= 0) return;
    Col& d = at(x, y);
    float sa = clamp01(c.a * cover);
    float oa = sa + d.a * (1 - sa);
    if (oa <= 0) return;
    d.r = (c.r * sa + d.r * d.a * (1 - sa)) / oa;
    d.g = (c.g * sa + d.g * d.a * (1 - sa)) / oa;
    d.b = (c.b * sa + d.b * d.a * (1 - sa)) / oa;
    d.a = oa;
}

// Additive light: a transparent pixel takes the light's colour, an opaque one brightens.
void Canvas::glow(int x, int y, Col c, float amount) {
    if (!inside(x, y) || amount <= 0) return;
    Col& d = at(x, y);
    float na = clamp01(d.a + amount * c.a);
    if (na <= 0) return;
    float w0 = d.a / na, w1 = amount * c.a / na;
    d.r = clamp01(d.r * w0 + c.r * w1 + (d.a > 0 ? c.r * amount * 0.3f : 0));
    d.g = clamp01(d.g * w0 + c.g * w1 + (d.a > 0 ? c.g * amount * 0.3f : 0));
    d.b = clamp01(d.b * w0 + c.b * w1 + (d.a > 0 ? c.b * amount * 0.3f : 0));
    d.a = na;
}

// Composites src over this canvas.
void Canvas::over(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x) blend(x + dx, y + dy, src.at(x, y), 1);
}

// Copies src in, replacing what was there.
void Canvas::paste(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.h; ++y)
        for (int x = 0; x < src.w; ++x)
            if (inside(x + dx, y + dy)) at(x + dx, y + dy) = src.at(x, y);
}

// Distance to a circle's edge.
float sdCircle(float x, float y, float cx, float cy, float r) { return len(x - cx, y - cy) - r; }

// Distance to a box of half-size hw x hh with rounded corners.
float sdBox(float x, float y, float cx, float cy, float hw, float hh, float radius) {
    float qx = std::fabs(x - cx) - hw + radius, qy = std::fabs(y - cy) - hh + radius;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return len(ox, oy) + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Distance to a thick line with round caps.
float sdSegment(float x, float y, float ax, float ay, float bx, float by, float thickness) {
    float pax = x - ax, pay = y - ay, bax = bx - ax, bay = by - ay;
    float len2 = bax * bax + bay * bay;
    float h = len2 > 0 ? clamp01((pax * bax + pay * bay) / len2) : 0;
    return len(pax - bax * h, pay - bay * h) - thickness * 0.5f;
}

// Exact distance to a simple polygon (even-odd inside test).
float sdPolygon(float x, float y, const std::vector<float>& v) {
    size_t n = v.size() / 2;
    float d = 1e9f;
    bool in = false;
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        float xi = v[2 * i], yi = v[2 * i + 1], xj = v[2 * j], yj = v[2 * j + 1];
        float ex = xj - xi, ey = yj - yi, wx = x - xi, wy = y - yi;
        float len2 = ex * ex + ey * ey;
        float t = len2 > 0 ? clamp01((wx * ex + wy * ey) / len2) : 0;
        d = std::min(d, len(wx - ex * t, wy - ey * t));
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
    }
    return in ? -d : d;
}

// Fills a shape; the paint is asked only where the shape covers a pixel.
void fill(Canvas& c, const Sdf& shape, const Paint& paint) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            float px = x + 0.5f, py = y + 0.5f;
            float cv = cover(shape(px, py));
            if (cv > 0) c.blend(x, y, paint(px, py), cv);
        }
}

// Fills a shape in one colour.
void fill(Canvas& c, const Sdf& shape, Col colour) {
    fill(c, shape, [colour](float, float) { return colour; });
}

// Light that fades with the distance from a shape's edge.
void halo(Canvas& c, const Sdf& shape, Col colour, float radius, float strength) {
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) {
            float d = shape(x + 0.5f, y + 0.5f);
            if (d <= 0 || d >= radius) continue;
            float t = 1 - d / radius;
            c.glow(x, y, colour, strength * t * t);
        }
}

// Lays frames out in a grid.
Canvas sheet(const std::vector<Canvas>& frames, int columns) {
    int fw = frames[0].w, fh = frames[0].h;
    int rows = int((frames.size() + columns - 1) / columns);
    Canvas out(fw * columns, fh * rows);
    for (size_t i = 0; i < frames.size(); ++i) out.paste(frames[i], int(i % columns) * fw, int(i / columns) * fh);
    return out;
}

// Every pixel fully visible or fully clear.
void hardenAlpha(Canvas& c) {
    for (Col& p : c.px) p.a = p.a >= 0.5f ? 1.0f : 0.0f;
}

// Transparent pixels borrow the colour of visible neighbours (a few rings deep).
static void bleed(std::vector<uint8_t>& rgba, int w, int h) {
    std::vector<uint8_t> known(size_t(w) * h);
    for (size_t i = 0; i < known.size(); ++i) known[i] = rgba[i * 4 + 3] > 0;
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<uint8_t> next = known;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                size_t i = size_t(y) * w + x;
                if (known[i]) continue;
                int sum[3] = {0, 0, 0}, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        size_t j = size_t(ny) * w + nx;
                        if (!known[j]) continue;
                        for (int k = 0; k < 3; ++k) sum[k] += rgba[j * 4 + k];
                        ++n;
                    }
                if (n == 0) continue;
                for (int k = 0; k < 3; ++k) rgba[i * 4 + k] = uint8_t(sum[k] / n);
                next[i] = 1;
            }
        known.swap(next);
    }
}

// PNG writing through libpng; no time chunk, so the bytes depend on pixels alone.
bool writePng(const std::string& path, const Canvas& c) {
    std::vector<uint8_t> rgba(size_t(c.w) * c.h * 4);
    for (size_t i = 0; i < c.px.size(); ++i) {
        const Col& p = c.px[i];
        uint8_t a = uint8_t(std::lround(clamp01(p.a) * 255));
        rgba[i * 4 + 0] = a ? uint8_t(std::lround(clamp01(p.r) * 255)) : 0;
        rgba[i * 4 + 1] = a ? uint8_t(std::lround(clamp01(p.g) * 255)) : 0;
        rgba[i * 4 + 2] = a ? uint8_t(std::lround(clamp01(p.b) * 255)) : 0;
        rgba[i * 4 + 3] = a;
    }
    bleed(rgba, c.w, c.h);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 6);  // level 9 costs twice the time for a few percent
    png_set_IHDR(png, info, c.w, c.h, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < c.h; ++y) png_write_row(png, &rgba[size_t(y) * c.w * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(f) == 0;
}
