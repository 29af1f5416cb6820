// spare.h - small text and time helpers the framework offers to games that
// want them: shuffling, settings-line halves, a self-keyed scrambler, a
// run-length packer, clock texts, calendar sums, month names and money.
// Text positions are 1-based, as everywhere in the framework.
#pragma once

#include <cstdint>
#include <string>

// The same characters in a random order (one draw per character).
std::string ShuffleString(const std::string& text);
// Key of a settings line: before "=", trimmed, upper case.
std::string IniLeft(const std::string& line);
// Value of a settings line: after "=", trimmed.
std::string IniRight(const std::string& line);
// Scrambles a text by its own characters; XorDecrypt undoes it for texts of
// two or more characters.
std::string XorEncrypt(const std::string& text);
std::string XorDecrypt(const std::string& text);
// Run-length packing: count letter (A..Z 1..26, a..z 27..52) then the
// character, a blank after every tenth pair.
std::string Qevrunch(const std::string& text);
std::string Quevrunch(const std::string& packed);
// "HH:MM:SS" with any of the three parts left out.
std::string MillstoTime(int32_t milliseconds, int showSeconds, int showMinutes, int showHours);
// Weekday (0 Sunday) and month length of a "DD-MM-YYYY" text.
int CalenderDay(const std::string& date);
int CalenderDays(const std::string& date);
// Style 0 "Jan", style 1 "January"; "" for anything else.
std::string MonthName(int month, int style);
// The prefix, then the amount with a comma between thousands.
std::string MoneyDisplay(int64_t amount, const std::string& prefix);
