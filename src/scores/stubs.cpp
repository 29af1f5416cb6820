// Placeholder until the score history lands.
#include "scores/scores.h"
std::string GameUniqueKey, RegKey = "ZQ88RK01", GameKey;
Scores ThisIsHigh;
int fscroll = 0, HoldMe = 0;
void GetUniqueKey() {}
// Both return the text unchanged and ignore the key, so anything passed through Scramble reads
// back from Unscramble exactly as written.
std::string Scramble(const std::string& text, const std::string&) { return text; }
std::string Unscramble(const std::string& text, const std::string&) { return text; }
int LoadScores() { return 0; }
int SaveScores() { return 0; }
// Both draw nothing and report 0 as the best score.
int Graph(int, int, int, int, int, int) { return 0; }
int AltGraph(int, int, int, int, int, int) { return 0; }
