// fixtures.h - small helpers for the platform tests: a temporary folder,
// a capture of the platform log and generated WAV and PNG files.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace fixtures {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "zezoz-platform-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        path_ = mkdtemp(buf.data());
        path_ += '/';
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary);
    f.write(bytes.data(), std::streamsize(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Collects the platform's log lines while it lives.
class LogCapture {
public:
    LogCapture() {
        SetPlatformLog([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { SetPlatformLog(nullptr); }
    std::vector<std::string> lines;
};

inline void Put16(std::string& s, int v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
inline void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; i++) s += char((v >> (8 * i)) & 0xFF);
}

// A canonical PCM WAV file of the given samples (8-bit: 0..255 each,
// 16-bit: signed), interleaved when stereo.
inline std::string MakeWav(int bits, int channels, int rate, const std::vector<int>& samples) {
    std::string data;
    for (int v : samples) {
        if (bits == 8) data += char(uint8_t(v));
        else Put16(data, v);
    }
    std::string w = "RIFF";
    Put32(w, uint32_t(36 + data.size()));
    w += "WAVEfmt ";
    Put32(w, 16);
    Put16(w, 1);
    Put16(w, channels);
    Put32(w, uint32_t(rate));
    Put32(w, uint32_t(rate * channels * bits / 8));
    Put16(w, channels * bits / 8);
    Put16(w, bits);
    w += "data";
    Put32(w, uint32_t(data.size()));
    return w + data;
}

// A w x h pixel map, transparent, with the listed pixels opaque white.
inline Pixmap Dots(int w, int h, const std::vector<std::pair<int, int>>& solid, uint8_t alpha = 255) {
    Pixmap pm;
    pm.width = w;
    pm.height = h;
    pm.rgba.assign(size_t(w) * h * 4, 0);
    for (auto [x, y] : solid) {
        uint8_t* p = &pm.rgba[(size_t(y) * w + x) * 4];
        p[0] = p[1] = p[2] = 255;
        p[3] = alpha;
    }
    return pm;
}

}  // namespace fixtures
