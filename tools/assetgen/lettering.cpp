// lettering.cpp - FreeType setting and logo effects.
#include "lettering.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

// Renders each glyph with its advance and kerning into one mask.
Canvas setText(const std::string& fontFile, const std::string& text, int pixelSize, float tracking, int pad) {
    // FreeType is set up and torn down inside each call. If either the library or the face fails,
    // the result is an empty canvas, which callers test through its width.
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) return {};
    FT_Face face;
    if (FT_New_Face(lib, fontFile.c_str(), 0, &face)) {
        std::fprintf(stderr, "assetgen: cannot read font %s\n", fontFile.c_str());
        FT_Done_FreeType(lib);
        return {};
    }
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    // FreeType metrics are 26.6 fixed point, so shifting right by 6 gives whole pixels. The ascent
    // gives every glyph a shared baseline: its row is ascent minus bitmap_top.
    int ascent = int(face->size->metrics.ascender >> 6), descent = int(-face->size->metrics.descender >> 6);
    // First pass measures, second draws.
    struct Glyph { int x, y; int w, h; std::vector<uint8_t> bits; };
    std::vector<Glyph> glyphs;
    float pen = 0;
    FT_UInt prev = 0;
    // The bounds start inverted so that the first inked glyph sets them.
    int minX = 1 << 20, maxX = -(1 << 20), minY = 1 << 20, maxY = -(1 << 20);
    for (unsigned char ch : text) {
        FT_UInt gi = FT_Get_Char_Index(face, ch);
        // Kerning is applied before the glyph, and only between two known glyph indices; the 26.6
        // value is divided by 64.
        if (prev && gi && FT_HAS_KERNING(face)) {
            FT_Vector k;
            FT_Get_Kerning(face, prev, gi, FT_KERNING_DEFAULT, &k);
            pen += k.x / 64.0f;
        }
        // A glyph that fails to load or render is skipped. It advances nothing and leaves prev
        // unchanged.
        if (FT_Load_Glyph(face, gi, FT_LOAD_DEFAULT) || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL)) continue;
        FT_GlyphSlot g = face->glyph;
        Glyph out{int(std::lround(pen)) + g->bitmap_left, ascent - g->bitmap_top, int(g->bitmap.width),
                  int(g->bitmap.rows), {}};
        for (int r = 0; r < out.h; ++r)
            for (int c = 0; c < out.w; ++c) out.bits.push_back(g->bitmap.buffer[r * g->bitmap.pitch + c]);
        // Blank glyphs such as spaces still advance the pen but do not widen the ink bounds.
        if (out.w && out.h) {
            minX = std::min(minX, out.x);
            maxX = std::max(maxX, out.x + out.w);
            minY = std::min(minY, out.y);
            maxY = std::max(maxY, out.y + out.h);
        }
        glyphs.push_back(std::move(out));
        pen += g->advance.x / 64.0f + tracking;
        prev = gi;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(lib);
    (void)descent;
    // Text with no ink at all, such as an empty or all-space string, yields an empty canvas.
    if (maxX <= minX) return {};
    // Example: ink spanning x from -1 to 99 with pad 26 gives a width of 100 + 52 = 152.
    Canvas mask(maxX - minX + 2 * pad, maxY - minY + 2 * pad);
    for (const Glyph& g : glyphs)
        for (int r = 0; r < g.h; ++r)
            for (int c = 0; c < g.w; ++c) {
                float a = g.bits[r * g.w + c] / 255.0f;
                int x = g.x - minX + pad + c, y = g.y - minY + pad + r;
                Col& p = mask.at(x, y);
                // Taking the max keeps kerned, overlapping glyphs from summing past full coverage.
                p = {1, 1, 1, std::max(p.a, a)};
            }
    return mask;
}

namespace {
// Distance (pixels) from every pixel to the nearest inked one: two-pass chamfer.
std::vector<float> distanceOutside(const Canvas& mask) {
    // Chamfer weights are 1 for straight steps and about the square root of 2 for diagonal steps.
    // Pixels not yet reached hold big.
    const float big = 1e6f, d1 = 1, d2 = 1.4142f;
    std::vector<float> d(mask.px.size());
    for (size_t i = 0; i < d.size(); ++i) d[i] = mask.px[i].a >= 0.5f ? 0 : big;
    auto at = [&](int x, int y) -> float& { return d[size_t(y) * mask.w + x]; };
    // This forward pass takes distances from the left and upper neighbours. The backward pass
    // takes them from the right and lower ones, so together they cover all eight directions.
    for (int y = 0; y < mask.h; ++y)
        for (int x = 0; x < mask.w; ++x) {
            float& v = at(x, y);
            if (x > 0) v = std::min(v, at(x - 1, y) + d1);
            if (y > 0) v = std::min(v, at(x, y - 1) + d1);
            if (x > 0 && y > 0) v = std::min(v, at(x - 1, y - 1) + d2);
            if (x + 1 < mask.w && y > 0) v = std::min(v, at(x + 1, y - 1) + d2);
        }
    for (int y = mask.h - 1; y >= 0; --y)
        for (int x = mask.w - 1; x >= 0; --x) {
            float& v = at(x, y);
            if (x + 1 < mask.w) v = std::min(v, at(x + 1, y) + d1);
            if (y + 1 < mask.h) v = std::min(v, at(x, y + 1) + d1);
            if (x + 1 < mask.w && y + 1 < mask.h) v = std::min(v, at(x + 1, y + 1) + d2);
            if (x > 0 && y + 1 < mask.h) v = std::min(v, at(x - 1, y + 1) + d2);
        }
    // Sub-pixel correction from the mask's own anti-aliasing.
    for (size_t i = 0; i < d.size(); ++i) d[i] = std::max(0.0f, d[i] + 0.5f - mask.px[i].a);
    return d;
}
}  // namespace

// Shadow, glow, outline and fill, back to front.
Canvas styleText(const Canvas& mask, const LetterStyle& st) {
    Canvas out(mask.w, mask.h);
    // An empty mask returns at once, before any distance work.
    if (mask.w == 0) return out;
    std::vector<float> dist = distanceOutside(mask);
    // Only rows with more than half coverage set the gradient's span.
    int top = mask.h, bottom = 0;
    for (int y = 0; y < mask.h; ++y)
        for (int x = 0; x < mask.w; ++x)
            if (mask.at(x, y).a > 0.5f) top = std::min(top, y), bottom = std::max(bottom, y);
    // The offset is truncated to whole pixels. Sampling at (x-so, y-so) moves the shadow down and
    // right, so the first so rows and columns get none.
    int so = int(st.shadowOffset);
    for (int y = 0; y < mask.h; ++y)
        for (int x = 0; x < mask.w; ++x) {
            size_t i = size_t(y) * mask.w + x;
            if (st.glowRadius > 0) {
                // Glow is full at the outline's edge and gone glowRadius beyond it, and is squared
                // for a softer fall. Example: width 7, radius 14, distance 14 gives g 0.5 and
                // alpha times 0.25.
                float g = 1 - clamp01((dist[i] - st.outlineWidth) / st.glowRadius);
                out.glow(x, y, st.glow, st.glow.a * g * g);
            }
            if (so > 0 && x >= so && y >= so) {
                float sd = dist[size_t(y - so) * mask.w + (x - so)];
                out.blend(x, y, st.shadow, clamp01(st.outlineWidth + 0.5f - sd));
            }
            // The +0.5 term gives a one-pixel anti-aliased edge: at distance 7 with width 7,
            // coverage is 0.5.
            out.blend(x, y, st.outline, clamp01(st.outlineWidth + 0.5f - dist[i]));
            float a = mask.px[i].a;
            if (a > 0) {
                // max(1, ...) avoids dividing by zero when the ink spans a single row.
                float t = clamp01(float(y - top) / std::max(1, bottom - top));
                Col f = mix(st.top, st.bottom, t);
                // A glossy band across the upper half of the letters.
                f = mix(f, hex(0xFFFFFF), 0.35f * (1 - smooth(0.3f, 0.48f, t)) * smooth(0.0f, 0.1f, t));
                out.blend(x, y, f, a);
            }
        }
    return out;
}
