// font.cpp - fonts and text: FreeType faces rasterised glyph by glyph into
// one atlas per font (on first use), the built-in font, text metrics and
// drawing. Bytes of a text are Latin-1 characters; bytes below 32 are not
// drawn and take no room.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "platform/internal.h"

namespace platform {

extern const uint8_t kBuiltinGlyphs[95][7];

//----------------------------------------------------------------------------
// Types and globals
//----------------------------------------------------------------------------

namespace {

struct Glyph {
    bool ready = false;
    int advance = 0;
    int left = 0, top = 0;      // bitmap offset from the pen on the baseline (top upwards)
    int w = 0, h = 0;
    int ax = 0, ay = 0;         // place in the atlas
};

struct Font {
    int size = 8;               // the pixel size asked for (headless metrics use it)
    bool builtin = true;
    bool smooth = true;
    int scale = 1;              // built-in font: pixels per glyph dot
    FT_Face face = nullptr;
    std::shared_ptr<std::string> file;  // the face's bytes, shared by sizes
    int ascent = 7, height = 8;
    Glyph glyphs[256];
    Picture atlas;
    int penX = 1, penY = 1, rowH = 0;   // shelf packing

    Font() { RegisterPicture(&atlas); }
    ~Font() {
        atlas.Release();
        UnregisterPicture(&atlas);
        if (face) FT_Done_Face(face);
    }
};

FT_Library g_ft = nullptr;
std::vector<std::unique_ptr<Font>> g_fonts(1);     // handle 0 stays empty
std::map<std::string, std::weak_ptr<std::string>> g_files;
int g_builtinHandle = 0;

int AddFont(std::unique_ptr<Font> f) {
    g_fonts.push_back(std::move(f));
    return int(g_fonts.size() - 1);
}

std::unique_ptr<Font> MakeBuiltin(int size) {
    auto f = std::make_unique<Font>();
    f->size = size;
    f->scale = std::max(1, size / 8);
    f->ascent = 7 * f->scale;
    f->height = 8 * f->scale;
    return f;
}

Font* Current() {
    int h = g_draw.font;
    if (h <= 0 || h >= int(g_fonts.size()) || !g_fonts[size_t(h)]) {
        if (!g_builtinHandle) g_builtinHandle = AddFont(MakeBuiltin(8));
        g_draw.font = h = g_builtinHandle;
    }
    return g_fonts[size_t(h)].get();
}

// Finds room for a w x h glyph, growing the atlas when full.
bool Place(Font& f, int w, int h, int& x, int& y) {
    Picture& a = f.atlas;
    if (a.width == 0) {
        int want = std::clamp(f.height * 12, 128, 2048);
        a.width = 128;
        while (a.width < want) a.width *= 2;
        a.height = 64;
        while (a.height < f.height * 2 + 2) a.height *= 2;
        a.rgba.assign(size_t(a.width) * a.height * 4, 0);
        a.filtered = true;
    }
    if (w + 2 > a.width) return false;
    if (f.penX + w + 1 > a.width) {
        f.penX = 1;
        f.penY += f.rowH + 1;
        f.rowH = 0;
    }
    while (f.penY + h + 1 > a.height) {
        if (a.height >= 8192) return false;
        a.height *= 2;
        a.rgba.resize(size_t(a.width) * a.height * 4, 0);
        a.Release();    // a new size needs a new texture
    }
    x = f.penX;
    y = f.penY;
    f.penX += w + 1;
    f.rowH = std::max(f.rowH, h);
    return true;
}

// Copies a coverage bitmap into the atlas as white with that alpha.
void Blit(Font& f, Glyph& g, const uint8_t* cover, int pitch, bool mono) {
    if (g.w <= 0 || g.h <= 0) return;
    if (!Place(f, g.w, g.h, g.ax, g.ay)) {
        g.w = g.h = 0;
        return;
    }
    Picture& a = f.atlas;
    std::vector<uint8_t> sub(size_t(g.w) * g.h * 4);
    for (int y = 0; y < g.h; y++) {
        for (int x = 0; x < g.w; x++) {
            uint8_t c = mono ? ((cover[y * pitch + x / 8] >> (7 - x % 8)) & 1 ? 255 : 0) : cover[y * pitch + x];
            uint8_t* px = &sub[(size_t(y) * g.w + x) * 4];
            px[0] = px[1] = px[2] = 255;
            px[3] = c;
        }
        std::copy(&sub[size_t(y) * g.w * 4], &sub[size_t(y + 1) * g.w * 4],
                  &a.rgba[(size_t(g.ay + y) * a.width + g.ax) * 4]);
    }
    if (a.texture && a.generation == g_displayGeneration && WindowOpen())
        g_backend->UpdateTexture(a.texture, g.ax, g.ay, g.w, g.h, sub.data());
}

// Rasterises a character on first use.
Glyph& Ensure(Font& f, uint8_t ch) {
    Glyph& g = f.glyphs[ch];
    if (g.ready) return g;
    g.ready = true;
    if (ch < 32) return g;
    if (f.builtin) {
        int s = f.scale;
        g.advance = 6 * s;
        if (ch > 126) ch = '?';
        const uint8_t* rows = kBuiltinGlyphs[ch - 32];
        g.left = 0;
        g.top = 7 * s;
        g.w = 5 * s;
        g.h = 7 * s;
        std::vector<uint8_t> cover(size_t(g.w) * g.h);
        for (int y = 0; y < g.h; y++)
            for (int x = 0; x < g.w; x++) cover[size_t(y) * g.w + x] = (rows[y / s] >> (4 - x / s)) & 1 ? 255 : 0;
        Blit(f, g, cover.data(), g.w, false);
        return g;
    }
    FT_UInt index = FT_Get_Char_Index(f.face, ch);
    FT_Int32 load = FT_LOAD_RENDER | (f.smooth ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME));
    if (FT_Load_Glyph(f.face, index, load) != 0) return g;
    FT_GlyphSlot slot = f.face->glyph;
    g.advance = int((slot->advance.x + 32) >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.w = int(slot->bitmap.width);
    g.h = int(slot->bitmap.rows);
    bool mono = slot->bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    if (slot->bitmap.pitch < 0) {   // bottom-up bitmaps do not occur with these flags
        g.w = g.h = 0;
        return g;
    }
    Blit(f, g, slot->bitmap.buffer, slot->bitmap.pitch, mono);
    return g;
}

std::shared_ptr<std::string> FileBytes(const std::string& path) {
    std::string abs = ResolvePath(path);
    auto it = g_files.find(abs);
    if (it != g_files.end())
        if (auto bytes = it->second.lock()) return bytes;
    auto bytes = std::make_shared<std::string>();
    if (!ReadFileBytes(abs, *bytes)) return nullptr;
    g_files[abs] = bytes;
    return bytes;
}

// Sizes a scalable face so that its line, ascent + descent from the face's
// own metrics, is `size` pixels tall: the font tables give line heights (the
// cell height of classic font interfaces), not em sizes, and the faces'
// lines run 1.2 to 1.4 em. Sets the baseline's depth below the line's top.
bool SizeToLine(FT_Face face, int size, int& ascent, int& height) {
    const double span = double(face->ascender) - double(face->descender);
    if (FT_IS_SCALABLE(face) && span > 0) {
        auto em = FT_F26Dot6(std::llround(double(size) * 64 * face->units_per_EM / span));
        if (FT_Set_Char_Size(face, 0, std::max<FT_F26Dot6>(em, 1), 72, 72) != 0) return false;
        ascent = int(std::lround(double(size) * face->ascender / span));
        height = size;
        return true;
    }
    // A bitmap-only face comes in its own sizes; its line is what it says.
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(size)) != 0) return false;
    ascent = int((face->size->metrics.ascender + 63) >> 6);
    height = std::max(1, ascent + int((-face->size->metrics.descender + 63) >> 6));
    return true;
}

// Calls place(glyph, left, top) for each glyph with ink, at its place
// relative to the text's top-left corner.
template <class Place>
void EachInkedGlyph(Font& f, const std::string& text, Place place) {
    int pen = 0;
    for (unsigned char c : text) {
        const Glyph& g = f.glyphs[c];
        if (g.w > 0 && g.h > 0) place(g, float(pen + g.left), float(f.ascent - g.top));
        pen += g.advance;
    }
}

// The ink box of each glyph of a text, as DrawText places them.
void RecordInk(Font& f, const std::string& text, std::vector<headless::DrawCall::Box>& ink) {
    for (unsigned char c : text) Ensure(f, c);
    EachInkedGlyph(f, text, [&](const Glyph& g, float lx, float ly) {
        ink.push_back({lx, ly, lx + float(g.w), ly + float(g.h)});
    });
}

}  // namespace

bool g_realTextMetrics = false;

void FontsShutdown() {
    g_fonts.resize(1);
    g_builtinHandle = 0;
    g_draw.font = 0;
    if (g_ft) FT_Done_FreeType(g_ft);
    g_ft = nullptr;
}

}  // namespace platform

using namespace platform;

//----------------------------------------------------------------------------
// Loading and selecting
//----------------------------------------------------------------------------

int LoadFont(const std::string& path, int pixelSize, bool smooth) {
    int size = std::clamp(pixelSize, 1, 1000);
    std::string why;
    auto file = FileBytes(path);
    if (!file) {
        why = "missing or unreadable";
    } else if (!g_ft && FT_Init_FreeType(&g_ft) != 0) {
        g_ft = nullptr;
        why = "FreeType could not start";
    } else {
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(g_ft, reinterpret_cast<const FT_Byte*>(file->data()), FT_Long(file->size()), 0, &face) != 0) {
            why = "not a font FreeType can read";
        } else if (int ascent = 0, height = 0; !SizeToLine(face, size, ascent, height)) {
            FT_Done_Face(face);
            why = "cannot be sized to " + std::to_string(size) + " pixels";
        } else {
            if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 && face->num_charmaps > 0)
                FT_Set_Charmap(face, face->charmaps[0]);
            auto f = std::make_unique<Font>();
            f->builtin = false;
            f->size = size;
            f->smooth = smooth;
            f->face = face;
            f->file = file;
            f->ascent = ascent;
            f->height = height;
            return AddFont(std::move(f));
        }
    }
    PlatformLog("Platform: font \"" + path + "\" could not be loaded (" + why + "); using the built-in font");
    auto f = MakeBuiltin(size);
    if (g_headless) f->size = 8;
    return AddFont(std::move(f));
}

// The built-in font stays: every fallback to it shares the one handle.
void FreeFont(int font) {
    if (font <= 0 || font >= int(g_fonts.size()) || !g_fonts[size_t(font)] || font == g_builtinHandle) return;
    g_fonts[size_t(font)].reset();
    if (g_draw.font == font) g_draw.font = 0;
}

// Fonts loaded and not freed, the built-in one once it is in use.
int headless::LiveFonts() {
    return int(std::count_if(g_fonts.begin(), g_fonts.end(), [](const auto& f) { return f != nullptr; }));
}

void SetFont(int font) {
    if (font > 0 && font < int(g_fonts.size()) && g_fonts[size_t(font)]) g_draw.font = font;
}

int GetFont() {
    Current();
    return g_draw.font;
}

//----------------------------------------------------------------------------
// Metrics and drawing
//----------------------------------------------------------------------------

// Headless (unless real metrics are asked for): every byte is size / 2 wide
// (integer division), size high.
int TextWidth(const std::string& text) {
    Font* f = Current();
    if (g_headless && !g_realTextMetrics) return int(text.size()) * (f->size / 2);
    int w = 0;
    for (unsigned char c : text) w += Ensure(*f, c).advance;
    return w;
}

int TextHeight(const std::string&) {
    Font* f = Current();
    return g_headless && !g_realTextMetrics ? f->size : f->height;
}

// Top-left at (x, y); scale and rotation act about that point.
void DrawText(const std::string& text, float x, float y) {
    Font* f = Current();
    if (g_headless) {
        headless::DrawCall c = NewCall(headless::OP_TEXT, x, y, float(TextWidth(text)), float(TextHeight(text)));
        c.text = text;
        c.font = g_draw.font;
        if (g_realTextMetrics) RecordInk(*f, text, c.ink);
        RecordDraw(std::move(c));
    }
    if (!WindowOpen() || text.empty()) return;
    for (unsigned char c : text) Ensure(*f, c);     // the atlas is final before it is uploaded
    uint32_t tex = f->atlas.Texture();
    if (!tex) return;
    const float W = float(f->atlas.width), H = float(f->atlas.height);
    EachInkedGlyph(*f, text, [&](const Glyph& g, float lx, float ly) {
        EmitQuad(x, y, lx, ly, lx + g.w, ly + g.h, tex, g.ax / W, g.ay / H, (g.ax + g.w) / W, (g.ay + g.h) / H);
    });
}
