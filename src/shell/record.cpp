// record.cpp - the score record's ordering and its time stamp.
//
// A time stamp counts pseudo-seconds in which every month has 31 days and
// every year 12 such months: later moments give larger values, and the date
// can be read back from the number (StampDate, StampTime).
#include <cstdint>
#include <cstdlib>
#include <list>
#include <string>

#include "shell/shell.h"

namespace {

const char* const MonthNames[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                    "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Characters first..first+count-1 (1-based) of a text, cut at its end.
std::string Mid(const std::string& text, size_t first, size_t count) {
    if (first < 1 || first > text.size()) return "";
    return text.substr(first - 1, count);
}

// A short field of a date or time text, read as a non-negative number.
int64_t Field(const std::string& text, size_t first, size_t count) {
    return std::llabs(static_cast<long long>(ReadInt(Mid(text, first, count))));
}

// 1..12 for a three-letter month name, 0 when none matches.
int64_t MonthNumber(const std::string& name) {
    for (int m = 0; m < 12; m++)
        if (name == MonthNames[m]) return m + 1;
    return 0;
}

}  // namespace

// The other record's time minus this one's, reduced to its low 32 bits.
int32_t Scores::Compare(const Scores& other) const {
    uint64_t difference = uint64_t(other.Timestamp) - uint64_t(Timestamp);
    return static_cast<int32_t>(static_cast<uint32_t>(difference));
}

// Newest first, stable. Compares the full 64-bit stamps rather than through
// Compare, whose 32-bit difference can wrap for stamps far apart and give
// an inconsistent order.
void SortScores(std::list<Scores>& list) {
    list.sort([](const Scores& a, const Scores& b) { return a.Timestamp > b.Timestamp; });
}

// From the local date (or a given date text) and always the current time,
// both taken from one clock snapshot so they cannot straddle midnight.
int64_t Timestamp(const std::string& date) {
    std::string today, now;
    CurrentDateTime(today, now);
    std::string d = Upper(date.empty() ? today : date);
    int64_t year = Field(d, 8, 4);
    int64_t month = MonthNumber(Mid(d, 4, 3));
    int64_t day = Field(d, 1, 2);
    int64_t hour = Field(now, 1, 2);
    int64_t minute = Field(now, 4, 2);
    int64_t second = Field(now, 7, 2);
    return ((((year * 12 + month) * 31 + day) * 24 + hour) * 60 + minute) * 60 + second;
}
