// globals.cpp - every global of the shell, defined once.
//
// The game is procedural over these; start-up fills them with their
// defaults (startup.cpp) and they live for the whole run.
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
int AuxDriverCount = 0;
int DrawMax[20], DrawCount[20];
int Font[20], Fontb[100];
int ResolutionW[2500], ResolutionH[2500];
int MostResses = 0;
std::string Credit[100];
int credits = 1;
std::string MOTD[20];
int Channel[260];
float ChannelVol[260];
int sfx[201];
int LChan = 20, MusicChannel = 0;

std::list<Scores> Highscores, AltScores;
Scores HighTable[50];
std::list<ment> comments;
std::list<ore> scoreget;

int StickCount = 0;
std::string Stick[5];
int StickBut[5], StickAxis[5], StickHat[5], StickOn[5];
float StickX[5], StickY[5], StickZ[5], StickU[5], StickV[5], StickR[5];

// --- display, fonts and common assets
int MyScrw = 800, MyScrh = 600, VScrw = 1280, VScrh = 960;
int FirstRun = 0;
float faf = 1, fbf = 1;
std::string MainFont = "SVBasicManual", SubFont = "Blue Highway";
int CommonIconsF = 0, CommonIcons = 0, logo = 0, BrLogo = 0, BadgeGet = 0, BadgeIcons = 0;

// --- frame routine and shared state
int LastFrame = 0, Frametook = 0, frameavg = 0, FramesPerSec = 0, SkipDraw = 0;
int OptionScreen = 0, DebugMode = 1;
int mx = 0, my = 0, wx = 0, wy = 0, mh1 = 0, mh2 = 0;
int InGame = 0, GameStart = 0, UseFPS = 60;
int MouseInput = 0, AvailablePlayers = 0, GameBadges = 0, IsOnline = 1;
int GameMode = 0, GameLevel = 0, GameFlags = 0;
int intextedit = 0;
float optin = -300;
int MyBest[31];
std::string MyName = "Player";
std::string RegName, RegPass;
int64_t score = 0;
int Mybadges = 0;
float scrx = 0, scry = 0;

// --- backdrop tint
float GradR = 0, GradG = 0.2f, GradB = 1, AimGradR = 0, AimGradG = 0.2f, AimGradB = 1;

// Puts every table and value above back to what it holds before start-up
// fills it: zeros, empty texts and lists, and the initial values written at
// the definitions (the game name is built before, with the window title).
// Start-up creates its tables through this, so a second start in one
// process (a test binary run whole) begins from the same state.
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
