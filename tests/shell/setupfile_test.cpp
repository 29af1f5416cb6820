// "Setup.ini": the bytes the writer produces, reading them back, and the
// forgiving reader's cases.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "support/shell_fixture.h"

namespace {

// Tests here only write, read and compare Setup.ini and the Options and KeyV globals, so the
// display hook answers false and no window is needed.
class SetupFile : public ShellFixture {
protected:
    bool OpenDisplay() override { return false; }
};

// The default file, worked out line by line from the layout the writer follows.
std::string DefaultFileBytes() {
    // Expected defaults: windowed, OpenGL, 800 by 600 and all three volumes at 50. No ESS line
    // appears, because the round-trip test shows that line is written only when Options[7] is set.
    std::string t = "[Graphics]\r\nFullscreen = False\r\nGFX Engine = OpenGL\r\nWidth=800\r\nHeight=600\r\n\r\n";
    t += "[Audio]\r\nMaster = 50\r\nSound = 50\r\nMusic = 50\r\n";
    std::vector<std::string> names = AudioDriverNames();
    // The chosen driver is names[Options[14]]. Every driver name, the chosen one included, then
    // follows as a commented-out line.
    t += "AudioDriver = " + names[Options[14]] + "\r\n";
    for (const std::string& name : names) t += "; AudioDriver = " + name + "\r\n";
    t += "\r\n[Controls]\r\n";
    // The controls section holds eight slot,code pairs. Any change to the default bindings changes
    // these bytes.
    t += "Key=0,38\r\nKey=3,37\r\nKey=5,39\r\nKey=8,40\r\nKey=10,90\r\nKey=11,88\r\nKey=12,67\r\nKey=13,86\r\n";
    return t;
}

TEST_F(SetupFile, DefaultsWrittenExactly) {
    // The fixture's Files folder starts without Setup.ini, so a match below proves this SaveIni
    // call wrote the file.
    EXPECT_EQ(FilesFile("Setup.ini"), "");
    SaveIni();
    EXPECT_EQ(FilesFile("Setup.ini"), DefaultFileBytes());
}

TEST_F(SetupFile, ReadingTheWrittenFileGivesTheSameValues) {
    // Options slots as the reader cases use them: 1 is fullscreen, 5 and 6 are width and height, 7
    // is ESS, 11 to 13 are the master, sound and music volumes, and 14 is the audio driver. Slot
    // 30 of KeyV gets a code outside the default bindings, and the sound volume 0 must survive the
    // trip.
    Options[1] = 1;
    Options[5] = 1366;
    Options[6] = 768;
    Options[7] = 1;
    Options[11] = 80;
    Options[12] = 0;
    Options[13] = 100;
    Options[14] = AuxDriverCount - 1;
    KeyV[20 + 10] = 301;
    KeyV[0] = 87;
    int options[100], keys[101];
    std::copy(std::begin(Options), std::end(Options), options);
    std::copy(std::begin(KeyV), std::end(KeyV), keys);
    SaveIni();
    std::string bytes = FilesFile("Setup.ini");
    EXPECT_NE(bytes.find("ESS=1 ; This is a slow system, and things must run a wee bit slower for it.  Awww..\r\n"),
              std::string::npos);
    EXPECT_NE(bytes.find("Fullscreen = True\r\n"), std::string::npos);

    // The reread starts from all zeros, so every Options slot the file does not carry must already
    // have been zero in the snapshot.
    std::fill(std::begin(Options), std::end(Options), 0);
    std::fill(std::begin(KeyV), std::end(KeyV), 0);
    // ReadSetupText answers true in every case here whose text has an AudioDriver line, matched or
    // not, and false in every case without one. This text has such a line.
    EXPECT_TRUE(ReadSetupText(bytes));
    for (int i = 0; i < 100; i++) EXPECT_EQ(Options[i], options[i]) << "slot " << i;
    for (int i = 0; i < 101; i++) EXPECT_EQ(KeyV[i], keys[i]) << "binding " << i;
}

struct ReadCase {
    const char* what;
    const char* file;
    // Key slots are stored as -1 - index, so KeyV slot 0 becomes -1 and cannot clash with Options
    // slot 0. For example, Key=12,65 is checked as -13.
    int slot;           // Options slot checked, or -1 - KeyV index
    int expected;
};

// Each case is read on fresh globals with Options zeroed and width at 800. Keys match in any case
// and with or without blanks; values lose their sign and saturate at 2147483647. Fullscreen is
// only ever switched on. A bare ESS key sets slot 7 whatever its value. A key line without a comma
// uses its one number as both slot and code, and slot 99 is the last one stored.
const ReadCase kReadCases[] = {
    {"fullscreen on in any case", "Fullscreen = oN", 1, 1},
    {"fullscreen true", "FULLSCREEN=true", 1, 1},
    {"fullscreen false keeps earlier", "Fullscreen = True\nFullscreen = False", 1, 1},
    {"fullscreen yes changes nothing", "Fullscreen = yes", 1, 0},
    {"dx9", "GFX Engine = dx9", 3, 1},
    {"dx7 without blank", "GFXENGINE=DX7", 3, 2},
    {"unknown engine", "GFX Engine = Vulkan", 3, 0},
    {"ess with 0", "ESS=0", 7, 1},
    {"ess alone", "ESS", 7, 1},
    {"width", "Width=1024", 5, 1024},
    {"negative width", "WIDTH = -1024", 5, 1024},
    {"width not a number", "Width=wide", 5, 0},
    {"width trailing comment", "Width=1024 ; big", 5, 1024},
    {"huge width saturates", "Width=-99999999999", 5, 2147483647},
    {"later line wins", "Height=480\nHeight=720", 6, 720},
    {"key", "Key=12,65", -1 - 12, 65},
    {"key signs dropped", "Key=-3,-40", -1 - 3, 40},
    {"key without comma", "Key=42", -1 - 42, 42},
    {"key slot 100 ignored", "Key=100,5", -1 - 100, 0},
    {"key slot 99", "Key=99,5", -1 - 99, 5},
    {"key blanks", "KEY = 7 , 88", -1 - 7, 88},
    {"section headers and comments", "[Graphics]\n; Width=999\n\nnonsense\n", 5, 800},
    {"second equals ends value", "Width=640=480", 5, 640},
    {"cr dropped", "Height=720\r\n", 6, 720},
};

TEST_F(SetupFile, ReaderCases) {
    for (const ReadCase& c : kReadCases) {
        CreateGlobals();
        std::fill(std::begin(Options), std::end(Options), 0);
        // Width 800 marks the lines that must leave it alone: headers, comments, blanks and
        // unknown words.
        Options[5] = 800;
        // Only the slot-100 case reaches this. KeyV[100] is cleared so that reading 0 shows the
        // line stored nothing there.
        if (c.slot <= -1 - 100) KeyV[100] = 0;
        EXPECT_FALSE(ReadSetupText(c.file)) << c.what;
        int got = c.slot >= 0 ? Options[c.slot] : KeyV[-1 - c.slot];
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

// A volume line's value, and what every volume becomes when all three lines
// hold it: the absolute value of the number read, with no range limit.
struct VolumeCase {
    // name becomes the test's name suffix, value is the text put on each volume line, and percent
    // is the number expected back.
    const char* name;
    const char* value;
    int percent;
};

// gtest prints the parameter as its quoted line text, not as raw struct bytes.
void PrintTo(const VolumeCase& c, std::ostream* os) { *os << '"' << c.value << '"'; }

class VolumeLines : public SetupFile, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(VolumeLines, KeepTheirAbsoluteValueAndAreWrittenBackAsRead) {
    const VolumeCase& c = GetParam();
    const std::string v = c.value;
    EXPECT_FALSE(ReadSetupText("[Audio]\r\nMaster = " + v + "\r\nSound = " + v + "\r\nMusic = " + v + "\r\n"));
    EXPECT_EQ(Options[11], c.percent);
    EXPECT_EQ(Options[12], c.percent);
    EXPECT_EQ(Options[13], c.percent);
    // The stored number is written back as it stands, so "-7" is saved as 7 and "abc" as 0.
    SaveIni();
    const std::string p = std::to_string(c.percent);
    EXPECT_NE(FilesFile("Setup.ini").find("[Audio]\r\nMaster = " + p + "\r\nSound = " + p + "\r\nMusic = " + p + "\r\n"),
              std::string::npos)
        << FilesFile("Setup.ini");

    // The effect and the music sound get master x volume / 10000 as a gain:
    // finite and not negative, however large the two are.
    sfx[98] = LoadSound(root + "no-such-sound.wav");
    headless::ClearAudioOps();
    PlaySFX(98, 1, 1, 0);
    PlayMusic(sfx[98]);
    // The gain is worked in double so large volumes do not overflow. For 150 it is 150 × 150 /
    // 10000 = 2.25; for 2147483647 it is about 4.6e14.
    const double gain = double(c.percent) * double(c.percent) / 10000.0;
    int gains = 0;
    for (const headless::AudioOp& op : headless::AudioOps())
        if (op.kind == headless::AU_VOLUME) {
            EXPECT_TRUE(std::isfinite(op.value));
            EXPECT_GE(op.value, 0);
            EXPECT_FLOAT_EQ(op.value, float(gain));
            gains++;
        }
    // With a volume of 0, effects at 0 make PlaySFX do nothing and music at 0 makes PlayMusic do
    // nothing, as sound_test also shows. That is why Letters and Zero expect no gains.
    EXPECT_EQ(gains, c.percent > 0 ? 2 : 0);     // a volume of 0 plays nothing
}

// 2^31 has no 32-bit form: the most negative number reads as the largest,
// as does a number beyond 32 bits (the reading saturates).
INSTANTIATE_TEST_SUITE_P(Values, VolumeLines,
                         ::testing::Values(VolumeCase{"Above100", "150", 150}, VolumeCase{"FarAbove", "999", 999},
                                           VolumeCase{"Negative", "-7", 7}, VolumeCase{"IntMax", "2147483647", 2147483647},
                                           VolumeCase{"IntMin", "-2147483648", 2147483647},
                                           VolumeCase{"Beyond32Bits", "99999999999", 2147483647},
                                           VolumeCase{"Letters", "abc", 0}, VolumeCase{"Zero", "0", 0},
                                           VolumeCase{"Middle", "75", 75}, VolumeCase{"Top", "100", 100}),
                         [](const ::testing::TestParamInfo<VolumeCase>& info) { return std::string(info.param.name); });

// A settings file padded with comment lines up to a given size, then a last line.
std::string PaddedSetup(size_t paddedTo, const std::string& last) {
    // paddedTo must be at least 14 so that the size_t subtractions stay non-negative. For Short
    // (20): the 12-byte width line is too close to 20 for a padding line, so six semicolons and
    // CRLF fill it to 20, and "Master = 77\r\n" follows.
    std::string bytes = "Width=1024\r\n";
    while (paddedTo - bytes.size() >= 11 + 3) bytes += "; padding\r\n";    // 11 bytes a line
    bytes += std::string(paddedTo - bytes.size() - 2, ';') + "\r\n";       // 3 to 13 bytes
    return bytes + last;
}

struct LongFileCase {
    const char* name;
    // This is the total byte count before the last line, the width line included.
    size_t padding;     // bytes before the last line
    const char* last;
};

// The last line is shown with its line end spelled out.
void PrintTo(const LongFileCase& c, std::ostream* os) {
    std::string last = c.last;
    // A trailing CRLF is printed as the four characters \r\n, so each case shows on one output
    // line.
    if (last.size() >= 2 && last.compare(last.size() - 2, 2, "\r\n") == 0) last.replace(last.size() - 2, 2, "\\r\\n");
    *os << c.padding << " bytes, then \"" << last << '"';
}

class LongSetupFiles : public SetupFile, public ::testing::WithParamInterface<LongFileCase> {};

// However long the file, its last line counts: it is read to its end.
TEST_P(LongSetupFiles, AreReadToTheirLastLine) {
    const LongFileCase& c = GetParam();
    // Width 800 and master 50 are preset, so 1024 and 77 can only have come from the file's first
    // and last lines. Past64KB puts that last line across the 64 KiB mark (65531 + 13 bytes).
    Options[5] = 800;
    Options[11] = 50;
    ASSERT_TRUE(WriteFileAtomic(FilesPath + "Setup.ini", PaddedSetup(c.padding, c.last)));
    // There is no AudioDriver line, hence false.
    EXPECT_FALSE(ReadSetupFile());
    EXPECT_EQ(Options[5], 1024);
    EXPECT_EQ(Options[11], 77);
    EXPECT_NE(LogText().find("\tReading Setup File\r\n"), std::string::npos);
    // Saving again shows the 77 taken from the very end of the file is kept.
    SaveIni();
    EXPECT_NE(FilesFile("Setup.ini").find("\r\nMaster = 77\r\n"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, LongSetupFiles,
                         ::testing::Values(LongFileCase{"Short", 20, "Master = 77\r\n"},
                                           LongFileCase{"Past64KB", 64 * 1024 - 5, "Master = 77\r\n"},
                                           LongFileCase{"OneMegabyte", 1 << 20, "Master = 77\r\n"},
                                           LongFileCase{"OneMegabyteLastLineUnended", 1 << 20, "Master = 77"}),
                         [](const ::testing::TestParamInfo<LongFileCase>& info) { return std::string(info.param.name); });

TEST_F(SetupFile, ReaderLogsItsNotices) {
    // Each recognised line logs its notice in file order, so both engine lines log even though the
    // later one wins. A bare ESS logs the slow-system notice.
    ReadSetupText("Fullscreen=on\nGFX Engine=DX9\nGFXEngine=dx7\nESS");
    EXPECT_NE(LogText().find("\tSetting to Fullscreen\r\n\tDirectX 9 Mode\r\n\tDirectX 7 Mode\r\n"
                             "\tAssuming Emergency Slow System values.\r\n"),
              std::string::npos);
}

TEST_F(SetupFile, AudioDriverMatchesExactlyAndTurnsAutomaticChoiceOff) {
    ASSERT_GE(AuxDriverCount, 1);
    // The case-sensitivity check needs a driver name that changes when lowered. Without a capital
    // letter it cannot run, so the assertion stops it.
    std::string last = AuxDrivers[AuxDriverCount - 1];
    std::string lower = last;
    for (char& ch : lower) ch = char(std::tolower((unsigned char)ch));
    ASSERT_NE(lower, last) << "the back-end name needs a capital for this case";

    Options[14] = 0;
    // A lowered name matches no driver: slot 14 stays 0, yet the read still answers true because
    // an AudioDriver line was present.
    EXPECT_TRUE(ReadSetupText("AudioDriver = " + lower));
    EXPECT_EQ(Options[14], 0);

    EXPECT_TRUE(ReadSetupText("AudioDriver = " + last));
    EXPECT_EQ(Options[14], AuxDriverCount - 1);

    // A later line that names nothing does not undo an earlier match.
    Options[14] = 0;
    // The key matches in any case, and a later unmatched name leaves the earlier match in place.
    EXPECT_TRUE(ReadSetupText("AUDIODRIVER=" + last + "\nAudioDriver = nothing"));
    EXPECT_EQ(Options[14], AuxDriverCount - 1);
    // When two lines both match, the later one wins.
    EXPECT_TRUE(ReadSetupText("AudioDriver = " + AuxDrivers[0] + "\nAudioDriver=" + last));
    EXPECT_EQ(Options[14], AuxDriverCount - 1);
}

TEST_F(SetupFile, FailedWriteKeepsTheOldFileAndIsLogged) {
    SaveIni();
    std::string before = FilesFile("Setup.ini");
    Options[5] = 1600;
    std::string files = FilesPath;
    // Pointing FilesPath at a folder that does not exist makes the write fail. It is restored
    // before anything reads the file again.
    FilesPath = root + "no-such-folder/";
    // The message queue is emptied first so the single failure message can be counted exactly.
    comments.clear();
    SaveIni();
    FilesPath = files;
    EXPECT_EQ(FilesFile("Setup.ini"), before);
    EXPECT_NE(LogText().find("Could not write Setup.ini"), std::string::npos);
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(comments.back().txt, "Settings could not be saved");
}

TEST_F(SetupFile, AWriteThatSucceedsQueuesNoMessage) {
    comments.clear();
    SaveIni();
    EXPECT_NE(FilesFile("Setup.ini"), "");
    EXPECT_TRUE(comments.empty());
}

}  // namespace
