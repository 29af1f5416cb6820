// Temporary definitions of the platform face so everything links while the
// common layer is written. Each block goes when its real file lands.
#include <cstdio>
#include <utility>

#include "platform/backend.h"
#include "platform/headless.h"

namespace {
// PlatformLog sends each line to this sink while it holds a function, and to stderr while it is
// empty.
std::function<void(const std::string&)> g_logSink;
// SetAppFolder sets this and g_currentDir to the same path, and ChangeDir never moves g_currentDir
// afterwards.
std::string g_appFolder = "/";
std::string g_currentDir = "/";
// Nothing shown appends to these two vectors; DrawCalls and AudioOps hand out references to them,
// and the Clear functions empty them.
std::vector<headless::DrawCall> g_drawCalls;
std::vector<headless::AudioOp> g_audioOps;
// The one joystick that Joystick returns for every index, so a change made through one index shows
// through all the others.
headless::Joy g_joy;
}  // namespace

namespace platform {
// Both factories return null, so any caller gets no backend object from either of them.
Backend* CreateHeadlessBackend() { return nullptr; }
Backend* CurrentBackend() { return nullptr; }
}  // namespace platform

void PlatformInit() {}
void PlatformShutdown() {}
// Leaves by throwing ProgramExit carrying status, so nothing after the call runs unless something
// up the stack catches it.
void EndProgram(int status) { throw ProgramExit{status}; }
// Passing an empty function clears the sink, which sends later lines back to stderr.
void SetPlatformLog(std::function<void(const std::string&)> sink) { g_logSink = std::move(sink); }
void PlatformLog(const std::string& line) {
    if (g_logSink) g_logSink(line); else std::fprintf(stderr, "%s\n", line.c_str());
}

std::vector<DisplayMode> DisplayModes() { return {{800, 600, 32, 60}}; }
bool DisplayModeExists(int, int, int) { return false; }
// Reports success, yet DisplayOpen, DisplayWidth and DisplayHeight still answer false and 0.
bool OpenDisplay(int, int, int, int) { return true; }
void CloseDisplay() {}
bool DisplayOpen() { return false; }
int DisplayWidth() { return 0; }
int DisplayHeight() { return 0; }
void SetWindowTitle(const std::string&) {}
void Flip(bool) {}
void SetVirtualResolution(int, int) {}
int VirtualWidth() { return 0; }
int VirtualHeight() { return 0; }
void ShowPointer() {}
void HidePointer() {}
void MovePointer(int, int) {}

void SetColor(int, int, int) {}
// Writes 255 to all three outputs whatever SetColor was given.
void GetColor(int& r, int& g, int& b) { r = g = b = 255; }
void SetAlpha(float) {}
float GetAlpha() { return 1; }
void SetBlend(int) {}
int GetBlend() { return BLEND_ALPHA; }
void SetRotation(float) {}
float GetRotation() { return 0; }
void SetScale(float, float) {}
void GetScale(float& sx, float& sy) { sx = sy = 1; }
void SetClsColor(int, int, int) {}
void Cls() {}
void DrawRect(float, float, float, float) {}
void DrawLine(float, float, float, float) {}

// Every image call yields handle 1, and that image measures 1 by 1 with one frame.
int LoadImage(const std::string&, int) { return 1; }
int LoadAnimImage(const std::string&, int, int, int, int, int) { return 1; }
int CreateImage(int, int, int, int) { return 1; }
void FreeImage(int) {}
int ImageWidth(int) { return 1; }
int ImageHeight(int) { return 1; }
int ImageFrames(int) { return 1; }
void DrawImage(int, float, float, int) {}
bool ImagesOverlap(int, float, float, int, int, float, float, int) { return false; }
Pixmap GrabPixmap(int, int, int, int) { return {}; }
int GrabImage(int, int, int, int) { return 1; }
// Both PNG calls fail without touching the Pixmap or the file.
bool SavePixmapPNG(const Pixmap&, const std::string&) { return false; }
bool LoadPixmapPNG(const std::string&, Pixmap&) { return false; }

int LoadFont(const std::string&, int, bool) { return 1; }
void SetFont(int) {}
int GetFont() { return 1; }
void DrawText(const std::string&, float, float) {}
// Four pixels per byte of the string: "hello" gives 20, and a multibyte UTF-8 character counts
// once per byte.
int TextWidth(const std::string& text) { return int(text.size()) * 4; }
int TextHeight(const std::string&) { return 8; }

void PollEvents() {}
bool KeyDown(int) { return false; }
int KeyHit(int) { return 0; }
int GetChar() { return 0; }
void FlushKeys() {}
bool MouseDown(int) { return false; }
int MouseHit(int) { return 0; }
void FlushMouse() {}
float MouseX() { return 0; }
float MouseY() { return 0; }
bool AppTerminate() { return false; }
int JoyCount() { return 0; }
std::string JoyName(int) { return ""; }
int JoyButtonMask(int) { return 0; }
float JoyAxis(int, int) { return 0; }
// A hat reads -1 while every axis reads 0.
float JoyHat(int) { return -1; }
bool JoyDown(int, int) { return false; }

// The name list and AudioDriverExists agree on exactly these two names, compared case by case;
// CurrentAudioDriver stays "Silent" whatever SetAudioDriver accepts.
std::vector<std::string> AudioDriverNames() { return {"OpenAL", "Silent"}; }
bool AudioDriverExists(const std::string& name) { return name == "OpenAL" || name == "Silent"; }
bool SetAudioDriver(const std::string&) { return true; }
bool EnableOpenAL() { return false; }
std::string CurrentAudioDriver() { return "Silent"; }
int LoadSound(const std::string&) { return 1; }
int SoundLength(int) { return 0; }
int SoundRate(int) { return 44100; }
int AllocChannel() { return 1; }
// Returns the channel it is given, or 1 when that is 0: channel 7 gives 7, channel 0 gives 1.
int CueSound(int, int channel) { return channel ? channel : 1; }
void ResumeChannel(int) {}
void StopChannel(int) {}
bool ChannelPlaying(int) { return false; }
void SetChannelVolume(int, float) {}
void SetChannelPan(int, float) {}
void SetChannelRate(int, float) {}

void SetAppFolder(const std::string& absPath) { g_appFolder = g_currentDir = absPath; }
std::string AppFolder() { return g_appFolder; }
std::string CurrentDir() { return g_currentDir; }
bool ChangeDir(const std::string&) { return false; }
// Returns the path unchanged, so a relative path stays relative.
std::string ResolvePath(const std::string& path) { return path; }
int FileType(const std::string&) { return FILETYPE_NONE; }
bool CreateDir(const std::string&) { return false; }
bool DeleteFile(const std::string&) { return false; }
bool ReadFileBytes(const std::string&, std::string&) { return false; }
std::vector<std::string> SplitLines(const std::string&) { return {}; }
bool WriteFileAtomic(const std::string&, const std::string&) { return false; }
// Every line, the last included, gets "\r\n": {"a","b"} gives "a\r\nb\r\n", and an empty vector
// gives "".
std::string JoinLinesCRLF(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}
// Returns 0 as the handle, and WriteLine and CloseLineWriter ignore whatever handle they get.
int OpenLineWriter(const std::string&) { return 0; }
void WriteLine(int, const std::string&) {}
void CloseLineWriter(int) {}

int TcpOpen(const std::string&, int, int) { return 0; }
bool TcpWrite(int, const std::string&) { return false; }
bool TcpReadAll(int, std::string&, int, size_t) { return false; }
void TcpClose(int) {}
void RedirectHost(const std::string&, const std::string&, int) {}

// The clock stays at 0, and Delay returns at once.
int32_t Millisecs() { return 0; }
void Delay(int) {}
// The date and time are the same fixed strings on every call.
void CurrentDateTime(std::string& date, std::string& time) { date = "01 Jan 2000"; time = "00:00:00"; }
std::string CurrentDate() { return "01 Jan 2000"; }
std::string CurrentTime() { return "00:00:00"; }

void SeedRnd(int32_t) {}
// Returns the same number whatever SeedRnd was given.
int32_t RndSeed() { return 4660; }
double RndReal() { return 0; }
// Each draw returns its lower bound: Rnd(2, 5) gives 2 and Rand(3, 9) gives 3.
double Rnd(double a, double) { return a; }
int32_t Rand(int32_t lo, int32_t) { return lo; }

namespace headless {
void UseHeadless() {}
void SetClock(int32_t) {}
void SetClockStep(int) {}
void SetDateTime(const std::string&, const std::string&) {}
void SetDisplayModes(const std::vector<DisplayMode>&) {}
int FramesPresented() { return 0; }
// The callback is dropped and never called, and FramesPresented stays 0.
void OnFrame(std::function<void(int)>) {}
void Hold(int, bool) {}
void Hit(int) {}
void Type(const std::string&) {}
void SetMouse(float, float) {}
void HoldMouse(int, bool) {}
void ClickMouse(int) {}
void RequestQuit() {}
void ReleaseAll() {}
void SetJoysticks(const std::vector<Joy>&) {}
// The index is ignored and g_joy is returned by reference.
Joy& Joystick(int) { return g_joy; }
const std::vector<DrawCall>& DrawCalls() { return g_drawCalls; }
void ClearDrawCalls() { g_drawCalls.clear(); }
std::vector<std::string> TextsDrawn() { return {}; }
const std::vector<AudioOp>& AudioOps() { return g_audioOps; }
void ClearAudioOps() { g_audioOps.clear(); }
void SetOpenALAvailable(bool) {}
}  // namespace headless
