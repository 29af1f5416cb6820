// screen_fixture.h - the headless shell set up for the title, pause and
// engine-test screens: stand-in logos and icons, the click effect loaded,
// the statistics overlay off, and helpers to read what a frame drew.
#pragma once

#include <string>
#include <vector>

#include "support/shell_fixture.h"

class ScreenTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        CommonIcons = CommonIconsF = CreateImage(16, 16, 64, 0);
        logo = CreateImage(256, 128, 1, 0);
        BrLogo = CreateImage(256, 128, 1, 0);
        sfx[98] = LoadSound("missing-click.wav");   // silent, but it plays
        DebugMode = 0;
        UseFPS = 60;
        LastFrame = MMillisecs();
        headless::ClearDrawCalls();
        headless::ClearAudioOps();
    }
    // Holds or releases a key from the next snapshot on.
    static void Key(int code, bool down) { headless::Hold(code, down); }
    // Draw calls of one kind recorded since the last clear.
    static std::vector<headless::DrawCall> Calls(headless::DrawOp op) {
        std::vector<headless::DrawCall> out;
        for (const auto& c : headless::DrawCalls())
            if (c.op == op) out.push_back(c);
        return out;
    }
    // The last recorded text call showing exactly this text, or nullptr.
    static const headless::DrawCall* FindText(const std::string& text) {
        const headless::DrawCall* found = nullptr;
        for (const auto& c : headless::DrawCalls())
            if (c.op == headless::OP_TEXT && c.text == text) found = &c;
        return found;
    }
    // Rates of the effects cued since the last clear.
    static std::vector<float> ClickRates() {
        std::vector<float> out;
        for (const auto& op : headless::AudioOps())
            if (op.kind == headless::AU_RATE) out.push_back(op.value);
        return out;
    }
};
