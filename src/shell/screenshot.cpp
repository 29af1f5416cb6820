// screenshot.cpp - F11: the picture drawn so far in this frame, saved as a
// PNG beside the settings file, named from the title and the local time.
#include <cctype>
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

// The title part of every screenshot's name; the stamp and ".png" follow.
std::string ScreenshotHead() { return SFW(GameName1 + " " + GameName2 + " (Screenshot_"); }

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

// The names FreeScreenshotName gives: the title, the local date and time
// without their unsafe characters ("14 Dec 2026_213817"), ")", maybe " (n)"
// from 2 on, and ".png". Nothing else matches, so a file the player named
// is never taken for one.
bool IsScreenshotName(const std::string& name) {
    const std::string head = ScreenshotHead();
    const std::string stamp = "00 Aaa 0000_000000)";    // 0 a digit, A or a a letter
    if (name.size() < head.size() + stamp.size() || name.compare(0, head.size(), head) != 0) return false;
    for (size_t i = 0; i < stamp.size(); i++) {
        unsigned char c = name[head.size() + i], shape = stamp[i];
        bool fits = shape == '0' ? std::isdigit(c) : std::isalpha(shape) ? std::isalpha(c) : c == shape;
        if (!fits) return false;
    }
    std::string tail = name.substr(head.size() + stamp.size());
    if (tail == ".png") return true;
    if (tail.size() < 8 || tail.compare(0, 2, " (") != 0 || !tail.ends_with(").png")) return false;
    std::string n = tail.substr(2, tail.size() - 7);
    if (n.size() > 4 || n[0] == '0' || n == "1") return false;
    for (char c : n)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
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
    const std::string name = FreeScreenshotName(ScreenshotHead() + SFW(date + "_" + time + ")"));
    Debug("\tSaving Screenshot : " + name);
    // The name was free when it was chosen; a file that has taken it since
    // is not written over.
    const bool saved = SavePixmapPNG(shot, name, false);
    Debug("\tSaved Screenshot " + std::to_string(saved ? 1 : 0));
    Debug("");

    ChangeDir(gameDir);
    AddComment(saved ? "Saved Screenshot" : "Screenshot could not be saved", 1);
    return 0;
}
