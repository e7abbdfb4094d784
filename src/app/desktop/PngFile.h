// Writing a rendered frame as a PNG file, with every write checked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace suds::app {

// `rgb` is `width` x `height` pixels, three bytes each, bottom row first (as OpenGL reads them).
// False with `error` giving the reason ("No space left on device") when the file could not be
// written completely.
bool WritePng(const std::string& path, const std::vector<uint8_t>& rgb, int width, int height,
              std::string& error);

}  // namespace suds::app
