// media.h - plain readers for the generated files (PNG through libpng, WAV
// by hand) so the art kit's tests can look at pixels and samples.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // top row first
    uint8_t alpha(int x, int y) const { return rgba[(size_t(y) * width + x) * 4 + 3]; }
    const uint8_t* px(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};
// False when the file is missing or not a PNG.
bool readPng(const std::string& path, Png& out);

struct Wav {
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::vector<float> samples;  // -1..1
};
// False when the file is missing or its RIFF structure is broken.
bool readWav(const std::string& path, Wav& out);

// Whole file as bytes (empty when missing).
std::vector<char> readBytes(const std::string& path);

// The build's data folder and the generator program.
std::string dataDir();
std::string assetgenExe();
