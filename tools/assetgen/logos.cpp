// logos.cpp - the game's title logo (Files/088/logo.png), the framework's
// logo and the community site's logo (Files/Common/). Lettering uses the
// faces shipped in Common/, so the logos match the game's own text.
#include "assets.h"
#include "brush.h"
#include "lettering.h"

namespace {
// Composites src centred horizontally at y.
void centre(Canvas& dst, const Canvas& src, int y) { dst.over(src, (dst.w - src.w) / 2, y); }

// A small glossy ball, as the game's ball is lit.
void glossyBall(Canvas& c, float cx, float cy, float r, Col base) {
    fill(c, [=](float x, float y) { return sdCircle(x, y, cx, cy, r + 3); }, hex(0x10183A));
    fill(c, [=](float x, float y) { return sdCircle(x, y, cx, cy, r); }, [=](float x, float y) {
        float nx = (x - cx) / r, ny = (y - cy) / r;
        float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
        float diff = std::max(0.0f, -0.45f * nx - 0.6f * ny + 0.66f * nz);
        return mix(shade(base, 0.4f + 0.8f * diff), hex(0xFFFFFF), std::pow(diff, 14.0f));
    });
}
}  // namespace

// "Zezoz Quorvane" as a two-line wordmark, 720 x 300. At rest on the title
// screen its lower edge sits on the screen's middle line, under the start
// prompt, so the bottom rows hold only glow.
Canvas gameLogo(const std::string& commonDir) {
    Canvas logo(720, 300);
    const std::string face = commonDir + "/" + DisplayFontFile;
    LetterStyle big{hex(0xFFF27A), hex(0xFF7A1A), hex(0x14183C), 7, hex(0x000000, 0.55f), 8, hex(0xFFB040, 0.5f), 14};
    LetterStyle small{hex(0xB8FFFF), hex(0x2A8CFF), hex(0x14183C), 6, hex(0x000000, 0.55f), 6, hex(0x60D0FF, 0.45f), 12};
    Canvas top = styleText(setText(face, "Zezoz", 150, 4, 26), big);
    Canvas bottom = styleText(setText(face, "Quorvane", 84, 3, 22), small);
    if (top.w && bottom.w) {
        centre(logo, bottom, 150);
        centre(logo, top, 0);
    }
    // The ball of the game, mid-bounce over the word, and its little arc.
    for (int i = 0; i < 5; ++i)
        spark(logo, 560 + i * 14.0f, 40 + (i - 2) * (i - 2) * 4.0f, 3.5f, hex(0xFFE0A0), 0.35f + 0.1f * i);
    glossyBall(logo, 640, 46, 20, hex(0xE8402E));
    return logo;
}

// The framework's logo: an emblem and its name, 256 x 128.
Canvas frameworkLogo(const std::string& commonDir) {
    Canvas c(256, 128);
    fill(c, [](float x, float y) { return sdBox(x, y, 128, 64, 122, 58, 18); }, [](float, float y) {
        return mix(hex(0x2A3A8A), hex(0x10163A), y / 128);
    });
    fill(c, [](float x, float y) { return std::fabs(sdBox(x, y, 128, 64, 118, 54, 15)) - 1.5f; }, hex(0x8AB0FF, 0.8f));
    // Emblem: a ring with three orbiting dots.
    fill(c, [](float x, float y) { return std::fabs(sdCircle(x, y, 48, 64, 24)) - 4; }, hex(0x7FE0FF));
    for (int i = 0; i < 3; ++i) {
        float a = -Pi / 2 + i * 2 * Pi / 3;
        fill(c, [=](float x, float y) { return sdCircle(x, y, 48 + 24 * std::cos(a), 64 + 24 * std::sin(a), 8); },
             i == 0 ? hex(0xFFD040) : hex(0xFFFFFF));
    }
    LetterStyle name{hex(0xFFFFFF), hex(0xB8D0FF), hex(0x0A0E28), 2, hex(0x000000, 0.4f), 2, hex(0x000000, 0), 0};
    Canvas title = styleText(setText(commonDir + "/" + SubFontFile, "TOBRENN", 28, 1, 4), name);
    Canvas sub = styleText(setText(commonDir + "/" + LargeFontFile, "FRAMEWORK", 16, 3, 3), name);
    // Both lines centred in the space right of the emblem.
    c.over(title, 164 - title.w / 2, 36);
    c.over(sub, 164 - sub.w / 2, 76);
    return c;
}

// The community site's logo: the name on a rounded tag with a swoosh, 256 x 128.
Canvas siteLogo(const std::string& commonDir) {
    Canvas c(256, 128);
    fill(c, [](float x, float y) { return std::fabs(sdCircle(x, y, 128, 150, 110)) - 5; }, [](float x, float) {
        return withAlpha(mix(hex(0x3AE0A0), hex(0x20A0FF), x / 256), 0.85f);
    });
    LetterStyle name{hex(0xC8FFB0), hex(0x2AC070), hex(0x0A2418), 4, hex(0x000000, 0.5f), 4, hex(0x80FFC0, 0.35f), 8};
    Canvas word = styleText(setText(commonDir + "/" + DisplayFontFile, "Brackwell", 46, 1, 14), name);
    centre(c, word, 14);
    LetterStyle tag{hex(0xFFFFFF), hex(0xD0F0FF), hex(0x0A2418), 2, hex(0x000000, 0), 0, hex(0x000000, 0), 0};
    Canvas sub = styleText(setText(commonDir + "/" + LargeFontFile, "ARCADE COMMUNITY", 14, 2, 3), tag);
    centre(c, sub, 84);
    return c;
}
