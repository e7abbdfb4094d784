// PNG encoding in memory, then one checked write: a full disk must not pass for a saved screenshot.
#include "app/desktop/PngFile.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace suds::app {

namespace {

// WritePng passes its png vector as context, so the encoder's output collects in memory.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
              std::string& error) {
    const size_t row = static_cast<size_t>(width) * 3;
    // The sign tests come first because a negative width turns into a huge unsigned row; a 4 x 2
    // frame needs exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgb.size() != row * static_cast<size_t>(height)) {
        error = "no frame to save";
        return false;
    }
    // A PNG starts at the top row.
    std::vector<uint8_t> topDown(rgb.size());
    // With height 3, output rows 0, 1, 2 come from input rows 2, 1, 0.
    for (int y = 0; y < height; ++y)
        std::memcpy(&topDown[static_cast<size_t>(y) * row], &rgb[static_cast<size_t>(height - 1 - y) * row],
                    row);
    std::vector<uint8_t> png;
    if (!stbi_write_png_to_func(AppendBytes, &png, width, height, 3, topDown.data(), static_cast<int>(row))) {
        error = "the screenshot could not be encoded";
        return false;
    }
    // Opening truncates an existing file, so this waits until encoding has succeeded.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    int failure = std::fwrite(png.data(), 1, png.size(), file) == png.size() ? 0 : errno;
    // Closing flushes buffered bytes, so a full disk may only show here; it runs even after a
    // failed write, whose earlier error is kept.
    if (std::fclose(file) != 0 && failure == 0) failure = errno;
    if (failure != 0) {
        error = std::strerror(failure);
        return false;
    }
    return true;
}

}  // namespace suds::app
