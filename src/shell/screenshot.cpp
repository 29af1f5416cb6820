// screenshot.cpp - F11: the picture drawn so far in this frame, saved as a
// PNG beside the settings file, named from the title and the local time.
#include <string>

#include "shell/shell.h"

namespace {

// Characters that some file systems or shells choke on in a file name.
constexpr const char* UnsafeNameChars = "#',`.\\/:|*?\"";

// A name that no existing file has: "name.png", then "name (2).png", ...
// so two screenshots in the same second both survive.
std::string FreeScreenshotName(const std::string& base) {
    std::string name = base + ".png";
    for (int n = 2; FileType(name) != FILETYPE_NONE && n < 10000; n++)
        name = base + " (" + std::to_string(n) + ").png";
    return name;
}

// The "Saving Screenshot" notice, presented at once over the frame so far.
void ShowSavingNotice() {
    ResetDraw();
    SetFont(Font[5]);
    Text(VScrw / 2, VScrh / 2 - 30, "Saving Screenshot", 1, 1);
    SetFont(Font[6]);
    Text(VScrw / 2, VScrh / 2 + 30, "Sometimes, this takes a while!", 1, 1);
    Flip(true);
}

}  // namespace

// The text without any of the twelve unsafe characters.
std::string SFW(const std::string& text) {
    std::string out = text;
    for (const char* c = UnsafeNameChars; *c; c++) std::erase(out, *c);
    return out;
}

// Saves the back buffer into "Files/" and says how it went in a message line.
int SaveScreenshot() {
    Debug("");
    Debug("\tScreenshot");
    // Restored by its full path, so a missing game folder cannot leave us
    // one level up.
    const std::string gameDir = CurrentDir();
    ChangeDir("..");

    Debug("\tGrabbing Screenshot");
    Pixmap shot = GrabPixmap(0, 0, MyScrw, MyScrh);
    ShowSavingNotice();

    std::string date, time;
    CurrentDateTime(date, time);
    const std::string name =
        FreeScreenshotName(SFW(GameName1 + " " + GameName2 + " (Screenshot_" + date + "_" + time + ")"));
    Debug("\tSaving Screenshot : " + name);
    const bool saved = SavePixmapPNG(shot, name);
    Debug("\tSaved Screenshot " + std::to_string(saved ? 1 : 0));
    Debug("");

    ChangeDir(gameDir);
    AddComment(saved ? "Saved Screenshot" : "Screenshot could not be saved", 1);
    return 0;
}
