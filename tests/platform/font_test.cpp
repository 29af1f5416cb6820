// Fonts: the built-in font in place of a missing or broken file, FreeType
// metrics, and the headless metrics that game tests rely on.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform/headless.h"

using fixtures::LogCapture;
using fixtures::TempDir;
using fixtures::WriteBytes;

namespace {

// A TrueType face from the Debian font packages that set-up installs.
std::string SystemFont() {
    for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                          "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
                          "/usr/share/fonts/truetype/freefont/FreeSans.ttf"})
        if (FileType(p) == FILETYPE_FILE) return p;
    return "";
}

}  // namespace

TEST(FontFallback, MissingFileLogsAndGivesTheBuiltInFont) {
    TempDir dir;
    LogCapture log;
    int f = LoadFont(dir / "November.ttf", 24, true);
    EXPECT_NE(f, 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("November.ttf"), std::string::npos);
    SetFont(f);
    EXPECT_EQ(GetFont(), f);
    // The built-in 5 x 7 font at 24 px: dots of 3 px, 6 dots per character.
    EXPECT_EQ(TextWidth("abc"), 3 * 18);
    EXPECT_EQ(TextHeight("abc"), 24);
    DrawText("no window: nothing drawn, nothing broken", 0, 0);
}

TEST(FontFallback, BrokenFileLogsAndGivesTheBuiltInFont) {
    TempDir dir;
    WriteBytes(dir / "Blue Highway.ttf", std::string(5000, '\x42'));
    LogCapture log;
    int f = LoadFont(dir / "Blue Highway.ttf", 8, true);
    EXPECT_NE(f, 0);
    EXPECT_EQ(log.lines.size(), 1u);
    SetFont(f);
    EXPECT_EQ(TextWidth("Hello"), 5 * 6);
    EXPECT_EQ(TextHeight(""), 8);
}

TEST(FontFallback, HeadlessBuiltInCountsAsEight) {
    headless::UseHeadless();
    PlatformInit();
    LogCapture log;
    int f = LoadFont("/no/such/font.ttf", 96, true);
    SetFont(f);
    EXPECT_EQ(TextWidth("abcd"), 4 * 4);
    EXPECT_EQ(TextHeight("abcd"), 8);
    PlatformShutdown();
}

TEST(Fonts, FreeTypeMetrics) {
    std::string path = SystemFont();
    if (path.empty()) GTEST_SKIP() << "no system TrueType font";
    LogCapture log;
    int small = LoadFont(path, 12, true);
    int big = LoadFont(path, 48, false);
    EXPECT_TRUE(log.lines.empty());
    SetFont(small);
    int w12 = TextWidth("Hello World");
    int h12 = TextHeight("Hello World");
    EXPECT_EQ(TextWidth(""), 0);
    EXPECT_GT(TextWidth("WWWW"), TextWidth("iiii"));
    EXPECT_EQ(TextWidth("ab"), TextWidth("a") + TextWidth("b"));
    EXPECT_GE(h12, 12);
    EXPECT_LE(h12, 20);
    SetFont(big);
    EXPECT_GT(TextWidth("Hello World"), 3 * w12);
    EXPECT_GE(TextHeight("x"), 48);
    // Latin-1 bytes are characters too (the pound sign of the separator).
    EXPECT_GT(TextWidth("\xA3"), 0);
    // Control bytes take no room.
    EXPECT_EQ(TextWidth("a\tb"), TextWidth("ab"));
}

TEST(Fonts, HeadlessMetricsAreHalfTheSizePerByte) {
    std::string path = SystemFont();
    if (path.empty()) GTEST_SKIP() << "no system TrueType font";
    headless::UseHeadless();
    PlatformInit();
    ASSERT_TRUE(OpenDisplay(800, 600, 0, 60));
    int f = LoadFont(path, 25, true);
    SetFont(f);
    EXPECT_EQ(TextWidth("Hiscores"), 8 * 12);
    EXPECT_EQ(TextHeight("Hiscores"), 25);
    headless::ClearDrawCalls();
    SetColor(255, 255, 0);
    DrawText("Hiscores", 10, 20);
    ASSERT_EQ(headless::TextsDrawn(), std::vector<std::string>{"Hiscores"});
    const headless::DrawCall& c = headless::DrawCalls()[0];
    EXPECT_EQ(c.op, headless::OP_TEXT);
    EXPECT_EQ(c.font, f);
    EXPECT_EQ(c.w, 96);
    EXPECT_EQ(c.h, 25);
    EXPECT_EQ(c.b, 0);
    PlatformShutdown();
}

TEST(Fonts, DefaultFontIsTheBuiltInOne) {
    int f = GetFont();
    EXPECT_NE(f, 0);
    EXPECT_EQ(TextWidth("12"), 12);
    EXPECT_EQ(TextHeight("12"), 8);
    SetFont(0);             // not a font: ignored
    EXPECT_EQ(GetFont(), f);
}

// A freed font names nothing: text drawn while it was current falls back to
// the built-in font, and the live count follows loads and frees.
TEST(Fonts, FreedFontFallsBackToTheBuiltInOne) {
    std::string path = SystemFont();
    if (path.empty()) GTEST_SKIP() << "no system TrueType font";
    headless::UseHeadless();
    PlatformInit();
    int f = LoadFont(path, 24, true);
    int g = LoadFont(path, 12, true);
    SetFont(f);
    EXPECT_EQ(TextHeight("x"), 24);
    FreeFont(f);
    EXPECT_EQ(TextHeight("x"), 8);      // the built-in font
    SetFont(f);                         // no longer a font: ignored
    EXPECT_NE(GetFont(), f);
    int live = headless::LiveFonts();
    FreeFont(GetFont());                // the built-in font stays
    EXPECT_EQ(TextHeight("x"), 8);
    EXPECT_EQ(headless::LiveFonts(), live);
    FreeFont(g);
    EXPECT_EQ(headless::LiveFonts(), live - 1);
    LoadFont(path, 12, true);
    EXPECT_EQ(headless::LiveFonts(), live);
    PlatformShutdown();
}
