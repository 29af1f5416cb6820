// text.cpp - the framework's text fields, integer reading and clock.
//
// Every number the game reads from a text (settings, score lines, replies,
// time texts) goes through ReadInt/ReadLong, which saturate rather than
// overflow. Text positions are 1-based, as everywhere in the game.
#include <climits>

#include "shell/shell.h"

namespace {

// 1-based position of the first occurrence of what in text at from or later, 0 if none.
int Instr(const std::string& text, const std::string& what, int from) {
    if (from < 1) from = 1;
    if (size_t(from - 1) > text.size()) return 0;
    size_t at = text.find(what, size_t(from - 1));
    return at == std::string::npos ? 0 : int(at) + 1;
}

// Reads an optionally signed number in 64 bits, saturating at lo and hi.
int64_t ReadSaturating(const std::string& text, int64_t lo, int64_t hi) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) i++;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') base = 16, i++;
    else if (i < text.size() && text[i] == '%') base = 2, i++;
    // Accumulate the magnitude as unsigned and stop growing once it passes the
    // limit, so any number of digits is safe.
    uint64_t limit = negative ? uint64_t(-(lo + 1)) + 1 : uint64_t(hi);
    uint64_t v = 0;
    for (; i < text.size(); i++) {
        int c = (unsigned char)text[i], d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else break;
        if (d >= base) break;
        if (v > limit) continue;
        v = v > (limit - d) / base ? limit + 1 : v * base + d;
    }
    if (v > limit) v = limit;
    if (negative) return v == 0 ? 0 : -int64_t(v - 1) - 1;
    return int64_t(v);
}

}  // namespace

// Field n (1-based) of text split at separator; "-+-" when it does not exist.
std::string SplitText(const std::string& text, const std::string& separator, int n, int alsoAtBlank) {
    std::string t = Trim(text);
    int s = 1, e = 0;
    bool missing = false;
    for (int i = 1; i < n; i++) {
        int f = Instr(t, separator, s);
        if (!(f + 1 > e)) missing = true;
        int end = f + 1 > e ? f + 1 : e;
        if (alsoAtBlank == 1) {
            int b = Instr(t, " ", s);
            if (b > 0 && b + 1 < end) end = b + 1;
        }
        s = e = end;
    }
    int length = Instr(t, separator, s) - s;
    if (alsoAtBlank == 1) {
        int b = Instr(t, " ", s);
        if (b > 0 && b - s < length) length = b - s;
    }
    if (missing) return "-+-";
    if (size_t(s - 1) >= t.size()) return "";
    if (length < 0) return t.substr(size_t(s - 1));
    return t.substr(size_t(s - 1), size_t(length));
}

// The platform's clock: milliseconds since the program started.
int32_t MMillisecs() { return Millisecs(); }

// The integer reading of every text, in 32 bits.
int32_t ReadInt(const std::string& text) { return int32_t(ReadSaturating(text, INT32_MIN, INT32_MAX)); }

// The same in 64 bits, for scores and time stamps.
int64_t ReadLong(const std::string& text) { return ReadSaturating(text, INT64_MIN, INT64_MAX); }

// Absolute value that cannot overflow: the most negative number gives the largest.
int32_t SafeAbs(int32_t v) { return v == INT32_MIN ? INT32_MAX : (v < 0 ? -v : v); }

// Upper case for the 8-bit texts of the game (only a..z change).
std::string Upper(const std::string& text) {
    std::string out = text;
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

// Drops every character of code 32 or less from both ends; bytes above 127 stay.
std::string Trim(const std::string& text) {
    size_t a = 0, b = text.size();
    while (a < b && (unsigned char)text[a] <= 32) a++;
    while (b > a && (unsigned char)text[b - 1] <= 32) b--;
    return text.substr(a, b - a);
}
