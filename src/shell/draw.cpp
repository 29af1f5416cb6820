// draw.cpp - the small drawing vocabulary every screen uses.
//
// Thin setters over the platform's one drawing state, the two budgeted image
// calls that also obey frameskip, the start-of-frame clear and the animated
// backdrop of diagonal bands.
#include <cmath>

#include "shell/shell.h"

namespace {

// Frameskip leaves every second frame undrawn; budgeted images respect it.
bool FrameIsDrawn() { return Options[7] == 0 || (Options[7] == 1 && SkipDraw == 0); }

// Takes one image from the kind's budget; false when it is spent.
bool TakeBudget(int kind) {
    if (kind < 0 || kind >= 20 || DrawCount[kind] >= DrawMax[kind]) return false;
    DrawCount[kind]++;
    return true;
}

// Draws a frame so its unrotated top-left corner lands on x, y at scale sx, sy.
void DrawAtCorner(int image, int placeAs, int x, int y, int frame, float sx, float sy) {
    DrawImage(image, x + ImageWidth(placeAs) * sx / 2, y + ImageHeight(placeAs) * sy / 2, frame);
}

}  // namespace

// Draws text with its top-left corner at the aligned point (1 centre, 2 right/bottom).
int Text(int x, int y, const std::string& text, int alignH, int alignV) {
    if (alignH == 1) x -= TextWidth(text) / 2;
    else if (alignH == 2) x -= TextWidth(text);
    if (alignV == 1) y -= TextHeight(text) / 2;
    else if (alignV == 2) y -= TextHeight(text);
    DrawText(text, float(x), float(y));
    return 0;
}

// Sets the drawing scale; an omitted sy repeats sx.
int SetSize(float sx, float sy) {
    SetScale(sx, sy == OmittedY ? sx : sy);
    return 0;
}

// Degrees, clockwise on screen.
int SetRot(float angle) {
    SetRotation(angle);
    return 0;
}

// No rotation, scale 1, opaque white, alpha blending.
int ResetDraw() {
    SetRotation(0);
    SetScale(1, 1);
    SetColor(255, 255, 255);
    SetAlpha(1);
    Blend(1);
    return 0;
}

// 0 solid, 1 alpha, 2 shade, 3 light; anything else is ignored.
int Blend(int kind) {
    if (kind >= 0 && kind <= 3) SetBlend(kind);
    return 0;
}

// Clamped colour, and the alpha too unless it was left out.
int SetCol(float r, float g, float b, float a) {
    SetColor(int(LimitF(r, 0, 255)), int(LimitF(g, 0, 255)), int(LimitF(b, 0, 255)));
    if (a != OmittedAlpha) SetAlpha(LimitF(a, 0, 1));
    return 0;
}

// One image frame placed by its top-left corner, under frameskip and the kind's budget.
int drawimg(int image, int x, int y, int frame, int kind) {
    if (!FrameIsDrawn()) return 0;
    float sx, sy;
    GetScale(sx, sy);
    if (!TakeBudget(kind)) return 0;
    DrawAtCorner(image, image, x, y, frame, sx, sy);
    return 0;
}

// The image (budget 1) plus an additive, scaled, faded copy (budget 2) on the same centre.
int GlowImg(int image, int x, int y, int frame, int glowImage, float glowScale, float glowAlpha) {
    if (!FrameIsDrawn()) return 0;
    float sx, sy;
    GetScale(sx, sy);
    float a = GetAlpha();
    int blend = GetBlend();
    if (TakeBudget(1)) DrawAtCorner(image, image, x, y, frame, sx, sy);
    SetScale(sx * glowScale, sy * glowScale);
    SetAlpha(a * glowAlpha);
    Blend(3);
    if (TakeBudget(2)) DrawAtCorner(glowImage ? glowImage : image, image, x, y, frame, sx, sy);
    SetScale(sx, sy);
    SetAlpha(a);
    SetBlend(blend);
    return 0;
}

// The settings overlay's name for GlowImg.
int GlowImage(int image, int x, int y, int frame, int glowImage, float glowScale, float glowAlpha) {
    return GlowImg(image, x, y, frame, glowImage, glowScale, glowAlpha);
}

// Starts a frame: clears when asked and zeroes the budget counts.
int CLS3d(int clear) {
    if (clear == 1) Cls();
    for (int k = 1; k <= 10; k++) DrawCount[k] = 0;
    return 0;
}

// Eases one tint channel a sixteenth of the way to its target.
static void EaseTint(float& grad, float aim) {
    grad = grad - (grad - aim) / 16;
}

// Lands a channel exactly on its target once it is within 0.005.
static void SnapTint(float& grad, float aim) {
    if (std::abs(grad - aim) < 0.005f) grad = aim;
}

// The backdrop: brighter and brighter bands rising to the right, tinted.
int AddGradient() {
    ResetDraw();
    EaseTint(GradR, AimGradR);
    EaseTint(GradG, AimGradG);
    EaseTint(GradB, AimGradB);
    SnapTint(GradR, AimGradR);
    SnapTint(GradG, AimGradG);
    SnapTint(GradB, AimGradB);
    int brightness = 25;
    SetRot(-45);
    for (int y = 0; y <= VScrh; y += 10) {
        brightness++;
        SetCol(brightness * GradR, brightness * GradG, brightness * GradB);
        DrawRect(-100, float(3 * y), float(VScrw + 1800), 30);
    }
    ResetDraw();
    return 0;
}

// v held within lo..hi; lo wins when the two cross.
int Limit(int v, int lo, int hi) {
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}

// Limit for reals.
float LimitF(float v, float lo, float hi) {
    if (v > hi) v = hi;
    if (v < lo) v = lo;
    return v;
}
