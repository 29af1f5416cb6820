// The score record's ordering, the time stamp and its date and time texts.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "scores/scores.h"
#include "test_records.h"

namespace {

class Stamps : public ::testing::Test {
protected:
    void SetUp() override {
        headless::UseHeadless();
        PlatformInit();
    }
    void TearDown() override { PlatformShutdown(); }
    // Timestamp() with the clock at that local date and time.
    int64_t At(const std::string& date, const std::string& time, const std::string& given = "") {
        headless::SetDateTime(date, time);
        return Timestamp(given);
    }
};



}  // namespace

TEST_F(Stamps, LaterMomentsGiveLargerValues) {
    // One second, a minute, a 31-day month, a year turning, a short month.
    EXPECT_EQ(At("05 Mar 2010", "12:34:56") - At("05 Mar 2010", "12:33:56"), 60);
    EXPECT_EQ(At("05 Mar 2010", "12:34:56") - At("05 Feb 2010", "12:34:56"), 31 * 86400);
    EXPECT_EQ(At("01 Jan 2011", "00:00:00") - At("31 Dec 2010", "23:59:59"), 1);
    EXPECT_EQ(At("01 Mar 2010", "00:00:00") - At("28 Feb 2010", "23:59:59"), 3 * 86400 + 1);
}

TEST_F(Stamps, ValueOfOneMoment) {
    int64_t expected = int64_t(2010) * 12 * 31 * 86400 + 3 * 31 * 86400 + 5 * 86400 + 12 * 3600 + 34 * 60 + 56;
    EXPECT_EQ(At("05 Mar 2010", "12:34:56"), expected);
}

TEST_F(Stamps, GivenDateReplacesOnlyTheDate) {
    int64_t today = At("05 Mar 2010", "12:34:56");
    EXPECT_EQ(At("01 Jan 2000", "12:34:56", "05 Mar 2010"), today);
    EXPECT_EQ(At("01 Jan 2000", "12:34:56", "05 mar 2010"), today);   // any letter case
    // The time always comes from the clock.
    EXPECT_EQ(At("01 Jan 2000", "12:35:56", "05 Mar 2010") - today, 60);
}

TEST_F(Stamps, UnknownMonthReadsZero) {
    int64_t january = At("05 Jan 2010", "00:00:00");
    EXPECT_EQ(At("05 Jan 2010", "00:00:00", "05 Foo 2010"), january - 31 * 86400);
}

TEST_F(Stamps, DateAndTimeTextsReadTheStampBack) {
    int64_t t = At("05 Mar 2010", "12:34:56");
    EXPECT_EQ(StampTime(t), "12:34:56");
    EXPECT_EQ(StampDate(t), "05-03-2010");
    t = At("31 Dec 2010", "23:59:59");
    EXPECT_EQ(StampDate(t), "31-12-2010");
    EXPECT_EQ(StampTime(t), "23:59:59");
    t = At("01 Jan 2011", "00:00:00");
    EXPECT_EQ(StampDate(t), "01-01-2011");
    EXPECT_EQ(StampTime(t), "00:00:00");
}

TEST(Compare, OtherMinusThisInLow32Bits) {
    Scores a = Rec("a", 0, 1000), b = Rec("b", 0, 1500);
    EXPECT_EQ(a.Compare(b), 500);
    EXPECT_EQ(b.Compare(a), -500);
    // Far apart, the 32-bit difference wraps: this is why sorting does not
    // use it.
    Scores c = Rec("c", 0, (int64_t(1) << 32) + 1000 + 5);
    EXPECT_EQ(a.Compare(c), 5);
    Scores d = Rec("d", 0, 1000 + 0x80000000LL);
    EXPECT_LT(a.Compare(d), 0);
}

TEST(SortScores, NewestFirstStableAndConsistentForFarApartStamps) {
    std::list<Scores> list = {Rec("old", 0, 100), Rec("tie1", 0, 500), Rec("new", 0, 900), Rec("tie2", 0, 500),
                              Rec("far", 0, 100 + (int64_t(1) << 32)), Rec("tie3", 0, 500), Rec("half", 0, 100 + 0x80000000LL)};
    SortScores(list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"far", "half", "new", "tie1", "tie2", "tie3", "old"}));
    // Sorting again changes nothing.
    SortScores(list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"far", "half", "new", "tie1", "tie2", "tie3", "old"}));
}

TEST(Badges, FlagBits) {
    EXPECT_EQ(GetFlag(5, 1), 1);
    EXPECT_EQ(GetFlag(5, 2), 0);
    EXPECT_EQ(GetFlag(5, 3), 1);
    EXPECT_EQ(SetFlag(0, 3, 1), 4);
    EXPECT_EQ(SetFlag(7, 2, 0), 5);
    EXPECT_EQ(SetFlag(int32_t(0xC0000001u), 1, 1), 1);   // bits 30 and 31 always cleared
    EXPECT_EQ(SetFlag(0, 16, 1), 1 << 15);
}
