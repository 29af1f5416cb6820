// render_bench.cpp - sprite throughput of our renderer beside SDL2's own
// SDL_Renderer, in one run, same window size, same sprites.
//
// A frame is: clear, N rotated, alpha-blended, tinted 32 x 32 image frames,
// present without vsync. Each iteration is a round of timed frames of each
// renderer in a fresh window, the two taking turns at going first, so that
// both meet the same neighbours on a shared machine. Reported: frames per
// second in wall time (the software rasteriser runs threads of its own)
// and their ratio "vs_sdl"; and the CPU time of the whole process per frame,
// every rasteriser thread included, with "work_vs_sdl" = SDL_Renderer's over
// ours, the steadier figure when the machine is busy.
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
#include <string>
#include <vector>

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

// Time and work spent by one renderer over the timed frames of every round.
struct Side {
    double seconds = 0, cpuSeconds = 0;
    int frames = 0;
    double Fps() const { return seconds > 0 ? frames / seconds : 0; }
    double CpuMsPerFrame() const { return frames > 0 ? cpuSeconds * 1000 / frames : 0; }
};

// Draws one untimed frame (shader variants get built, textures uploaded),
// then times `frames` more.
template <typename DrawFrame>
void TimeFrames(int frames, Side& side, DrawFrame frame) {
    frame();
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = ProcessCpuSeconds();
    for (int i = 0; i < frames; i++) frame();
    side.seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    side.cpuSeconds += ProcessCpuSeconds() - cpu;
    side.frames += frames;
}

// One round of SDL_Renderer in a window of its own, drawing with
// SDL_RenderCopyEx; false when it cannot open.
bool SdlRound(std::vector<Sprite>& sprites, int frames, Side& side, std::string& name) {
    SDL_Window* win = SDL_CreateWindow("sdl renderer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWinW,
                                       kWinH, 0);
    SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!ren) {
        if (win) SDL_DestroyWindow(win);
        return false;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(ren, &info);
    name = info.name;
    const std::vector<uint8_t> px = BallPixels();
    SDL_Texture* tex = SDL_CreateTexture(ren, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSprite, kSprite);
    SDL_UpdateTexture(tex, nullptr, px.data(), kSprite * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    TimeFrames(frames, side, [&] {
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
    });
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
    return true;
}

// One round of our renderer through the game's own drawing calls
// (platform.h) in a display of its own; false when it cannot open.
bool OurRound(int image, std::vector<Sprite>& sprites, int frames, Side& side) {
    if (!OpenDisplay(kWinW, kWinH, 0, 60)) return false;
    SetVirtualResolution(kWinW, kWinH);
    SetBlend(BLEND_ALPHA);
    SetClsColor(20, 30, 40);
    TimeFrames(frames, side, [&] {
        Cls();
        for (Sprite& s : sprites) {
            SetRotation(s.angle);
            SetColor(s.r, s.g, s.b);
            SetAlpha(s.alpha);
            DrawImage(image, s.x, s.y, 0);
            s.angle += s.spin;
        }
        Flip(false);
    });
    CloseDisplay();
    return true;
}

// Loads the ball as a game image (it outlives every display).
int LoadBall() {
    Pixmap pm;
    pm.width = pm.height = kSprite;
    pm.rgba = BallPixels();
    const std::string path = "/tmp/render_bench_ball_" + std::to_string(getpid()) + ".png";
    SavePixmapPNG(pm, path);
    const int image = LoadImage(path, IMG_MASKED);
    std::remove(path.c_str());
    return image;
}

// Each iteration is one round of each renderer, taking turns at going
// first, so both meet the same neighbours on a busy machine.
void BM_SideBySide(benchmark::State& state) {
    const int n = int(state.range(0));
    const int frames = n >= 20000 ? 12 : 60;
    PlatformInit();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError("no display");
        return;
    }
    const int image = LoadBall();
    std::vector<Sprite> sdlSprites = MakeSprites(n), ourSprites = MakeSprites(n);
    Side sdl, ours;
    std::string sdlName;
    int round = 0;
    for (auto _ : state) {
        const bool oursFirst = round++ % 2 == 1;
        bool ok = !oursFirst || OurRound(image, ourSprites, frames, ours);
        ok = ok && SdlRound(sdlSprites, frames, sdl, sdlName);
        ok = ok && (oursFirst || OurRound(image, ourSprites, frames, ours));
        if (!ok) {
            state.SkipWithError("a window could not open");
            break;
        }
    }
    state.SetLabel("vs SDL_Renderer " + sdlName);
    state.counters["our_fps"] = ours.Fps();
    state.counters["sdl_fps"] = sdl.Fps();
    state.counters["vs_sdl"] = sdl.Fps() > 0 ? ours.Fps() / sdl.Fps() : 0;
    state.counters["our_cpu_ms"] = ours.CpuMsPerFrame();
    state.counters["sdl_cpu_ms"] = sdl.CpuMsPerFrame();
    state.counters["work_vs_sdl"] = ours.CpuMsPerFrame() > 0 ? sdl.CpuMsPerFrame() / ours.CpuMsPerFrame() : 0;
    FreeImage(image);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    PlatformShutdown();
}

}  // namespace

BENCHMARK(BM_SideBySide)->Arg(2000)->Iterations(6)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_SideBySide)->Arg(20000)->Iterations(4)->UseRealTime()->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
