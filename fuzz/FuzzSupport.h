// Shared by the fuzz targets: checks that end the run with a message, and a quiet engine.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/Engine.h"

namespace suds::fuzz {

// A broken promise of the code under test: reported and ended like a crash, so libFuzzer keeps the input.
inline void Require(bool holds, const char* what, std::string_view detail = {}) {
    if (holds) return;
    const std::string text(detail);  // an empty view may have no data pointer at all
    std::fprintf(stderr, "fuzz check failed: %s: %s\n", what, text.c_str());
    std::abort();
}

// One engine for the whole fuzz run, its log going nowhere: refused input is logged by design,
// and millions of lines would only slow the hunt.
inline Engine& QuietEngine() {
    static Engine* engine = [] {
        static Engine e;
        e.log.ClearSinks();
        return &e;
    }();
    return *engine;
}

// Memory-backed when the machine has it: targets that write a file per input are disk bound.
inline std::filesystem::path ScratchFolder() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// True when `text` holds no byte a terminal acts on (controls and DEL; escapes are printable).
inline bool OnePrintableLine(std::string_view text) {
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return false;
    return true;
}

}  // namespace suds::fuzz
