// Shared by the fuzz targets: checks that end the run with a message, and a quiet engine.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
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
// and millions of lines would only slow the hunt. It is never destroyed: at exit the engine's own
// function-local tables may already be gone, and what survives scene loads would be torn down
// through them.
inline Engine& QuietEngine() {
    static Engine* engine = [] {
        auto* e = new Engine;
        e->log.ClearSinks();
        return e;
    }();
    return *engine;
}

// Builds a scene with `build` on the quiet engine, plays `frames` frames in it (a press, then a
// drag from side to side), then loads an empty scene, so that everything the scene made is freed
// before the next input. The preferences start empty but for the first-run mark.
inline void PlayScene(const std::function<void()>& build, int frames) {
    static std::function<void()> current;
    static Engine* engine = [] {
        Engine& e = QuietEngine();
        e.scenes.RegisterDeveloperScene("Fuzz Scene", [](Scene&) { current(); });
        e.scenes.RegisterDeveloperScene("Fuzz Empty", [](Scene&) {});
        return &e;
    }();
    current = build;
    engine->prefs().DeleteAll();
    engine->prefs().SetFloat("Version", 1);
    Require(engine->LoadSceneNow("Fuzz Scene"), "the scene loads");
    const float dt = 1.f / 60.f;
    PointerFrame pointer{true, true, false, {270, 480}, 1};
    for (int frame = 0; frame < frames; ++frame) {
        engine->Step(dt, pointer);
        pointer.pressed = false;
        pointer.position.x = 270 + 200 * ((frame / 15) % 2 == 0 ? 1.f : -1.f);
    }
    pointer.held = false;
    pointer.released = true;
    pointer.touchCount = 0;
    engine->Step(dt, pointer);
    Require(engine->LoadSceneNow("Fuzz Empty"), "the empty scene loads");
    current = nullptr;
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
