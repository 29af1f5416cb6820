// tab_fixture.h - the Online tab frame by frame on the headless back-end:
// title frames in a chosen tab, pointer and clicks, the login, and what the
// frames drew and sounded.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "online_fixture.h"

// What the tab says where the service gave no reply.
inline const std::string NotReached = "SCORE SERVICE NOT REACHED";

class TabTest : public OnlineTest {
protected:
    static constexpr int X = 900, W = 335;

    void SetUp() override {
        OnlineTest::SetUp();
        sfx[99] = LoadSound("missing-online.wav");   // silent, but it plays
        LastFrame = MMillisecs();
    }
    // One title frame's worth: the section in the given tab, then fps.
    void Frame(int tab = 1) {
        PollEvents();
        headless::ClearDrawCalls();
        headless::ClearAudioOps();
        OnlineSection(X, W, tab);
        fps(60, 0, 1);
    }
    // Moves the pointer; the section sees it in the next frame.
    static void Point(int x, int y) {
        headless::SetMouse(float(x), float(y));
        mx = x;
        my = y;
    }
    // Presses button 1 at a point for one frame, then lets go for one.
    void Click(int x, int y) {
        Point(x, y);
        headless::HoldMouse(1);
        Frame();
        headless::HoldMouse(1, false);
        Frame();
    }
    void ClickLogin() { Click(X + 60, VScrh - 20); }
    void ClickRefresh() { Click(X + 10, 140); }
    void ClickName() { Click(X + 30, VScrh - 110); }
    // Logs in against a service answering every request with this body.
    FakeService& LogInWith(const std::string& body) {
        FakeService& s = Serve(Always(Ok(body)));
        ClickLogin();
        return s;
    }
    // Cues of the online effect since the last frame began.
    static int OnlineCues() {
        return int(std::count_if(headless::AudioOps().begin(), headless::AudioOps().end(), [](const auto& op) {
            return op.kind == headless::AU_CUE && op.sound == sfx[99];
        }));
    }
    static const headless::DrawCall* FindText(const std::string& text) {
        for (const auto& c : headless::DrawCalls())
            if (c.op == headless::OP_TEXT && c.text == text) return &c;
        return nullptr;
    }
    // The input parameter of a request line, unscrambled with the game's key.
    static std::string Message(const std::string& line) {
        size_t at = line.find("nput=");
        return Unscramble(line.substr(at + 5, line.find(' ', at) - at - 5));
    }
    // How many requests went to each service page.
    static int Count(FakeService& s, const std::string& page) {
        auto lines = s.RequestLines();
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& l) { return l.find(page) != std::string::npos; }));
    }
};

// A record line of the service's table: score, name, badges, stamp, level, mode, flags, quit.
inline std::string RecordLine(int64_t score, const std::string& name, int64_t stamp) {
    return std::to_string(score) + "|" + name + "|0|" + std::to_string(stamp) + "|0|0|0|0";
}

// A table of n records with the given scores (the last one repeated).
inline std::string Table(int n, std::vector<int> scores) {
    std::string t;
    for (int k = 0; k < n; k++)
        t += RecordLine(scores[std::min<size_t>(k, scores.size() - 1)], "P" + std::to_string(k), 100 + k) + "\n1|2\n";
    return t;
}

