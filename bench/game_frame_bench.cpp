// game_frame_bench.cpp - the CPU cost of one game frame at its heaviest.
//
// The last scenery set at top speed, a course of every kind of cell, the
// spark list kept at what the particle budget can draw and a sky of award
// stars: logic plus draw submission on the headless back-end. Presenting
// and the frame routine's pacing are left out.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_table.h"

namespace {

constexpr int Sparks = 800;     // drawn five times: the whole particle budget
constexpr int Stars = 40;

// Loads a game image from the generated data folder, or its blank stand-in.
int GameImage(const std::string& file, int w, int h, int frames) {
    std::string path = "../Files/088/" + file;
    return frames > 1 ? LoadAnimImage(path, w, h, 0, frames, IMG_MASKED | IMG_FILTERED)
                      : LoadImage(path, IMG_MASKED | IMG_FILTERED);
}

// A headless table as a fast machine leaves it after the engine test.
void OpenTable() {
    OpenBenchTable();
    img_ball = GameImage("balls.png", 64, 64, 100);
    img_spike = GameImage("spikes.png", 64, 64, 100);
    img_floor = GameImage("floor.png", 640, 16, 40);
    img_bg = GameImage("bg.png", 640, 16, 40);
    img_star = GameImage("star.png", 0, 0, 1);
    img_bul = GameImage("bullet.png", 0, 0, 1);
    babystar = GameImage("babystar.png", 0, 0, 1);
}

// Keeps the spark and star lists full, as after a long SUPER chain.
void TopUpLists() {
    while (int(particles.size()) < Sparks) {
        icle part;
        part.x = Rnd(200, 1200) - scrx;
        part.y = Rnd(100, 700);
        part.xgo = Rnd(-20, 20);
        part.ygo = Rnd(-30, 0);
        part.r = part.g = part.b = 200;
        part.rotgo = 4;
        particles.push_back(part);
    }
    while (int(stars.size()) < Stars) {
        ar st;
        st.x = Rnd(0, 1280);
        st.y = Rnd(0, 960);
        st.aimx = 640, st.aimy = 384;
        st.rotgo = 25, st.rotgo2 = 60;
        st.r = st.g = st.b = 150;
        st.t1 = "CLOSE!", st.t2 = "120", st.t3 = "SUPER!";
        stars.push_back(st);
    }
}

// One frame of the fifth set at top speed, over and over.
void BM_GameFrame(benchmark::State& state) {
    OpenTable();
    GameMode = 2;
    GameSetUp();
    game.sceneSet = 4;
    game.maxType = 60;
    for (int n = 0; n <= NewCellIndex; n++) grid[n] = n % 2 ? Rand(1, 60) : 0;
    headless::Hold(39);
    PollEvents();
    for (auto _ : state) {
        TopUpLists();
        game.endState = 0;
        GameFrameSteps();
        headless::ClearDrawCalls();
        headless::ClearAudioOps();
    }
    state.counters["speed"] = game.speed;
    state.counters["sparks"] = double(particles.size());
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
