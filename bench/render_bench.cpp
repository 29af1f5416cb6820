// render_bench.cpp - sprite throughput of our renderer beside SDL2's own
// SDL_Renderer, measured fairly.
//
// A frame is: clear, N rotated, alpha-blended, tinted 32 x 32 image frames,
// present without vsync, 800 x 600. The sprites are the game's own: frame 0
// of balls.png and of spikes.png, halved from 64 to 32 pixels and masked as
// the game masks them (transparent margins and all), drawn alternately.
//
// Fairness: every timed run is a fresh process (this program started again
// with --side), so neither renderer inherits the other's heap, page cache or
// GL state; the two take turns at going first, round after round. The other
// side is SDL_Renderer as an SDL user gets it: the default driver, batching
// on, the same filtering. Reported per sprite count: min / median / max of
// the per-round ratio of frames per second ("vs_sdl"), each side's median
// frames per second, CPU time of the whole process per frame (every
// rasteriser thread included), page faults per frame, and the load average
// before and after.
//
// Run under Xvfb with LIBGL_ALWAYS_SOFTWARE=1 for the figures we compare.
// Extra options: --filtered (smooth scaling on both sides, as the game
// draws), --plain (our renderer without its shortcuts: whole quads,
// straight blending, to see what they give), --warm-heap (both sides
// free one 16 MB block first, the same allocator warm-up, which spares
// large buffers their page faults); for
// runs by hand, --write-strip=PNG writes the sprites and
// --side=ours|sdl --strip=PNG --sprites=N --frames=F times one run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// The game's default window.
constexpr int kWinW = 800, kWinH = 600, kSprite = 32;

// Set from the command line.
bool g_filtered = false;
bool g_plain = false;
bool g_warmHeap = false;

// One sprite's placement and look; the same list feeds both renderers.
struct Sprite {
    float x, y, angle, spin;
    int r, g, b;
    float alpha;
    int frame;
};

// What one timed run of one renderer measured.
struct Run {
    double fps = 0, cpuMs = 0, faults = 0;
};

// CPU seconds used so far by every thread of the process.
double ProcessCpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

// Minor page faults of the process so far.
long MinorFaults() {
    rusage ru;
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_minflt;
}

// The one-minute load average.
double Load1() {
    double load = -1;
    std::ifstream("/proc/loadavg") >> load;
    return load;
}

// A deterministic spread of sprites over the window.
std::vector<Sprite> MakeSprites(int n) {
    std::vector<Sprite> sprites(n);
    uint32_t s = 12345;
    auto next = [&s](float lo, float hi) {
        s = s * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(s >> 8) / float(1 << 24);
    };
    for (int i = 0; i < n; i++) {
        Sprite& sp = sprites[size_t(i)];
        sp.x = next(0, kWinW);
        sp.y = next(0, kWinH);
        sp.angle = next(0, 360);
        sp.spin = next(-3, 3);
        sp.r = int(next(64, 255));
        sp.g = int(next(64, 255));
        sp.b = int(next(64, 255));
        sp.alpha = next(0.5f, 1.0f);
        sp.frame = i % 2;
    }
    return sprites;
}

// Frame 0 of a game strip of 64 x 64 frames, halved by averaging 2 x 2
// blocks (colour weighted by alpha), then masked as the game masks it.
bool HalvedFrame(const std::string& file, Pixmap& out) {
    Pixmap strip;
    if (!LoadPixmapPNG(file, strip) || strip.width < 64 || strip.height < 64) return false;
    out.width = out.height = kSprite;
    out.rgba.assign(size_t(kSprite) * kSprite * 4, 0);
    for (int y = 0; y < kSprite; y++)
        for (int x = 0; x < kSprite; x++) {
            int sum[4] = {0, 0, 0, 0};
            for (int k = 0; k < 4; k++) {
                const uint8_t* p = &strip.rgba[(size_t(2 * y + k / 2) * strip.width + 2 * x + k % 2) * 4];
                for (int c = 0; c < 3; c++) sum[c] += p[c] * p[3];
                sum[3] += p[3];
            }
            uint8_t* q = &out.rgba[(size_t(y) * kSprite + x) * 4];
            if (sum[3] / 4 < 128) continue;     // masked: transparent and black
            for (int c = 0; c < 3; c++) q[c] = uint8_t(sum[c] / sum[3]);
            q[3] = 255;
        }
    return true;
}

// Writes the two-frame sprite strip (ball, spike) to a PNG both sides load.
bool WriteSpriteStrip(const std::string& path) {
    const std::string data = "../Files/088/";
    Pixmap ball, spike;
    if (!HalvedFrame(data + "balls.png", ball) || !HalvedFrame(data + "spikes.png", spike)) return false;
    Pixmap strip;
    strip.width = 2 * kSprite;
    strip.height = kSprite;
    strip.rgba.resize(size_t(strip.width) * strip.height * 4);
    for (int y = 0; y < kSprite; y++) {
        std::memcpy(&strip.rgba[size_t(y) * strip.width * 4], &ball.rgba[size_t(y) * kSprite * 4], kSprite * 4);
        std::memcpy(&strip.rgba[(size_t(y) * strip.width + kSprite) * 4], &spike.rgba[size_t(y) * kSprite * 4],
                    kSprite * 4);
    }
    return SavePixmapPNG(strip, path);
}

// Draws two untimed frames (shaders built, textures uploaded, buffers
// grown), then times `frames` more.
template <typename DrawFrame>
Run TimeFrames(int frames, DrawFrame frame) {
    frame();
    frame();
    const auto wall = std::chrono::steady_clock::now();
    const double cpu = ProcessCpuSeconds();
    const long faults = MinorFaults();
    for (int i = 0; i < frames; i++) frame();
    Run run;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count();
    run.fps = frames / seconds;
    run.cpuMs = (ProcessCpuSeconds() - cpu) * 1000 / frames;
    run.faults = double(MinorFaults() - faults) / frames;
    return run;
}

// SDL_Renderer with the default driver (batching on), SDL_RenderCopyExF.
bool SdlRun(const std::string& stripPath, int n, int frames, Run& run, std::string& name) {
    Pixmap strip;
    if (!LoadPixmapPNG(stripPath, strip) || SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, g_filtered ? "linear" : "nearest");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");     // its default with no driver asked for
    SDL_Window* win =
        SDL_CreateWindow("sdl renderer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWinW, kWinH, 0);
    SDL_Renderer* ren = win ? SDL_CreateRenderer(win, -1, 0) : nullptr;
    if (!ren) return false;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(ren, &info);
    name = info.name;
    SDL_Texture* tex =
        SDL_CreateTexture(ren, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, strip.width, strip.height);
    SDL_UpdateTexture(tex, nullptr, strip.rgba.data(), strip.width * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    std::vector<Sprite> sprites = MakeSprites(n);
    run = TimeFrames(frames, [&] {
        SDL_SetRenderDrawColor(ren, 20, 30, 40, 255);
        SDL_RenderClear(ren);
        for (Sprite& s : sprites) {
            SDL_SetTextureColorMod(tex, Uint8(s.r), Uint8(s.g), Uint8(s.b));
            SDL_SetTextureAlphaMod(tex, Uint8(s.alpha * 255));
            const SDL_Rect src = {s.frame * kSprite, 0, kSprite, kSprite};
            const SDL_FRect dst = {s.x - kSprite / 2.0f, s.y - kSprite / 2.0f, float(kSprite), float(kSprite)};
            SDL_RenderCopyExF(ren, tex, &src, &dst, s.angle, nullptr, SDL_FLIP_NONE);
            s.angle += s.spin;
        }
        SDL_RenderPresent(ren);
        SDL_PumpEvents();
    });
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(ren);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return true;
}

// Our renderer through the game's own drawing calls (platform.h).
bool OurRun(const std::string& stripPath, int n, int frames, Run& run) {
    PlatformInit();
    if (!OpenDisplay(kWinW, kWinH, 0, 60)) return false;
    SetDrawingShortcuts(!g_plain);
    const int image = LoadAnimImage(stripPath, kSprite, kSprite, 0, 2, IMG_MASKED | (g_filtered ? IMG_FILTERED : 0));
    SetVirtualResolution(kWinW, kWinH);
    SetBlend(BLEND_ALPHA);
    SetClsColor(20, 30, 40);
    std::vector<Sprite> sprites = MakeSprites(n);
    run = TimeFrames(frames, [&] {
        Cls();
        for (Sprite& s : sprites) {
            SetRotation(getenv("NOROT") ? 0 : s.angle);
            SetColor(s.r, s.g, s.b);
            SetAlpha(s.alpha);
            DrawImage(image, s.x, s.y, s.frame);
            s.angle += s.spin;
        }
        Flip(false);
    });
    PlatformShutdown();
    return true;
}

// Child mode: one timed run of one side, printed as one line.
int ChildMain(const std::string& side, const std::string& strip, int n, int frames) {
    if (g_warmHeap) {
        // Freeing one large mapped block raises glibc's mmap threshold to
        // its size (up to 32 MB) and the trim threshold to twice that, for
        // the rest of the process, so big buffers stop faulting.
        void* volatile block = std::malloc(size_t(16) << 20);
        std::free(block);
    }
    Run run;
    std::string name = "ours";
    const bool ok = side == "sdl" ? SdlRun(strip, n, frames, run, name) : OurRun(strip, n, frames, run);
    if (!ok) return 1;
    std::printf("%s %.6f %.6f %.3f\n", name.c_str(), run.fps, run.cpuMs, run.faults);
    return 0;
}

// Starts this program again for one run of one side; false on failure.
bool RunChild(const char* side, const std::string& strip, int n, int frames, Run& run, std::string& name) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return false;
    std::string cmd = std::string("'") + self + "' --side=" + side + " --strip='" + strip +
                      "' --sprites=" + std::to_string(n) + " --frames=" + std::to_string(frames);
    if (g_filtered) cmd += " --filtered";
    if (g_plain) cmd += " --plain";
    if (g_warmHeap) cmd += " --warm-heap";
    FILE* out = popen(cmd.c_str(), "r");
    if (!out) return false;
    char label[64] = {};
    const int got = std::fscanf(out, "%63s %lf %lf %lf", label, &run.fps, &run.cpuMs, &run.faults);
    const int status = pclose(out);
    name = label;
    return got == 4 && status == 0 && run.fps > 0;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.empty() ? 0 : v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

// Each iteration is one round: a fresh process of each side, taking turns
// at going first.
void BM_SideBySide(benchmark::State& state) {
    const int n = int(state.range(0));
    const int frames = n >= 20000 ? 40 : 200;
    const std::string strip = "/tmp/render_bench_sprites_" + std::to_string(getpid()) + ".png";
    if (!WriteSpriteStrip(strip)) {
        state.SkipWithError("the game's balls.png / spikes.png were not found beside the program");
        return;
    }
    const double loadBefore = Load1();
    std::vector<double> ratios, ourFps, sdlFps, ourCpu, sdlCpu, ourFaults, sdlFaults;
    std::string sdlName;
    int round = 0;
    for (auto _ : state) {
        const bool oursFirst = round++ % 2 == 1;
        Run ours, sdl;
        std::string ourName;
        bool ok = !oursFirst || RunChild("ours", strip, n, frames, ours, ourName);
        ok = ok && RunChild("sdl", strip, n, frames, sdl, sdlName);
        ok = ok && (oursFirst || RunChild("ours", strip, n, frames, ours, ourName));
        if (!ok) {
            state.SkipWithError("a run could not open its window");
            break;
        }
        ratios.push_back(ours.fps / sdl.fps);
        ourFps.push_back(ours.fps);
        sdlFps.push_back(sdl.fps);
        ourCpu.push_back(ours.cpuMs);
        sdlCpu.push_back(sdl.cpuMs);
        ourFaults.push_back(ours.faults);
        sdlFaults.push_back(sdl.faults);
    }
    std::remove(strip.c_str());
    if (ratios.empty()) return;
    state.SetLabel("vs SDL_Renderer " + sdlName + (g_filtered ? ", filtered" : ", nearest") +
                   (g_plain ? ", plain" : "") +
                   (g_warmHeap ? ", warm heap" : ""));
    state.counters["vs_sdl_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["vs_sdl_median"] = Median(ratios);
    state.counters["vs_sdl_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["our_fps"] = Median(ourFps);
    state.counters["sdl_fps"] = Median(sdlFps);
    state.counters["our_cpu_ms"] = Median(ourCpu);
    state.counters["sdl_cpu_ms"] = Median(sdlCpu);
    state.counters["our_faults_per_frame"] = Median(ourFaults);
    state.counters["sdl_faults_per_frame"] = Median(sdlFaults);
    state.counters["load_before"] = loadBefore;
    state.counters["load_after"] = Load1();
}

}  // namespace

BENCHMARK(BM_SideBySide)->Arg(2000)->Iterations(9)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_SideBySide)->Arg(20000)->Iterations(9)->UseRealTime()->Unit(benchmark::kSecond);

// Our own options come out of argv before Google Benchmark reads it; with
// --side the program is one timed run of one renderer.
int main(int argc, char** argv) {
    std::string side, strip;
    int sprites = 0, frames = 0;
    std::vector<char*> rest;
    for (int i = 0; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--filtered") g_filtered = true;
        else if (a == "--plain") g_plain = true;
        else if (a == "--warm-heap") g_warmHeap = true;
        else if (a.rfind("--side=", 0) == 0) side = a.substr(7);
        else if (a.rfind("--strip=", 0) == 0) strip = a.substr(8);
        else if (a.rfind("--write-strip=", 0) == 0) return WriteSpriteStrip(a.substr(14)) ? 0 : 1;
        else if (a.rfind("--sprites=", 0) == 0) sprites = std::atoi(a.c_str() + 10);
        else if (a.rfind("--frames=", 0) == 0) frames = std::atoi(a.c_str() + 9);
        else rest.push_back(argv[i]);
    }
    if (!side.empty()) return ChildMain(side, strip, sprites, frames);
    int restCount = int(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    if (benchmark::ReportUnrecognizedArguments(restCount, rest.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
