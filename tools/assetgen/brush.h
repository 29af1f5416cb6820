// brush.h - small soft marks (ellipses, glowing dots, thin strokes) for
// textures and sprites. On a canvas that tiles (tilesX) every mark wraps
// round the left and right edges, so a scrolling row shows no seam.
#pragma once
#include "canvas.h"

// A filled ellipse turned by `angle` radians; `soft` is the edge width in pixels.
void ellipse(Canvas& c, float cx, float cy, float rx, float ry, float angle, Col col, float soft = 1);
// A dot of light with a gaussian falloff (adds light, raises alpha).
void spark(Canvas& c, float cx, float cy, float radius, Col col, float strength = 1);
// A round-capped stroke.
void stroke(Canvas& c, float ax, float ay, float bx, float by, float width, Col col);
