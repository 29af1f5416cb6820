// render_bench.cpp - sprite throughput of our renderer beside SDL2's own
// SDL_Renderer, in one run, same window size, same sprites.
//
// Each iteration is one whole frame: clear, N rotated, alpha-blended, tinted
// 32 x 32 image frames, present without vsync. Frames per second are
// measured in wall time (the software rasteriser works on threads of its
// own), and each of our runs reports its ratio to the SDL_Renderer run of
// the same sprite count ("vs_sdl"), so run the whole file, not a filter.
// On a busy machine wall time mostly measures the neighbours; the CPU time
// of the whole process per frame ("cpu_ms", every rasteriser thread
// included) is the steadier figure of the work done, and "work_vs_sdl" is
// SDL_Renderer's CPU per frame over ours.
//
// Run under Xvfb with LIBGL_ALWAYS_SOFTWARE=1 for the figures we compare.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/platform.h"

namespace {

// The game's default window.
constexpr int kWinW = 800, kWinH = 600, kSprite = 32;

// One sprite's placement and look; the same list feeds both renderers.
struct Sprite {
    float x, y, angle, spin;
    int r, g, b;
    float alpha;
};

struct Figures {
    double fps = 0, cpuMs = 0;
};
std::map<int, Figures> g_sdl;     // sprite count -> SDL_Renderer's figures

// CPU seconds used so far by every thread of the process.
double ProcessCpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// A deterministic spread of sprites over the window.
std::vector<Sprite> MakeSprites(int n) {
    std::vector<Sprite> sprites(n);
    uint32_t s = 12345;
    auto next = [&s](float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(s >> 8) / float(1 << 24);
    };
    for (Sprite& sp : sprites) {
        sp.x = next(0, kWinW);
        sp.y = next(0, kWinH);
        sp.angle = next(0, 360);
        sp.spin = next(-3, 3);
        sp.r = int(next(64, 255));
        sp.g = int(next(64, 255));
        sp.b = int(next(64, 255));
        sp.alpha = next(0.5f, 1.0f);
    }
    return sprites;
}

// A 32 x 32 ball with a soft rim, RGBA top row first.
std::vector<uint8_t> BallPixels() {
    std::vector<uint8_t> px(kSprite * kSprite * 4);
    for (int y = 0; y < kSprite; y++) {
        for (int x = 0; x < kSprite; x++) {
            const float dx = x + 0.5f - kSprite / 2.0f, dy = y + 0.5f - kSprite / 2.0f;
            const float d = std::sqrt(dx * dx + dy * dy) / (kSprite / 2.0f);
            uint8_t* p = &px[(y * kSprite + x) * 4];
            p[0] = uint8_t(255 - 100 * std::min(d, 1.0f));
            p[1] = uint8_t(200 * (1 - std::min(d, 1.0f)) + 55);
            p[2] = uint8_t(x * 8);
            p[3] = uint8_t(d >= 1 ? 0 : d > 0.8f ? 255 * (1 - d) / 0.2f : 255);
        }
    }
    return px;
}

// Wall-clock and CPU readings at the start of a run.
struct Start {
    std::chrono::steady_clock::time_point wall = std::chrono::steady_clock::now();
    double cpu = ProcessCpuSeconds();
};

// Sets the counters every run reports and returns its figures.
Figures Report(benchmark::State& state, int sprites, const Start& start) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start.wall).count();
    const double frames = double(state.iterations());
    Figures f;
    f.fps = seconds > 0 ? frames / seconds : 0;
    f.cpuMs = frames > 0 ? (ProcessCpuSeconds() - start.cpu) * 1000 / frames : 0;
    state.counters["fps"] = f.fps;
    state.counters["sprites_per_s"] = f.fps * sprites;
    state.counters["cpu_ms"] = f.cpuMs;
    return f;
}

// SDL_Renderer drawing the sprites with SDL_RenderCopyEx.
void BM_SdlRenderer(benchmark::State& state) {
    const int n = int(state.range(0));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    SDL_Window* win = SDL_CreateWindow("sdl renderer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWinW,
                                       kWinH, 0);
    SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!ren) {
        state.SkipWithError("no SDL renderer");
        if (win) SDL_DestroyWindow(win);
        return;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(ren, &info);
    state.SetLabel(std::string("SDL_Renderer ") + info.name);
    std::vector<uint8_t> px = BallPixels();
    SDL_Texture* tex = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSprite, kSprite);
    SDL_UpdateTexture(tex, nullptr, px.data(), kSprite * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    std::vector<Sprite> sprites = MakeSprites(n);
    const Start start;
    for (auto _ : state) {
        SDL_SetRenderDrawColor(ren, 20, 30, 40, 255);
        SDL_RenderClear(ren);
        for (Sprite& s : sprites) {
            SDL_SetTextureColorMod(tex, Uint8(s.r), Uint8(s.g), Uint8(s.b));
            SDL_SetTextureAlphaMod(tex, Uint8(s.alpha * 255));
            const SDL_FRect dst = {s.x - kSprite / 2.0f, s.y - kSprite / 2.0f, float(kSprite), float(kSprite)};
            SDL_RenderCopyExF(ren, tex, nullptr, &dst, s.angle, nullptr, SDL_FLIP_NONE);
            s.angle += s.spin;
        }
        SDL_RenderPresent(ren);
        SDL_PumpEvents();
    }
    g_sdl[n] = Report(state, n, start);
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Our renderer through the game's own drawing calls (platform.h).
void BM_OurRenderer(benchmark::State& state) {
    const int n = int(state.range(0));
    PlatformInit();
    if (!OpenDisplay(kWinW, kWinH, 0, 60)) {
        state.SkipWithError("no display");
        return;
    }
    SetVirtualResolution(kWinW, kWinH);
    Pixmap pm;
    pm.width = pm.height = kSprite;
    pm.rgba = BallPixels();
    const std::string path = "/tmp/render_bench_ball_" + std::to_string(getpid()) + ".png";
    SavePixmapPNG(pm, path);
    const int image = LoadImage(path, IMG_MASKED);
    std::remove(path.c_str());
    std::vector<Sprite> sprites = MakeSprites(n);
    state.SetLabel("ours, platform.h");
    SetBlend(BLEND_ALPHA);
    SetClsColor(20, 30, 40);
    const Start start;
    for (auto _ : state) {
        Cls();
        for (Sprite& s : sprites) {
            SetRotation(s.angle);
            SetColor(s.r, s.g, s.b);
            SetAlpha(s.alpha);
            DrawImage(image, s.x, s.y, 0);
            s.angle += s.spin;
        }
        Flip(false);
    }
    const Figures ours = Report(state, n, start);
    const auto sdl = g_sdl.find(n);
    if (sdl != g_sdl.end() && sdl->second.fps > 0 && ours.cpuMs > 0) {
        state.counters["vs_sdl"] = ours.fps / sdl->second.fps;
        state.counters["work_vs_sdl"] = sdl->second.cpuMs / ours.cpuMs;
    }
    FreeImage(image);
    PlatformShutdown();
}

}  // namespace

BENCHMARK(BM_SdlRenderer)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OurRenderer)->Arg(2000)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_SdlRenderer)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_OurRenderer)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

BENCHMARK_MAIN();
