// core.cpp - the platform's life cycle: choosing and starting the back-end,
// the platform log and the unwinding end of the program.
#include <signal.h>

#include <chrono>
#include <csignal>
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
bool g_fellBack = false;        // the real back-end was wanted but could not start
int64_t g_clockBase = 0;
std::function<void(const std::string&)> g_logSink;

// The clock used before PlatformInit (pure tests never start a back-end).
int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}
const int64_t g_steadyBase = SteadyMs();

// Set by the signal handler, read by the game thread: nothing else is safe
// to do inside a handler.
volatile std::sig_atomic_t g_stop = 0;
const int StopSignals[2] = {SIGTERM, SIGINT};
struct sigaction g_oldActions[2];
bool g_handlersInstalled = false;

extern "C" void OnStopSignal(int) { g_stop = 1; }

// Catches SIGTERM and SIGINT instead of dying at once, so the game can save
// before it ends. System calls interrupted by them carry on.
void InstallStopHandlers() {
    struct sigaction action = {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; i++) sigaction(StopSignals[i], &action, &g_oldActions[i]);
    g_handlersInstalled = true;
}

// Puts back what the two signals did before.
void RemoveStopHandlers() {
    if (!g_handlersInstalled) return;
    for (int i = 0; i < 2; i++) sigaction(StopSignals[i], &g_oldActions[i], nullptr);
    g_handlersInstalled = false;
}

struct sigaction g_oldFileSizeAction;
bool g_fileSizeIgnored = false;

// A write past the file-size limit (ulimit -f) would end the process with
// SIGXFSZ in the middle of a save. Ignored, the write fails with EFBIG and
// the save reports it like a full disk, keeping the old file.
void IgnoreFileSizeSignal() {
    if (g_fileSizeIgnored) return;
    struct sigaction action = {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    g_fileSizeIgnored = sigaction(SIGXFSZ, &action, &g_oldFileSizeAction) == 0;
}

// Puts back what SIGXFSZ did before.
void RestoreFileSizeSignal() {
    if (!g_fileSizeIgnored) return;
    sigaction(SIGXFSZ, &g_oldFileSizeAction, nullptr);
    g_fileSizeIgnored = false;
}
}  // namespace

void RaiseStop() { g_stop = 1; }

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
// cannot start, so that callers that only need the common layer go on).
bool PlatformInit() {
    if (g_backend) return !g_fellBack;
    Backend* be = nullptr;
    g_fellBack = false;
    if (!g_wantHeadless) {
        be = CreateRealBackend();
        if (be && !be->Init()) {
            delete be;
            be = nullptr;
        }
        if (!be) PlatformLog("Platform: the real back-end could not start");
        g_fellBack = be == nullptr;
    }
    if (!be) {
        be = CreateHeadlessBackend();
        be->Init();
    }
    g_backend = be;
    g_headless = be->IsHeadless();
    g_clockBase = g_headless ? 0 : be->Millis() - (SteadyMs() - g_steadyBase);
    InputStart();
    IgnoreFileSizeSignal();
    if (!g_headless) InstallStopHandlers();
    return !g_fellBack;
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
    RemoveStopHandlers();
    RestoreFileSizeSignal();
    g_stop = 0;
    g_headless = false;     // a test's UseHeadless stays in force for the next PlatformInit
}

bool StopRequested() { return g_stop != 0; }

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
