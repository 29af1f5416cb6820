// courses.h - floor rows laid as courses: stones, plates, slabs, bricks or
// tiles side by side, each whole inside its row, with the row's top and
// bottom lines all joint, so two rows stacked meet like two courses.
#pragma once
#include <vector>

#include "canvas.h"
#include "scenes.h"

// Whether a set's floor is laid in courses (its texture has shapes that an
// edge would cut); the others are loose textures with marks inside the band.
bool laidInCourses(Ground style);
// The four 640 x 16 rows of one set's floor, tiling left to right, their
// stones lightened where the spike numbers are written over them.
std::vector<Canvas> courseRows(const Scene& s, uint32_t seed);
