// scores.h - score history: the scrambler, the score file and the charts.
//
// Every line of "nuscores.dat" and every login/upload payload goes through
// the scrambler; the charts draw the local history (Highscores) and the
// online table (AltScores) in the title's side panel.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shell/shell.h"

//----------------------------------------------------------------------------
// Scrambler
//----------------------------------------------------------------------------

extern const std::string RegKey;        // account key (built-in setting)
extern const std::string GameKey;       // key phrase (built-in setting)
extern std::string GameUniqueKey;       // derived once at start-up; never shown

// Builds GameUniqueKey from the title words, GameKey and GameWeek.
int GetUniqueKey();
// Texts are byte strings (codes 0..255, zero bytes allowed). An empty key
// means GameUniqueKey. The result is 2 x (length + 12) upper-case hex digits.
std::string Scramble(const std::string& text, const std::string& key = "");
// "XXX" when the text is not a valid scrambled form under that key.
std::string Unscramble(const std::string& text, const std::string& key = "");
// The account, Scramble(RegName + "|" + RegPass, RegKey): the score file's
// first line and the inner token of the login and upload messages.
std::string CredentialText();
int32_t Hex2Int(const std::string& text);   // "A".."F" only; other characters by their decimal value
int ScrambleChecksum(const std::string& text);

//----------------------------------------------------------------------------
// Score file "nuscores.dat" and the record text
//----------------------------------------------------------------------------

extern const std::string ScoreFileName;     // "nuscores.dat", in the game's folder
// 13 bytes; the fifth is the single byte 0xA3.
extern const std::string BestsSeparator;

// The eight fields joined by "|", the separator, then Best[1..30]. The
// upload form puts a "|" on each side of the separator.
std::string ScoreRecordText(const Scores& record, bool uploadForm = false);
// Replaces the account and Highscores when the file exists; sets MyName.
int LoadScores();
// Writes the account and every local record atomically. 0 when written; -1
// when the old file had to stay (logged and told in a message line).
int SaveScores();

//----------------------------------------------------------------------------
// History charts and badges
//----------------------------------------------------------------------------

// The best local record of the shown category: a copy, so it stays valid
// when Highscores is trimmed or read again. Empty until a category had one.
extern std::optional<Scores> ThisIsHigh;
extern int fscroll, HoldMe;             // chart scroll (0..1000) and held entry
extern std::string BadgeT[17];          // badge titles, 1..16

// Top-25 table, chart, hover/hold/scroll and detail panel of one category;
// draw 0 only computes (ThisIsHigh and the result). Returns the best score.
int Graph(int x, int w, int mode, int level, int flags, int draw);
int AltGraph(int x, int w, int mode, int level, int flags, int draw);
std::string StampDate(int64_t t);       // "DD-MM-YYYY"
std::string StampTime(int64_t t);       // "HH:MM:SS"
int GetFlag(int32_t value, int n);
int32_t SetFlag(int32_t value, int n, int flag);
int GiveBadge(int n);
