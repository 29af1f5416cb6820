// numbers.h - the floor under the spike numbers. The game writes each
// spike's number in black, at twice its size, just under the floor line,
// over the two floor rows below it; those rows are lightened there as far
// as the numbers need to read.
#pragma once
#include <functional>

#include "canvas.h"

// Frame f of a set's floor with the stretches of its lines under the
// numbers that are darker than `level` (a brightness 0..1) lightened most
// of the way up to it, by light added to every channel alike, so the grain
// and the marks of the row stay as they were; below the digits the lift
// fades out. The edge lines, and the frames no number reaches, stay as they are.
Canvas liftedForNumbers(const Canvas& row, int frame, float level);
// The least level with which frame f, as `paint(level)` paints it, gives
// every digit at least 3:1 against the floor under it (0 when the frame
// does already, or lies under no number).
float numberLevel(int frame, const std::function<Canvas(float)>& paint);
