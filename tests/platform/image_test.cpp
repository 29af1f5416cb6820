// Images: placeholders for missing and broken files, PNG round trips at
// compression level 9, drawing a frame, and the headless back buffer.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "platform/headless.h"

using fixtures::Dots;
using fixtures::LogCapture;
using fixtures::ReadBytes;
using fixtures::TempDir;
using fixtures::WriteBytes;

namespace {

// Every channel depends on x and y, and red and green wrap through uint8_t. Alpha is 255 on odd
// checker squares and x on even ones, so it holds many partial and zero values. Pixels at x = 0
// with even y have alpha 0 but non-zero green.
Pixmap Gradient(int w, int h) {
    Pixmap pm;
    pm.width = w;
    pm.height = h;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            pm.rgba.push_back(uint8_t(x * 7));
            pm.rgba.push_back(uint8_t(y * 13));
            pm.rgba.push_back(uint8_t(x ^ y));
            pm.rgba.push_back(uint8_t((x + y) % 2 ? 255 : x));
        }
    return pm;
}

}  // namespace

TEST(PNG, SaveAndLoadRoundTrip) {
    TempDir dir;
    Pixmap pm = Gradient(37, 21);
    ASSERT_TRUE(SavePixmapPNG(pm, dir / "shot.png"));
    Pixmap back;
    ASSERT_TRUE(LoadPixmapPNG(dir / "shot.png", back));
    EXPECT_EQ(back.width, 37);
    EXPECT_EQ(back.height, 21);
    // Exact equality also covers the alpha-0 pixels with non-zero colour, so nothing is
    // premultiplied or dropped on the way through the file.
    EXPECT_EQ(back.rgba, pm.rgba);
}

TEST(PNG, WrittenAtCompressionLevel9) {
    // The zlib stream of the first IDAT chunk starts 78 DA: FLEVEL 3 is
    // what zlib writes for level 9.
    TempDir dir;
    ASSERT_TRUE(SavePixmapPNG(Gradient(64, 64), dir / "a.png"));
    std::string bytes = ReadBytes(dir / "a.png");
    // find returns the first IDAT chunk type. The chunk data follows directly after those four
    // bytes, so the zlib header sits at at + 4 and at + 5.
    size_t at = bytes.find("IDAT");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(uint8_t(bytes[at + 4]), 0x78);
    EXPECT_EQ(uint8_t(bytes[at + 5]), 0xDA);
}

TEST(PNG, UnwritablePathFailsWithoutAFile) {
    TempDir dir;
    // A path into a folder that does not exist fails. A 0 x 0 pixmap is refused too, and no file
    // is left behind.
    EXPECT_FALSE(SavePixmapPNG(Gradient(4, 4), dir / "missing/folder/a.png"));
    EXPECT_FALSE(SavePixmapPNG(Pixmap{}, dir / "empty.png"));
    EXPECT_EQ(FileType(dir / "empty.png"), FILETYPE_NONE);
}

TEST(PNG, LoadingGarbageFails) {
    TempDir dir;
    WriteBytes(dir / "x.png", "this is not a picture");
    Pixmap pm;
    // Bytes that are not a PNG fail, and so does a file that does not exist.
    EXPECT_FALSE(LoadPixmapPNG(dir / "x.png", pm));
    EXPECT_FALSE(LoadPixmapPNG(dir / "nothing.png", pm));
}

TEST(ImagePlaceholder, MissingFileLogsOnceAndKeepsTheDeclaredSize) {
    TempDir dir;
    LogCapture log;
    // A missing file still gives a usable handle, with the declared frame size and frame count and
    // one log line naming the file.
    int img = LoadAnimImage(dir / "badges.png", 64, 64, 0, 16, IMG_MASKED | IMG_FILTERED);
    EXPECT_NE(img, 0);
    EXPECT_EQ(ImageWidth(img), 64);
    EXPECT_EQ(ImageHeight(img), 64);
    EXPECT_EQ(ImageFrames(img), 16);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("badges.png"), std::string::npos);
    // Transparent: it collides with nothing.
    int probe = LoadAnimImage(dir / "other.png", 64, 64, 0, 1, 0);
    EXPECT_FALSE(ImagesOverlap(img, 0, 0, 0, probe, 0, 0, 0));
}

TEST(ImagePlaceholder, SingleImageIsOneByOne) {
    LogCapture log;
    // With no frame size declared, the placeholder is 1 x 1 with one frame.
    int img = LoadImage("/no/such/logo.png", IMG_MASKED);
    EXPECT_NE(img, 0);
    EXPECT_EQ(ImageWidth(img), 1);
    EXPECT_EQ(ImageFrames(img), 1);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(ImagePlaceholder, TruncatedPNG) {
    TempDir dir;
    ASSERT_TRUE(SavePixmapPNG(Gradient(32, 32), dir / "full.png"));
    std::string bytes = ReadBytes(dir / "full.png");
    // Half a valid file fails to decode, and the result is treated like a missing file: a
    // placeholder at the declared size plus one log line naming it.
    WriteBytes(dir / "cut.png", bytes.substr(0, bytes.size() / 2));
    LogCapture log;
    int img = LoadAnimImage(dir / "cut.png", 16, 16, 0, 4, 0);
    EXPECT_EQ(ImageWidth(img), 16);
    EXPECT_EQ(ImageFrames(img), 4);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("cut.png"), std::string::npos);
}

TEST(ImagePlaceholder, NotAPNG) {
    TempDir dir;
    // A file with another image format's header is rejected, but the frame count asked for is
    // kept.
    WriteBytes(dir / "spike.png", "GIF89a....");
    LogCapture log;
    int img = LoadAnimImage(dir / "spike.png", 64, 64, 0, 8, 0);
    EXPECT_EQ(ImageFrames(img), 8);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(ImagePlaceholder, SizeNotAMultipleOfTheFrame) {
    TempDir dir;
    ASSERT_TRUE(SavePixmapPNG(Gradient(100, 64), dir / "odd.png"));
    LogCapture log;
    // 100 is not a whole number of 64-pixel frames, so the sheet counts as broken and a 64 x 64
    // placeholder is given.
    int img = LoadAnimImage(dir / "odd.png", 64, 64, 0, 1, 0);
    EXPECT_EQ(ImageWidth(img), 64);
    EXPECT_EQ(ImageHeight(img), 64);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(ImagePlaceholder, TooFewFrames) {
    TempDir dir;
    ASSERT_TRUE(SavePixmapPNG(Gradient(64, 16), dir / "four.png"));
    LogCapture log;
    // The 64 x 16 sheet holds four 16 x 16 frames. Frames 0 to 3 load silently. Asking for three
    // frames from frame 2 needs frame 4, which does not exist, so a three-frame placeholder comes
    // back with one log line.
    EXPECT_EQ(ImageFrames(LoadAnimImage(dir / "four.png", 16, 16, 0, 4, 0)), 4);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(ImageFrames(LoadAnimImage(dir / "four.png", 16, 16, 2, 3, 0)), 3);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(Images, LoadedSizeAndSubsetOfFrames) {
    TempDir dir;
    ASSERT_TRUE(SavePixmapPNG(Gradient(48, 32), dir / "sheet.png"));
    LogCapture log;
    int whole = LoadImage(dir / "sheet.png", 0);
    EXPECT_EQ(ImageWidth(whole), 48);
    EXPECT_EQ(ImageHeight(whole), 32);
    // The 48 x 32 sheet holds six 16 x 16 frames, so frames 2 to 4 fit and nothing is logged.
    int part = LoadAnimImage(dir / "sheet.png", 16, 16, 2, 3, IMG_MASKED);
    EXPECT_EQ(ImageFrames(part), 3);
    EXPECT_TRUE(log.lines.empty());
    int made = CreateImage(10, 20, 3, 0);
    EXPECT_EQ(ImageWidth(made), 10);
    EXPECT_EQ(ImageHeight(made), 20);
    EXPECT_EQ(ImageFrames(made), 3);
    FreeImage(made);
    // A freed handle reads as width 0.
    EXPECT_EQ(ImageWidth(made), 0);
}

TEST(HeadlessImages, DrawingRecordsTheStateAndSkipsFramesOutside) {
    headless::UseHeadless();
    PlatformInit();
    ASSERT_TRUE(OpenDisplay(800, 600, 0, 60));
    SetVirtualResolution(1280, 960);
    int img = CreateImage(64, 64, 4, IMG_MASKED);
    SetColor(10, 20, 30);
    SetAlpha(0.5f);
    SetRotation(45);
    SetScale(2, 3);
    SetBlend(BLEND_LIGHT);
    headless::ClearDrawCalls();
    // Frame 3 is the last of four. Frames 4 and -1 are out of range and record nothing. The one
    // record keeps every drawing setting and the unscaled frame width of 64.
    DrawImage(img, 100, 200, 3);
    DrawImage(img, 100, 200, 4);    // outside: nothing
    DrawImage(img, 100, 200, -1);
    ASSERT_EQ(headless::DrawCalls().size(), 1u);
    const headless::DrawCall& c = headless::DrawCalls()[0];
    EXPECT_EQ(c.op, headless::OP_IMAGE);
    EXPECT_EQ(c.image, img);
    EXPECT_EQ(c.frame, 3);
    EXPECT_EQ(c.x, 100);
    EXPECT_EQ(c.y, 200);
    EXPECT_EQ(c.w, 64);
    EXPECT_EQ(c.r, 10);
    EXPECT_EQ(c.g, 20);
    EXPECT_EQ(c.b, 30);
    EXPECT_FLOAT_EQ(c.alpha, 0.5f);
    EXPECT_FLOAT_EQ(c.rotation, 45);
    EXPECT_FLOAT_EQ(c.sx, 2);
    EXPECT_FLOAT_EQ(c.sy, 3);
    EXPECT_EQ(c.blend, BLEND_LIGHT);
    PlatformShutdown();
}

TEST(HeadlessImages, GrabReadsTheClearColourAtTheRealSize) {
    headless::UseHeadless();
    PlatformInit();
    ASSERT_TRUE(OpenDisplay(800, 600, 0, 60));
    SetVirtualResolution(1280, 960);
    SetClsColor(12, 34, 56);
    Cls();
    // Cls fills the back buffer with the clear colour, fully opaque. The grab is in real pixels,
    // 800 x 600, not the virtual 1280 x 960.
    Pixmap pm = GrabPixmap(0, 0, DisplayWidth(), DisplayHeight());
    ASSERT_EQ(pm.width, 800);
    ASSERT_EQ(pm.height, 600);
    ASSERT_EQ(pm.rgba.size(), 800u * 600u * 4u);
    EXPECT_EQ(pm.rgba[0], 12);
    EXPECT_EQ(pm.rgba[1], 34);
    EXPECT_EQ(pm.rgba[2], 56);
    EXPECT_EQ(pm.rgba[3], 255);
    // GrabImage gives a single frame at the size grabbed.
    int grab = GrabImage(0, 0, 800, 600);
    EXPECT_EQ(ImageWidth(grab), 800);
    EXPECT_EQ(ImageHeight(grab), 600);
    EXPECT_EQ(ImageFrames(grab), 1);
    // A screenshot of it decodes with the right size.
    TempDir dir;
    ASSERT_TRUE(SavePixmapPNG(pm, dir / "shot.png"));
    Pixmap back;
    ASSERT_TRUE(LoadPixmapPNG(dir / "shot.png", back));
    EXPECT_EQ(back.width, 800);
    EXPECT_EQ(back.height, 600);
    PlatformShutdown();
}
