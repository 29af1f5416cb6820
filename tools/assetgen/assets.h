// assets.h - what each part of the generator paints or composes. main.cpp
// writes them into the data folder; preview.cpp lays them out on a sheet.
#pragma once
#include <string>
#include <vector>

#include "canvas.h"

// Game strips, in frame order (ten scenery sets each).
std::vector<Canvas> backdropRows();   // 40 x 640 x 16
std::vector<Canvas> floorRows();      // 40 x 640 x 16
std::vector<Canvas> ballFrames();     // 100 x 64 x 64, hard alpha
std::vector<Canvas> spikeFrames();    // 100 x 64 x 64, hard alpha

// Single sprites.
Canvas starImage();       // 256 x 256
Canvas bulletImage();     // 8 x 8
Canvas babystarImage();   // 16 x 16
std::vector<Canvas> badgeFrames();  // 16 x 64 x 64
std::vector<Canvas> iconFrames();   // 64 x 16 x 16

// Logos; they letter with the fonts already copied into commonDir.
Canvas gameLogo(const std::string& commonDir);
Canvas frameworkLogo(const std::string& commonDir);
Canvas siteLogo(const std::string& commonDir);

// Font files: copies the four faces into commonDir. False (with a message on
// stderr) when a face is not installed.
bool copyFonts(const std::string& commonDir);
// Font file names inside Common/.
extern const char* const MainFontFile;     // small screens
extern const char* const LargeFontFile;    // large screens
extern const char* const SubFontFile;      // titles and prompts
extern const char* const DisplayFontFile;  // the display family
