// clock.cpp - the millisecond clock, sleeping, the local date and time, and
// the random generator whose exact sequence the fixed courses depend on.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/internal.h"

using namespace platform;

//----------------------------------------------------------------------------
// Time
//----------------------------------------------------------------------------

// Milliseconds since the program started (monotonic). Headless: the fake
// clock, which each reading moves on by the clock step.
int32_t Millisecs() {
    if (g_backend && g_headless) return int32_t(g_backend->Millis());
    return int32_t(NowMs());
}

void Delay(int ms) {
    if (ms <= 0) return;
    if (g_backend) {
        g_backend->Delay(ms);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

namespace platform {

// "DD Mon YYYY" with English month names whatever the locale, and
// "HH:MM:SS".
void FormatDateTime(const std::tm& tm, std::string& date, std::string& time) {
    static const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char d[32], t[32];
    std::snprintf(d, sizeof d, "%02d %s %04d", tm.tm_mday, kMonths[((tm.tm_mon % 12) + 12) % 12], tm.tm_year + 1900);
    std::snprintf(t, sizeof t, "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
    date = d;
    time = t;
}

}  // namespace platform

// Both texts from one reading of the local time.
void CurrentDateTime(std::string& date, std::string& time) {
    if (g_headless && headless::detail::DateTimeOverride(date, time)) return;
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    FormatDateTime(tm, date, time);
}

std::string CurrentDate() {
    std::string d, t;
    CurrentDateTime(d, t);
    return d;
}

std::string CurrentTime() {
    std::string d, t;
    CurrentDateTime(d, t);
    return t;
}

//----------------------------------------------------------------------------
// Random numbers: Park-Miller minimal standard, multiplier 48271, by
// Schrage's method (q = 44488, r = 3399) so nothing overflows 32 bits.
//----------------------------------------------------------------------------

namespace {

int32_t g_rndState = 4660;

int32_t RndStep() {
    int64_t s = int64_t(g_rndState % 44488) * 48271 - int64_t(g_rndState / 44488) * 3399;
    if (s < 0) s += 2147483647;
    g_rndState = int32_t(s);
    return g_rndState;
}

}  // namespace

void SeedRnd(int32_t seed) {
    int32_t s = seed & 0x7FFFFFFF;
    g_rndState = (s == 0 || s == 0x7FFFFFFF) ? 4660 : s;
}

int32_t RndSeed() { return g_rndState; }

double RndReal() {
    int32_t s1 = RndStep();
    int32_t s2 = RndStep();
    return (double(s1 & 0x1FFFFFFC) + double(s2 & 0x1FFFFFF8) / 134217728.0) / 536870912.0;
}

double Rnd(double a, double b) {
    double r = RndReal();
    return b > a ? a + r * (b - a) : b + r * (a - b);
}

int32_t Rand(int32_t lo, int32_t hi) {
    double r = RndReal();
    if (hi > lo) return int32_t(int64_t(lo) + int64_t(r * double(int64_t(hi) - lo + 1)));
    return int32_t(int64_t(hi) + int64_t(r * double(int64_t(lo) - hi + 1)));
}
