// png.cpp - PNG decoding to RGBA and encoding at compression level 9.
#include <png.h>

#include <cstring>

#include "platform/internal.h"

namespace platform {

// Decodes any PNG (palette, grey, 16-bit, with or without alpha) to RGBA.
bool DecodePNG(const std::string& bytes, Pixmap& out, std::string& why) {
    // Clears the output first so every failure path leaves an empty Pixmap.
    out = Pixmap{};
    // Checks the 8-byte signature before libpng sees the data, so short or foreign input gets a
    // plain reason instead of a libpng message.
    if (bytes.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) != 0) {
        why = bytes.empty() ? "empty file" : "not a PNG file";
        return false;
    }
    png_image img;
    // The simplified read API needs a zeroed struct with only the version set.
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size())) {
        why = img.message;
        return false;
    }
    // Setting the format after the header is read makes the finish step convert any source layout
    // to 8-bit RGBA, so the computed size is width × height × 4.
    img.format = PNG_FORMAT_RGBA;
    const size_t size = PNG_IMAGE_SIZE(img);
    // The cap bounds the buffer before it is allocated: at most 16384 × 16384 × 4 bytes, which is
    // 1 GiB.
    if (img.width == 0 || img.height == 0 || img.width > 16384 || img.height > 16384) {
        why = "unreasonable size";
        png_image_free(&img);
        return false;
    }
    std::vector<uint8_t> pixels(size);
    // A stride of 0 asks for tightly packed rows of width × 4 bytes.
    if (!png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr)) {
        why = img.message;
        png_image_free(&img);
        return false;
    }
    out.width = int(img.width);
    out.height = int(img.height);
    out.rgba = std::move(pixels);
    return true;
}

namespace {
// libpng's write callback appends each chunk to the string passed as the I/O pointer.
void WriteToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}
void FlushNothing(png_structp) {}
}  // namespace

// Encodes RGBA (top row first) as an 8-bit RGBA PNG at compression level 9.
bool EncodePNG(const Pixmap& pm, std::string& out) {
    out.clear();
    // A 2 × 3 image needs at least 24 bytes; larger buffers are accepted.
    if (pm.width <= 0 || pm.height <= 0 || pm.rgba.size() < size_t(pm.width) * pm.height * 4) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng jumps back here on any write error, so partial output is discarded.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        out.clear();
        return false;
    }
    png_set_write_fn(png, &out, WriteToString, FlushNothing);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(pm.width), png_uint_32(pm.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < pm.height; y++)
        png_write_row(png, const_cast<png_bytep>(pm.rgba.data() + size_t(y) * pm.width * 4));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace platform
