// startup.cpp - the program body: start-up, the log, and the one way out.
//
// Start-up creates every global table once with its defaults, scans the
// controllers, opens the log, reads "Setup.ini", picks the audio back-end,
// opens the display with all assets (ChangeRes) and holds the loading
// picture for at least 2.5 s before the title loop takes over. Finish saves
// everything, shows the exit screen and ends the program by unwinding; when
// the system asked the program to stop, it ends without the exit screen.
#include <cstdio>

#include "musicgen/musicgen.h"
#include "play/play.h"
#include "scores/scores.h"
#include "shell/shell.h"

#include "shell/font_credits.h"

namespace {

int LogWriter = 0;
const std::string Rule28(28, '-');

// Stores the next credit line.
void AddCredit(const std::string& line) {
    if (credits < 100) Credit[credits++] = line;
}

// The About tab's lines.
void StoreCredits() {
    const std::string by1 = FontCreditMain1, by2 = FontCreditMain2, by3 = FontCreditSub, by4 = FontCreditDisplay;
    const std::string lines[29] = {
        "A Game by Tobrenn",
        "zezoz.invalid",
        "",
        "-=-=--=-=-=-=-=-=-=-=-",
        "Instructions",
        "",
        "Never touch a spike!",
        "",
        "Try the online edition",
        "available at",
        "play.zezoz.invalid",
        "-=-=--=-=-=-=-=-=-=-=-",
        "",
        "Credits",
        "",
        "Game",
        "Made with C++ and SDL2",
        "using Tobrenn's Framework",
        "",
        "Graphics",
        "Font : SVBasicManual by " + by1,
        "Font : November by " + by2,
        "Font : Blue Highway by " + by3,
        "Font : Acknowledge TT by " + by4,
        "All other graphics by Tobrenn",
        "",
        "Sound",
        "Title Music by Tobrenn",
        "Sound Effects by Tobrenn",
    };
    for (const std::string& line : lines) AddCredit(line);
}

// Player 1's arrows and Z, X, C, V.
void StoreDefaultBindings() {
    KeyV[0] = 38;
    KeyV[8] = 40;
    KeyV[3] = 37;
    KeyV[5] = 39;
    KeyV[10] = 90;
    KeyV[11] = 88;
    KeyV[12] = 67;
    KeyV[13] = 86;
}

// The first characters of a name, upper-cased.
std::string Prefix(const std::string& name, size_t n) { return Upper(name.substr(0, n)); }

// Whether a quit-like input is present: any capturable control, mouse 1 or 2, Alt+F4 or a quit request.
bool ExitInputSeen() {
    bool seen = GetKey() > 0;
    seen = MouseDown(1) || seen;
    seen = MouseDown(2) || seen;
    seen = (KeyDown(KEY_F4) && (KeyDown(KEY_LALT) || KeyDown(KEY_RALT))) || seen;
    seen = AppTerminate() || seen;
    return seen;
}

// The exit screen: backdrop, both logos and the thank-you texts.
void DrawExitScreen() {
    Cls();
    CLS3d(1);
    AddGradient();
    ResetDraw();
    DrawImage(logo, 256, 256, 0);
    DrawImage(BrLogo, float(VScrw - 256), 256, 0);
    UseFont(1, 6);
    SetCol(180, 255, 255, 1);
    Text(VScrw / 2, VScrh / 2, "Thanks for Playing", 1, 1);
    UseFont(2, 5);
    struct Line {
        int dy, r, g, b;
        const char* text;
    };
    static const Line lines[8] = {
        {40, 255, 255, 180, "Why not take the next few minutes to hop back to the site"},
        {80, 255, 255, 180, "where you found this game, and leave a comment."},
        {130, 255, 255, 180, "Good or bad, every little helps."},
        {180, 255, 210, 180, "There are so many wonderful homebrew communities"},
        {220, 255, 210, 180, "and developers out there, who bring you hundreds"},
        {260, 255, 210, 180, "of free games, every month."},
        {320, 255, 255, 180, "Give a little back."},
        {380, 180, 255, 255, "Feedback is King"},
    };
    for (const Line& line : lines) {
        SetCol(float(line.r), float(line.g), float(line.b), 1);
        Text(40, VScrh / 2 + line.dy, line.text);
    }
    DrawMessages();
    Flip(true);
}

// Removes the temporaries of saves that a kill cut off before their rename:
// of every file the game writes through one, one look at each folder. A
// settings or score file that is a link is saved beside the file the link
// names, so its leftovers are looked for there too.
void RemoveStaleTemporaries() {
    auto savedInFiles = [](const std::string& name) { return name == "Setup.ini" || IsScreenshotName(name); };
    auto savedInGame = [](const std::string& name) { return name == ScoreFileName || name == CrashMarker; };
    int removed = RemoveSaveLeftovers(FilesPath, savedInFiles) + RemoveSaveLeftovers(GamePath, savedInGame);
    for (const std::string& path : {FilesPath + "Setup.ini", GamePath + ScoreFileName})
        removed += RemoveSaveLeftoversOf(path);
    if (removed > 0) Debug("\tRemoved " + std::to_string(removed) + " temporary file(s) of an unfinished save");
}

}  // namespace

// Start-up's tables with their capacities and defaults, in creation order.
void CreateGlobals() {
    ResetShellGlobals();
    GameFolder = std::string("000" + std::to_string(GameWeek)).substr(std::to_string(GameWeek).size()) + "/";
    StoreCredits();
    QevM_CreateTables();
    HidePointer();
    LastFrame = MMillisecs();
    DrawMax[1] = DrawMax[2] = 50000;
    ScanControllers();
    StoreDefaultBindings();
    Options[5] = 800;
    Options[6] = 600;
    Options[1] = 0;
    Options[7] = 0;
    Options[11] = Options[12] = Options[13] = 50;
}

// Up to four controllers; what their axes and hat read now is their rest.
void ScanControllers() {
    StickCount = Limit(JoyCount(), 0, 4);
    for (int s = 1; s <= StickCount; s++) {
        int port = s - 1;
        StickBut[s] = JoyButtonMask(port);
        Stick[s] = JoyName(port);
        StickX[s] = JoyAxis(port, 0);
        StickY[s] = JoyAxis(port, 1);
        StickZ[s] = JoyAxis(port, 2);
        StickU[s] = JoyAxis(port, 3);
        StickV[s] = JoyAxis(port, 4);
        StickR[s] = JoyAxis(port, 5);
        StickOn[s] = 1;
        if (JoyHat(port) == -1.0f) StickHat[s] = 1;
    }
}

// Enters "Files/" (made when missing), opens the log and writes its banner.
void EnterFilesFolder() {
    ChangeDir(AppFolder());
    if (FileType("Files") != FILETYPE_DIR) CreateDir("Files");
    ChangeDir("Files/");
    FilesPath = CurrentDir();
    LogWriter = OpenLineWriter(FilesPath + "Debug.txt");
    SetPlatformLog([](const std::string& line) { Debug("\t" + line); });
    Debug("Tobrenn's Wyndrel Engine");
    Debug(Rule28);
    Debug("Week #" + std::to_string(GameWeek));
    Debug(Rule28);
    Debug(GameName);
    Debug(Rule28);
    Debug("");
    Debug("Loading");
}

// Enters the game's folder inside "Files/", made when missing.
void EnterGameFolder() {
    std::string folder = FilesPath + GameFolder;
    if (FileType(folder) != FILETYPE_DIR) CreateDir(folder);
    if (ChangeDir(folder)) GamePath = CurrentDir();
    else GamePath = FilesPath;
}

// The platform's audio back-ends, in its order.
void TakeAudioDrivers() {
    AuxDriverCount = 0;
    for (const std::string& name : AudioDriverNames())
        if (AuxDriverCount < 64) AuxDrivers[AuxDriverCount++] = name;
}

// Prefers the last software mixer or "DIRECT" back-end, else the first OpenAL one, else 0.
void ChooseAudioDriver() {
    // The platform's own software mixers all begin with this word.
    const std::string mixerWord = "MIXE";
    int chosen = -1;
    for (int i = 0; i < AuxDriverCount; i++) {
        if (Prefix(AuxDrivers[i], 6) == "OPENAL" && chosen < 0) chosen = i;
        if (Prefix(AuxDrivers[i], 4) == mixerWord) chosen = i;
        if (Prefix(AuxDrivers[i], 6) == "DIRECT") chosen = i;
    }
    Options[14] = chosen < 0 ? 0 : chosen;
}

// Sets the chosen back-end when the platform has it; OpenAL only once enabled.
void SetChosenAudioDriver() {
    if (Options[14] < 0 || Options[14] >= AuxDriverCount) return;
    const std::string& name = AuxDrivers[Options[14]];
    if (!AudioDriverExists(name)) return;
    if (Prefix(name, 6) == "OPENAL" && !EnableOpenAL()) return;
    SetAudioDriver(name);
}

// One line into "Debug.txt".
int Debug(const std::string& text) {
    if (LogWriter) WriteLine(LogWriter, text);
    return 0;
}

// Closes "Debug.txt"; platform lines go to stderr again.
void CloseLog() {
    if (LogWriter) CloseLineWriter(LogWriter);
    LogWriter = 0;
    SetPlatformLog(nullptr);
}

// Keeps the loading picture up until the deadline. It sleeps 1 ms between
// looks at the clock rather than spinning a core, which ends the hold at
// most a millisecond late, and answers the window every 10 ms meanwhile.
// A stop from the system ends it at once.
void HoldLoadingPicture(int32_t deadline) {
    int32_t lastPoll = MMillisecs();
    for (int32_t now = lastPoll; now - deadline < 0 && !StopRequested(); now = MMillisecs()) {
        if (now - lastPoll >= 10) {
            PollEvents();
            lastPoll = now;
        }
        Delay(1);
    }
}

// Start-up, from the first instruction until the title screen may show.
void StartUp() {
    if (!PlatformInit()) {
        // Without a display the game would run unseen until killed.
        std::fputs("Zezoz Quorvane: no display to open a window on (is DISPLAY set?)\n", stderr);
        EndProgram(1);
    }
    GameName = "#" + std::to_string(GameWeek) + " : " + GameName1 + " " + GameName2;
    SetWindowTitle(GameName);
    CreateGlobals();
    GetUniqueKey();
    EnterFilesFolder();
    TakeAudioDrivers();
    if (!ReadSetupFile()) ChooseAudioDriver();
    Debug("Setting Audio Driver");
    SetChosenAudioDriver();
    Debug("Set Audio Driver");
    Debug("");
    Debug("\tRequested Resolution : " + std::to_string(Options[5]) + "x" + std::to_string(Options[6]));
    Debug("\tSetup Loaded");
    Debug("");
    Debug("Grabbing Previous Scores");
    Debug("");
    EnterGameFolder();
    RemoveStaleTemporaries();
    int32_t deadline = MMillisecs() + 2500;
    ChangeRes();
    MouseInput = 0;
    AvailablePlayers = 4;
    GameBadges = 16;
    InGame = 0;
    for (int& b : MyBest) b = 0;
    Debug("Finished Loading");
    HoldLoadingPicture(deadline);
}

// The program body: start-up, the title loop and the way out.
int GameMain() {
    StartUp();
    TitleLoop();
    Finish();
}

// Saves, shows the exit screen, waits for a fresh input and ends the program.
void Finish() {
    ShowPointer();
    SaveIni();
    SaveScores();
    Debug("Closing Up");
    Debug("");
    Debug("Bye!");
    Debug("");
    Debug("Play again, soon!!");
    // Asked to stop by the system (logout, shutdown, Ctrl+C): everything is
    // saved and nobody is there to read the exit screen.
    if (!StopRequested()) {
        DrawExitScreen();
        // First let go of whatever ended the game (at most about 2 s), then
        // wait for a new input. Both nap a frame between polls: a shorter
        // nap only wakes the processor more often (dearly on a busy
        // machine), and a tap between two polls is still seen.
        for (int pass = 1; pass <= 120; pass++) {
            PollEvents();
            bool seen = ExitInputSeen();
            Delay(16);
            if (!seen) break;
        }
        for (PollEvents(); !ExitInputSeen(); PollEvents()) Delay(16);
    }
    CloseDisplay();
    CloseLog();
    EndProgram(0);
}
