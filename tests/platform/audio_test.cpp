// Audio: drivers and the automatic choice, WAV and Ogg decoding, silence for
// missing and broken files, and channels that run out by themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "fixtures.h"
#include "platform/headless.h"

using fixtures::LogCapture;
using fixtures::MakeWav;
using fixtures::TempDir;
using fixtures::WriteBytes;

namespace {

// Uppercases byte by byte; the cast to uint8_t keeps toupper's argument non-negative for 8-bit
// characters, where a plain negative char would be undefined behavior.
std::string Upper(std::string s) {
    for (char& c : s) c = char(std::toupper(uint8_t(c)));
    return s;
}

// The game's automatic choice, written out independently.
size_t AutomaticChoice(const std::vector<std::string>& names, const std::string& mixerWord) {
    // Later rules override earlier ones: a name starting "OPENAL" is taken only while nothing is
    // chosen, but a name sharing the mixer word's first four letters, or one starting "DIRECT",
    // replaces any earlier pick. With {"OpenAL","Silent"} and "FreeAudio", index 0 is taken for
    // OpenAL, and "SILE" is not "FREE", so the result is 0.
    int chosen = -1;
    for (size_t i = 0; i < names.size(); i++) {
        std::string u = Upper(names[i]);
        if (u.substr(0, 6) == "OPENAL" && chosen < 0) chosen = int(i);
        if (u.substr(0, 4) == Upper(mixerWord).substr(0, 4)) chosen = int(i);
        if (u.substr(0, 6) == "DIRECT") chosen = int(i);
    }
    // If no name matches, the first name is the choice.
    return chosen < 0 ? 0 : size_t(chosen);
}

// Each test gets a fresh headless platform, shut down afterwards, and its own temporary folder for
// the files it writes.
class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        headless::UseHeadless();
        PlatformInit();
    }
    void TearDown() override { PlatformShutdown(); }
    // Writes a PCM file of frames*channels generated samples and returns LoadSound's handle. 8-bit
    // samples stay in 128..177, and 16-bit ones in -10000..9999 (i=1 gives 37-10000 = -9963).
    int Wav(const std::string& name, int bits, int channels, int rate, int frames) {
        std::vector<int> samples;
        for (int i = 0; i < frames * channels; i++) samples.push_back(bits == 8 ? 128 + (i % 50) : (i * 37) % 20000 - 10000);
        WriteBytes(dir / name, MakeWav(bits, channels, rate, samples));
        return LoadSound(dir / name);
    }
    TempDir dir;
};

}  // namespace

TEST_F(Audio, DriverNamesAndTheAutomaticChoice) {
    std::vector<std::string> names = AudioDriverNames();
    ASSERT_FALSE(names.empty());
    // The exact list, order included, is what AutomaticChoice indexes into.
    EXPECT_EQ(names, (std::vector<std::string>{"OpenAL", "Silent"}));
    // Whatever the platform's mixer word is, no name but OpenAL's carries
    // one of the words the choice prefers ("FREE" as in the original's
    // software mixer, "DIRECT").
    for (const char* word : {"FreeAudio", "Direct"}) EXPECT_EQ(names[AutomaticChoice(names, word)], "OpenAL");
    // Names match case-sensitively; the empty name matches nothing.
    EXPECT_TRUE(AudioDriverExists("OpenAL"));
    EXPECT_TRUE(AudioDriverExists("Silent"));
    EXPECT_FALSE(AudioDriverExists("openal"));
    EXPECT_FALSE(AudioDriverExists(""));
}

TEST_F(Audio, WithoutASoundCardTheSilentDriverStays) {
    EXPECT_EQ(CurrentAudioDriver(), "Silent");
    EXPECT_FALSE(EnableOpenAL());
    EXPECT_FALSE(SetAudioDriver("OpenAL"));     // never set without OpenAL
    EXPECT_EQ(CurrentAudioDriver(), "Silent");
    EXPECT_TRUE(SetAudioDriver("Silent"));
    // A name that is not in the driver list is refused.
    EXPECT_FALSE(SetAudioDriver("FreeAudio"));
}

TEST_F(Audio, OpenALWhenAvailable) {
    headless::SetOpenALAvailable(true);
    EXPECT_TRUE(EnableOpenAL());
    EXPECT_TRUE(SetAudioDriver("OpenAL"));
    EXPECT_EQ(CurrentAudioDriver(), "OpenAL");
    int s = Wav("a.wav", 16, 1, 1000, 500);     // half a second
    int ch = CueSound(s);
    ResumeChannel(ch);
    EXPECT_TRUE(ChannelPlaying(ch));
    // After 499 ms the 500 ms sound still plays; after 501 ms it has ended.
    Delay(499);
    EXPECT_TRUE(ChannelPlaying(ch));
    Delay(2);
    EXPECT_FALSE(ChannelPlaying(ch));
}

TEST_F(Audio, Wav16BitMono) {
    LogCapture log;
    int s = Wav("001.wav", 16, 1, 22050, 1234);
    // Length counts frames, not samples or bytes.
    EXPECT_EQ(SoundLength(s), 1234);
    EXPECT_EQ(SoundRate(s), 22050);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(Audio, Wav8BitStereo) {
    int s = Wav("002.wav", 8, 2, 11025, 300);
    // 300 stereo frames are 600 one-byte samples, yet the length is still 300.
    EXPECT_EQ(SoundLength(s), 300);
    EXPECT_EQ(SoundRate(s), 11025);
}

TEST_F(Audio, CutOffWavKeepsWhatIsThere) {
    std::string w = MakeWav(16, 1, 8000, std::vector<int>(1000, 5));
    // 44 header bytes, 400 two-byte samples and one stray byte; the half sample is dropped, so the
    // length is 400.
    WriteBytes(dir / "cut.wav", w.substr(0, 44 + 2 * 400 + 1));
    EXPECT_EQ(SoundLength(LoadSound(dir / "cut.wav")), 400);
}

TEST_F(Audio, MissingAndBrokenFilesGiveSilence) {
    LogCapture log;
    int missing = LoadSound(dir / "013.wav");
    // A missing file still gets a nonzero handle, with zero length.
    EXPECT_NE(missing, 0);
    EXPECT_EQ(SoundLength(missing), 0);
    WriteBytes(dir / "bad.wav", "RIFF\x10\0\0\0WAVEjunkjunkjunk");
    int broken = LoadSound(dir / "bad.wav");
    EXPECT_EQ(SoundLength(broken), 0);
    WriteBytes(dir / "bad.ogg", "OggS and then nothing that decodes");
    int badOgg = LoadSound(dir / "bad.ogg");
    EXPECT_EQ(SoundLength(badOgg), 0);
    std::string mulaw = MakeWav(16, 1, 8000, {1, 2, 3});
    // Offset 20 is the low byte of the format tag: 4 ("RIFF") + 4 (size) + 4 ("WAVE") + 4 ("fmt ")
    // + 4 (chunk size).
    mulaw[20] = 7;      // format 7 (mu-law), not PCM
    WriteBytes(dir / "mulaw.wav", mulaw);
    EXPECT_EQ(SoundLength(LoadSound(dir / "mulaw.wav")), 0);
    // One log line for each of the four failed loads; the first names the missing file.
    ASSERT_EQ(log.lines.size(), 4u);
    EXPECT_NE(log.lines[0].find("013.wav"), std::string::npos);
    // A channel on silence plays nothing.
    int ch = CueSound(missing);
    ResumeChannel(ch);
    EXPECT_FALSE(ChannelPlaying(ch));
}

TEST_F(Audio, OggFromTheDataFolder) {
    std::string path = std::string(ZEZOZ_DATA_DIR) + "/Files/Common/open.ogg";
    if (FileType(path) != FILETYPE_FILE) GTEST_SKIP() << "the data folder has no open.ogg";
    LogCapture log;
    int s = LoadSound(path);
    EXPECT_TRUE(log.lines.empty());
    // A real Ogg decodes to more than 1000 frames with a positive rate.
    EXPECT_GT(SoundLength(s), 1000);
    EXPECT_GT(SoundRate(s), 0);
}

TEST_F(Audio, ChannelsRunOutAfterLengthOverRate) {
    int s = Wav("003.wav", 16, 1, 1000, 1000);  // one second at rate 1
    int ch = CueSound(s);
    EXPECT_FALSE(ChannelPlaying(ch));           // cued, paused
    ResumeChannel(ch);
    EXPECT_TRUE(ChannelPlaying(ch));
    Delay(999);
    EXPECT_TRUE(ChannelPlaying(ch));
    // The channel ends at exactly 1000 ms, frames over sample rate.
    Delay(1);
    EXPECT_FALSE(ChannelPlaying(ch));
    // At rate 2 it takes half the time; the channel keeps its rate.
    SetChannelRate(ch, 2);
    // Cueing onto an existing channel keeps the rate set just before: 1000 frames / 1000 Hz / 2 =
    // 500 ms.
    CueSound(s, ch);
    ResumeChannel(ch);
    Delay(499);
    EXPECT_TRUE(ChannelPlaying(ch));
    Delay(1);
    EXPECT_FALSE(ChannelPlaying(ch));
}

TEST_F(Audio, RateZeroOrBelowPlaysNothing) {
    int s = Wav("004.wav", 16, 1, 1000, 1000);
    int ch = CueSound(s);
    // A rate of 0 set before resuming keeps the channel from playing at all.
    SetChannelRate(ch, 0);
    ResumeChannel(ch);
    EXPECT_FALSE(ChannelPlaying(ch));
    int ch2 = CueSound(s);
    ResumeChannel(ch2);
    EXPECT_TRUE(ChannelPlaying(ch2));
    // A negative rate set while playing stops the channel at once.
    SetChannelRate(ch2, -1);
    EXPECT_FALSE(ChannelPlaying(ch2));
}

TEST_F(Audio, StopAndRecordedOperations) {
    int s = Wav("005.wav", 16, 1, 1000, 1000);
    // Clears the record so only the operations below are counted; AllocChannel adds none, since
    // the cue is the first.
    headless::ClearAudioOps();
    int ch = AllocChannel();
    EXPECT_EQ(CueSound(s, ch), ch);
    SetChannelVolume(ch, 0.25f);
    SetChannelPan(ch, -0.5f);
    SetChannelRate(ch, 1.5f);
    ResumeChannel(ch);
    EXPECT_TRUE(ChannelPlaying(ch));
    StopChannel(ch);
    EXPECT_FALSE(ChannelPlaying(ch));
    const auto& ops = headless::AudioOps();
    ASSERT_EQ(ops.size(), 6u);
    EXPECT_EQ(ops[0].kind, headless::AU_CUE);
    EXPECT_EQ(ops[0].sound, s);
    EXPECT_EQ(ops[0].soundPath, dir / "005.wav");
    EXPECT_EQ(ops[1].kind, headless::AU_VOLUME);
    EXPECT_FLOAT_EQ(ops[1].value, 0.25f);
    EXPECT_EQ(ops[2].kind, headless::AU_PAN);
    EXPECT_FLOAT_EQ(ops[2].value, -0.5f);
    EXPECT_EQ(ops[3].kind, headless::AU_RATE);
    EXPECT_FLOAT_EQ(ops[3].value, 1.5f);
    EXPECT_EQ(ops[4].kind, headless::AU_RESUME);
    EXPECT_EQ(ops[5].kind, headless::AU_STOP);
    // Each recorded operation carries the channel it was made on.
    for (const auto& op : ops) EXPECT_EQ(op.channel, ch);
}

TEST_F(Audio, ManyChannelsShareTheSources) {
    // More channels than OpenAL sources: finished ones give theirs back.
    headless::SetOpenALAvailable(true);
    ASSERT_TRUE(EnableOpenAL());
    ASSERT_TRUE(SetAudioDriver("OpenAL"));
    int s = Wav("006.wav", 16, 1, 1000, 10);
    // Each cue is 10 frames at 1000 Hz, 10 ms, and the 20 ms delay lets it finish, so 2000 cues
    // succeed only if finished channels hand their sources back.
    for (int i = 0; i < 2000; i++) {
        int ch = CueSound(s);
        ResumeChannel(ch);
        ASSERT_TRUE(ChannelPlaying(ch)) << i;
        Delay(20);
    }
}

// A freed sound stops the channels that play it and can no longer be cued;
// the live count follows loads and frees.
TEST_F(Audio, FreeSoundStopsItsChannelsAndDropsIt) {
    // Counts relative to the sounds already live before this test.
    int live = headless::LiveSounds();
    int a = Wav("a.wav", 16, 1, 8000, 8000);
    int b = Wav("b.wav", 16, 1, 8000, 8000);
    EXPECT_EQ(headless::LiveSounds(), live + 2);
    int onA = CueSound(a), onB = CueSound(b);
    ResumeChannel(onA);
    ResumeChannel(onB);
    ASSERT_TRUE(ChannelPlaying(onA));
    FreeSound(a);
    EXPECT_EQ(headless::LiveSounds(), live + 1);
    EXPECT_FALSE(ChannelPlaying(onA));
    EXPECT_TRUE(ChannelPlaying(onB));
    // A freed handle reads as silence, like a missing file.
    EXPECT_EQ(SoundLength(a), 0);
    CueSound(a, onA);
    ResumeChannel(onA);
    EXPECT_FALSE(ChannelPlaying(onA));
    FreeSound(a);       // twice, and handles that never were, change nothing
    FreeSound(0);
    FreeSound(9999);
    EXPECT_EQ(headless::LiveSounds(), live + 1);
}
