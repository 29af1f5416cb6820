// image.cpp - images: loading strips of frames, drawing a frame, the
// pixel-exact overlap test, grabbing the back buffer and PNG files.
//
// Every image keeps its decoded RGBA sheet on the CPU (all frames in one
// picture, one texture), so the overlap test never reads the GPU and images
// survive a display re-opening.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/internal.h"

namespace platform {

//----------------------------------------------------------------------------
// Types and globals
//----------------------------------------------------------------------------

namespace {

// The part of a frame that can change a pixel, as a box in the frame's
// texel coordinates (see BuildBox).
struct FrameBox {
    enum Kind {
        EMPTY,      // every texel is transparent
        WHOLE,      // the box is the whole frame
        EDGE,       // some side of the box is on the frame's edge
        INSIDE      // every side of the box lies inside the frame
    } kind = WHOLE;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct Image {
    Picture pic;                // the sheet holding every frame
    int fw = 1, fh = 1;         // frame size
    int flags = 0;
    std::vector<int> ox, oy;    // top-left of each frame in the sheet
    // Solid masks (alpha >= 128), built on the first overlap test: one bit
    // per pixel, rows of `words` 64-bit words, bit i of word k = column
    // 64 k + i.
    int words = 0;
    std::vector<std::vector<uint64_t>> masks;
    // What each frame can change on screen, built on its first trimmed
    // draw (see BuildBox).
    std::vector<FrameBox> boxes;

    Image() { RegisterPicture(&pic); }
    ~Image() {
        pic.Release();
        UnregisterPicture(&pic);
    }
    int Frames() const { return int(ox.size()); }
};

std::vector<std::unique_ptr<Image>> g_images(1);   // handle 0 stays empty
bool g_shortcuts = true;   // see SetDrawingShortcuts
// Texels of margin round a trimmed box, and the most texels a screen pixel
// may span for trimming to stay exact (see BuildBox).
constexpr float kTrimMargin = 1.0f / 16, kTrimMaxTexelsPerPixel = 4;

Image* Get(int handle) {
    if (handle <= 0 || handle >= int(g_images.size())) return nullptr;
    return g_images[size_t(handle)].get();
}

int Add(std::unique_ptr<Image> img) {
    g_images.push_back(std::move(img));
    return int(g_images.size() - 1);
}

// Lays out `frames` empty frames of fw x fh in rows no wider than 4096.
std::unique_ptr<Image> Blank(int fw, int fh, int frames, int flags) {
    fw = std::max(1, fw);
    fh = std::max(1, fh);
    frames = std::max(1, frames);
    int cols = std::clamp(4096 / fw, 1, frames);
    int rows = (frames + cols - 1) / cols;
    auto img = std::make_unique<Image>();
    img->fw = fw;
    img->fh = fh;
    img->flags = flags;
    img->pic.width = cols * fw;
    img->pic.height = rows * fh;
    img->pic.filtered = (flags & IMG_FILTERED) != 0;
    img->pic.rgba.assign(size_t(img->pic.width) * img->pic.height * 4, 0);
    for (int f = 0; f < frames; f++) {
        img->ox.push_back((f % cols) * fw);
        img->oy.push_back((f / cols) * fh);
    }
    return img;
}

// Masked images are all-or-nothing: alpha >= 128 becomes opaque, the rest
// transparent (and black, so filtering does not bleed stray colours).
void ApplyMask(std::vector<uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        if (rgba[i + 3] >= 128) {
            rgba[i + 3] = 255;
        } else {
            rgba[i] = rgba[i + 1] = rgba[i + 2] = rgba[i + 3] = 0;
        }
    }
}

void BuildMasks(Image& img) {
    if (!img.masks.empty()) return;
    img.words = (img.fw + 63) / 64;
    img.masks.resize(size_t(img.Frames()));
    for (int f = 0; f < img.Frames(); f++) {
        auto& m = img.masks[size_t(f)];
        m.assign(size_t(img.words) * img.fh, 0);
        for (int y = 0; y < img.fh; y++) {
            const uint8_t* row = img.pic.rgba.data() + (size_t(img.oy[size_t(f)] + y) * img.pic.width + img.ox[size_t(f)]) * 4;
            for (int x = 0; x < img.fw; x++)
                if (row[size_t(x) * 4 + 3] >= 128) m[size_t(y) * img.words + size_t(x / 64)] |= uint64_t(1) << (x % 64);
        }
    }
}

// The box of frame f's texels that are not fully transparent, plus a
// margin, within the part of the frame that the whole quad samples (inset
// by `in`). Transparent texels change nothing in the blend modes that
// trim, so drawing only the box draws the same picture from fewer
// fragments. Filtering reaches half a texel further. The margin keeps the
// pixels that rounding may add or drop along a side inside the frame on
// transparent texels, while a pixel spans at most kTrimMaxTexelsPerPixel
// texels. A side on the frame's edge is the quad's own edge through other
// corners: exactly the same line only while the quad is not turned (or
// turned by a quarter), otherwise rounding could shift it by a hair and
// tip pixels centred on it, so such boxes are drawn whole when turned.
// (A tighter eight-sided outline has fewer pixels, but as six triangles it
// costs the software rasteriser more than the two of a box.)
FrameBox BuildBox(const Image& img, int f, float in) {
    int x0 = img.fw, x1 = -1, y0 = img.fh, y1 = -1;
    for (int y = 0; y < img.fh; y++) {
        const uint8_t* row = img.pic.rgba.data() + (size_t(img.oy[size_t(f)] + y) * img.pic.width + img.ox[size_t(f)]) * 4;
        for (int x = 0; x < img.fw; x++) {
            if (row[size_t(x) * 4 + 3] == 0) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    }
    FrameBox box;
    if (x1 < 0) {
        box.kind = FrameBox::EMPTY;
        return box;
    }
    const float e = (img.pic.filtered ? 0.5f : 0.0f) + kTrimMargin;
    box.x0 = x0 - e;
    box.y0 = y0 - e;
    box.x1 = x1 + 1 + e;
    box.y1 = y1 + 1 + e;
    const bool inside = box.x0 > in && box.y0 > in && box.x1 < img.fw - in && box.y1 < img.fh - in;
    box.x0 = std::max(box.x0, in);
    box.y0 = std::max(box.y0, in);
    box.x1 = std::min(box.x1, img.fw - in);
    box.y1 = std::min(box.y1, img.fh - in);
    const bool whole = box.x0 == in && box.y0 == in && box.x1 == img.fw - in && box.y1 == img.fh - in;
    box.kind = inside ? FrameBox::INSIDE : whole ? FrameBox::WHOLE : FrameBox::EDGE;
    return box;
}

// Bits [from, from + 64) of a mask row, zero outside the row.
uint64_t RowBits(const uint64_t* row, int words, int from) {
    if (from <= -64 || from >= words * 64) return 0;
    int k = from >> 6;          // floor division, also for negative from
    int sh = from & 63;
    uint64_t lo = (k >= 0 && k < words) ? row[k] : 0;
    if (sh == 0) return lo;
    uint64_t hi = (k + 1 >= 0 && k + 1 < words) ? row[k + 1] : 0;
    return (lo >> sh) | (hi << (64 - sh));
}

}  // namespace

void ImagesShutdown() {
    g_images.resize(1);
    SetDrawingShortcuts(true);
}

}  // namespace platform

using namespace platform;

//----------------------------------------------------------------------------
// Loading
//----------------------------------------------------------------------------

int LoadImage(const std::string& path, int flags) {
    Pixmap pm;
    std::string bytes, why;
    if (!ReadFileBytes(path, bytes)) {
        why = "missing or unreadable";
    } else if (DecodePNG(bytes, pm, why)) {
        return LoadAnimImage(path, pm.width, pm.height, 0, 1, flags);
    }
    PlatformLog("Platform: image \"" + path + "\" could not be loaded (" + why + "); using a blank 1x1 image");
    return Add(Blank(1, 1, 1, flags));
}

// A strip of equal frames, counted left to right then top to bottom.
int LoadAnimImage(const std::string& path, int frameW, int frameH, int first, int count, int flags) {
    Pixmap pm;
    std::string bytes, why;
    if (!ReadFileBytes(path, bytes)) {
        why = "missing or unreadable";
    } else if (DecodePNG(bytes, pm, why)) {
        if (frameW <= 0 || frameH <= 0 || count <= 0 || first < 0) {
            why = "bad frame size or count";
        } else if (pm.width % frameW != 0 || pm.height % frameH != 0) {
            why = std::to_string(pm.width) + "x" + std::to_string(pm.height) + " is not a multiple of the frame size " +
                  std::to_string(frameW) + "x" + std::to_string(frameH);
        } else if (int64_t(first) + count > int64_t(pm.width / frameW) * (pm.height / frameH)) {
            why = "fewer than " + std::to_string(first + count) + " frames";
        } else {
            auto img = std::make_unique<Image>();
            img->fw = frameW;
            img->fh = frameH;
            img->flags = flags;
            int cols = pm.width / frameW;
            for (int f = first; f < first + count; f++) {
                img->ox.push_back((f % cols) * frameW);
                img->oy.push_back((f / cols) * frameH);
            }
            if (flags & IMG_MASKED) ApplyMask(pm.rgba);
            img->pic.width = pm.width;
            img->pic.height = pm.height;
            img->pic.filtered = (flags & IMG_FILTERED) != 0;
            img->pic.rgba = std::move(pm.rgba);
            return Add(std::move(img));
        }
    }
    PlatformLog("Platform: image \"" + path + "\" could not be loaded (" + why + "); using a blank image of " +
                std::to_string(std::max(1, count)) + " frame(s) of " + std::to_string(std::max(1, frameW)) + "x" +
                std::to_string(std::max(1, frameH)));
    return Add(Blank(frameW, frameH, count, flags));
}

int CreateImage(int w, int h, int frames, int flags) { return Add(Blank(w, h, frames, flags)); }

// Drops the image's pixels and texture.
void FreeImage(int image) {
    if (Get(image)) g_images[size_t(image)].reset();
}

// Images loaded or made and not freed.
int headless::LiveImages() {
    return int(std::count_if(g_images.begin(), g_images.end(), [](const auto& img) { return img != nullptr; }));
}

int ImageWidth(int image) {
    Image* img = Get(image);
    return img ? img->fw : 0;
}

int ImageHeight(int image) {
    Image* img = Get(image);
    return img ? img->fh : 0;
}

int ImageFrames(int image) {
    Image* img = Get(image);
    return img ? img->Frames() : 0;
}

//----------------------------------------------------------------------------
// Drawing
//----------------------------------------------------------------------------

void DrawImage(int image, float x, float y, int frame) {
    Image* img = Get(image);
    if (!img || frame < 0 || frame >= img->Frames()) return;
    if (g_headless) {
        headless::DrawCall c = NewCall(headless::OP_IMAGE, x, y, float(img->fw), float(img->fh));
        c.image = image;
        c.frame = frame;
        RecordDraw(std::move(c));
    }
    uint32_t tex = img->pic.Texture();
    if (!tex) return;
    const float W = float(img->pic.width), H = float(img->pic.height);
    const float fx = float(img->ox[size_t(frame)]), fy = float(img->oy[size_t(frame)]);
    const float hw = img->fw * 0.5f, hh = img->fh * 0.5f;
    // Filtering samples half a texel beyond the frame, which in a strip is
    // the neighbouring frame (a spike's floor row would show above the next
    // spike); keep the samples inside the frame.
    const float in = img->pic.filtered && img->Frames() > 1 ? 0.5f : 0.0f;
    // Multiplying (shade) darkens under transparent texels too, so only
    // the other modes may leave them out.
    if (g_shortcuts && g_draw.blend != BLEND_SHADE) {
        if (img->boxes.empty())
            for (int f = 0; f < img->Frames(); f++) img->boxes.push_back(BuildBox(*img, f, in));
        const FrameBox& box = img->boxes[size_t(frame)];
        if (box.kind == FrameBox::EMPTY) return;
        // Pixels per texel along each side of the frame on screen.
        const float px = std::fabs(g_draw.sx) * float(ScaleX()), py = std::fabs(g_draw.sy) * float(ScaleY());
        // Unturned: the sine or cosine is too small to move a corner by a bit.
        const bool square = std::fabs(g_draw.sinR) < 1e-12f || std::fabs(g_draw.cosR) < 1e-12f;
        const bool trim = box.kind == FrameBox::INSIDE || (box.kind == FrameBox::EDGE && square);
        if (trim && std::min(px, py) * kTrimMaxTexelsPerPixel >= 1 && img->fw > 2 * in && img->fh > 2 * in) {
            // Texel coordinates map onto the local corners -hw..hw as the
            // whole quad maps them; a side on the frame's edge keeps the
            // quad's own coordinate.
            const float kx = 2 * hw / (img->fw - 2 * in), ky = 2 * hh / (img->fh - 2 * in);
            auto local = [](float t, float from, float to, float half, float k) {
                return t == from ? -half : t == to ? half : -half + (t - from) * k;
            };
            EmitQuad(x, y, local(box.x0, in, img->fw - in, hw, kx), local(box.y0, in, img->fh - in, hh, ky),
                     local(box.x1, in, img->fw - in, hw, kx), local(box.y1, in, img->fh - in, hh, ky), tex,
                     (fx + box.x0) / W, (fy + box.y0) / H, (fx + box.x1) / W, (fy + box.y1) / H);
            return;
        }
    }
    EmitQuad(x, y, -hw, -hh, hw, hh, tex, (fx + in) / W, (fy + in) / H, (fx + img->fw - in) / W,
             (fy + img->fh - in) / H);
}

void SetDrawingShortcuts(bool on) {
    g_shortcuts = on;
    if (g_backend) g_backend->PremultiplyBlending(on);
}

// Pixel-exact: both frames are placed as DrawImage places them at the
// common scale (rotation ignored); two solid pixels collide when their
// scaled squares share a positive area (touching edges do not collide).
//
// At a common scale, frame 2's pixel grid is frame 1's grid moved by
// (dx, dy) pixels. Pixel (i2, j2) of frame 2 overlaps pixel (i1, j1) of
// frame 1 exactly when |i1 - i2 - dx| < 1 and |j1 - j2 - dy| < 1: one
// candidate column when dx is whole, two (floor and floor + 1) when not.
// So each row of frame 1 is ANDed with one or two shifted rows of frame 2,
// 64 pixels at a time.
bool ImagesOverlap(int image1, float x1, float y1, int frame1, int image2, float x2, float y2, int frame2) {
    Image* a = Get(image1);
    Image* b = Get(image2);
    if (!a || !b || frame1 < 0 || frame1 >= a->Frames() || frame2 < 0 || frame2 >= b->Frames()) return false;
    double sx = g_draw.sx, sy = g_draw.sy;
    if (sx == 0 || sy == 0 || std::isnan(sx) || std::isnan(sy)) return false;
    // A negative scale mirrors both frames about their handles; mirroring
    // the whole scene instead keeps the masks as they are.
    double cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
    if (sx < 0) { sx = -sx; cx1 = -cx1; cx2 = -cx2; }
    if (sy < 0) { sy = -sy; cy1 = -cy1; cy2 = -cy2; }
    // Top-left corners, then frame 2's offset in frame-1 pixels.
    double l1 = cx1 - a->fw * sx / 2, t1 = cy1 - a->fh * sy / 2;
    double l2 = cx2 - b->fw * sx / 2, t2 = cy2 - b->fh * sy / 2;
    double dx = (l2 - l1) / sx, dy = (t2 - t1) / sy;
    // Quick reject on the bounding boxes (strict, like the pixels).
    if (dx >= a->fw || dx <= -b->fw || dy >= a->fh || dy <= -b->fh) return false;
    auto split = [](double d, int& whole, bool& frac) {
        double f = std::floor(d);
        double r = d - f;
        const double eps = 1e-7;
        if (r < eps) { whole = int(f); frac = false; }
        else if (r > 1 - eps) { whole = int(f) + 1; frac = false; }
        else { whole = int(f); frac = true; }
    };
    int ix, iy;
    bool fx, fy;
    split(dx, ix, fx);
    split(dy, iy, fy);
    BuildMasks(*a);
    BuildMasks(*b);
    const uint64_t* ma = a->masks[size_t(frame1)].data();
    const uint64_t* mb = b->masks[size_t(frame2)].data();
    for (int j1 = 0; j1 < a->fh; j1++) {
        // Rows of frame 2 that meet row j1: j2 = j1 - iy, and j1 - iy - 1
        // when the vertical offset is fractional.
        for (int k = 0; k < (fy ? 2 : 1); k++) {
            int j2 = j1 - iy - k;
            if (j2 < 0 || j2 >= b->fh) continue;
            const uint64_t* rb = mb + size_t(j2) * b->words;
            const uint64_t* ra = ma + size_t(j1) * a->words;
            for (int w = 0; w < a->words; w++) {
                if (!ra[w]) continue;
                // Column i1 = 64 w + bit meets i2 = i1 - ix (and i1 - ix - 1).
                uint64_t bits = RowBits(rb, b->words, 64 * w - ix);
                if (fx) bits |= RowBits(rb, b->words, 64 * w - ix - 1);
                if (ra[w] & bits) return true;
            }
        }
    }
    return false;
}

//----------------------------------------------------------------------------
// Back buffer and PNG files
//----------------------------------------------------------------------------

namespace {

// Copies real pixels of the back or front buffer; anything outside reads black.
Pixmap GrabFrom(bool presented, int x, int y, int w, int h) {
    Pixmap pm;
    if (w <= 0 || h <= 0) return pm;
    pm.width = w;
    pm.height = h;
    pm.rgba.assign(size_t(w) * h * 4, 0);
    for (size_t i = 3; i < pm.rgba.size(); i += 4) pm.rgba[i] = 255;
    if (!WindowOpen()) return pm;
    int x0 = std::max(x, 0), y0 = std::max(y, 0);
    int x1 = std::min(x + w, DisplayWidth()), y1 = std::min(y + h, DisplayHeight());
    if (x1 <= x0 || y1 <= y0) return pm;
    std::vector<uint8_t> part(size_t(x1 - x0) * (y1 - y0) * 4);
    bool read = presented ? g_backend->ReadPresentedPixels(x0, y0, x1 - x0, y1 - y0, part.data())
                          : g_backend->ReadPixels(x0, y0, x1 - x0, y1 - y0, part.data());
    if (!read) return pm;
    for (int row = y0; row < y1; row++) {
        uint8_t* dst = pm.rgba.data() + (size_t(row - y) * w + (x0 - x)) * 4;
        const uint8_t* src = part.data() + size_t(row - y0) * (x1 - x0) * 4;
        std::copy(src, src + size_t(x1 - x0) * 4, dst);
        for (int i = 0; i < x1 - x0; i++) dst[i * 4 + 3] = 255;
    }
    return pm;
}

// Frame 0 of a new filtered image holding the grabbed pixels.
int ImageOfGrab(Pixmap pm, int w, int h) {
    auto img = Blank(std::max(1, w), std::max(1, h), 1, IMG_FILTERED);
    if (pm.width > 0) {
        img->pic.width = pm.width;
        img->pic.height = pm.height;
        img->pic.rgba = std::move(pm.rgba);
    }
    return Add(std::move(img));
}

}  // namespace

Pixmap GrabPixmap(int x, int y, int w, int h) { return GrabFrom(false, x, y, w, h); }

int GrabImage(int x, int y, int w, int h) { return ImageOfGrab(GrabFrom(false, x, y, w, h), w, h); }

void KeepPresentedPictures(bool on) {
    if (g_backend) g_backend->KeepPresented(on);
}

int GrabPresentedImage(int x, int y, int w, int h) { return ImageOfGrab(GrabFrom(true, x, y, w, h), w, h); }

bool SavePixmapPNG(const Pixmap& pm, const std::string& path, bool overwrite) {
    std::string bytes;
    if (!EncodePNG(pm, bytes)) return false;
    return overwrite ? WriteFileAtomic(path, bytes) : WriteNewFile(path, bytes);
}

bool LoadPixmapPNG(const std::string& path, Pixmap& out) {
    std::string bytes, why;
    out = Pixmap{};
    return ReadFileBytes(path, bytes) && DecodePNG(bytes, out, why);
}
