// core.cpp - the platform's life cycle: choosing and starting the back-end,
// the platform log and the unwinding end of the program.
#include <chrono>
#include <cstdio>
#include <utility>

#include "platform/internal.h"

namespace platform {

//----------------------------------------------------------------------------
// Globals
//----------------------------------------------------------------------------

Backend* g_backend = nullptr;
bool g_headless = false;

namespace {
bool g_wantHeadless = false;
int64_t g_clockBase = 0;
std::function<void(const std::string&)> g_logSink;

// The clock used before PlatformInit (pure tests never start a back-end).
int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
const int64_t g_steadyBase = SteadyMs();
}  // namespace

Backend* CurrentBackend() { return g_backend; }

// Milliseconds since the start, without the headless per-read step.
int64_t NowMs() {
    if (g_headless) return headless::detail::PeekClock();
    if (g_backend) return g_backend->Millis() - g_clockBase;
    return SteadyMs() - g_steadyBase;
}

// Whether PlatformInit should start the headless back-end (headless.cpp).
void RequestHeadless() { g_wantHeadless = true; }

}  // namespace platform

using namespace platform;

//----------------------------------------------------------------------------
// Life cycle
//----------------------------------------------------------------------------

// Starts the real back-end, or headless when asked (or when the real one
// cannot start, so that a machine without a display still runs the game).
void PlatformInit() {
    if (g_backend) return;
    Backend* be = nullptr;
    if (!g_wantHeadless) {
        be = CreateRealBackend();
        if (be && !be->Init()) {
            delete be;
            be = nullptr;
        }
        if (!be) PlatformLog("Platform: the real back-end could not start; running headless");
    }
    if (!be) {
        be = CreateHeadlessBackend();
        be->Init();
    }
    g_backend = be;
    g_headless = be->IsHeadless();
    g_clockBase = g_headless ? 0 : be->Millis() - (SteadyMs() - g_steadyBase);
    InputStart();
}

void PlatformShutdown() {
    if (!g_backend) return;
    AudioShutdown();
    FontsShutdown();
    ImagesShutdown();
    if (DisplayOpen()) CloseDisplay();
    InputShutdown();
    ResetRecords();
    g_draw = DrawState{};
    SetVirtualResolution(0, 0);
    g_backend->Shutdown();
    delete g_backend;
    g_backend = nullptr;
    g_headless = false;     // a test's UseHeadless stays in force for the next PlatformInit
}

void EndProgram(int status) { throw ProgramExit{status}; }

//----------------------------------------------------------------------------
// Platform log
//----------------------------------------------------------------------------

void SetPlatformLog(std::function<void(const std::string&)> sink) { g_logSink = std::move(sink); }

void PlatformLog(const std::string& line) {
    if (g_logSink) {
        g_logSink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}
