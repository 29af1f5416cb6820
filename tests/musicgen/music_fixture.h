// music_fixture.h - a headless shell with a "music/" folder of small
// samples and song files written by the test, and a clock that moves only
// when the test moves it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "musicgen/musicgen.h"
#include "musicgen/state.h"
#include "support/shell_fixture.h"

class MusicFixture : public ShellFixture {
protected:
    bool OpenDisplay() override { return false; }

    void SetUp() override {
        ShellFixture::SetUp();
        headless::SetClockStep(0);
        headless::SetClock(1000);
        CreateDir("music");
    }

    // A 16-bit mono WAV of `seconds` of a quiet square wave.
    static void WriteWav(const std::string& name, float seconds = 1) {
        const int rate = 8000;
        int n = int(seconds * rate);
        std::string b = "RIFF";
        auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; i++) b += char((v >> (8 * i)) & 255); };
        auto u16 = [&](uint16_t v) { b += char(v & 255); b += char(v >> 8); };
        u32(36 + 2 * n);
        b += "WAVEfmt ";
        u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
        b += "data";
        u32(2 * n);
        for (int i = 0; i < n; i++) u16(uint16_t((i / 20) % 2 ? 3000 : -3000));
        WriteFileAtomic("music/" + name, b);
    }

    // Every sample of both kits and instrument 1 of each tonal kind.
    static void WriteSampleSet() {
        for (int n = 1; n <= 8; n++) {
            WriteWav("d1-" + std::to_string(n) + ".wav");
            WriteWav("d2-" + std::to_string(n) + ".wav");
        }
        WriteWav("bass1.wav");
        WriteWav("lead1.wav");
        WriteWav("accompany1.wav");
    }

    static void WriteSong(const std::string& name, const std::string& text) {
        WriteFileAtomic("music/" + name + ".ini", text);
    }

    // Runs one tick at clock time ms and returns the audio it caused.
    static std::vector<headless::AudioOp> TickAt(int ms) {
        headless::ClearAudioOps();
        headless::SetClock(ms);
        QevM_Play();
        return headless::AudioOps();
    }

    // The cue ops among ops, in order.
    static std::vector<headless::AudioOp> Cues(const std::vector<headless::AudioOp>& ops) {
        std::vector<headless::AudioOp> out;
        for (const auto& op : ops)
            if (op.kind == headless::AU_CUE) out.push_back(op);
        return out;
    }

    // The ops of one kind on one channel.
    static std::vector<headless::AudioOp> OpsOn(const std::vector<headless::AudioOp>& ops, int channel,
                                                headless::AudioOpKind kind) {
        std::vector<headless::AudioOp> out;
        for (const auto& op : ops)
            if (op.channel == channel && op.kind == kind) out.push_back(op);
        return out;
    }
};
