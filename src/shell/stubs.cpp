// Temporary definitions for shell routines whose owners have not landed yet.
// Each owner deletes its block when the real routine lands; the file goes
// when it is empty.
#include "shell/shell.h"

// --- shell core: program body
int GameMain() { return 0; }

// --- title, sound effects and messages, engine test, pause and screenshots
void TitleLoop() {}

// --- score record and time stamp
int32_t Scores::Compare(const Scores& other) const { return int32_t(uint32_t(uint64_t(other.Timestamp - Timestamp))); }
void SortScores(std::list<Scores>& list) { list.sort([](const Scores& a, const Scores& b) { return a.Timestamp > b.Timestamp; }); }
int64_t Timestamp(const std::string&) { return 0; }
