// settings.h - the settings overlay that slides down on Tab.
//
// Window mode, resolution, frameskip and "Apply" on the left, every
// player's bindings in the middle, the audio driver, the volumes and the
// controller list on the right. Immediate mode: the frame routine calls
// Option once per frame and it draws and handles the panel in that call.
#pragma once

#include <string>

// Once per frame from the frame routine, after the screen's own drawing.
int Option();

// An icon button that cycles Options[slot] through its labels; x, y are
// relative to the panel. 1 while hovered.
int OptionButton(int slot, int x, int y, int iconBase, std::string label1, std::string label2,
                 std::string label3, std::string label4, std::string label5, std::string label6);
// A 0..100 slider dragged with mouse button 1; x, y on screen. The new value.
int OptionSlider(int value, int x, int y, const std::string& label);
// The 48 x 48 binding button of KeyV[entry]; rebinds while hovered on an open panel.
int ControlButton(int entry, int x, int y);
