// globals.cpp - every global of the shell, defined once, and its default.
//
// The game is procedural over these and they live for the whole run. The
// defaults are written in one place only, ResetShellGlobals, which runs
// when the program is loaded and again at start-up (startup.cpp), so a
// changed default cannot drift between two copies.
#include "shell/shell.h"

#include <algorithm>
#include <iterator>

// --- identity
const std::string GameName1 = "Zezoz";
const std::string GameName2 = "Quorvane";
std::string GameName;
std::string GameFolder;
std::string FilesPath, GamePath;

// --- tables
int Options[100];
int KeyV[101];
std::string AuxDrivers[64];
int AuxDriverCount;
int DrawMax[20], DrawCount[20];
int Font[20], Fontb[100];
int ResolutionW[2500], ResolutionH[2500];
int MostResses;
std::string Credit[100];
int credits;
std::string MOTD[20];
int Channel[260];
float ChannelVol[260];
int sfx[201];
int LChan, MusicChannel;

std::list<Scores> Highscores, AltScores;
Scores HighTable[50];
std::list<ment> comments;
std::list<ore> scoreget;
bool SetupUnreadable, ScoresUnreadable;

int StickCount;
std::string Stick[5];
int StickBut[5], StickAxis[5], StickHat[5], StickOn[5];
float StickX[5], StickY[5], StickZ[5], StickU[5], StickV[5], StickR[5];

// --- display, fonts and common assets
int MyScrw, MyScrh, VScrw, VScrh;
int FirstRun;
float faf, fbf;
std::string MainFont, SubFont;
int CommonIconsF, CommonIcons, logo, BrLogo, BadgeGet, BadgeIcons;

// --- frame routine and shared state
int LastFrame, Frametook, frameavg, FramesPerSec, SkipDraw;
int OptionScreen, DebugMode;
int mx, my, wx, wy, mh1, mh2;
int InGame, GameStart, UseFPS;
int MouseInput, AvailablePlayers, GameBadges, IsOnline;
int GameMode, GameLevel, GameFlags;
int intextedit;
float optin;
int MyBest[31];
std::string MyName;
std::string RegName, RegPass;
int64_t score;
int Mybadges;
float scrx, scry;

// --- backdrop tint
float GradR, GradG, GradB, AimGradR, AimGradG, AimGradB;

// Puts every table and value above to its default: zeros, empty texts and
// lists, and the values below (the game name is built before, with the
// window title). Start-up creates its tables through this, so a second
// start in one process (a test binary run whole) begins from the same state.
void ResetShellGlobals() {
    GameFolder.clear();
    FilesPath.clear();
    GamePath.clear();
    std::fill(std::begin(Options), std::end(Options), 0);
    std::fill(std::begin(KeyV), std::end(KeyV), 0);
    std::fill(std::begin(AuxDrivers), std::end(AuxDrivers), std::string());
    AuxDriverCount = 0;
    std::fill(std::begin(DrawMax), std::end(DrawMax), 0);
    std::fill(std::begin(DrawCount), std::end(DrawCount), 0);
    std::fill(std::begin(Font), std::end(Font), 0);
    std::fill(std::begin(Fontb), std::end(Fontb), 0);
    std::fill(std::begin(ResolutionW), std::end(ResolutionW), 0);
    std::fill(std::begin(ResolutionH), std::end(ResolutionH), 0);
    MostResses = 0;
    std::fill(std::begin(Credit), std::end(Credit), std::string());
    credits = 1;
    std::fill(std::begin(MOTD), std::end(MOTD), std::string());
    std::fill(std::begin(Channel), std::end(Channel), 0);
    std::fill(std::begin(ChannelVol), std::end(ChannelVol), 0.0f);
    std::fill(std::begin(sfx), std::end(sfx), 0);
    LChan = 20;
    MusicChannel = 0;
    Highscores.clear();
    AltScores.clear();
    std::fill(std::begin(HighTable), std::end(HighTable), Scores());
    comments.clear();
    scoreget.clear();
    SetupUnreadable = ScoresUnreadable = false;
    StickCount = 0;
    std::fill(std::begin(Stick), std::end(Stick), std::string());
    for (int* table : {StickBut, StickAxis, StickHat, StickOn}) std::fill(table, table + 5, 0);
    for (float* table : {StickX, StickY, StickZ, StickU, StickV, StickR}) std::fill(table, table + 5, 0.0f);
    MyScrw = 800, MyScrh = 600, VScrw = 1280, VScrh = 960;
    FirstRun = 0;
    faf = fbf = 1;
    MainFont = "SVBasicManual", SubFont = "Blue Highway";
    CommonIconsF = CommonIcons = logo = BrLogo = BadgeGet = BadgeIcons = 0;
    LastFrame = Frametook = frameavg = FramesPerSec = SkipDraw = 0;
    OptionScreen = 0, DebugMode = 1;
    mx = my = wx = wy = mh1 = mh2 = 0;
    InGame = GameStart = 0, UseFPS = 60;
    MouseInput = AvailablePlayers = GameBadges = 0, IsOnline = 1;
    GameMode = GameLevel = GameFlags = 0;
    intextedit = 0;
    optin = -300;
    std::fill(std::begin(MyBest), std::end(MyBest), 0);
    MyName = "Player";
    RegName.clear();
    RegPass.clear();
    score = 0;
    Mybadges = 0;
    scrx = scry = 0;
    GradR = 0, GradG = 0.2f, GradB = 1, AimGradR = 0, AimGradG = 0.2f, AimGradB = 1;
}

namespace {

// The defaults hold from the moment the program is loaded, before start-up.
[[maybe_unused]] const bool DefaultsSet = (ResetShellGlobals(), true);

}  // namespace
