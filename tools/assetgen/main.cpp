// assetgen - writes the game's data folder: every image, sound and music
// file the program loads, and the fonts copied from Debian's packages.
//
//   assetgen <Files folder>                      the build step
//   assetgen <Files folder> --preview <folder>   also contact sheets to look at
//
// Output depends on nothing but this program and the installed fonts: the
// same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <string>

#include "assets.h"
#include "sounds.h"

void writePreview(const std::string& dir, const std::string& commonDir);

namespace {
bool failed = false;

// Notes a file that could not be written.
void check(bool ok, const std::string& what) {
    if (!ok) {
        std::fprintf(stderr, "assetgen: could not write %s\n", what.c_str());
        failed = true;
    }
}

// Writes one image.
void image(const std::string& path, const Canvas& c) { check(writePng(path, c), path); }
// Writes frames as a sheet, `columns` across.
void strip(const std::string& path, const std::vector<Canvas>& frames, int columns) {
    image(path, sheet(frames, columns));
}
}  // namespace

// Writes the data folder (and the contact sheets when asked).
int main(int argc, char** argv) {
    if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--preview")) {
        std::fprintf(stderr, "usage: assetgen <Files folder> [--preview <folder>]\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const std::string files = argv[1], common = files + "/Common", game = files + "/088", music = game + "/music";
    std::error_code ec;
    for (const std::string& dir : {common, music}) {
        fs::create_directories(dir, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: cannot create %s\n", dir.c_str());
            return 1;
        }
    }
    if (!copyFonts(common)) return 1;

    // Common/: the framework's shared images and jingle.
    strip(common + "/icons.png", iconFrames(), 8);
    image(common + "/logo.png", frameworkLogo(common));
    image(common + "/Brackwell.png", siteLogo(common));
    check(writeJingle(common), "open.ogg");

    // 088/: the game's images (strips laid out in rows of ten frames).
    image(game + "/logo.png", gameLogo(common));
    strip(game + "/balls.png", ballFrames(), 10);
    strip(game + "/spikes.png", spikeFrames(), 10);
    strip(game + "/floor.png", floorRows(), 1);
    strip(game + "/bg.png", backdropRows(), 1);
    image(game + "/star.png", starImage());
    image(game + "/bullet.png", bulletImage());
    image(game + "/babystar.png", babystarImage());
    strip(game + "/badges.png", badgeFrames(), 4);
    check(writeEffects(game), "sound effects");
    check(writeMusic(music), "music");

    if (argc == 4) {
        fs::create_directories(argv[3], ec);
        writePreview(argv[3], common);
    }
    return failed ? 1 : 0;
}
