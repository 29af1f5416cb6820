// close_pass_bench.cpp - how often a clean pass earns CLOSE when simple
// strategies play the real game headless, with the generated ball and
// spike frames and the real pixel-exact crash test.
//
// Strategies: the go control held throughout, or held and released in a
// few fixed rhythms, each started after every wait from 0 to 71 frames
// (every phase of the ball when the course starts moving), in "Path A",
// "Path B" and "Random". A pass is clean once its spike has left the cells
// the crash test visits with the game still running. Reported per strategy
// (rows), and per level 1..9 and overall in the table printed at the end.
// The images are read from ../Files/088/ beside the program's folder.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_table.h"

namespace {

constexpr int GoKey = 39;           // player 1's default go control
constexpr int FrameCap = 40000;     // a game that survives this long is cut off
constexpr int RandomGames = 2;      // "Random" courses differ per game; the paths do not
constexpr int BounceFrames = 72;    // every wait from 0 to a whole bounce: every phase of the ball

// Hold the go control for `hold` frames, then release it for `release`;
// release 0 holds it throughout.
struct Rhythm {
    const char* name;
    int hold, release;
};
const Rhythm Rhythms[] = {{"hold", 1, 0},           {"hold8_rest8", 8, 8},   {"hold15_rest5", 15, 5},
                          {"hold30_rest10", 30, 10}, {"hold30_rest30", 30, 30}, {"hold60_rest20", 60, 20}};
const char* ModeNames[] = {"PathA", "PathB", "Random"};

// Clean passes and how many of them earned CLOSE: by fixed level 1..9,
// index 0 for every other kind of spike (bobbing, far up).
struct Tally {
    std::array<long, 10> passes{}, close{};
    void Add(const Tally& t) {
        for (int k = 0; k < 10; k++) passes[k] += t.passes[k], close[k] += t.close[k];
    }
    long Passes() const {
        long n = 0;
        for (long p : passes) n += p;
        return n;
    }
    long Close() const {
        long n = 0;
        for (long c : close) n += c;
        return n;
    }
};
Tally overall;

// A headless table with the game's images, opened once.
void OpenTable() {
    static bool open = false;
    if (open) return;
    open = true;
    OpenBenchTable();
    // The current folder starts as the program's own: the data folder is beside it.
    if (!ChangeDir("../Files/088/")) std::fprintf(stderr, "close_pass_bench: no data folder at ../Files/088/\n");
    LoadGameImages();
}

// Whether the rhythm holds the go control in frame f of the game.
bool Held(const Rhythm& r, int wait, int f) {
    if (f < wait) return false;
    if (r.release == 0) return true;
    return (f - wait) % (r.hold + r.release) < r.hold;
}

// A scored spike waiting to leave the crash test's reach: its cell, level
// bucket and whether it earned CLOSE.
struct Pending {
    int cell, bucket;
    bool close;
};

// Plays one game to its end (or the frame cap) and tallies its clean passes.
void PlayOne(const Rhythm& r, int wait, Tally& tally, long& frames) {
    GameSetUp();
    std::vector<Pending> pending;
    for (int f = 0; f < FrameCap && game.endState == END_RUNNING; f++) {
        headless::Hold(GoKey, Held(r, wait, f));
        PollEvents();
        int passed = game.passedCount;
        float offset = game.courseOffset;
        GameFrameSteps();
        headless::ClearDrawCalls();
        headless::ClearAudioOps();
        frames++;
        bool shifted = game.courseOffset > offset;
        for (Pending& p : pending) p.cell -= shifted;
        if (game.passedCount > passed) {
            int cell = shifted ? 0 : 1;
            int v = grid[cell];
            bool close = !stars.empty() && stars.back().t1 == "CLOSE!";
            pending.push_back({cell, v >= 1 && v <= 9 ? v : 0, close});
        }
        if (game.endState != END_RUNNING) break;
        while (!pending.empty() && pending.front().cell < 0) {
            tally.passes[pending.front().bucket]++;
            tally.close[pending.front().bucket] += pending.front().close;
            pending.erase(pending.begin());
        }
    }
}

// One strategy in one mode: every wait, and several courses in "Random".
void BM_Strategy(benchmark::State& state) {
    OpenTable();
    const Rhythm& r = Rhythms[state.range(0)];
    GameMode = int(state.range(1));
    Tally tally;
    long frames = 0, games = 0;
    for (auto _ : state) {
        for (int wait = 0; wait < BounceFrames; wait++)
            for (int g = 0; g < (GameMode == 2 ? RandomGames : 1); g++, games++) PlayOne(r, wait, tally, frames);
    }
    overall.Add(tally);
    state.SetLabel(std::string(r.name) + "/" + ModeNames[GameMode]);
    state.counters["games"] = double(games);
    state.counters["frames"] = double(frames);
    state.counters["passes"] = double(tally.Passes());
    state.counters["close"] = double(tally.Close());
    state.counters["share"] = tally.Passes() ? double(tally.Close()) / tally.Passes() : 0;
}
BENCHMARK(BM_Strategy)
    ->ArgsProduct({benchmark::CreateDenseRange(0, int(std::size(Rhythms)) - 1, 1), {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The share of clean passes with CLOSE, per level and over every strategy.
void PrintTable() {
    std::printf("\nclean passes that earned CLOSE, all strategies\n");
    std::printf("%-8s %8s %8s %8s\n", "level", "passes", "close", "share");
    auto row = [](const char* name, long passes, long close) {
        std::printf("%-8s %8ld %8ld %8.3f\n", name, passes, close, passes ? double(close) / passes : 0.0);
    };
    for (int level = 1; level <= 9; level++) {
        std::string name = std::to_string(level);
        row(name.c_str(), overall.passes[level], overall.close[level]);
    }
    row("other", overall.passes[0], overall.close[0]);
    row("overall", overall.Passes(), overall.Close());
}

}  // namespace

// Runs the sweep, then prints the table over all of it.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintTable();
    return 0;
}
