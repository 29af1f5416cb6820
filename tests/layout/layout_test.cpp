// The texts of every screen fit their places: each screen runs on the
// headless back-end with the real font files and the faces' own metrics, at
// the default 800 x 600 window and at 1600 x 900, and the ink of every glyph
// drawn is checked against the screen's edges, the side panel's edges and
// the ink of every other text of the same frame.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "online/online_local.h"
#include "play/game_local.h"
#include "scores/scores.h"
#include "shell/title.h"
#include "support/param_name.h"
#include "support/shell_fixture.h"
#include "support/window_size.h"

namespace {

using Box = headless::DrawCall::Box;

// One text of a frame: its glyphs' ink on the screen and the layer it
// belongs to (texts of different layers are drawn over each other on purpose).
struct Placed {
    std::string text;
    float x = 0, y = 0;         // where it was drawn (the call's origin)
    float w = 0, h = 0;         // its line box, scaled: advance width and line height
    std::vector<Box> glyphs;    // screen coordinates
    Box ink{};                  // the union of glyphs
    int layer = 0;
};

// Layers a frame's texts may sit on, one over another on purpose.
enum Layer { SCREEN, DRAWN_OVER, MESSAGE, SWARM };

// The deliberate overlaps: what is drawn over what, and how the test tells it.
//   the pause screen's swarm of names    SWARM: drawn across the whole screen, under and over the menu;
//                                        not checked at all
//   the "Game Over" outline copies        the same text drawn again a few pixels off (also the dark
//                                        shadow under a key cap's caption): copies of one text
//   the statistics overlay over the game  DRAWN_OVER: checked among themselves and against the edges
//   a message line over the picture       MESSAGE, likewise
//   the settings panel over the screen    DRAWN_OVER, likewise (it slides down over whatever shows)
constexpr float CopyReach = 6;

// Whether two texts are one text drawn again as its outline or shadow.
bool CopiesOfOneText(const Placed& a, const Placed& b) {
    return a.text == b.text && std::fabs(a.x - b.x) <= CopyReach && std::fabs(a.y - b.y) <= CopyReach;
}

// A glyph's ink box on the screen: scaled and turned about the text's origin.
Box OnScreen(const headless::DrawCall& c, const Box& g) {
    const double rad = c.rotation * 3.14159265358979 / 180;
    const double cs = std::cos(rad), sn = std::sin(rad);
    Box out{1e9f, 1e9f, -1e9f, -1e9f};
    for (float lx : {g.x0, g.x1}) {
        for (float ly : {g.y0, g.y1}) {
            double sx = lx * c.sx, sy = ly * c.sy;
            float px = float(c.x + sx * cs - sy * sn), py = float(c.y + sx * sn + sy * cs);
            out = {std::min(out.x0, px), std::min(out.y0, py), std::max(out.x1, px), std::max(out.y1, py)};
        }
    }
    return out;
}

// Whether two ink boxes share a pixel.
bool Overlap(const Box& a, const Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

std::string Describe(const Placed& t) {
    std::ostringstream s;
    s << '"' << t.text << "\" ink (" << t.ink.x0 << ", " << t.ink.y0 << ")-(" << t.ink.x1 << ", " << t.ink.y1 << ")";
    return s.str();
}

// The texts drawn between the last two presented frames.
std::vector<Placed> LastFrameTexts() {
    const auto& calls = headless::DrawCalls();
    size_t end = calls.size();
    while (end > 0 && calls[end - 1].op != headless::OP_FLIP) end--;
    size_t begin = end > 0 ? end - 1 : 0;
    while (begin > 0 && calls[begin - 1].op != headless::OP_FLIP) begin--;
    std::vector<Placed> out;
    for (size_t i = begin; i < end; i++) {
        const headless::DrawCall& c = calls[i];
        if (c.op != headless::OP_TEXT || c.alpha <= 0 || c.ink.empty()) continue;
        Placed t;
        t.text = c.text;
        t.x = c.x, t.y = c.y, t.w = c.w * c.sx, t.h = c.h * c.sy;
        t.ink = {1e9f, 1e9f, -1e9f, -1e9f};
        for (const Box& g : c.ink) {
            Box b = OnScreen(c, g);
            t.glyphs.push_back(b);
            t.ink = {std::min(t.ink.x0, b.x0), std::min(t.ink.y0, b.y0), std::max(t.ink.x1, b.x1),
                     std::max(t.ink.y1, b.y1)};
        }
        out.push_back(t);
    }
    return out;
}

// Moves to the layer every text of `over` that `under` lacks.
void MarkDrawnOver(std::vector<Placed>& over, const std::vector<Placed>& under, Layer layer = DRAWN_OVER) {
    std::multimap<std::string, std::pair<float, float>> below;
    for (const Placed& t : under) below.emplace(t.text, std::make_pair(t.x, t.y));
    for (Placed& t : over) {
        auto range = below.equal_range(t.text);
        auto it = std::find_if(range.first, range.second, [&](const auto& e) {
            return e.second.first == t.x && e.second.second == t.y;
        });
        if (it == range.second) t.layer = layer;
        else below.erase(it);
    }
}

// A rectangle that the texts whose ink centre lies in it must stay inside:
// across, the room the text takes (its advance width, which the screens
// centre and align by); down, its ink.
struct Panel {
    float x0, y0, x1, y1;
};

// The message lines stand 16 px above the screen's bottom whatever the
// font, so where their line is taller than that the letters sit on the
// bottom row: their baseline may fall one pixel past it.
constexpr float MessageLineSag = 1;

// Everything wrong with a frame's texts: off the screen, out of the panel,
// or sharing a pixel of ink with another text of the same layer.
std::vector<std::string> LayoutFaults(const std::vector<Placed>& texts, const std::vector<Panel>& panels = {}) {
    std::vector<std::string> faults;
    const float W = float(VScrw), H = float(VScrh);
    for (const Placed& t : texts) {
        if (t.layer == SWARM) continue;
        const float bottom = H + (t.layer == MESSAGE ? MessageLineSag : 0);
        if (t.ink.x0 < 0 || t.ink.y0 < 0 || t.ink.x1 > W || t.ink.y1 > bottom)
            faults.push_back(Describe(t) + " leaves the screen");
        if (t.layer != SCREEN) continue;
        const float cx = (t.ink.x0 + t.ink.x1) / 2, cy = (t.ink.y0 + t.ink.y1) / 2;
        for (const Panel& p : panels)
            if (cx > p.x0 && cx < p.x1 && cy > p.y0 && cy < p.y1 &&
                (t.x < p.x0 || t.x + t.w > p.x1 || t.ink.y0 < p.y0 || t.ink.y1 > p.y1))
                faults.push_back(Describe(t) + " leaves its panel");
    }
    for (size_t i = 0; i < texts.size(); i++) {
        for (size_t j = i + 1; j < texts.size(); j++) {
            const Placed &a = texts[i], &b = texts[j];
            if (a.layer == SWARM || a.layer != b.layer || CopiesOfOneText(a, b)) continue;
            if (!Overlap(a.ink, b.ink)) continue;
            bool crowded = false;
            for (const Box& ga : a.glyphs)
                for (const Box& gb : b.glyphs) crowded = crowded || Overlap(ga, gb);
            if (crowded) faults.push_back(Describe(a) + " runs into " + Describe(b));
        }
    }
    return faults;
}

std::string Lines(const std::vector<std::string>& faults) {
    std::string s;
    for (const std::string& f : faults) s += "\n  " + f;
    return s;
}

// The real program's data folder and display opening at the given size,
// with real text metrics, a history to chart and four players' controls.
class Layout : public ShellFixture, public ::testing::WithParamInterface<WindowSize> {
public:
    bool CopyAssets() override { return true; }
    bool OpenDisplay() override { return false; }

    void SetUp() override {
        ShellFixture::SetUp();
        ResetScreens();
        headless::UseRealTextMetrics(true);
        AvailablePlayers = 4;
        Options[5] = GetParam().w;
        Options[6] = GetParam().h;
        headless::ClearDrawCalls();
        ChangeRes();
        ASSERT_EQ(MyScrw, GetParam().w);
        Options[7] = 0;     // every frame drawn and presented, whatever the engine test chose
        UseFPS = 60;
        DebugMode = 0;
        MouseInput = 0;
        headless::SetMouse(-100, -100);     // the pointer hovers nothing
        AddHistory(Highscores, GameMode);
    }

    // What the screens of an earlier test in this process may have left behind.
    static void ResetScreens() {
        OptionScreen = 0;
        optin = -300;
        DebugMode = 0;
        InGame = 0;
        comments.clear();
        Highscores.clear();
        AltScores.clear();
        LoggedIn = LoginFailed = motds = 0;
        RegName.clear();
        RegPass.clear();
        MyName.clear();
        intextedit = HoldMe = fscroll = 0;
    }

    // Ten records of the current course, long names and big scores among them.
    static void AddHistory(std::list<Scores>& list, int mode) {
        const char* names[10] = {"Anneliese Marquardt", "Tobrenn", "Jo", "Quentin Wolfsberger", "Mia",
                                 "Bartholomew Kipling", "Zoe", "Hugo", "Wilhelmina", "Max"};
        for (int k = 0; k < 10; k++) {
            Scores r;
            r.Name = names[k];
            r.Score = 987654321 / (k + 1);
            r.Timestamp = 2000000000LL - k * 86400;
            r.GameMode = mode;
            r.Level = GameLevel;
            r.GameFlags = GameFlags;
            r.Best[2] = 12, r.Best[3] = 345, r.Best[4] = 67, r.Best[6] = 8901;
            list.push_back(r);
        }
        SortScores(list);
    }

    // Title frames until the panel and prompt have come to rest; the texts of the last.
    std::vector<Placed> TitleTexts(int frames = 40) {
        for (int i = 0; i < frames; i++) TitleFrame(title);
        return LastFrameTexts();
    }

    // The side panel as the title draws it. The chart's right-aligned
    // columns end one pixel past it (at x + w + 1), where the chart puts them.
    std::vector<Panel> TitlePanels() const {
        return {{float(title.PanelX), 5, float(title.PanelX + title.PanelW + 1), float(VScrh - 5)}};
    }

    // Checks a title frame with the given tab showing.
    void CheckTitleTab(int tab) {
        title.TitleTab = tab;
        auto texts = TitleTexts();
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(Lines(LayoutFaults(texts, TitlePanels())), "");
    }

    TitleState title;
};

TEST_P(Layout, TitleWithTheHiscoreTab) {
    CheckTitleTab(0);
}

TEST_P(Layout, TitleWithTheHiscoreTabAndARecordsDetail) {
    title.TitleTab = 0;
    TitleTexts();
    // Hovering the first row of the table opens the record's detail box.
    headless::SetMouse(float(title.PanelX + 30), float(VScrh - 10 - 579 + 5));
    auto texts = TitleTexts(3);
    ASSERT_TRUE(std::any_of(texts.begin(), texts.end(), [](const Placed& t) { return t.text == "Most Shot "; }));
    EXPECT_EQ(Lines(LayoutFaults(texts, TitlePanels())), "");
}

TEST_P(Layout, TitleWithTheOnlineTabsLoginForm) {
    RegName = "Wilhelmina";
    RegPass = "secret";
    LoginFailed = 1;
    CheckTitleTab(1);
}

TEST_P(Layout, TitleWithTheOnlineTabLoggedIn) {
    LoggedIn = 1;
    motds = 3;
    MOTD[1] = "Welcome back, Wilhelmina!";
    MOTD[2] = "Scores are reset every month.";
    MOTD[3] = "Have fun!";
    AddHistory(AltScores, -(GameMode + 1));   // online records hold -(mode + 1)
    CheckTitleTab(1);
}

TEST_P(Layout, TitleWithTheAboutTab) {
    CheckTitleTab(2);
}

TEST_P(Layout, TitleWithTheMouseStartButton) {
    MouseInput = 1;
    CheckTitleTab(2);
}

// Checks what `show` puts over the title at rest, `frames` frames later: the
// texts it adds go on `layer`, and `expected` of them are there.
void CheckOverTheTitle(Layout& test, const std::function<void()>& show, int frames, Layer layer, int expected) {
    auto under = test.TitleTexts();
    show();
    auto texts = test.TitleTexts(frames);
    MarkDrawnOver(texts, under, layer);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [&](const Placed& t) { return t.layer == layer; }), expected);
    EXPECT_EQ(Lines(LayoutFaults(texts, test.TitlePanels())), "");
}

// At rest after ten frames: 8 texts in the graphics column, 6 in the audio
// column (no controllers), and 4 players x 8 key caps, each caption over its shadow.
TEST_P(Layout, SettingsOverlay) {
    CheckOverTheTitle(*this, [] { OptionScreen = 1; }, 20, DRAWN_OVER, 8 + 6 + 4 * 8 * 2);
    EXPECT_GE(optin, 0);
}

TEST_P(Layout, StatisticsOverlay) {
    CheckOverTheTitle(*this, [] { DebugMode = 1; }, 1, DRAWN_OVER, 7);
}

TEST_P(Layout, MessageLines) {
    CheckOverTheTitle(*this, [] {
        AddComment("Can't set to fullscreen in this resolution.", 1);
        AddComment("Saved Screenshot", 1);
        AddComment("This is a Test Comment", 1);
    }, 1, MESSAGE, 3);
}

// The engine test ran inside the display opening: nothing it drew (the
// logos only) may put text off the screen.
TEST_P(Layout, EngineTest) {
    headless::ClearDrawCalls();
    LoadGame();
    for (const headless::DrawCall& c : headless::DrawCalls())
        if (c.op == headless::OP_TEXT) ADD_FAILURE() << "the engine test draws \"" << c.text << "\"";
    EXPECT_EQ(Lines(LayoutFaults(LastFrameTexts())), "");
}

TEST_P(Layout, PauseScreen) {
    InGame = 1;
    int boundary = 0;
    std::vector<Placed> texts;
    // Down lights Quit; the frame drawn so is checked before Space chooses it.
    headless::OnFrame([&](int) {
        boundary++;
        if (boundary == 20) headless::Hold(KEY_DOWN);
        if (boundary == 30) {
            texts = LastFrameTexts();
            headless::Hold(KEY_DOWN, false);
        }
        if (boundary == 35) headless::Hold(' ');
    });
    headless::ClearDrawCalls();
    EXPECT_EQ(PauseMe(), 99);
    for (Placed& t : texts)
        if (t.text == GameName) t.layer = SWARM;
    ASSERT_TRUE(std::any_of(texts.begin(), texts.end(), [](const Placed& t) { return t.text == "Quit"; }));
    // The menu stays inside its dark box, as inside a panel.
    const Panel menu{VScrw * 0.1f, VScrh * 0.375f, VScrw * 0.1f + VScrw / 6, VScrh * 0.625f};
    EXPECT_EQ(Lines(LayoutFaults(texts, {menu})), "");
    // The items stay where the pause screen puts them, top-left aligned.
    const float itemY = float(int(VScrh * 0.375f) + 60);
    const std::map<std::string, std::pair<float, float>> places = {
        {"Continue", {float(int(VScrw * 0.1f + 10)), itemY}}, {"Quit", {float(int(VScrw * 0.1f + 30)), itemY + 60}}};
    for (const Placed& t : texts) {
        auto place = places.find(t.text);
        if (place != places.end()) {
            EXPECT_EQ(std::make_pair(t.x, t.y), place->second) << t.text;
        }
    }
}

// The ink's middle, across and down, within a couple of pixels of a point.
void ExpectCentredAt(const Placed& t, float cx, float cy) {
    EXPECT_NEAR((t.ink.x0 + t.ink.x1) / 2, cx, 3) << Describe(t);
    EXPECT_NEAR(t.y + t.h / 2, cy, 1) << Describe(t) << " line box from " << t.y << ", " << t.h << " high";
}

TEST_P(Layout, GameOver) {
    GameOverPicture();
    auto texts = LastFrameTexts();
    ASSERT_EQ(texts.size(), 49u + 25u + 1u);
    EXPECT_EQ(Lines(LayoutFaults(texts)), "");
    // The yellow face, drawn last, sits in the middle of the screen.
    ExpectCentredAt(texts.back(), VScrw / 2.0f, VScrh / 2.0f);
}

TEST_P(Layout, NameEntry) {
    MyName = "Wilhelmina";
    int boundary = 0;
    std::vector<Placed> texts;
    headless::OnFrame([&](int) {
        if (++boundary == 10) {
            texts = LastFrameTexts();
            headless::Hit(KEY_RETURN);
        }
    });
    GetPlayerName();
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(Lines(LayoutFaults(texts)), "");
    ExpectCentredAt(texts[0], VScrw / 2.0f, VScrh / 2.0f - 100);
    // The name is centred without its cursor; the cursor hangs off its end.
    SetFont(Font[5]);
    EXPECT_EQ(texts[1].x, VScrw / 2 - TextWidth(MyName) / 2);
    EXPECT_NEAR(texts[1].y + texts[1].h / 2, VScrh / 2.0f, 1);
}

TEST_P(Layout, ExitScreen) {
    int boundary = 0;
    headless::OnFrame([&](int) {
        if (++boundary == 3) headless::Hold('Q');
    });
    headless::ClearDrawCalls();
    ExitStatusOf(Finish);
    auto texts = LastFrameTexts();
    ASSERT_EQ(texts.size(), 9u);
    EXPECT_EQ(Lines(LayoutFaults(texts)), "");
}

INSTANTIATE_TEST_SUITE_P(Windows, Layout, ::testing::Values(WindowSize{800, 600}, WindowSize{1600, 900}),
                         PrintedName());

// The faces are sized by their lines: a font loaded at n pixels is n pixels
// from the top of its line to the bottom, and no glyph of the Latin-1 range
// that the game draws reaches out of that line by more than a pixel or two.
class FontSizing : public ShellFixture {
protected:
    bool CopyAssets() override { return true; }
};

TEST_F(FontSizing, AFontsPixelSizeIsTheHeightOfItsLine) {
    headless::UseRealTextMetrics(true);
    for (const char* face : {"SVBasicManual.ttf", "November.ttf", "Blue Highway.ttf", "Acknowledge TT ZMT.ttf"}) {
        for (int size : {9, 16, 22, 28, 38, 76, 115}) {
            SetFont(LoadFont(std::string("../Common/") + face, size, true));
            EXPECT_EQ(TextHeight("Hg"), size) << face << " at " << size;
            headless::ClearDrawCalls();
            DrawText("AgjpqyHk|()[]", 0, 0);
            float top = 1e9f, bottom = -1e9f;
            for (const Box& g : headless::DrawCalls().back().ink) top = std::min(top, g.y0), bottom = std::max(bottom, g.y1);
            EXPECT_GE(top, -2) << face << " at " << size;
            EXPECT_LE(bottom, size + 2) << face << " at " << size;
        }
    }
}

}  // namespace
