// shell.h - what the game shell offers the other subsystems.
//
// The shell owns start-up and shutdown, the settings file, the display and
// fonts, the frame routine, the drawing/control/sound/message helpers, the
// title, pause and exit screens, the engine test, screenshots and the score
// record. The game is procedural over these globals; they are created once
// at start-up with fixed capacities and live for the whole run.
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "platform/platform.h"

//----------------------------------------------------------------------------
// Identity
//----------------------------------------------------------------------------

constexpr int GameWeek = 88;            // never change: it feeds the scrambling key
extern const std::string GameName1;     // "Zezoz"
extern const std::string GameName2;     // "Quorvane"
extern std::string GameName;            // "#88 : Zezoz Quorvane"
extern std::string GameFolder;          // "088/"
// Absolute paths of the data folder "Files/" and of the game's folder inside
// it, fixed at start-up; code that steps out of the game folder uses these
// so that paths never drift upwards.
extern std::string FilesPath, GamePath;

//----------------------------------------------------------------------------
// Records
//----------------------------------------------------------------------------

// One finished game. Lists of records run newest first.
struct Scores {
    int64_t Score = 0;
    int64_t Timestamp = 0;
    int32_t Badges = 0;
    std::string Name;
    int32_t Best[31] = {};
    int32_t Level = 0;
    int32_t GameMode = 0;               // online records hold -(mode + 1)
    int32_t GameFlags = 0;
    int32_t Quit = 0;
    // The other record's Timestamp minus this one's, low 32 bits.
    int32_t Compare(const Scores& other) const;
};
// The stable newest-first sort that every list of records uses.
void SortScores(std::list<Scores>& list);
// Pseudo-seconds from the local date and time (every month 31 days).
int64_t Timestamp(const std::string& date = "");

// On-screen message line.
struct ment {
    int tick = 0;
    std::string txt;
    int c = 0;
};
// Floating score pop-up.
struct ore {
    int n = 0;
    float x = 0, y = 0;
    int t = 0;
    int r = 0, g = 0, b = 0;
};

//----------------------------------------------------------------------------
// Global tables
//----------------------------------------------------------------------------

extern int Options[100];                // settings slots (see the settings file)
extern int KeyV[101];                   // bindings: (player - 1) * 20 + slot
extern std::string AuxDrivers[64];      // audio back-end names
extern int AuxDriverCount;
extern int DrawMax[20], DrawCount[20];  // per-frame budgets: 1 images, 2 glow, 3 particles
extern int Font[20], Fontb[100];
extern int ResolutionW[2500], ResolutionH[2500];
extern int MostResses;
extern std::string Credit[100];
extern int credits;
extern std::string MOTD[20];
extern int Channel[260];
extern float ChannelVol[260];
extern int sfx[201];
extern int LChan, MusicChannel;

extern std::list<Scores> Highscores, AltScores;
extern Scores HighTable[50];
extern std::list<ment> comments;
extern std::list<ore> scoreget;
// A settings or score file that was there at start but could not be read:
// what this run holds is not its contents, so it is kept as it is until the
// end, and every save of it fails as a failed save does.
extern bool SetupUnreadable, ScoresUnreadable;
// The empty file that stands in the game's folder while the display opens.
extern const std::string CrashMarker;

// Controllers found at start-up (1..4) and their rest positions.
extern int StickCount;
extern std::string Stick[5];
extern int StickBut[5], StickAxis[5], StickHat[5], StickOn[5];
extern float StickX[5], StickY[5], StickZ[5], StickU[5], StickV[5], StickR[5];

//----------------------------------------------------------------------------
// Display, fonts and common assets
//----------------------------------------------------------------------------

extern int MyScrw, MyScrh, VScrw, VScrh;
extern int FirstRun;
extern float faf, fbf;
extern std::string MainFont, SubFont;
extern int CommonIconsF, CommonIcons, logo, BrLogo, BadgeGet, BadgeIcons;

int ChangeRes();
// readScores false keeps the history in memory (a save of it just failed).
int LoadCommon(bool readScores = true);
int UseFont(int family, int step);
// Every display change loads the assets again: these free what a handle
// held before loading into it. frames 0 loads a single image.
void ReloadImage(int& handle, const std::string& file, int frameW, int frameH, int frames, int flags);
void ReloadSound(int& handle, const std::string& file);

//----------------------------------------------------------------------------
// Start-up, settings file, log and the way out
//----------------------------------------------------------------------------

// The program body: start-up, then the title loop; ends through Finish.
int GameMain();
// Start-up alone: everything GameMain does before the title loop.
void StartUp();
// Writes "Setup.ini" in "Files/"; a failed write keeps the old file.
int SaveIni();
// Saves, shows the exit screen, waits for a fresh input and ends the program
// by unwinding (ProgramExit, status 0).
[[noreturn]] void Finish();
// One line into "Debug.txt"; nothing before the log is open.
int Debug(const std::string& text);
// Reads "Setup.ini" bytes into Options/KeyV; returns whether an AUDIODRIVER
// line was seen.
bool ReadSetupText(const std::string& bytes);
// Reads "Setup.ini" in "Files/" to its end when it is there; returns
// whether an AUDIODRIVER line was seen.
bool ReadSetupFile();
std::string SetupText();                // what SaveIni writes

// Start-up in pieces, so tests can build the same state the program has.
// Creates every global table with its defaults and scans the controllers.
void CreateGlobals();
// Every shell global to its default, the one place defaults are written: it
// runs when the program is loaded and as CreateGlobals's first step.
void ResetShellGlobals();
// Records the controllers present now and their rest positions.
void ScanControllers();
// Creates and enters "Files/" beside the program and opens "Debug.txt" there.
void EnterFilesFolder();
// Creates and enters the game's own folder inside "Files/".
void EnterGameFolder();
// The platform's audio back-end names, taken once into AuxDrivers.
void TakeAudioDrivers();
// Picks a back-end by its name; start-up runs it when the settings named none.
void ChooseAudioDriver();
// Sets the chosen back-end when the platform has it (OpenAL once enabled).
void SetChosenAudioDriver();
// Closes the log (Finish does; tests that open one too).
void CloseLog();
// Keeps the loading picture on screen until the clock reaches the deadline.
void HoldLoadingPicture(int32_t deadline);

//----------------------------------------------------------------------------
// Frame routine and shared state
//----------------------------------------------------------------------------

extern int LastFrame, Frametook, frameavg, FramesPerSec, SkipDraw;
extern int OptionScreen, DebugMode;
extern int mx, my, wx, wy, mh1, mh2;
extern int InGame, GameStart, UseFPS;
extern int MouseInput, AvailablePlayers, GameBadges, IsOnline;
extern int GameMode, GameLevel, GameFlags;
extern int intextedit;                  // focused login field, 0 none
extern float optin;                     // settings panel offset, -300 hidden
extern int MyBest[31];
extern std::string MyName;
extern std::string RegName, RegPass;
extern int64_t score;                   // the running game's points
extern int Mybadges;                    // the running game's badges, bit n-1 for badge n
extern float scrx, scry;                // world scroll for pop-ups

// Ends every frame of every screen loop. The pacing is 60 frames per second
// whatever rate is passed; returns 99 after Quit on the pause screen, 1
// after any other pause, else 0.
int fps(int rate, int flag, int showPointer);

//----------------------------------------------------------------------------
// Drawing helpers
//----------------------------------------------------------------------------

constexpr float OmittedY = -37171648.0f;       // SetSize: sy = sx
constexpr float OmittedAlpha = 37171648.0f;    // SetCol: alpha unchanged

extern float GradR, GradG, GradB, AimGradR, AimGradG, AimGradB;

int Text(int x, int y, const std::string& text, int alignH = 0, int alignV = 0);
int SetSize(float sx, float sy = OmittedY);
int SetRot(float angle);
int ResetDraw();
int Blend(int kind);
int SetCol(float r, float g, float b, float a = OmittedAlpha);
int drawimg(int image, int x, int y, int frame, int kind);
int GlowImg(int image, int x, int y, int frame, int glowImage, float glowScale, float glowAlpha);
int GlowImage(int image, int x, int y, int frame, int glowImage, float glowScale, float glowAlpha);
int CLS3d(int clear);
int AddGradient();
int Limit(int v, int lo, int hi);
float LimitF(float v, float lo, float hi);

//----------------------------------------------------------------------------
// Text, numbers and clock
//----------------------------------------------------------------------------

std::string SplitText(const std::string& text, const std::string& separator, int n, int alsoAtBlank = 0);
int32_t MMillisecs();
// The one integer reading of texts: blanks, sign, decimal ("$" hex, "%"
// binary) digits; saturates instead of overflowing.
int32_t ReadInt(const std::string& text);
int64_t ReadLong(const std::string& text);
int32_t SafeAbs(int32_t v);             // the most negative number gives the largest
std::string Upper(const std::string& text);
std::string Trim(const std::string& text);

//----------------------------------------------------------------------------
// Controls
//----------------------------------------------------------------------------

int key(int code);
int PlayKey(int slot, int player);
std::string KeyName(int code);
int GetKey();
int Mousein(int x, int y, int w, int h);
int MouseWasin(int x, int y, int w, int h);
// One step of typing into a field; a refused character is taken and dropped.
std::string Inputter(const std::string& text, int refused = 0);
// Whether a typed character may go into a name or a login field: the
// printable codes 32..126 and 160..255 (no Delete, no C1 controls).
bool PrintableChar(int c);

//----------------------------------------------------------------------------
// Sound effects, messages and pop-ups
//----------------------------------------------------------------------------

int PlaySFX(int n, float rate, float volume, float pan);
int PlayMusic(int sound);
int AddComment(const std::string& txt, int c);
// Tells of a file that could not be saved or read: the log line, stderr and
// the message line.
void ReportFileFault(const std::string& logLine, const std::string& message);
// Draws the queued message lines, oldest lowest, retiring each after its last showing.
void DrawMessages();
// Effects or music percent times master percent, as a volume fraction.
float VolumeFraction(int percent);
int Gimme(int n, int x, int y, int r, int g, int b);
int DrawScores();

//----------------------------------------------------------------------------
// Screens
//----------------------------------------------------------------------------

void TitleLoop();
int AimFor();                           // the engine test
int AimFor(int target, int size);
int PauseMe();
int SaveScreenshot();
std::string SFW(const std::string& text);
// Whether a file name is one that a screenshot is saved under.
bool IsScreenshotName(const std::string& name);
