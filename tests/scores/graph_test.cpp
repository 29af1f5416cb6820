// The history chart, the top-25 table, the trim of old records and the
// detail panel, read from the draw calls of the headless back-end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "scores/scores.h"
#include "test_records.h"
#include "support/shell_fixture.h"

namespace {

// Every Graph call in these tests uses this x and width. The expected panel coordinates are
// offsets from them: PanelX + 7 for the backdrop and base line, PanelX + 9 for table and detail
// names.
constexpr int PanelX = 700, PanelW = 560;

// Each test starts with empty histories, no held record, scroll at 0 and the pointer at the
// origin. The draw calls a test reads therefore depend only on the records it adds.
class Chart : public ShellFixture {
protected:
    // B is the chart's base line, 10 px above the bottom of the 960 px screen, so 950. Every
    // expected y below is written as an offset from it.
    int B = 0;
    void SetUp() override {
        ShellFixture::SetUp();
        // The size is pinned because expected coordinates such as VScrw - 24 and B - 715 are
        // worked out for 1280 by 960.
        ASSERT_EQ(VScrw, 1280);
        ASSERT_EQ(VScrh, 960);
        B = VScrh - 10;
        // Chart points and badges are told apart only by which of these two images a draw call
        // uses, and badges also by frame.
        CommonIconsF = CreateImage(16, 16, 64, 0);
        BadgeIcons = CreateImage(64, 64, 16, 0);
        GameBadges = 16;
        Font[1] = LoadFont("no-such-font.ttf", 18, true);
        Font[3] = LoadFont("no-such-font.ttf", 12, true);
        Highscores.clear();
        AltScores.clear();
        // ThisIsHigh, HoldMe and fscroll are globals that persist between Graph calls. They are
        // reset here so one test's held record or scroll cannot carry into the next.
        ThisIsHigh.reset();
        HoldMe = fscroll = 0;
        PointAt(0, 0);
    }
    // The pointer as the last frame's snapshot left it.
    void PointAt(int x, int y) {
        // No event is polled here. Graph reads mx and my as the last frame left them, so a move
        // takes effect on the next Draw.
        mx = x;
        my = y;
    }
    void Button(bool down) {
        // The poll after the change lets the next Graph see the button. HoldMe moves only while it
        // is down, as the hover test checks.
        headless::HoldMouse(1, down);
        PollEvents();
    }
    // Draws the chart of a mode and returns its draw calls.
    std::vector<headless::DrawCall> Draw(int mode = 0, int draw = 1) {
        // Clearing first keeps calls from setup or earlier frames out of the returned list.
        headless::ClearDrawCalls();
        // With draw 0, Graph still returns the best score and sets ThisIsHigh. The trim of old
        // records happens only with draw 1.
        Graph(PanelX, PanelW, mode, 0, 0, draw);
        return headless::DrawCalls();
    }
    // Texts drawn at one x (left-aligned), in order.
    static std::vector<std::string> TextsAtX(const std::vector<headless::DrawCall>& calls, float x) {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.op == headless::OP_TEXT && c.x == x) out.push_back(c.text);
        return out;
    }
    // Centres of the chart points, in order.
    std::vector<headless::DrawCall> Points(const std::vector<headless::DrawCall>& calls) const {
        std::vector<headless::DrawCall> out;
        for (const auto& c : calls)
            if (c.op == headless::OP_IMAGE && c.image == CommonIconsF) out.push_back(c);
        return out;
    }
    // The name in the detail panel, or "" when none is shown.
    std::string DetailName(const std::vector<headless::DrawCall>& calls) const {
        for (const auto& c : calls)
            if (c.op == headless::OP_TEXT && c.x == PanelX + 9 && c.y == B - 715) return c.text;
        return "";
    }
};


// n records of a mode, newest first: "r1" .. "rn", score from the function.
void AddRecords(int n, int mode, int64_t (*score)(int k)) {
    // Time stamps fall as k rises (99999, 99998, ...), so r1 is the newest record and rn the
    // oldest.
    for (int k = 1; k <= n; k++) Highscores.push_back(Rec("r" + std::to_string(k), score(k), 100000 - k, mode));
}

}  // namespace

TEST_F(Chart, TableHoldsTheTop25NewerFirstAmongEqualScores) {
    // 26 records; r3 and r7 tie, r26 is the lowest and drops out.
    AddRecords(26, 0, [](int k) -> int64_t { return k == 3 || k == 7 ? 500 : k == 26 ? 1 : 1000 - k; });
    // The table is sorted by score, so r1 (999) heads it. r2..r25 without r3 and r7 follow, ending
    // at r25 (975), then the tied r3 and r7 (500). That is 25 rows, and r26 (1) falls off.
    auto calls = Draw();
    std::vector<std::string> names = TextsAtX(calls, PanelX + 9);
    ASSERT_EQ(names.size(), 25u);
    EXPECT_EQ(names[0], "r1");
    std::vector<std::string> expectedTail = {"r25", "r3", "r7"};
    EXPECT_EQ(std::vector<std::string>(names.end() - 3, names.end()), expectedTail);
    std::vector<std::string> texts = headless::TextsDrawn();
    // Scores are padded to twelve digits, so 999 shows as "000000000999".
    EXPECT_NE(std::find(texts.begin(), texts.end(), "000000000999"), texts.end());
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "r26"), texts.end());
    // Graph returns the best score of the mode and points ThisIsHigh at its record, even when
    // nothing is drawn.
    EXPECT_EQ(Graph(PanelX, PanelW, 0, 0, 0, 0), 999);
    ASSERT_TRUE(ThisIsHigh);
    EXPECT_EQ(ThisIsHigh->Name, "r1");
}

TEST_F(Chart, EmptyCategoryDrawsThePanelAndKeepsThisIsHigh) {
    Highscores.push_back(Rec("best", 40, 10, 0));
    Graph(PanelX, PanelW, 0, 0, 0, 0);
    ASSERT_TRUE(ThisIsHigh);
    // Mode 1 has no records: Graph returns 0 and leaves ThisIsHigh on mode 0's record, yet still
    // draws the backdrop and base line.
    auto calls = Draw(1);
    EXPECT_EQ(Graph(PanelX, PanelW, 1, 0, 0, 1), 0);
    EXPECT_EQ(ThisIsHigh->Name, "best");
    bool panel = false, line = false;
    for (const auto& c : calls) {
        // The backdrop is a 575 px black rectangle at 0.6 alpha ending at the base line. The line
        // at B - 150 marks the height of the best score.
        if (c.op == headless::OP_RECT && c.x == PanelX + 7 && c.y == B - 575 && c.w == PanelW + 2 && c.h == 575)
            panel = c.r == 0 && c.g == 0 && c.b == 0 && std::abs(c.alpha - 0.6f) < 1e-6f;
        if (c.op == headless::OP_LINE && c.x == PanelX + 7 && c.y == B - 150 && c.w == VScrw - 8) line = c.b == 80;
    }
    EXPECT_TRUE(panel);
    EXPECT_TRUE(line);
    EXPECT_TRUE(TextsAtX(calls, PanelX + 9).empty());
    EXPECT_EQ(DetailName(calls), "");
}

TEST_F(Chart, PointHeightsScaleToTheBestScore) {
    Highscores = {Rec("a", 100, 30), Rec("b", 50, 20), Rec("c", 0, 10)};
    auto points = Points(Draw());
    ASSERT_EQ(points.size(), 3u);
    // Newest at VScrw - 24, 18 px apart; 150 px for the best score.
    EXPECT_EQ(points[0].x, VScrw - 24);
    EXPECT_EQ(points[1].x, VScrw - 24 - 18);
    // Height is 150 px times score over the best score: 100 of 100 gives B - 150, 50 gives B - 75,
    // 0 gives B.
    EXPECT_EQ(points[0].y, B - 150);
    EXPECT_EQ(points[1].y, B - 75);
    EXPECT_EQ(points[2].y, B);
    EXPECT_EQ(points[0].frame, 7);

    // All scores 0: every point sits on the base line.
    Highscores = {Rec("a", 0, 30), Rec("b", 0, 20)};
    // With a best score of 0, no scaling is done and every point stays at B.
    for (const auto& p : Points(Draw())) EXPECT_EQ(p.y, B);
}

TEST_F(Chart, TrimKeepsThe50NewestAndTheTop25OnlyWhenDrawn) {
    // Scores fall with age, except r55 and r58, which stay in the top 25.
    AddRecords(60, 0, [](int k) -> int64_t { return k == 55 || k == 58 ? 5000 : 1000 - k; });
    Highscores.push_back(Rec("other", 1, 1, 1));
    // Without drawing, none of the 61 records is removed.
    Draw(0, 0);
    EXPECT_EQ(Highscores.size(), 61u);
    Draw(0, 1);
    // The 50 newest are r1..r50. The top 25 are r55 and r58 (5000) and r1..r23, so r51..r60 go
    // except r55 and r58: 8 records. The mode 1 record is untouched and the list keeps its order.
    EXPECT_EQ(Highscores.size(), 61u - 8u);
    std::vector<std::string> names;
    for (const Scores& r : Highscores) names.push_back(r.Name);
    EXPECT_EQ(names[49], "r50");
    EXPECT_EQ(names[50], "r55");
    EXPECT_EQ(names[51], "r58");
    EXPECT_EQ(names[52], "other");
}

TEST_F(Chart, HeldRecordStaysShownWhenTrimmedInTheSameWalk) {
    AddRecords(60, 0, [](int k) -> int64_t { return 1000 - k; });
    HoldMe = 53;
    auto calls = Draw();
    // r53 is removed in this same draw (r51..r60 all lie outside both the newest 50 and the top
    // 25), yet the detail panel still names it.
    EXPECT_EQ(DetailName(calls), "r53");
    EXPECT_EQ(Highscores.size(), 50u);
}

TEST_F(Chart, ScrollStaysWithin0To1000) {
    AddRecords(3, 0, [](int k) -> int64_t { return k; });
    // That is x = 698, just right of the panel's left edge. Each frame there moves the scroll
    // until it stops at 1000.
    PointAt(VScrw - PanelW - 32 + 10, B - 50);   // the left scroll zone
    for (int i = 0; i < 200; i++) Draw();
    EXPECT_EQ(fscroll, 1000);
    PointAt(0, 0);
    // The scroll shifts every point right by fscroll pixels.
    EXPECT_EQ(Points(Draw())[0].x, VScrw - 24 + 1000.0f);
    PointAt(VScrw - 20, B - 50);                  // the right scroll zone
    for (int i = 0; i < 200; i++) Draw();
    EXPECT_EQ(fscroll, 0);
}

TEST_F(Chart, HoverWinsOverHoldAndHoldingSetsHoldMe) {
    AddRecords(5, 0, [](int k) -> int64_t { return 100 + k; });
    HoldMe = 1;
    // With the pointer away from the chart, the held record (HoldMe 1, the newest) fills the
    // panel.
    EXPECT_EQ(DetailName(Draw()), "r1");
    const int column2 = VScrw - 24 - 18;
    PointAt(column2, B - 50);
    // Hovering column 2 (x = 1238) shows r2 without changing HoldMe. Hover takes precedence over
    // the held record.
    EXPECT_EQ(DetailName(Draw()), "r2");
    EXPECT_EQ(HoldMe, 1);
    Button(true);
    Draw();
    EXPECT_EQ(HoldMe, 2);
    // A table row: the best score (r5) is row 1, r4 row 2.
    const int row2 = B - 579 + 17;
    PointAt(PanelX + 100, row2 + 5);
    EXPECT_EQ(DetailName(Draw()), "r4");
    // A held table row is stored as 1000 plus its row number, here 1002, apart from chart columns
    // 1, 2, ...
    EXPECT_EQ(HoldMe, 1002);
    Button(false);
    PointAt(0, 0);
    EXPECT_EQ(DetailName(Draw()), "r4");   // held row
}

TEST_F(Chart, DetailPanelShowsStatisticsDateAndBadges) {
    // The stamp is built as in Timestamp, years times 12 months of 31 days, so the panel must show
    // 05-03-2010, 12:34:56.
    Scores r = Rec("Ann", 1234, ((((int64_t(2010) * 12 + 3) * 31 + 5) * 24 + 12) * 60 + 34) * 60 + 56);
    r.Best[6] = 40;
    r.Best[2] = 7;
    r.Best[3] = 3;
    r.Best[4] = 2;
    // Bit n of Badges is badge n, drawn as frame n - 1, so 5 gives frames 0 and 2.
    r.Badges = 5;   // badges 1 and 3
    Highscores.push_back(r);
    HoldMe = 1;
    auto calls = Draw();
    std::vector<std::string> texts = headless::TextsDrawn();
    for (const char* t : {"Ann", "1234", "Passed ", "40", "Highest Combo ", "7", "Highest Zezoz ", "3",
                          "Most Shot ", "2", "05-03-2010, 12:34:56"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    std::vector<int> badges;
    for (const auto& c : calls)
        if (c.op == headless::OP_IMAGE && c.image == BadgeIcons) badges.push_back(c.frame);
    EXPECT_EQ(badges, (std::vector<int>{0, 2}));
    // After the panel, Font[3] is left as the current font.
    EXPECT_EQ(GetFont(), Font[3]);
}

TEST_F(Chart, ThisIsHighOutlivesARereadOfTheHistory) {
    Highscores = {Rec("champ", 900, 20), Rec("other", 10, 30)};
    Graph(PanelX, PanelW, 0, 0, 0, 0);
    Highscores.clear();
    Highscores.push_back(Rec("fresh", 5, 40));
    ASSERT_TRUE(ThisIsHigh);
    // ThisIsHigh holds its own record, so clearing the history does not change what it reads until
    // the next Graph.
    EXPECT_EQ(ThisIsHigh->Name, "champ");
    EXPECT_EQ(ThisIsHigh->Score, 900);
    Graph(PanelX, PanelW, 0, 0, 0, 0);
    EXPECT_EQ(ThisIsHigh->Name, "fresh");
}

TEST_F(Chart, ResultIsTheLow32BitsOfTheBestScore) {
    Highscores = {Rec("big", (int64_t(1) << 32) + 7, 10)};
    // The score 2^32 + 7 loses its high 32 bits in the int result, leaving 7.
    EXPECT_EQ(Graph(PanelX, PanelW, 0, 0, 0, 0), 7);
}

TEST_F(Chart, OnlineChartShowsNamesOnlyAndLeavesThisIsHigh) {
    AltScores = {Rec("net1", 300, 20, -1), Rec("net2", 200, 10, -1)};
    HoldMe = 1;
    headless::ClearDrawCalls();
    // AltGraph returns the best score (300) but leaves ThisIsHigh unset and draws no padded score
    // text.
    EXPECT_EQ(AltGraph(PanelX, PanelW, -1, 0, 0, 1), 300);
    auto calls = headless::DrawCalls();
    EXPECT_FALSE(ThisIsHigh);
    EXPECT_EQ(DetailName(calls), "net1");
    std::vector<std::string> texts = headless::TextsDrawn();
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "000000000300"), texts.end());
    bool green = false;
    for (const auto& c : calls)
        if (c.op == headless::OP_RECT && c.y == B - 719) green = c.r == 125 && c.g == 180 && c.b == 125;
    EXPECT_TRUE(green);
}

TEST_F(Chart, BadgeSoundVolumeIsAWideProduct) {
    // Slot values no slider gives: their product does not fit in 32 bits.
    Options[11] = 999;
    Options[12] = 2147483647;
    headless::ClearAudioOps();
    GiveBadge(2);
    int volumes = 0;
    for (const auto& op : headless::AudioOps())
        if (op.kind == headless::AU_VOLUME && op.channel == Channel[LChan]) {
            // The volume is Options[11] times Options[12] over 10000. Taken in 32 bits, 999 times
            // 2147483647 would overflow.
            EXPECT_FLOAT_EQ(op.value, float(999.0 * 2147483647.0 / 10000.0));
            volumes++;
        }
    EXPECT_EQ(volumes, 1);
    // Options is global, so the slots are put back before later tests run in the same process.
    Options[11] = Options[12] = 50;
}

TEST_F(Chart, GiveBadgeSetsTheBitSaysSoAndPlaysTheBadgeSound) {
    Mybadges = 1;
    BadgeT[3] = "Third";
    size_t before = comments.size();
    headless::ClearAudioOps();
    EXPECT_EQ(GiveBadge(3), 0);
    // Badge 3 is bit value 4, so 1 becomes 5, and GiveBadge returns 0.
    EXPECT_EQ(Mybadges, 5);
    ASSERT_EQ(comments.size(), before + 1);
    // The message is the badge's name from BadgeT, " : ", and its number.
    EXPECT_EQ(comments.back().txt, "Third : 3");
    bool cued = false, resumed = false;
    for (const auto& op : headless::AudioOps()) {
        cued |= op.kind == headless::AU_CUE && op.channel == Channel[LChan];
        resumed |= op.kind == headless::AU_RESUME && op.channel == Channel[LChan];
    }
    EXPECT_TRUE(cued);
    EXPECT_TRUE(resumed);
}
