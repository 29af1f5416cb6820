// draw.cpp - the display, the virtual resolution, the drawing state and the
// primitives (clear, rectangle, line); also the lazy texture upload that
// images and fonts share, and the headless recording of draw calls.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/internal.h"

namespace platform {

//----------------------------------------------------------------------------
// Globals
//----------------------------------------------------------------------------

DrawState g_draw;
int g_displayGeneration = 0;

namespace {
bool g_open = false;
int g_realW = 0, g_realH = 0;
int g_virtW = 0, g_virtH = 0;       // 0 = same as the real size
bool g_pointerShown = true;
// Never destroyed: images and fonts unregister from their own static
// destructors, whose order against this file's is unknown.
std::unordered_set<Picture*>& Pictures() {
    static auto* pictures = new std::unordered_set<Picture*>;
    return *pictures;
}

// Headless records; the oldest whole frames go once this many calls pile up.
constexpr size_t kRecordCap = 200000;
std::vector<headless::DrawCall> g_drawCalls;
std::vector<headless::AudioOp> g_audioOps;

uint8_t ToByte(int v) { return uint8_t(std::clamp(v, 0, 255)); }
}  // namespace

bool WindowOpen() { return g_open && g_backend; }

double ScaleX() { return g_virtW > 0 && g_realW > 0 ? double(g_realW) / g_virtW : 1.0; }
double ScaleY() { return g_virtH > 0 && g_realH > 0 ? double(g_realH) / g_virtH : 1.0; }

//----------------------------------------------------------------------------
// Textures
//----------------------------------------------------------------------------

// Uploads the picture when its texture is missing or from an older window.
uint32_t Picture::Texture() {
    if (!WindowOpen() || width <= 0 || height <= 0) return 0;
    if (generation != g_displayGeneration || texture == 0) {
        texture = g_backend->CreateTexture(width, height, rgba.data(), filtered);
        generation = g_displayGeneration;
    }
    return texture;
}

void Picture::Release() {
    if (texture && generation == g_displayGeneration && WindowOpen()) g_backend->FreeTexture(texture);
    texture = 0;
    generation = -1;
}

void ForgetTextures() {
    for (Picture* p : Pictures()) {
        p->texture = 0;
        p->generation = -1;
    }
}

void RegisterPicture(Picture* p) { Pictures().insert(p); }
void UnregisterPicture(Picture* p) { Pictures().erase(p); }

//----------------------------------------------------------------------------
// Quads
//----------------------------------------------------------------------------

// Turns local corners by the rotation (clockwise on screen), scales them,
// moves them to the origin and into real pixels, and hands the quad over.
void EmitQuad(float ox, float oy, float lx0, float ly0, float lx1, float ly1,
              uint32_t texture, float u0, float v0, float u1, float v1) {
    const float kx = float(ScaleX()), ky = float(ScaleY());
    const float c = g_draw.cosR, s = g_draw.sinR;
    const float xs[4] = {lx0 * g_draw.sx, lx1 * g_draw.sx, lx1 * g_draw.sx, lx0 * g_draw.sx};
    const float ys[4] = {ly0 * g_draw.sy, ly0 * g_draw.sy, ly1 * g_draw.sy, ly1 * g_draw.sy};
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    Quad q;
    for (int i = 0; i < 4; i++) {
        float x = xs[i] * c - ys[i] * s;
        float y = xs[i] * s + ys[i] * c;
        q.v[i] = {(ox + x) * kx, (oy + y) * ky, us[i], vs[i]};
    }
    q.texture = texture;
    q.r = ToByte(g_draw.r);
    q.g = ToByte(g_draw.g);
    q.b = ToByte(g_draw.b);
    q.a = ToByte(int(std::lround(std::clamp(g_draw.alpha, 0.0f, 1.0f) * 255.0f)));
    q.blend = g_draw.blend;
    g_backend->DrawQuad(q);
}

//----------------------------------------------------------------------------
// Recording (headless)
//----------------------------------------------------------------------------

// Drops the oldest frames (up to a Flip) once the record grows too long.
template <typename T, typename IsBoundary>
static void TrimRecord(std::vector<T>& v, IsBoundary isBoundary) {
    if (v.size() < kRecordCap) return;
    size_t cut = v.size() / 2;
    while (cut < v.size() && !isBoundary(v[cut])) cut++;
    v.erase(v.begin(), v.begin() + std::min(v.size(), cut + 1));
}

void RecordDraw(headless::DrawCall&& call) {
    TrimRecord(g_drawCalls, [](const headless::DrawCall& c) { return c.op == headless::OP_FLIP; });
    bool cls = call.op == headless::OP_CLS;
    call.r = cls ? g_draw.clsR : g_draw.r;
    call.g = cls ? g_draw.clsG : g_draw.g;
    call.b = cls ? g_draw.clsB : g_draw.b;
    call.alpha = g_draw.alpha;
    call.rotation = g_draw.rotation;
    call.sx = g_draw.sx;
    call.sy = g_draw.sy;
    call.blend = g_draw.blend;
    call.time = headless::detail::PeekClock();
    if (call.op != headless::OP_TEXT) call.font = g_draw.font;
    g_drawCalls.push_back(std::move(call));
}

void RecordAudio(headless::AudioOp&& op) {
    TrimRecord(g_audioOps, [](const headless::AudioOp&) { return true; });
    g_audioOps.push_back(std::move(op));
}

void ResetRecords() {
    g_drawCalls.clear();
    g_audioOps.clear();
}

}  // namespace platform

namespace headless {
const std::vector<DrawCall>& DrawCalls() { return platform::g_drawCalls; }
void ClearDrawCalls() { platform::g_drawCalls.clear(); }
std::vector<std::string> TextsDrawn() {
    std::vector<std::string> out;
    for (const auto& c : platform::g_drawCalls)
        if (c.op == OP_TEXT) out.push_back(c.text);
    return out;
}
const std::vector<AudioOp>& AudioOps() { return platform::g_audioOps; }
void ClearAudioOps() { platform::g_audioOps.clear(); }
}  // namespace headless

using namespace platform;

//----------------------------------------------------------------------------
// Display
//----------------------------------------------------------------------------

std::vector<DisplayMode> DisplayModes() {
    if (!g_backend) PlatformInit();
    return g_backend->DisplayModes();
}

bool DisplayModeExists(int w, int h, int depth) {
    for (const DisplayMode& m : DisplayModes())
        if (m.width == w && m.height == h && m.depth == depth) return true;
    return false;
}

bool OpenDisplay(int w, int h, int depth, int hertz) {
    if (!g_backend) PlatformInit();
    if (g_open) CloseDisplay();
    if (w <= 0 || h <= 0) return false;
    g_displayGeneration++;
    if (!g_backend->OpenWindow(w, h, depth, hertz)) {
        PlatformLog("Platform: could not open a display of " + std::to_string(w) + "x" + std::to_string(h) +
                    (depth ? " at depth " + std::to_string(depth) : std::string(" (window)")));
        return false;
    }
    g_open = true;
    g_backend->RealSize(g_realW, g_realH);
    if (g_realW <= 0 || g_realH <= 0) {
        g_realW = w;
        g_realH = h;
    }
    g_backend->ShowPointer(g_pointerShown);
    return true;
}

void CloseDisplay() {
    if (!g_open) return;
    ForgetTextures();
    g_backend->CloseWindow();
    g_open = false;
    g_realW = g_realH = 0;
}

bool DisplayOpen() { return g_open; }
int DisplayWidth() { return g_realW; }
int DisplayHeight() { return g_realH; }

void SetWindowTitle(const std::string& title) {
    if (!g_backend) PlatformInit();
    g_backend->SetTitle(title);
}

void Flip(bool vsync) {
    if (g_headless) RecordDraw(NewCall(headless::OP_FLIP));
    if (g_backend) g_backend->Present(vsync);
    TakeInputSnapshot();
}

void FlushDrawing() {
    if (g_headless) RecordDraw(NewCall(headless::OP_FLUSH));
    if (WindowOpen()) g_backend->FlushDrawing();
}

void SetVirtualResolution(int w, int h) {
    g_virtW = std::max(0, w);
    g_virtH = std::max(0, h);
}
int VirtualWidth() { return g_virtW > 0 ? g_virtW : g_realW; }
int VirtualHeight() { return g_virtH > 0 ? g_virtH : g_realH; }

void ShowPointer() {
    g_pointerShown = true;
    if (g_backend) g_backend->ShowPointer(true);
}

void HidePointer() {
    g_pointerShown = false;
    if (g_backend) g_backend->ShowPointer(false);
}

void MovePointer(int vx, int vy) {
    if (!WindowOpen()) return;
    g_backend->MovePointer(int(std::lround(vx * ScaleX())), int(std::lround(vy * ScaleY())));
}

//----------------------------------------------------------------------------
// Drawing state
//----------------------------------------------------------------------------

void SetColor(int r, int g, int b) {
    g_draw.r = std::clamp(r, 0, 255);
    g_draw.g = std::clamp(g, 0, 255);
    g_draw.b = std::clamp(b, 0, 255);
}

void GetColor(int& r, int& g, int& b) {
    r = g_draw.r;
    g = g_draw.g;
    b = g_draw.b;
}

void SetAlpha(float a) { g_draw.alpha = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }
float GetAlpha() { return g_draw.alpha; }

void SetBlend(int mode) {
    if (mode >= BLEND_SOLID && mode <= BLEND_LIGHT) g_draw.blend = mode;
}
int GetBlend() { return g_draw.blend; }

// Most calls repeat the angle already set (0 above all), and those keep the
// sine and cosine they have. Whole turns come off first, exactly, so that a
// large angle keeps its precision in single floats.
void SetRotation(float degrees) {
    if (degrees == g_draw.rotation) return;
    g_draw.rotation = degrees;
    float turn = std::fmod(degrees, 360.0f);
    // Quarter turns get exact values: single-precision sines leave a tilt of
    // 4e-8 there, enough to cost a quarter-turned sprite its trimmed quad.
    if (std::fmod(turn, 90.0f) == 0.0f) {
        static const float quarterSin[4] = {0, 1, 0, -1}, quarterCos[4] = {1, 0, -1, 0};
        int q = (int(turn / 90.0f) % 4 + 4) % 4;
        g_draw.sinR = quarterSin[q];
        g_draw.cosR = quarterCos[q];
        return;
    }
    ::sincosf(turn * (3.14159265358979f / 180.0f), &g_draw.sinR, &g_draw.cosR);
}
float GetRotation() { return g_draw.rotation; }

void SetScale(float sx, float sy) {
    g_draw.sx = sx;
    g_draw.sy = sy;
}

void GetScale(float& sx, float& sy) {
    sx = g_draw.sx;
    sy = g_draw.sy;
}

void SetClsColor(int r, int g, int b) {
    g_draw.clsR = std::clamp(r, 0, 255);
    g_draw.clsG = std::clamp(g, 0, 255);
    g_draw.clsB = std::clamp(b, 0, 255);
}

//----------------------------------------------------------------------------
// Primitives
//----------------------------------------------------------------------------

void Cls() {
    if (g_headless) RecordDraw(NewCall(headless::OP_CLS));
    if (WindowOpen()) g_backend->Clear(g_draw.clsR, g_draw.clsG, g_draw.clsB);
}

// A filled rectangle, scaled and turned about its top-left corner.
void DrawRect(float x, float y, float w, float h) {
    if (g_headless) RecordDraw(NewCall(headless::OP_RECT, x, y, w, h));
    if (!WindowOpen()) return;
    EmitQuad(x, y, 0, 0, w, h, 0, 0, 0, 0, 0);
}

// A line one real pixel thick; scale and rotation act about its first point.
void DrawLine(float x1, float y1, float x2, float y2) {
    if (g_headless) RecordDraw(NewCall(headless::OP_LINE, x1, y1, x2, y2));
    if (!WindowOpen()) return;
    // The local direction after scale and rotation, in real pixels.
    const float kx = float(ScaleX()), ky = float(ScaleY());
    float dx = (x2 - x1) * g_draw.sx, dy = (y2 - y1) * g_draw.sy;
    float rx = (dx * g_draw.cosR - dy * g_draw.sinR) * kx;
    float ry = (dx * g_draw.sinR + dy * g_draw.cosR) * ky;
    float len = std::sqrt(rx * rx + ry * ry);
    float nx = 0, ny = 0.5f;    // half a pixel across the line
    if (len > 0) {
        nx = -ry / len * 0.5f;
        ny = rx / len * 0.5f;
    }
    float ax = x1 * kx, ay = y1 * ky;
    Quad q;
    q.v[0] = {ax + nx, ay + ny, 0, 0};
    q.v[1] = {ax + rx + nx, ay + ry + ny, 0, 0};
    q.v[2] = {ax + rx - nx, ay + ry - ny, 0, 0};
    q.v[3] = {ax - nx, ay - ny, 0, 0};
    if (len == 0) {     // a dot: one pixel
        q.v[0] = {ax, ay, 0, 0};
        q.v[1] = {ax + 1, ay, 0, 0};
        q.v[2] = {ax + 1, ay + 1, 0, 0};
        q.v[3] = {ax, ay + 1, 0, 0};
    }
    q.texture = 0;
    q.r = ToByte(g_draw.r);
    q.g = ToByte(g_draw.g);
    q.b = ToByte(g_draw.b);
    q.a = ToByte(int(std::lround(g_draw.alpha * 255.0f)));
    q.blend = g_draw.blend;
    g_backend->DrawQuad(q);
}
