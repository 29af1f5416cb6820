// The one global generator: its sequence is part of the game (fixed courses),
// so every expectation here is worked out independently of the code, from
// std::minstd_rand (the same minimal standard generator, multiplier 48271)
// and the formulas of the system overview.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <random>

#include "platform/platform.h"

namespace {

// The overview's real from two successive states.
double RealOf(uint32_t s1, uint32_t s2) {
    return (double(s1 & 0x1FFFFFFCu) + double(s2 & 0x1FFFFFF8u) / std::ldexp(1.0, 27)) / std::ldexp(1.0, 29);
}

}  // namespace

TEST(Random, StartsAt4660) { EXPECT_EQ(RndSeed(), 4660); }

TEST(Random, StepMatchesMinstdRandOverALongRun) {
    std::minstd_rand ref(4660);
    for (int i = 0; i < 200000; i++) {
        RndReal();      // two steps
        ref();
        ASSERT_EQ(uint32_t(RndSeed()), ref()) << "after " << (i + 1) << " reals";
    }
}

TEST(Random, StepHandlesTheNegativeBranch) {
    // Seeds around q = 44488 and near the modulus, where Schrage's form
    // goes negative and the modulus is added back.
    for (int32_t seed : {1, 44487, 44488, 44489, 2147483646, 1234567890, 99999}) {
        SeedRnd(seed);
        RndReal();
        std::minstd_rand ref{uint32_t(seed)};
        ref();
        EXPECT_EQ(uint32_t(RndSeed()), ref()) << "seed " << seed;
    }
}

TEST(Random, FirstDrawsFrom4660) {
    SeedRnd(4660);      // the initial state (StartsAt4660), also when tests share a process
    // 4660 x 48271 = 224942860 (below 2^31 - 1), then 224942860 x 48271 mod (2^31 - 1).
    uint64_t s1 = 4660ull * 48271 % 2147483647ull;
    uint64_t s2 = s1 * 48271 % 2147483647ull;
    EXPECT_EQ(s1, 224942860u);
    double want = RealOf(uint32_t(s1), uint32_t(s2));
    EXPECT_DOUBLE_EQ(RndReal(), want);
    EXPECT_EQ(uint64_t(RndSeed()), s2);

    // Rand(1, 6) from the next two states.
    std::minstd_rand ref{uint32_t(s2)};
    uint32_t a = ref(), b = ref();
    EXPECT_EQ(Rand(1, 6), 1 + int(RealOf(a, b) * 6));
}

TEST(Random, RealsStayInZeroToOne) {
    for (int i = 0; i < 100000; i++) {
        double r = RndReal();
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
    }
}

TEST(Random, SeedingKeepsTheLow31Bits) {
    SeedRnd(123);
    EXPECT_EQ(RndSeed(), 123);
    SeedRnd(int32_t(0x80000005u));
    EXPECT_EQ(RndSeed(), 5);
    SeedRnd(0x7FFFFFFE);
    EXPECT_EQ(RndSeed(), 0x7FFFFFFE);
}

TEST(Random, SeedingReplacesZeroAndTheModulusBy4660) {
    SeedRnd(0);
    EXPECT_EQ(RndSeed(), 4660);
    SeedRnd(0x7FFFFFFF);
    EXPECT_EQ(RndSeed(), 4660);
    SeedRnd(-1);                        // low 31 bits are 0x7FFFFFFF
    EXPECT_EQ(RndSeed(), 4660);
    SeedRnd(INT32_MIN);                 // low 31 bits are 0
    EXPECT_EQ(RndSeed(), 4660);
}

TEST(Random, SameSeedSameSequence) {
    SeedRnd(777);
    std::vector<int> a;
    for (int i = 0; i < 50; i++) a.push_back(Rand(0, 1000));
    SeedRnd(777);
    for (int i = 0; i < 50; i++) EXPECT_EQ(Rand(0, 1000), a[size_t(i)]);
}

TEST(Random, IntegerDrawsFollowTheFormula) {
    const int32_t seed = 4242;
    SeedRnd(seed);
    std::minstd_rand ref(seed);
    struct Case { int32_t lo, hi; } cases[] = {{1, 6}, {-10, 10}, {0, 0}, {5, 5}, {10, 1}, {3, -3}, {7, 6}, {100, 1000}};
    for (int round = 0; round < 200; round++) {
        for (auto c : cases) {
            uint32_t s1 = ref(), s2 = ref();
            double r = RealOf(s1, s2);
            int64_t want = c.hi > c.lo ? c.lo + int64_t(r * double(int64_t(c.hi) - c.lo + 1))
                                       : c.hi + int64_t(r * double(int64_t(c.lo) - c.hi + 1));
            int32_t got = Rand(c.lo, c.hi);
            ASSERT_EQ(got, want) << c.lo << ".." << c.hi;
            ASSERT_GE(got, std::min(c.lo, c.hi));
            ASSERT_LE(got, std::max(c.lo, c.hi));
        }
    }
}

TEST(Random, IntegerDrawWithHiBelowLoStartsFromHi) {
    // hi <= lo: hi + truncate(real x (lo - hi + 1)); with lo = hi it is hi.
    SeedRnd(99);
    EXPECT_EQ(Rand(5, 5), 5);
    std::minstd_rand ref(99);
    ref();
    ref();
    uint32_t s1 = ref(), s2 = ref();
    EXPECT_EQ(Rand(20, 11), 11 + int(RealOf(s1, s2) * 10));
}

TEST(Random, FullRangeDoesNotOverflow) {
    for (int i = 0; i < 1000; i++) {
        Rand(INT32_MIN, INT32_MAX);
        Rand(INT32_MAX, INT32_MIN);
    }
    SUCCEED();
}

TEST(Random, RealBetweenEitherOrder) {
    SeedRnd(31337);
    std::minstd_rand ref(31337);
    uint32_t s1 = ref(), s2 = ref();
    EXPECT_DOUBLE_EQ(Rnd(2.0, 5.0), 2.0 + RealOf(s1, s2) * 3.0);
    s1 = ref();
    s2 = ref();
    EXPECT_DOUBLE_EQ(Rnd(5.0, 2.0), 2.0 + RealOf(s1, s2) * 3.0);
    s1 = ref();
    s2 = ref();
    EXPECT_DOUBLE_EQ(Rnd(4.0, 4.0), 4.0 + RealOf(s1, s2) * 0.0);
}
