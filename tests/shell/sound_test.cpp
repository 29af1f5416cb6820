// Sound effects on the rotating effect channels, the music sound, message
// lines and score pop-ups, on the headless back-end's recording audio.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/shell_fixture.h"

namespace {

// A 16-bit mono WAV of the given length, so a cued effect keeps sounding
// while the fake clock stands still.
void WriteWav(const std::string& path, int samples, int rate) {
    // The header is built little-endian: a RIFF chunk, a 16-byte PCM fmt chunk (mono, 16-bit,
    // block align 2, byte rate rate × 2), then the data. For 44100 samples at 22050 Hz that is
    // 88200 data bytes, a RIFF size of 88236, and two seconds of sound.
    std::string b;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; i++) b += char((v >> (8 * i)) & 255); };
    auto u16 = [&](uint16_t v) { b += char(v & 255); b += char(v >> 8); };
    auto tag = [&](const char* t) { b.append(t, 4); };
    tag("RIFF"); u32(36 + 2 * samples); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    tag("data"); u32(2 * samples);
    // Samples form a sawtooth from 0 to 14700 in steps of 300, so the clip is not silent.
    for (int i = 0; i < samples; i++) u16(uint16_t((i % 50) * 300));
    FILE* f = std::fopen(path.c_str(), "wb");
    // ASSERT in a void function returns at once, so nothing is written through a null file.
    ASSERT_NE(f, nullptr);
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
}

class SoundTest : public ShellFixture {
protected:
    bool OpenDisplay() override { return false; }
    void SetUp() override {
        ShellFixture::SetUp();
        WriteWav(root + "long.wav", 44100, 22050);       // two seconds
        effect = LoadSound(root + "long.wav");
        // Slot 98 holds the two-second clip, so an effect cued on it is still sounding later in
        // the same test.
        sfx[98] = effect;
        headless::ClearAudioOps();
    }
    // The operations of one kind recorded since the last clear.
    std::vector<headless::AudioOp> Ops(headless::AudioOpKind kind) {
        std::vector<headless::AudioOp> out;
        for (const auto& op : headless::AudioOps())
            if (op.kind == kind) out.push_back(op);
        return out;
    }
    int effect = 0;
};

TEST_F(SoundTest, EffectsTakeTheEntriesInTurn) {
    ASSERT_NE(effect, 0);
    // call number -> entry it plays on
    const std::pair<int, int> expect[] = {{1, 21}, {2, 22}, {235, 255}, {236, 20}, {237, 21}, {471, 255}, {472, 20}, {473, 21}};
    int call = 0;
    for (const auto& [n, entry] : expect) {
        while (call < n) {
            PlaySFX(98, 1, 1, 0);
            call++;
        }
        EXPECT_EQ(LChan, entry) << "call " << n;
        EXPECT_NE(Channel[entry], 0);
    }
}

TEST_F(SoundTest, AnEffectStillSoundingAFullTurnLaterIsCutOff) {
    PlaySFX(98, 1, 1, 0);
    const int first = Channel[21];
    ASSERT_TRUE(ChannelPlaying(first));
    // These 235 calls fill every other entry, so the next call lands on 21 while the first clip is
    // still sounding.
    for (int i = 0; i < 235; i++) PlaySFX(98, 1, 1, 0);     // entries 22..255, 20
    headless::ClearAudioOps();
    PlaySFX(98, 1, 1, 0);                                   // entry 21 again
    auto stops = Ops(headless::AU_STOP);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].channel, first);
    EXPECT_FALSE(ChannelPlaying(first));
    EXPECT_TRUE(ChannelPlaying(Channel[21]));
}

TEST_F(SoundTest, AFinishedEffectKeepsItsChannel) {
    // A missing file gives a silent sound that is over at once, so its channel is no longer
    // playing when entry 21 comes round again.
    sfx[5] = LoadSound(root + "missing.wav");    // silent: over at once
    PlaySFX(5, 1, 1, 0);
    const int kept = Channel[21];
    ASSERT_NE(kept, 0);
    ASSERT_FALSE(ChannelPlaying(kept));
    for (int i = 0; i < 236; i++) PlaySFX(5, 1, 1, 0);
    EXPECT_EQ(LChan, 21);
    EXPECT_EQ(Channel[21], kept);
}

TEST_F(SoundTest, ClampsAndVolumes) {
    struct Case {
        int effects, master;
        float rate, volume, pan;
        float wantRate, wantVolume, wantPan, wantKept;
    };
    // Rate is held to 0.25–4, volume to 0–1 and pan to -1–1. The volume sent is the clamped volume
    // × effects × master / 10000; for row four that is 0.5 × 30 × 50 / 10000 = 0.075. ChannelVol
    // keeps the clamped volume alone.
    const Case cases[] = {
        {50, 50, 1, 1, 0, 1, 0.25f, 0, 1},          // 50 % of 50 % is a quarter, not 0
        {100, 100, 10, 2, -5, 4, 1, -1, 1},         // rate, volume and pan held in range
        {100, 100, 0.1f, -1, 5, 0.25f, 0, 1, 0},
        {30, 50, 2, 0.5f, 0.5f, 2, 0.075f, 0.5f, 0.5f},
        {50, 0, 1, 1, 0, 1, 0, 0, 1},               // master off: still plays, silently
        {200, 100, 1, 1, 0, 1, 2, 0, 1},            // unbounded percentages multiply as they are
    };
    for (const Case& c : cases) {
        Options[12] = c.effects;
        Options[11] = c.master;
        headless::ClearAudioOps();
        PlaySFX(98, c.rate, c.volume, c.pan);
        SCOPED_TRACE(testing::Message() << c.effects << "/" << c.master << " rate " << c.rate);
        ASSERT_EQ(Ops(headless::AU_CUE).size(), 1u);
        EXPECT_FLOAT_EQ(Ops(headless::AU_RATE).back().value, c.wantRate);
        EXPECT_FLOAT_EQ(Ops(headless::AU_VOLUME).back().value, c.wantVolume);
        EXPECT_FLOAT_EQ(Ops(headless::AU_PAN).back().value, c.wantPan);
        EXPECT_EQ(Ops(headless::AU_RESUME).size(), 1u);
        EXPECT_FLOAT_EQ(ChannelVol[LChan], c.wantKept);
    }
}

TEST_F(SoundTest, MissingEffectOrEffectsOffChangesNothing) {
    // Effects at 0 or below, an empty slot, and indices outside the table all return before any
    // audio operation, and LChan does not advance.
    Options[12] = 0;
    PlaySFX(98, 1, 1, 0);
    Options[12] = -5;
    PlaySFX(98, 1, 1, 0);
    Options[12] = 50;
    PlaySFX(7, 1, 1, 0);            // never loaded
    PlaySFX(201, 1, 1, 0);          // beyond the table
    PlaySFX(-1, 1, 1, 0);
    EXPECT_EQ(LChan, 20);
    EXPECT_TRUE(headless::AudioOps().empty());
    for (int i = 20; i < 256; i++) EXPECT_EQ(Channel[i], 0);
}

TEST_F(SoundTest, MusicReplacesTheLastMusicSound) {
    Options[13] = 0;
    PlayMusic(effect);
    EXPECT_EQ(MusicChannel, 0);
    EXPECT_TRUE(headless::AudioOps().empty());

    // Music gain is master × music / 10000. With the default master of 50, this gives 50 × 40 /
    // 10000 = 0.2.
    Options[13] = 40;
    PlayMusic(effect);
    const int first = MusicChannel;
    ASSERT_NE(first, 0);
    EXPECT_FLOAT_EQ(Ops(headless::AU_VOLUME).back().value, 0.2f);
    EXPECT_TRUE(ChannelPlaying(first));
    headless::ClearAudioOps();
    // Replaying stops the earlier music channel first, so only one music sound plays at a time.
    PlayMusic(effect);
    auto stops = Ops(headless::AU_STOP);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].channel, first);
    EXPECT_TRUE(ChannelPlaying(MusicChannel));
    EXPECT_TRUE(Ops(headless::AU_RATE).empty()) << "rate and pan stay at the defaults";
    EXPECT_TRUE(Ops(headless::AU_PAN).empty());
    EXPECT_EQ(LChan, 20) << "music does not take effect entries";
}

}  // namespace
