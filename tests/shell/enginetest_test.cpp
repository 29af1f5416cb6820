// The engine test with a modelled machine: the headless clock is pushed on
// at every presented frame by a cost that depends on how many test sprites
// that frame drew, so the measured rate falls where the model says.
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "screen_fixture.h"

namespace {

class EngineTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        headless::SetClockStep(0);      // only sleeping and the model move the clock
        Options[7] = 0;
        DebugMode = 1;
        headless::OnFrame([this](int) {
            int sprites = 0;
            for (const auto& c : headless::DrawCalls())
                if (c.op == headless::OP_IMAGE && c.image == CommonIcons) sprites++;
            largest = std::max(largest, sprites);
            headless::ClearDrawCalls();
            if (sprites > 0) {
                steps.push_back(sprites);
                const int extra = cost(sprites - 1);
                if (extra > 0) headless::SetClock(MMillisecs() + extra);
            }
        });
    }
    // Extra milliseconds a frame of count sprites takes beyond the paced 15.
    std::function<int(int)> cost = [](int) { return 0; };
    std::vector<int> steps;         // sprites drawn, per measuring frame
    int largest = 0;
};

// The log of the results, budgets as measured (before the floors).
std::vector<std::string> ResultLines(int target, int main, int glow, int particles) {
    return {"Test Complete", "", "Engine Test Results", "",
            "\tMaximum Sprites Allowed for " + std::to_string(target) + " Frames Per Second",
            "\tMain sprites : " + std::to_string(main), "\tGlowy Sprites : " + std::to_string(glow),
            "\tParticles : " + std::to_string(particles), ""};
}

// Frame costs: 15 ms paced frames show a rate of 66, 15 + 20 ms about 28.
const int Slow = 20;

TEST_F(EngineTest, BudgetsFromTheModelledMachine) {
    struct Case {
        const char* machine;
        bool frameskip;
        std::function<int(int)> cost;
        int target, main, glow, particles;          // as logged
        int useMain, useGlow, useParticles, useFPS; // in use afterwards
        bool overwritten;
        int largestStep;
    };
    const Case cases[] = {
        {"always fast", false, [](int) { return 0; }, 60, 8000, 8000, 4000, 8000, 8000, 4000, 60, false, 20000},
        {"fast up to 2500", false, [](int n) { return n > 2500 ? Slow : 0; },
         60, 1000, 1000, 500, 1000, 1000, 500, 60, false, 3000},
        {"always slow", false, [](int) { return Slow; }, 60, 0, 0, 0, 1000, 500, 250, 30, true, 1000},
        {"fast up to 2000", false, [](int n) { return n > 2000 ? Slow : 0; },
         60, 800, 800, 400, 1000, 800, 400, 30, true, 2500},
        {"exactly 58 at 1000", false, [](int n) { return n >= 1000 ? 2 : 0; },
         60, 400, 400, 200, 1000, 500, 250, 30, true, 1000},
        {"frameskip, always fast", true, [](int) { return 0; }, 30, 8000, 8000, 4000, 8000, 8000, 4000, 30, true, 20000},
        {"frameskip, 29 fps", true, [](int) { return Slow - 1; }, 30, 8000, 8000, 4000, 8000, 8000, 4000, 30, true, 20000},
        {"frameskip, exactly 28", true, [](int) { return Slow; }, 30, 400, 400, 200, 1000, 500, 250, 30, true, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.machine);
        // Each case starts from a fresh log position and state.
        const size_t logStart = LogText().size();
        Options[7] = c.frameskip ? 1 : 0;
        DebugMode = 1;
        cost = c.cost;
        steps.clear();
        largest = 0;
        AimFor(60, 2);

        EXPECT_EQ(DrawMax[1], c.useMain);
        EXPECT_EQ(DrawMax[2], c.useGlow);
        EXPECT_EQ(DrawMax[3], c.useParticles);
        EXPECT_EQ(UseFPS, c.useFPS);
        EXPECT_EQ(Options[7], c.useFPS == 30 ? 1 : 0);
        EXPECT_EQ(DebugMode, 0);
        EXPECT_EQ(largest, c.largestStep + 1) << "count + 1 sprites per frame";

        std::stringstream in(LogText().substr(logStart));
        std::vector<std::string> log;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            log.push_back(line);
        }
        std::vector<std::string> want = {"Starting Engine Test", "Aiming for " + std::to_string(c.target) + ",2"};
        for (const auto& line : ResultLines(c.target, c.main, c.glow, c.particles)) want.push_back(line);
        if (c.overwritten) want.push_back("Settings Overwritten, Set to Default Lower Limits at 30fps.");
        want.push_back("");
        EXPECT_EQ(log, want);
    }
}

TEST_F(EngineTest, EachStepDrawsEightFramesFromFiveHundredUp) {
    cost = [](int n) { return n > 1500 ? Slow : 0; };
    AimFor(60, 2);
    const std::vector<int> counts = {500, 1000, 1500, 2000};
    ASSERT_EQ(steps.size(), counts.size() * 8);
    for (size_t i = 0; i < steps.size(); i++) EXPECT_EQ(steps[i], counts[i / 8] + 1) << "frame " << i;
    EXPECT_EQ(DrawMax[1], 1000) << "best 1500 gives 600, below the floor";
    EXPECT_EQ(DrawMax[2], 600);
    EXPECT_EQ(DrawMax[3], 300);
}

TEST_F(EngineTest, TheWarmUpStepNeverDecides) {
    // Slow only at 500: the ramp goes on and keeps the rate from 1000 on.
    cost = [](int n) { return n == 500 ? Slow : 0; };
    AimFor(60, 2);
    EXPECT_EQ(largest, 20001);
    EXPECT_EQ(DrawMax[1], 8000);
}

TEST_F(EngineTest, TheLogosSlideInAndTheSpritesAreInvisible) {
    std::vector<float> logoX;
    std::vector<headless::DrawCall> sprites;
    headless::OnFrame([&](int) {
        bool measuring = false;
        for (const auto& c : headless::DrawCalls()) {
            if (c.op == headless::OP_IMAGE && c.image == logo) logoX.push_back(c.x);
            if (c.op == headless::OP_IMAGE && c.image == CommonIcons) {
                measuring = true;
                if (sprites.size() < 50) sprites.push_back(c);
            }
        }
        headless::ClearDrawCalls();
        if (measuring) headless::SetClock(MMillisecs() + Slow);     // a slow machine ends it soon
    });
    AimFor(60, 2);
    ASSERT_GE(logoX.size(), 30u);
    for (int n = 1; n <= 30; n++) {
        const float p = std::clamp(n / 15.0f - 1, -1.0f, 1.0f);
        EXPECT_NEAR(logoX[size_t(n - 1)], 1280 * 0.3f * p, 0.01f) << "slide frame " << n;
    }
    ASSERT_FALSE(sprites.empty());
    for (const auto& s : sprites) {
        EXPECT_EQ(s.alpha, 0);
        EXPECT_EQ(s.sx, 2);
        EXPECT_GE(s.rotation, 1);
        EXPECT_LE(s.rotation, 360);
    }
}

}  // namespace
