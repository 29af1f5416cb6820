// display.cpp - opening the display and loading everything that depends on it.
//
// ChangeRes lists the display modes the settings offer, opens the window or
// full screen, picks the virtual drawing space from the screen's shape and
// reloads the common assets and the game's own. It runs at start-up and
// again on "Apply"; only the first run shows the loading picture and plays
// the start jingle.
#include "play/play.h"
#include "scores/scores.h"
#include "shell/shell.h"

const std::string CrashMarker = "crash.dat";

namespace {

const std::string DisplayFontFile = "Acknowledge TT ZMT.ttf";

enum Face { MAIN, SECOND, DISPLAY };
enum Factor { BY_FAF, BY_FBF, UNSCALED };

struct FontSlot {
    Face face;
    int base;
    Factor factor;
};

// The thirteen fonts with fixed roles, slots 1..13.
const FontSlot FontSlots[13] = {
    {MAIN, 24, BY_FAF},   {MAIN, 16, BY_FBF},   {MAIN, 16, BY_FBF},   {MAIN, 20, BY_FAF},
    {SECOND, 96, BY_FAF}, {SECOND, 72, BY_FAF}, {SECOND, 32, BY_FAF}, {MAIN, 32, BY_FAF},
    {MAIN, 14, BY_FAF},   {DISPLAY, 112, UNSCALED}, {DISPLAY, 96, UNSCALED},
    {DISPLAY, 32, UNSCALED}, {DISPLAY, 20, UNSCALED},
};

// Base pixel sizes of the nine steps of every family.
const int StepSizes[9] = {8, 12, 18, 24, 32, 40, 52, 64, 96};

// The file of a face.
std::string FaceFile(Face face) {
    if (face == MAIN) return MainFont + ".ttf";
    if (face == SECOND) return SubFont + ".ttf";
    return DisplayFontFile;
}

// Whether w x h is 16:10, 16:9 or 4:3 in integer arithmetic (1366 x 768 counts as 16:9).
bool ListedShape(int w, int h) { return h == w * 10 / 16 || h == w * 9 / 16 || h == w * 3 / 4; }

// Lists the display modes of a listed shape once each, noting the requested size.
void ListModes() {
    MostResses = 0;
    for (const DisplayMode& mode : DisplayModes()) {
        if (!ListedShape(mode.width, mode.height)) continue;
        bool listed = false;
        for (int k = 1; k <= MostResses && !listed; k++)
            listed = ResolutionW[k] == mode.width && ResolutionH[k] == mode.height;
        if (listed || MostResses >= 2499) continue;
        MostResses++;
        ResolutionW[MostResses] = mode.width;
        ResolutionH[MostResses] = mode.height;
        if (mode.width == Options[5] && mode.height == Options[6]) {
            Options[4] = MostResses;
            MyScrw = mode.width;
            MyScrh = mode.height;
        }
    }
    Options[5] = MyScrw;
    Options[6] = MyScrh;
}

// The colour depth to open: 0 for a window, else the first full-screen depth on offer.
int ChooseDepth() {
    if (Options[1] != 1) return 0;
    for (int depth : {32, 24, 16})
        if (DisplayModeExists(MyScrw, MyScrh, depth)) return depth;
    AddComment("Can't set to fullscreen in this resolution.", 1);
    return 0;
}

// The drawing space for the screen's shape: 16:9 and 16:10 widescreen, all else 4:3.
void ChooseVirtualResolution() {
    Options[2] = 0;
    VScrw = 1280;
    VScrh = 960;
    if (MyScrw * 9 / 16 == MyScrh) {
        Options[2] = 1;
        VScrw = 1600;
        VScrh = 900;
        Debug("\tWidescreen mode!");
    }
    if (MyScrw * 10 / 16 == MyScrh) {
        Options[2] = 1;
        VScrw = 1440;
        VScrh = 900;
        Debug("\tWidescreen mode B (10:16)!");
    }
    SetVirtualResolution(VScrw, VScrh);
}

// Font factors and the main face from the real screen width.
void ChooseFontScale() {
    if (MyScrw >= 900) faf = 1, fbf = 1;
    else if (MyScrw >= 600) faf = 1.2f, fbf = 1.4f;
    else faf = 1.5f, fbf = 2.0f;
    MainFont = MyScrw > 800 ? "November" : "SVBasicManual";
}

// Loads a font in place of the one a handle held before.
void ReloadFont(int& handle, Face face, int size) {
    if (handle) FreeFont(handle);
    handle = LoadFont(FaceFile(face), size, true);
}

// All forty fonts: the thirteen roles, then three families of nine sizes.
void LoadFonts() {
    for (int slot = 1; slot <= 13; slot++) {
        const FontSlot& f = FontSlots[slot - 1];
        float factor = f.factor == BY_FAF ? faf : f.factor == BY_FBF ? fbf : 1.0f;
        ReloadFont(Font[slot], f.face, int(float(f.base) * factor));
    }
    for (int family = 1; family <= 3; family++)
        for (int step = 0; step <= 8; step++)
            ReloadFont(Fontb[(family - 1) * 10 + step], Face(family - 1), int(float(StepSizes[step]) * faf));
}

// The loading picture and the start jingle, once per run.
void ShowFirstPicture() {
    CLS3d(1);
    AddGradient();
    Channel[256] = CueSound(BadgeGet, 0);
    if (Channel[256]) {
        SetChannelVolume(Channel[256], VolumeFraction(Options[12]));
        ResumeChannel(Channel[256]);
    }
    Flip(true);
    FirstRun = 1;
}

// Effects 001.wav .. 200.wav of the game folder, where present.
void LoadEffects() {
    for (int n = 1; n <= 200; n++) {
        std::string name = std::to_string(1000 + n).substr(1) + ".wav";
        if (FileType(name) != FILETYPE_FILE) continue;
        Debug("\tSFX(" + std::to_string(n) + ")");
        ReloadSound(sfx[n], name);
    }
}

}  // namespace

// Opens the display the settings ask for and loads every asset again.
int ChangeRes() {
    ListModes();
    Debug("");
    Debug("-=-=-=-=-=-=-=-=-=-=-=-=-=-");
    Debug("Applying Graphical Settings");
    bool historySaved = true;
    if (FirstRun == 1) {
        CloseDisplay();
        Debug("\tChanged Graphics Mode ingame.");
        // The score file is read again below; save first so no game of this
        // run is lost to the reload.
        historySaved = SaveScores() == 0;
    }
    Options[3] = 0;
    Debug("\tUsing OpenGL Driver");
    int depth = ChooseDepth();
    Debug("\tResolution : " + std::to_string(MyScrw) + "x" + std::to_string(MyScrh) + "," + std::to_string(depth));
    MakeMarkerFile(GamePath + CrashMarker);
    if (!OpenDisplay(MyScrw, MyScrh, depth, 60)) Debug("\tCould not open the display");
    ChooseVirtualResolution();
    LoadCommon(historySaved);
    LoadGame();
    Debug("-=-=-=-=-=-=-=-=-=-=-=-=-=-");
    DeleteFile(GamePath + CrashMarker);
    return 0;
}

// Fonts, icons, logos, jingle, badges and effects; ends by reading the score
// file, except when this run's games could not be saved to it: the file is
// then older than the history held here, and reading it would drop them.
int LoadCommon(bool readScores) {
    Debug("");
    Debug("Loading : Common Objects");
    Debug("");
    Debug("Switching to Default Folder");
    Debug("");
    ChangeDir(FilesPath + "Common/");
    Debug("\tDefault Fonts");
    ChooseFontScale();
    LoadFonts();
    Debug("\tDefault Icons");
    ReloadImage(CommonIconsF, "icons.png", 16, 16, 64, IMG_MASKED | IMG_FILTERED);
    ReloadImage(CommonIcons, "icons.png", 16, 16, 64, IMG_MASKED);
    Debug("\tLogos");
    ReloadImage(logo, "logo.png", 0, 0, 0, IMG_MASKED | IMG_FILTERED);
    ReloadImage(BrLogo, "Brackwell.png", 0, 0, 0, IMG_MASKED | IMG_FILTERED);
    Debug("\tBadgeGet");
    ReloadSound(BadgeGet, "open.ogg");
    if (FirstRun == 0) ShowFirstPicture();
    Debug("");
    Debug("Switching to Game Folder");
    ChangeDir(GamePath);
    ReloadImage(BadgeIcons, "badges.png", 64, 64, 16, IMG_MASKED | IMG_FILTERED);
    Debug("");
    Debug("Loading Sound effects");
    LoadEffects();
    Debug("Sounds loaded");
    Debug("");
    if (readScores) LoadScores();
    return 0;
}

// Loads an image or a strip in place of the one a handle held before.
void ReloadImage(int& handle, const std::string& file, int frameW, int frameH, int frames, int flags) {
    if (handle) FreeImage(handle);
    handle = frames > 0 ? LoadAnimImage(file, frameW, frameH, 0, frames, flags) : LoadImage(file, flags);
}

// Loads a sound in place of the one a handle held before.
void ReloadSound(int& handle, const std::string& file) {
    if (handle) FreeSound(handle);
    handle = LoadSound(file);
}

// Makes one of the sized fonts current; a family outside 1..3 is 1, a step outside 0..8 is 0.
int UseFont(int family, int step) {
    if (family < 1 || family > 3) family = 1;
    if (step < 0 || step > 8) step = 0;
    SetFont(Fontb[(family - 1) * 10 + step]);
    return 0;
}
