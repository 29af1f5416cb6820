// messages.cpp - the on-screen message lines and the floating score pop-ups.
//
// The frame routine draws and ages the message lines; this file queues them
// and owns the pop-ups from start to end.
#include <cstdio>
#include <string>

#include "shell/shell.h"

namespace {
constexpr int PopupLife = 120;              // frames a pop-up is shown
constexpr float PopupRise = 0.25f;          // world pixels per frame
}  // namespace

// Queues a message line; the frame routine shows it for 180 frames.
int AddComment(const std::string& txt, int c) {
    comments.push_back(ment{0, txt, c});
    return 0;
}

// A failed save goes to stderr as well as the log, because a full disk
// usually fails the log too; the message line tells the player at once. A
// file that could not be read is told the same way.
void ReportFileFault(const std::string& logLine, const std::string& message) {
    Debug(logLine);
    std::fprintf(stderr, "%s\n", message.c_str());
    AddComment(message, 1);
}

// Scores n points and shows them rising from (x, y) in world pixels.
int Gimme(int n, int x, int y, int r, int g, int b) {
    score += n;
    scoreget.push_back(ore{n, float(x), float(y), PopupLife, r, g, b});
    return 0;
}

// Ages every pop-up one frame, draws it fading out, retires the finished.
int DrawScores() {
    SetFont(Font[3]);
    ResetDraw();
    for (auto it = scoreget.begin(); it != scoreget.end();) {
        ore& pop = *it;
        pop.t -= 1;
        pop.y -= PopupRise;
        SetCol(float(pop.r), float(pop.g), float(pop.b), float(pop.t) / PopupLife);
        Text(int(pop.x - scrx), int(pop.y - scry), std::to_string(pop.n), 1, 1);
        if (pop.t <= 0)
            it = scoreget.erase(it);
        else
            ++it;
    }
    return 0;
}
