// lettering.h - words set in a shipped TrueType face (through FreeType) and
// the effects that turn them into logo lettering: gradient fill, outline,
// drop shadow and glow.
#pragma once
#include <string>

#include "canvas.h"

// The text as a white coverage mask, tight round the ink plus `pad` pixels.
// An empty canvas when the face cannot be read.
Canvas setText(const std::string& fontFile, const std::string& text, int pixelSize, float tracking, int pad);

struct LetterStyle {
    Col top, bottom;        // fill gradient over the lettering's height
    Col outline;            // solid edge round the letters
    float outlineWidth = 0;
    Col shadow;             // drop shadow, offset down and right
    float shadowOffset = 0;
    Col glow;               // soft halo beyond the outline
    float glowRadius = 0;
};

// Paints styled lettering from a mask made by setText.
Canvas styleText(const Canvas& mask, const LetterStyle& st);
