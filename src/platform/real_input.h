// real_input.h - SDL events turned into the common layer's input state.
#pragma once

#include <vector>

#include "platform/backend.h"

namespace realinput {

// Opens the game controllers present now (up to four).
void Open();
// Closes every controller.
void Close();
// Handles every pending SDL event and refreshes the held state.
void Pump(platform::InputState& input);
// Copies the open controllers' present state into the input state.
void ReadJoysticks(platform::InputState& input);
// For tests: plugs in a software controller (6 axes, 16 buttons, a hat)
// with this name, as if it had been there before the start; true when it
// could. One at a time.
bool AttachVirtualPad(const char* name);
// For tests: presses or releases a button of that controller.
void PressVirtualPadButton(int button, bool down);
// For tests: moves an axis (0..5 = X, Y, Z, U, V, R) of it to -1..1.
void MoveVirtualPadAxis(int axis, float value);
// For tests: unplugs it again.
void DetachVirtualPad();
// The Windows virtual-key code of an SDL key (keycode, scancode); 0 if none.
int VirtualKey(int sdlKeycode, int sdlScancode);
// Appends the Latin-1 characters (32..255) of UTF-8 text; others are dropped.
void AppendLatin1(const char* utf8, std::vector<int>& out);
// SDL's hat bits (1 up, 2 right, 4 down, 8 left) as a fraction of a turn
// clockwise from up; -1 when centred.
float HatTurn(int hat);
// An axis reading of SDL (-32768..32767) as -1..1.
float AxisValue(int raw);

}  // namespace realinput
