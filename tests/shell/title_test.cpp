// The title screen stepped frame by frame on the headless back-end: starts
// and their latches, the mode selector, tabs, the sliding panel, the hints
// and the way out.
#include <string>

#include "screen_fixture.h"
#include "play/play.h"
#include "shell/title.h"

namespace {

// Title frames run on a 1280x960 virtual screen. Each test starts with the settings panel pushed
// out, no text field focused and mode 0 (Path A). A start runs FakeGame instead of a real game.
class TitleTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        games = 0;
        duringGame = nullptr;
        TitlePlayGame = &FakeGame;
        gamelogo = CreateImage(300, 120, 1, 0);
        // -300 lies past -250, the last panel position that still blocks a start (see
        // TheSettingsPanelOutBlocksOnlyTheStart), so starts are allowed from the first frame.
        optin = -300;
        intextedit = 0;
        GameMode = 0;
    }
    // Stands in for a whole game: counts it and lets a test act inside it.
    static int FakeGame() {
        games++;
        EXPECT_EQ(InGame, 1);
        if (duringGame) duringGame();
        return 0;
    }
    // One title frame seeing the input held now; true when it asked to quit.
    bool Frame() {
        // Input is polled before TitleFrame so the frame sees what is held now. Draw calls and
        // audio ops are cleared so FindText, Calls and ClickRates report this frame only.
        PollEvents();
        headless::ClearDrawCalls();
        headless::ClearAudioOps();
        return TitleFrame(title);
    }
    // Frames with nothing held, so every latch lets go.
    void Idle(int frames = 2) {
        headless::ReleaseAll();
        for (int i = 0; i < frames; i++) Frame();
    }
    // The x where a text of this font and alignment 1 was centred.
    static int CentreX(const headless::DrawCall& c) {
        // The draw call's x is the text's left edge, so adding half of its width in the call's
        // font recovers the centre. For example, x 300 with a text 100 wide gives 350.
        SetFont(c.font);
        return int(c.x) + TextWidth(c.text) / 2;
    }
    // Both are static because FakeGame is a plain function pointer target and has no object to
    // reach.
    inline static int games = 0;
    inline static void (*duringGame)() = nullptr;
    TitleState title;
};

TEST_F(TitleTest, AStartPressedInOneFrameStartsTheGameInTheNext) {
    Idle(3);
    // Key 90 is player 1's button 1 (KeyV[10]). The start test reads the scan from the frame
    // before, so the game begins one frame after the press.
    Key(90, true);
    Frame();
    EXPECT_EQ(games, 0) << "the start test reads the previous frame's scan";
    Frame();
    EXPECT_EQ(games, 1);
    EXPECT_EQ(InGame, 0);
    EXPECT_EQ(title.PanelSlide, 0) << "the panel slides in again after a game";

    // Still held after the game: no second game until released and pressed anew.
    for (int i = 0; i < 4; i++) Frame();
    EXPECT_EQ(games, 1);
    Key(90, false);
    Frame();
    Frame();
    EXPECT_EQ(games, 1);
    Key(90, true);
    Frame();
    EXPECT_EQ(games, 1);
    Frame();
    EXPECT_EQ(games, 2);
}

TEST_F(TitleTest, EveryStartControlStartsAGameAndLeavesTheMode) {
    // KeyV holds 20 slots per player. Slot 0 is up, slot 8 is down and slot 10 is button 1, so 20
    // + 10 is player 2's button 1.
    KeyV[20 + 10] = 'Q';        // player 2, button 1
    KeyV[40 + 0] = 'I';         // player 3 up, down
    KeyV[40 + 8] = 'K';
    KeyV[60 + 0] = 104;         // player 4 up, down (number pad)
    KeyV[60 + 8] = 98;
    struct Case { const char* what; int key; };
    const Case cases[] = {
        {"player 1 button 1", 'Z'}, {"player 1 button 2", 'X'}, {"player 1 button 3", 'C'},
        {"player 1 button 4", 'V'}, {"Enter", KEY_RETURN}, {"player 2 button 1", 'Q'},
        {"player 3 up", 'I'}, {"player 3 down", 'K'}, {"player 4 up", 104}, {"player 4 down", 98},
    };
    // A start must leave GameMode as it was, so a mode other than 0 is set to show that.
    GameMode = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Idle();
        games = 0;
        Key(c.key, true);
        Frame();
        Frame();
        EXPECT_EQ(games, 1);
        EXPECT_EQ(GameMode, 1);
    }
}

// GameMode cycles over 0 to 2 and wraps at both ends. Up steps it down with a click at rate 0.95,
// and down steps it up with a click at rate 1.05.
TEST_F(TitleTest, UpAndDownOfPlayersOneAndTwoStepTheModeOncePerPress) {
    KeyV[20 + 0] = 'W';
    KeyV[20 + 8] = 'S';
    struct Case { const char* what; std::vector<int> keys; int from, to; float rate; };
    const Case cases[] = {
        {"player 1 up wraps to Random", {KEY_UP}, 0, 2, 0.95f},
        {"player 1 down wraps to Path A", {KEY_DOWN}, 2, 0, 1.05f},
        {"player 1 down", {KEY_DOWN}, 0, 1, 1.05f},
        {"player 2 up", {'W'}, 1, 0, 0.95f},
        {"player 2 down", {'S'}, 1, 2, 1.05f},
        {"up with down acts as up", {KEY_UP, KEY_DOWN}, 1, 0, 0.95f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Idle();
        GameMode = c.from;
        for (int k : c.keys) Key(k, true);
        Frame();
        EXPECT_EQ(GameMode, c.to);
        EXPECT_EQ(ClickRates(), std::vector<float>{c.rate});
        for (int i = 0; i < 5; i++) Frame();
        EXPECT_EQ(GameMode, c.to) << "held: one step only";
        EXPECT_EQ(games, 0) << "mode keys never start a game";
    }
    // Released and pressed again: another step.
    Idle();
    GameMode = 0;
    Key(KEY_DOWN, true);
    Frame();
    Idle();
    Key(KEY_DOWN, true);
    Frame();
    EXPECT_EQ(GameMode, 2);
}

TEST_F(TitleTest, TheSettingsPanelOutBlocksOnlyTheStart) {
    Idle();
    // optin is set again before every frame so the panel stays at a fixed position instead of
    // sliding.
    auto frameWithPanelAt = [&](float at) {
        PollEvents();
        optin = at;
        return TitleFrame(title);
    };
    Key(KEY_DOWN, true);
    frameWithPanelAt(-250);
    EXPECT_EQ(GameMode, 1) << "mode keys still act";
    headless::ReleaseAll();
    frameWithPanelAt(-250);
    frameWithPanelAt(-250);

    Key('Z', true);
    // Alternating between -250 and 20 keeps the panel out on every frame, so the held Z never
    // starts a game.
    for (int i = 0; i < 5; i++) frameWithPanelAt(i % 2 ? -250 : 20);
    EXPECT_EQ(games, 0);
    // At -251 the panel counts as hidden. Because Z is still held, the start acts on this frame
    // without a new press.
    frameWithPanelAt(-251);
    EXPECT_EQ(games, 1) << "hidden enough: the held start acts at once";
}

TEST_F(TitleTest, AFocusedLoginFieldBlocksTabsStartAndModeKeysButNotModeClicksOrEsc) {
    // 35 idle frames let the panel finish its 32-frame slide, so the mouse hits land on the panel
    // at rest.
    Idle(35);
    intextedit = 1;
    Key('3', true);
    Key(KEY_F1 + 1, true);
    Key('Z', true);
    Key(KEY_DOWN, true);
    for (int i = 0; i < 3; i++) Frame();
    EXPECT_EQ(title.TitleTab, 0);
    EXPECT_EQ(games, 0);
    EXPECT_EQ(GameMode, 0);
    EXPECT_TRUE(ClickRates().empty());

    // A click on the "Random" label still selects it.
    headless::ReleaseAll();
    Frame();
    Frame();
    const int panelW = 415;     // the real screen is 800 wide
    // Worked numbers: the Random label sits at x = (1280 - 415) / 2 - 100 = 332 and y = 480 + 200
    // + 50 * 2 = 780. The pointer goes 20 px inside, to (352, 800).
    headless::SetMouse(float((1280 - panelW) / 2 - 100 + 20), float(960 / 2 + 300 + 20));
    Frame();                    // the pointer snapshot lands at this frame's end
    headless::HoldMouse(1, true);
    Frame();
    EXPECT_EQ(GameMode, 2);
    headless::ReleaseAll();
    Frame();

    Key(KEY_ESCAPE, true);
    EXPECT_TRUE(Frame()) << "Esc still leaves";
}

TEST_F(TitleTest, EscHeldFromAGameDoesNotQuit) {
    Idle();
    // Esc is held inside the game. The title sets EscLatch so that this Esc, still down when the
    // game returns, does not quit until it has been released and pressed again.
    duringGame = [] { headless::Hold(KEY_ESCAPE, true); PollEvents(); };
    Key('Z', true);
    Frame();
    EXPECT_FALSE(Frame()) << "the game ended with Esc held";
    EXPECT_EQ(games, 1);
    EXPECT_EQ(title.EscLatch, 1);
    for (int i = 0; i < 3; i++) EXPECT_FALSE(Frame());
    Key(KEY_ESCAPE, false);
    EXPECT_FALSE(Frame());
    EXPECT_EQ(title.EscLatch, 0);
    Key(KEY_ESCAPE, true);
    EXPECT_TRUE(Frame());
}

TEST_F(TitleTest, TabKeysChooseOncePerPressAndTheLatchWaitsForAllSixAndTheButton) {
    Idle();
    Key('2', true);
    Frame();
    EXPECT_EQ(title.TitleTab, 1);
    EXPECT_EQ(ClickRates(), std::vector<float>{2.0f});
    Frame();
    Frame();
    EXPECT_TRUE(ClickRates().empty()) << "held: chosen once";

    // Each of the six keys, and the button, keeps the latch on by itself.
    const int holders[] = {'1', '2', '3', KEY_F1, KEY_F1 + 1, KEY_F1 + 2};
    for (int holder : holders) {
        headless::ReleaseAll();
        Key(holder, true);
        Frame();
        // The latch is forced on to check that one held key alone keeps it on through the next
        // frame.
        title.ClickLatch = 1;
        Frame();
        EXPECT_EQ(title.ClickLatch, 1) << "key " << holder;
    }
    headless::ReleaseAll();
    headless::HoldMouse(1, true);
    Frame();
    EXPECT_EQ(title.ClickLatch, 1) << "button held";
    headless::ReleaseAll();
    Frame();
    EXPECT_EQ(title.ClickLatch, 0);

    Key(KEY_F1 + 2, true);
    Frame();
    EXPECT_EQ(title.TitleTab, 2);
    Key('1', true);
    Frame();
    EXPECT_EQ(title.TitleTab, 2) << "the latch holds while F3 is down";
}

TEST_F(TitleTest, TabClicksHitTheirBoxes) {
    // Box starts 0, 136, 273 from the panel edge, 124 wide, for the narrow screen.
    Idle(40);
    // The panel's left edge is 1280 - 415 - 5 = 860. Tab 0's box covers 860 to 984, and x 996 is
    // tab 1's left edge, where the hit test is strict.
    const int panelX = 1280 - 415 - 5;
    struct Case { int x; int tab; };
    const Case cases[] = {{panelX + 1, 0}, {panelX + 136 + 60, 1}, {panelX + 273 + 123, 2}, {panelX + 100, 0}};
    title.TitleTab = 2;
    for (const Case& c : cases) {
        headless::ReleaseAll();
        headless::SetMouse(float(c.x), 30);
        Frame();
        headless::HoldMouse(1, true);
        Frame();
        EXPECT_EQ(title.TitleTab, c.tab) << "x " << c.x;
    }
    // On a box edge nothing is chosen.
    headless::ReleaseAll();
    title.TitleTab = 2;
    headless::SetMouse(float(panelX + 136), 30);
    Frame();
    headless::HoldMouse(1, true);
    Frame();
    EXPECT_EQ(title.TitleTab, 2) << "x on the left edge of tab 1's box, beyond tab 0's";
}

TEST_F(TitleTest, ThePanelSlidesInOverThirtyTwoFrames) {
    struct Case { int screenW; int panelW; int labels[3]; };
    // An 800 wide screen gives a 415 wide panel and a 1024 wide one gives 335. labels holds each
    // tab label's centre offset from the panel's edge.
    const Case cases[] = {{800, 415, {83, 207, 332}}, {1024, 335, {67, 167, 268}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenW);
        MyScrw = c.screenW;
        title = TitleState{};
        headless::ReleaseAll();
        const int rest = 1280 - c.panelW - 5;
        for (int frame = 1; frame <= 40; frame++) {
            Frame();
            // For 800 wide, rest is 860. Frame 1 puts the panel at 860 + 775 = 1635 and frame 31
            // at 885. From frame 32 on it stays at 860.
            const int expect = rest + (frame < 32 ? 800 - 25 * frame : 0);
            ASSERT_EQ(title.PanelW, c.panelW);
            ASSERT_EQ(title.PanelX, expect) << "frame " << frame;
            auto rects = Calls(headless::OP_RECT);
            bool panel = false;
            for (const auto& r : rects)
                if (r.x == expect && r.y == 5 && r.w == c.panelW && r.h == 950 && r.r == 0 && r.alpha == 0.5f)
                    panel = true;
            ASSERT_TRUE(panel) << "frame " << frame;
        }
        const char* labels[3] = {"1.Hiscore", "2.Online", "3.About"};
        for (int t = 0; t < 3; t++) {
            const headless::DrawCall* label = FindText(labels[t]);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(CentreX(*label), rest + c.labels[t]);
            EXPECT_EQ(label->r, t == 0 ? 255 : 0) << "the shown tab is white";
        }
    }
}

TEST_F(TitleTest, EachTabShowsItsHeaderAndTint) {
    credits = 1;
    // Credit[1] to Credit[29] are filled, leaving credits at 30.
    for (int n = 1; n <= 29; n++) Credit[credits++] = "credit line " + std::to_string(n);
    Idle(40);
    EXPECT_NE(FindText("Hiscores"), nullptr);
    EXPECT_EQ(FindText("About"), nullptr);
    EXPECT_FLOAT_EQ(AimGradG, 0.2f);

    Key('3', true);
    Frame();
    Frame();
    ASSERT_NE(FindText("About"), nullptr);
    EXPECT_EQ(FindText("Hiscores"), nullptr);
    // The About lines are centred on the panel: 860 + 207 = 1067.
    const int centre = 1280 - 415 - 5 + 415 / 2;
    for (int n = 1; n <= 29; n++) {
        const headless::DrawCall* line = FindText("credit line " + std::to_string(n));
        ASSERT_NE(line, nullptr) << n;
        EXPECT_EQ(int(line->y), 95 + 20 * n);
        EXPECT_EQ(CentreX(*line), centre);
    }
    EXPECT_FLOAT_EQ(AimGradB, 1);
}

TEST_F(TitleTest, TheSettingsHintBlinksOnlyAtWidth800) {
    struct Case { int width; int clock; int g, b; };
    // At width 800 the hint's blue is 0 during the first 400 ms of each 800 ms period and 255
    // during the second. At 1024 it stays 255 at both clocks checked.
    const Case cases[] = {{800, 800 * 50 + 10, 255, 0}, {800, 800 * 50 + 399, 255, 0},
                          {800, 800 * 50 + 400, 255, 255}, {800, 800 * 50 + 799, 255, 255},
                          {1024, 800 * 50 + 10, 255, 255}, {1024, 800 * 50 + 450, 255, 255}};
    for (const Case& c : cases) {
        Options[5] = c.width;
        PollEvents();
        headless::ClearDrawCalls();
        headless::SetClock(c.clock);
        TitleFrame(title);
        const headless::DrawCall* hint = FindText("Hit [Tab] for settings");
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->x, 4);
        EXPECT_EQ(hint->y, 4);
        EXPECT_EQ(hint->b, c.b) << "width " << c.width << " at " << c.clock;
        const headless::DrawCall* next = FindText("Redefine Controls");
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->r, 180);
        EXPECT_EQ(next->y, 35);
    }
}

TEST_F(TitleTest, ThePromptNamesPlayerOnesFirstButton) {
    Idle(40);
    const headless::DrawCall* prompt = FindText("Press Start (Z) To Begin");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(CentreX(*prompt), (1280 - 415) / 2);
    // The prompt names whatever key is bound to player 1's button 1.
    KeyV[10] = KEY_RETURN;
    Frame();
    EXPECT_NE(FindText("Press Start (Return) To Begin"), nullptr);
}

TEST_F(TitleTest, ModeLabelsAndLogoComeToRest) {
    GameMode = 1;
    Idle(40);
    const char* names[3] = {"Path A", "Path B", "Random"};
    for (int m = 0; m < 3; m++) {
        const headless::DrawCall* label = FindText(names[m]);
        ASSERT_NE(label, nullptr);
        // Labels sit at x 332 and y 680, 730 and 780. Only the selected mode is drawn at full
        // alpha.
        EXPECT_EQ(int(label->x), (1280 - 415) / 2 - 100);
        EXPECT_EQ(int(label->y), 480 + 200 + 50 * m);
        EXPECT_FLOAT_EQ(label->alpha, m == 1 ? 1.0f : 0.5f);
    }
    bool logoSeen = false;
    for (const auto& c : Calls(headless::OP_IMAGE))
        if (c.image == gamelogo) {
            logoSeen = true;
            // Centre at ((1280 - 415) / 2, 480 - 60): the lower edge on the middle line.
            EXPECT_FLOAT_EQ(c.x, float((1280 - 415) / 2));
            EXPECT_FLOAT_EQ(c.y, 480 - 60);
        }
    EXPECT_TRUE(logoSeen);
}

TEST_F(TitleTest, AStartStopsChannelOneOnlyWhileItPlays) {
    Idle();
    // AllocChannel returns a channel that is not playing, so the start must leave Channel[1] in
    // the table.
    Channel[1] = AllocChannel();
    const int track = Channel[1];
    Key('Z', true);
    Frame();
    Frame();
    EXPECT_EQ(games, 1);
    EXPECT_EQ(Channel[1], track) << "a silent channel stays in the table";
}

TEST_F(TitleTest, TheMouseVariantStartsOnAClickInsideItsButton) {
    MouseInput = 1;
    Idle(40);
    const headless::DrawCall* button = FindText("Click Here to Start");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->g, 150) << "pointer outside: pink";
    EXPECT_EQ(FindText("Press Start (Z) To Begin"), nullptr);

    // Box from ((1280 - 415) / 2 - 200, 480 - 40), 400 x 80.
    headless::SetMouse(float((1280 - 415) / 2 - 200 + 5), float(480 - 40 + 5));
    Frame();
    Frame();
    EXPECT_EQ(FindText("Click Here to Start")->g, 255) << "pointer inside: white";
    Key('Z', true);
    Frame();
    Frame();
    EXPECT_EQ(games, 0) << "keys do not start in the mouse variant";
    // A click inside the box starts the game on the next frame, one frame late like a key start.
    headless::HoldMouse(1, true);
    Frame();
    EXPECT_EQ(games, 0);
    Frame();
    EXPECT_EQ(games, 1);
}

}  // namespace
