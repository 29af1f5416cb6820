// media.cpp - PNG and WAV readers for the art kit's tests.
#include "media.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

// Decodes any PNG to 8-bit RGBA.
bool readPng(const std::string& path, Png& out) {
    // The simplified libpng API needs the struct zeroed and its version set before the first call,
    // or begin_read rejects it.
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
    // Setting the format after the header is read makes finish_read convert whatever the file
    // holds to four bytes per pixel, so PNG_IMAGE_SIZE gives width * height * 4: a 128 x 128 icon
    // strip needs 65536 bytes.
    img.format = PNG_FORMAT_RGBA;
    out.width = int(img.width);
    out.height = int(img.height);
    out.rgba.assign(PNG_IMAGE_SIZE(img), 0);
    // A row stride of 0 means rows packed tightly, top row first, which is what Png::px indexes.
    bool ok = png_image_finish_read(&img, nullptr, out.rgba.data(), 0, nullptr) != 0;
    png_image_free(&img);
    return ok;
}

// Reads the fmt and data chunks of a RIFF WAVE file.
bool readWav(const std::string& path, Wav& out) {
    std::vector<char> b = readBytes(path);
    // RIFF stores numbers little-endian; bytes go through uint8_t first so a high byte does not
    // sign-extend.
    auto u32 = [&](size_t at) { return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 |
                                       uint32_t(uint8_t(b[at + 2])) << 16 | uint32_t(uint8_t(b[at + 3])) << 24; };
    auto u16 = [&](size_t at) { return int(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8); };
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) return false;
    bool haveFmt = false, haveData = false;
    // Each chunk is a four-byte id, a four-byte length and its body; the loop ends when fewer than
    // 8 bytes remain for a header.
    for (size_t at = 12; at + 8 <= b.size();) {
        uint32_t len = u32(at + 4);
        size_t body = at + 8;
        if (body + len > b.size()) return false;
        if (!std::memcmp(&b[at], "fmt ", 4) && len >= 16) {
            out.format = u16(body);
            out.channels = u16(body + 2);
            out.rate = int(u32(body + 4));
            // Bits per sample sits at offset 14 of the fmt body, after the byte rate and block
            // align.
            out.bits = u16(body + 14);
            haveFmt = true;
        } else if (!std::memcmp(&b[at], "data", 4) && out.bits == 16) {
            // Dividing by 32768 maps -32768 to -1.0 and 32767 to just under 1; an odd trailing
            // byte is dropped.
            for (size_t i = 0; i + 1 < len; i += 2) out.samples.push_back(int16_t(u16(body + i)) / 32768.0f);
            haveData = true;
        }
        // Chunk bodies are padded to an even length: a 5-byte body puts the next chunk 6 bytes on.
        at = body + len + (len & 1);
    }
    return haveFmt && haveData;
}

// Whole file.
std::vector<char> readBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// The data folder beside the built game, and the generator that fills it.
std::string dataDir() { return std::string(ZEZOZ_DATA_DIR) + "/Files"; }
std::string assetgenExe() { return ASSETGEN_EXE; }
