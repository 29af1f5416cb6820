// bench_table.h - the headless game table that the gameplay benchmarks play
// on: a 1280 x 960 display, player 1's go and fire controls, full volumes,
// budgets as a fast machine leaves them after the engine test, and silent
// game effects so their cues cost what they cost in a game.
#pragma once

#include "platform/headless.h"
#include "play/game_local.h"

inline void OpenBenchTable() {
    headless::UseHeadless();
    PlatformInit();
    OpenDisplay(1280, 960, 0, 60);
    SetVirtualResolution(1280, 960);
    MyScrw = VScrw = 1280;
    MyScrh = VScrh = 960;
    DrawMax[1] = 8000, DrawMax[2] = 8000, DrawMax[3] = 4000;
    KeyV[5] = 39, KeyV[10] = 90;
    Options[11] = 100, Options[12] = 100;
    for (int n = 2; n <= 10; n++) sfx[n] = LoadSound("bench-silent.wav");
}
