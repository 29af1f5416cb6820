// The pause screen on the headless back-end: its waits for Esc, the menu
// and its latch, the swarm of names, the reseed, and the game clock that
// the frame routine moves on by the length of a pause.
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "screen_fixture.h"

namespace {

// Input scripted by frame boundary: each PollEvents or Flip is one.
class PauseTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        InGame = 1;
        UseFPS = 60;
        boundary = 0;
        presentedAt.clear();
        headless::OnFrame([this](int) {
            boundary++;
            presentedAt[boundary] = headless::FramesPresented();
            auto it = script.find(boundary);
            if (it != script.end()) it->second();
        });
    }
    // Runs the pause screen with the input script; returns its answer.
    int RunPause() {
        headless::ClearDrawCalls();
        startFrames = headless::FramesPresented();
        return PauseMe();
    }
    // The colour of a menu item as drawn last.
    std::tuple<int, int, int> ItemColour(const std::string& item) {
        const headless::DrawCall* c = nullptr;
        for (const auto& d : headless::DrawCalls())
            if (d.op == headless::OP_TEXT && d.text == item) c = &d;
        if (!c) return {-1, -1, -1};
        return {c->r, c->g, c->b};
    }
    // Places and colours of the swarm of names in the calls so far.
    std::vector<std::tuple<float, float, int, int, int>> Swarm() {
        std::vector<std::tuple<float, float, int, int, int>> out;
        for (const auto& d : headless::DrawCalls())
            if (d.op == headless::OP_TEXT && d.text == GameName) out.emplace_back(d.x, d.y, d.r, d.g, d.b);
        return out;
    }
    std::map<int, std::function<void()>> script;
    std::map<int, int> presentedAt;
    int boundary = 0;
    int startFrames = 0;
};

const std::tuple<int, int, int> Yellow{255, 255, 0}, White{255, 255, 255};

TEST_F(PauseTest, EscHeldShowsNothingUntilReleasedThenContinueIsSelected) {
    Key(KEY_ESCAPE, true);
    std::tuple<int, int, int> continueColour, quitColour;
    size_t callsWhileHeld = 99;
    script[10] = [&] {
        callsWhileHeld = headless::DrawCalls().size();
        Key(KEY_ESCAPE, false);
    };
    script[11] = [&] {                       // the first pause frame is presented
        continueColour = ItemColour("Continue");
        quitColour = ItemColour("Quit");
    };
    script[14] = [] { headless::Hold(KEY_ESCAPE, true); };
    script[20] = [] { headless::Hold(KEY_ESCAPE, false); };
    EXPECT_EQ(RunPause(), 1);
    EXPECT_EQ(callsWhileHeld, 0u);
    EXPECT_EQ(presentedAt[10], startFrames) << "nothing presented while Esc was held";
    EXPECT_EQ(continueColour, Yellow);
    EXPECT_EQ(quitColour, White);
    EXPECT_GE(boundary, 20) << "returns only once Esc is up";
    EXPECT_FALSE(KeyDown(KEY_ESCAPE));
}

TEST_F(PauseTest, DownThenEscQuits) {
    script[3] = [] { headless::Hold(KEY_DOWN, true); };
    script[5] = [] { headless::Hold(KEY_DOWN, false); };
    script[7] = [] { headless::Hold(KEY_ESCAPE, true); };
    script[9] = [] { headless::Hold(KEY_ESCAPE, false); };
    EXPECT_EQ(RunPause(), 99);
}

TEST_F(PauseTest, FireHeldWhenThePauseOpensDoesNotChoose) {
    Key(KEY_ESCAPE, true);
    Key('Z', true);
    script[2] = [] { headless::Hold(KEY_ESCAPE, false); };
    script[30] = [] { headless::Hold('Z', false); };
    script[32] = [] { headless::Hold('Z', true); };
    EXPECT_EQ(RunPause(), 1);
    EXPECT_GE(boundary, 33) << "the held fire did not choose";
}

TEST_F(PauseTest, MenuWrapsAndHeldKeysMoveOnce) {
    std::tuple<int, int, int> afterUp, afterHeldDown;
    script[2] = [] { headless::Hold(KEY_UP, true); };               // Continue -> Quit
    script[4] = [&] { afterUp = ItemColour("Quit"); headless::Hold(KEY_UP, false); };
    script[6] = [] { headless::Hold(KEY_DOWN, true); };             // Quit -> Continue, once
    script[16] = [&] { afterHeldDown = ItemColour("Continue"); headless::Hold(KEY_DOWN, false); };
    script[18] = [] { headless::Hold(' ', true); };                 // Space chooses
    script[20] = [] { headless::Hold(' ', false); };
    EXPECT_EQ(RunPause(), 1);
    EXPECT_EQ(afterUp, Yellow);
    EXPECT_EQ(afterHeldDown, Yellow);
}

TEST_F(PauseTest, ChoosingQuitWithAnotherPlayersButton) {
    KeyV[60 + 11] = 'P';                    // player 4, button 2
    script[2] = [] { headless::Hold(KEY_DOWN, true); };
    script[3] = [] { headless::Hold(KEY_DOWN, false); };
    script[5] = [] { headless::Hold('P', true); };
    EXPECT_EQ(RunPause(), 99);
}

TEST_F(PauseTest, TheSwarmStandsStillAcrossFramesAndPauses) {
    std::vector<std::tuple<float, float, int, int, int>> first, second;
    script[2] = [&] { headless::ClearDrawCalls(); };
    script[3] = [&] { first = Swarm(); headless::ClearDrawCalls(); };
    script[4] = [&] { second = Swarm(); headless::Hold(KEY_ESCAPE, true); };
    script[5] = [] { headless::Hold(KEY_ESCAPE, false); };
    RunPause();
    ASSERT_EQ(first.size(), 180u);
    EXPECT_EQ(first, second);

    script.clear();
    boundary = 0;
    std::vector<std::tuple<float, float, int, int, int>> again;
    script[2] = [&] { headless::ClearDrawCalls(); };
    script[3] = [&] { again = Swarm(); headless::Hold(KEY_ESCAPE, true); };
    script[4] = [] { headless::Hold(KEY_ESCAPE, false); };
    RunPause();
    EXPECT_EQ(first, again);
    // Colours are multiples of 50 from 50 to 250.
    for (const auto& [x, y, r, g, b] : first)
        for (int c : {r, g, b}) EXPECT_TRUE(c % 50 == 0 && c >= 50 && c <= 250) << c;
}

TEST_F(PauseTest, TheGeneratorIsReseededFromTheClockAfterwards) {
    script[3] = [] {
        headless::SetClock(7654321);
        headless::Hold(KEY_ESCAPE, true);
    };
    script[4] = [] { headless::Hold(KEY_ESCAPE, false); };
    RunPause();
    // Seeded from the clock as it stood when the pause ended (a read or two on).
    const int32_t after = RndSeed();
    bool fromClock = false;
    for (int32_t t = 7654321; t <= 7654321 + 5; t++) {
        SeedRnd(t);
        fromClock = fromClock || RndSeed() == after;
    }
    EXPECT_TRUE(fromClock) << after;
}

TEST_F(PauseTest, TheFrameRoutineMovesTheGameStartOnByThePause) {
    GameStart = 1000;
    Key(KEY_ESCAPE, true);
    script[2] = [] { headless::Hold(KEY_ESCAPE, false); };
    script[4] = [] { headless::SetClock(500000); };
    script[6] = [] { headless::Hold(KEY_ESCAPE, true); };
    script[8] = [] { headless::Hold(KEY_ESCAPE, false); };
    PollEvents();                 // the Esc press reaches the snapshot
    const int32_t before = MMillisecs();
    const int result = fps(UseFPS, 1, 0);
    const int32_t after = MMillisecs();
    EXPECT_EQ(result, 1);
    EXPECT_EQ(InGame, 1);
    EXPECT_GE(GameStart - 1000, 500000 - before - 100) << "the clock jump inside the pause counts";
    EXPECT_LE(GameStart - 1000, after - before);
}

}  // namespace
