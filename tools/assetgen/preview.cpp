// preview.cpp - contact sheets for looking at the art: game scenes composed
// the way the game draws them (grey-tinted rows at scale 2, spikes on their
// levels, the ball and its trail, an award star), the title screen's logo
// placement, and the icon and badge sheets enlarged. Written only on request
// (assetgen <Files> --preview <folder>), never during the build.
#include "assets.h"

#include <cstdio>

namespace {
// Bilinear sample of a canvas (clamped at the edges).
Col sample(const Canvas& c, float x, float y) {
    x -= 0.5f;
    y -= 0.5f;
    int x0 = int(std::floor(x)), y0 = int(std::floor(y));
    float fx = x - x0, fy = y - y0;
    auto px = [&](int xx, int yy) { return c.at(std::clamp(xx, 0, c.w - 1), std::clamp(yy, 0, c.h - 1)); };
    Col a = px(x0, y0), b = px(x0 + 1, y0), d = px(x0, y0 + 1), e = px(x0 + 1, y0 + 1);
    // Premultiply so clear pixels do not darken edges.
    auto pm = [](Col q) { return Col{q.r * q.a, q.g * q.a, q.b * q.a, q.a}; };
    Col top = mix(pm(a), pm(b), fx), bot = mix(pm(d), pm(e), fx), m = mix(top, bot, fy);
    if (m.a > 0) m = {m.r / m.a, m.g / m.a, m.b / m.a, m.a};
    return m;
}

// Draws src with its top-left corner at (x, y), scaled, tinted and faded like the game's drawimg.
void draw(Canvas& dst, const Canvas& src, float x, float y, float scale, Col tint, float alpha) {
    int w = int(src.w * scale), h = int(src.h * scale);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            int dx = int(x) + i, dy = int(y) + j;
            if (!dst.inside(dx, dy)) continue;
            Col s = sample(src, (i + 0.5f) / scale, (j + 0.5f) / scale);
            s = {s.r * tint.r, s.g * tint.g, s.b * tint.b, s.a * alpha};
            dst.blend(dx, dy, s, 1);
        }
}

// Frame k of a list.
const Canvas& frame(const std::vector<Canvas>& v, int k) { return v[k]; }

// One game picture in scenery set `set`, 1280 x 960 as the game draws it.
Canvas gameScene(int set, const std::vector<Canvas>& bg, const std::vector<Canvas>& floor,
                 const std::vector<Canvas>& balls, const std::vector<Canvas>& spikes, const Canvas& star,
                 const Canvas& bullet, const Canvas& baby) {
    Canvas out(1280, 960);
    for (Col& p : out.px) p = {0, 0, 0, 1};
    const float G = 720, scroll = 1234;
    for (int j = 0; j <= int(G / 32); ++j) {
        float c = (100 + 5 * j) / 255.0f;
        float m = std::fmod(scroll * j * 0.025f, 1280.0f);
        for (int k = 0; k < 3; ++k)
            draw(out, frame(bg, 4 * set + j % 4), k * 1280 - m, 32 * j, 2, {c, c, c, 1}, 1);
    }
    for (int j = -2; j <= 8; ++j) {
        float c = (255 - 22 * (j + 3)) / 255.0f;
        float m = std::fmod(scroll * (j + 25) * 0.04f, 1280.0f);
        for (int k = 0; k < 3; ++k)
            draw(out, frame(floor, 4 * set + std::abs(j) % 4), k * 1280 - m, 32 * j + G, 2, {c, c, c, 1}, 1);
    }
    // Ball trail and ball part way up a bounce.
    for (int t = 8; t >= 1; --t) {
        float phase = 60 - t * 6 * 2.5f;
        float y = G - 128 - std::fabs(std::sin(phase * Pi / 180) * 464);
        draw(out, frame(balls, set * 10 + (t * 3) % 10), 120 - t * 36, y, 2, {1, 1, 1, 1}, (8 - t) / 8.0f * 0.9f);
    }
    draw(out, frame(balls, set * 10), 120, G - 128 - std::sin(60 * Pi / 180) * 464, 2, {1, 1, 1, 1}, 1);
    // Spikes: levels 1..9 across the course, as a fixed spike of each level stands.
    for (int level = 1; level <= 9; ++level) {
        float x = 300 + (level - 1) * 110, y = G - 128 - (level - 1) * 58;
        draw(out, frame(spikes, set * 10 + level - 1), x, y, 2, {1, 1, 1, 1}, 1);
    }
    // An award star, its additive glow copy approximated by a faint larger copy, shots and sparks.
    draw(out, star, 640 - 128 * 1.3f * 0.75f, 384 - 128 * 1.3f * 0.75f, 0.75f * 1.3f, {0.6f, 0.3f, 0.6f, 1}, 0.5f);
    draw(out, star, 640 - 96, 384 - 96, 0.75f, {0.5f, 0.25f, 0.5f, 1}, 1);
    for (int k = 0; k < 3; ++k) draw(out, bullet, 260 + 60 * k, 500, 2, {1, 0.1f, 0.1f, 1}, 0.6f);
    for (int k = 0; k < 12; ++k)
        draw(out, baby, 500 + 31 * k, 640 - 9 * (k % 5), 1, {0.25f * (k % 4 + 1), 1, 0.5f, 1}, 0.6f);
    return out;
}

// The title screen's logo placement at rest: panel at the right, hints top left.
Canvas titleScene(const Canvas& logo, int vw, int vh, int panelW) {
    Canvas out(vw, vh);
    for (int y = 0; y < vh; ++y)
        for (int x = 0; x < vw; ++x) out.at(x, y) = {0.05f, 0.1f + 0.1f * ((x + y) / 64 % 2), 0.45f, 1};
    Canvas panel(panelW, vh - 10);
    for (Col& p : panel.px) p = {0, 0, 0, 0.5f};
    out.over(panel, vw - panelW - 5, 5);
    Canvas hints(260, 100);
    for (Col& p : hints.px) p = {1, 1, 0, 0.3f};
    out.over(hints, 4, 4);
    Canvas prompt(420, 40);
    for (Col& p : prompt.px) p = {1, 1, 1, 0.3f};
    out.over(prompt, (vw - panelW) / 2 - 210, vh / 2 - 20);
    draw(out, logo, (vw - panelW) / 2 - logo.w / 2, vh / 2 - logo.h, 1, {1, 1, 1, 1}, 1);
    return out;
}

// A sheet enlarged over a checker background, so clear pixels are visible.
Canvas enlarged(const Canvas& src, int scale) {
    Canvas out(src.w * scale, src.h * scale);
    for (int y = 0; y < out.h; ++y)
        for (int x = 0; x < out.w; ++x) {
            float g = ((x / 8 + y / 8) % 2) ? 0.35f : 0.25f;
            out.at(x, y) = {g, g, g, 1};
            out.blend(x, y, src.at(x / scale, y / scale), 1);
        }
    return out;
}

// Writes one preview image and says where.
void save(const std::string& dir, const char* name, const Canvas& c) {
    std::string path = dir + "/" + name;
    if (writePng(path, c)) std::printf("preview: %s\n", path.c_str());
}
}  // namespace

// Writes the contact sheets into `dir`.
void writePreview(const std::string& dir, const std::string& commonDir) {
    auto bg = backdropRows(), floor = floorRows(), balls = ballFrames(), spikes = spikeFrames();
    Canvas star = starImage(), bullet = bulletImage(), baby = babystarImage();
    // Every set's scene at full size, and all ten at a third of it on one sheet.
    Canvas journey(2 * 427, 5 * 320);
    for (int set = 0; set < 10; ++set) {
        char name[32];
        std::snprintf(name, sizeof name, "scene%d.png", set);
        Canvas scene = gameScene(set, bg, floor, balls, spikes, star, bullet, baby);
        save(dir, name, scene);
        draw(journey, scene, (set / 5) * 427, (set % 5) * 320, 1 / 3.0f, {1, 1, 1, 1}, 1);
    }
    save(dir, "journey.png", journey);
    Canvas logo = gameLogo(commonDir);
    save(dir, "title_1280x960.png", titleScene(logo, 1280, 960, 415));
    save(dir, "title_1600x900.png", titleScene(logo, 1600, 900, 335));
    save(dir, "balls.png", enlarged(sheet(balls, 10), 2));
    save(dir, "spikes.png", enlarged(sheet(spikes, 10), 2));
    save(dir, "icons.png", enlarged(sheet(iconFrames(), 8), 6));
    save(dir, "badges.png", enlarged(sheet(badgeFrames(), 4), 2));
    Canvas logos(560, 300);
    for (Col& p : logos.px) p = {0.1f, 0.15f, 0.4f, 1};
    logos.over(frameworkLogo(commonDir), 10, 10);
    logos.over(siteLogo(commonDir), 290, 160);
    logos.over(star, 290, 0);
    save(dir, "logos.png", logos);
}
