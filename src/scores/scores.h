// scores.h - score history: the scrambler, the score file and the charts.
#pragma once

#include <string>

#include "shell/shell.h"

extern std::string GameUniqueKey;       // derived at start-up
extern std::string RegKey, GameKey;     // account key and key phrase (settings)
extern Scores ThisIsHigh;               // best local record of the shown mode
extern int fscroll, HoldMe;             // chart scroll and held entry

void GetUniqueKey();
std::string Scramble(const std::string& text, const std::string& key = "");
std::string Unscramble(const std::string& text, const std::string& key = "");
int LoadScores();
int SaveScores();
int Graph(int x, int w, int mode, int level, int flags, int draw);
int AltGraph(int x, int w, int mode, int level, int flags, int draw);
