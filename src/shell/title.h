// title.h - the title screen's state and one frame of it, for the program
// body and the tests that step it frame by frame.
#pragma once

// Everything the title loop keeps between frames; all zero on entry.
struct TitleState {
    int TitleTab = 0;       // 0 "1.Hiscore", 1 "2.Online", 2 "3.About"
    int PanelSlide = 0;     // 0..32; the panel, prompt, logo and modes slide in
    int PanelW = 0;         // worked out every frame
    int PanelX = 0;
    int ClickLatch = 0;     // a tab or mode was chosen; cleared when all let go
    int StartHeld = 0;      // the previous scan saw a start control
    int KeyLatch = 0;       // start controls must be released first
    int EscLatch = 0;       // Esc must be released first (after a game)
};

// One title frame, ending with the frame routine; true when Esc asked to
// leave the program.
bool TitleFrame(TitleState& title);

// Runs one whole game; the title calls the game through this so tests can
// watch starts without playing.
extern int (*TitlePlayGame)();
