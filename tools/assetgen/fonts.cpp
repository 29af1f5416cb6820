// fonts.cpp - copies the four font faces from Debian's font packages into
// Files/Common/ under the names the game's font tables use. The set-up
// script installs the packages; src/shell/font_credits.h names their makers.
#include <cstdio>
#include <filesystem>

#include "assets.h"

const char* const MainFontFile = "SVBasicManual.ttf";
const char* const LargeFontFile = "November.ttf";
const char* const SubFontFile = "Blue Highway.ttf";
const char* const DisplayFontFile = "Acknowledge TT ZMT.ttf";

namespace {
struct FontCopy {
    const char* target;
    const char* source;
    const char* package;
};
// A font's pixel size is the height of its line, so what fits is a face
// whose letters are small within their line and narrow for their height: a
// condensed sans for small screens (where the tables are largest against
// the screen), a squarer sans for large ones, a heavy sans with short
// ascenders and descenders for titles, prompts and the hint lines 20 pixels
// apart, a rounded bold face for the display family and the logos.
const FontCopy Fonts[] = {
    {MainFontFile, "/usr/share/fonts/truetype/open-sans/OpenSans-CondBold.ttf", "fonts-open-sans"},
    {LargeFontFile, "/usr/share/fonts/truetype/play/Play-Regular.ttf", "fonts-play"},
    {SubFontFile, "/usr/share/fonts/truetype/open-sans/OpenSans-ExtraBold.ttf", "fonts-open-sans"},
    {DisplayFontFile, "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf", "fonts-comfortaa"},
};
}  // namespace

// Copies each face; a missing one names the package to install.
bool copyFonts(const std::string& commonDir) {
    namespace fs = std::filesystem;
    bool ok = true;
    for (const FontCopy& f : Fonts) {
        std::error_code ec;
        fs::copy_file(f.source, fs::path(commonDir) / f.target, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: %s is missing (install %s with scripts/setup.sh)\n", f.source, f.package);
            ok = false;
        }
    }
    return ok;
}
