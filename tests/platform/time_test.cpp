// Time: the date and time texts from a fixed instant (English months in any
// locale), the real clock, and the end of the program by unwinding.
#include <gtest/gtest.h>

#include <clocale>
#include <regex>

#include "platform/internal.h"

namespace {

// Builds a broken-down time the way std::tm counts it: years from 1900 and months from 0. Every
// other field, including weekday and DST flag, stays zero.
std::tm At(int year, int month, int day, int h, int m, int s) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = h;
    tm.tm_min = m;
    tm.tm_sec = s;
    return tm;
}

}  // namespace

// The three instants cover single-digit fields that must be zero-padded, the last second of a
// year, and midnight on the first day of a year.
TEST(DateTime, TextsFromAFixedInstant) {
    std::string d, t;
    platform::FormatDateTime(At(2024, 3, 5, 7, 8, 9), d, t);
    EXPECT_EQ(d, "05 Mar 2024");
    EXPECT_EQ(t, "07:08:09");
    platform::FormatDateTime(At(1999, 12, 31, 23, 59, 59), d, t);
    EXPECT_EQ(d, "31 Dec 1999");
    EXPECT_EQ(t, "23:59:59");
    platform::FormatDateTime(At(2026, 1, 1, 0, 0, 0), d, t);
    EXPECT_EQ(d, "01 Jan 2026");
    EXPECT_EQ(t, "00:00:00");
}

TEST(DateTime, EveryMonthInEnglishWhateverTheLocale) {
    // Any installed non-English locale; the C locale still tests the names.
    for (const char* loc : {"de_DE.UTF-8", "fr_FR.UTF-8", "C.UTF-8"})
        if (std::setlocale(LC_ALL, loc)) break;
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Month m falls on day 10 + m at m:2m:3m, so every field differs from month to month; m = 12
    // gives "22 Dec 2025" and "12:24:36".
    for (int m = 1; m <= 12; m++) {
        std::string d, t;
        platform::FormatDateTime(At(2025, m, 10 + m, m, 2 * m, 3 * m), d, t);
        char want[32];
        std::snprintf(want, sizeof want, "%02d %s 2025", 10 + m, months[m - 1]);
        EXPECT_EQ(d, want);
        std::snprintf(want, sizeof want, "%02d:%02d:%02d", m, 2 * m, 3 * m);
        EXPECT_EQ(t, want);
    }
    // Puts back the C locale so later tests in this process do not run under the one chosen above.
    std::setlocale(LC_ALL, "C");
}

// The live clock's value is unknown, so only the shape is checked; the seconds pattern also admits
// 60, a leap second.
TEST(DateTime, LiveTextsHaveTheShape) {
    std::string d, t;
    CurrentDateTime(d, t);
    EXPECT_TRUE(std::regex_match(d, std::regex("[0-3][0-9] (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{4}"))) << d;
    EXPECT_TRUE(std::regex_match(t, std::regex("[0-2][0-9]:[0-5][0-9]:[0-6][0-9]"))) << t;
    EXPECT_EQ(CurrentDate().size(), 11u);
    EXPECT_EQ(CurrentTime().size(), 8u);
}

TEST(Clock, RealClockIsMonotonicAndDelaySleeps) {
    int32_t a = Millisecs();
    EXPECT_GE(a, 0);
    EXPECT_LT(a, 60000);            // counted from the program's start
    Delay(20);
    int32_t b = Millisecs();
    // One millisecond of slack allows for readings that are counted in whole milliseconds.
    EXPECT_GE(b - a, 19);
    for (int i = 0; i < 1000; i++) {
        int32_t c = Millisecs();
        ASSERT_GE(c, b);
        b = c;
    }
}

// EndProgram leaves by throwing, so the stack unwinds through the caller instead of the process
// stopping.
TEST(EndProgram, ThrowsProgramExitWithTheStatus) {
    try {
        EndProgram(3);
        FAIL() << "EndProgram returned";
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.status, 3);
    }
}
