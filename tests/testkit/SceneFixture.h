// A fresh engine per test: scripted pointer, fixed frame time, captured log, in-memory preferences.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace suds::test {

// In-memory preferences that keep what each save made durable: saves[i] is what a crash right
// after save i (and before the next) would leave for the next start.
class RecordingPrefs : public MemoryPrefs {
public:
    std::vector<std::map<std::string, PrefValue>> saves;

protected:
    bool Commit() override {
        saves.push_back(Values());
        return MemoryPrefs::Commit();
    }
};

// The value of `key` in one recorded save, or `def` when it holds none of that type.
template <class T>
T SavedValue(const std::map<std::string, PrefValue>& save, const std::string& key, T def) {
    auto it = save.find(key);
    const T* v = it == save.end() ? nullptr : std::get_if<T>(&it->second);
    return v ? *v : def;
}

class SceneFixture : public ::testing::Test {
protected:
    SceneFixture();
    ~SceneFixture() override;
    // The engine goes before the test's own members, so lifecycle calls on the way out find them alive.
    void TearDown() override { engine.reset(); }

    static constexpr float kFrame = 1.f / 60.f;

    // Runs `n` frames with the current pointer state.
    void Frames(int n = 1);
    // Runs frames until `seconds` of real time have passed.
    void RunFor(float seconds);
    // Pointer at `p` (pixels, origin bottom left): a press frame, a release frame, a tap.
    void Press(Vec2 p);
    void MoveTo(Vec2 p);
    void Release();
    void Tap(Vec2 p);

    // Registers a scene and loads it at once.
    void LoadScene(const std::string& name, SceneBuilder builder);

    RecordingPrefs& prefs() { return *prefs_; }
    const CaptureSink& logged() const { return *log_; }
    bool Logged(const std::string& fragment) const { return log_->Contains(fragment); }

    std::unique_ptr<Engine> engine;

private:
    RecordingPrefs* prefs_ = nullptr;
    std::shared_ptr<CaptureSink> log_;
    PointerScript pointer_;
    PointerFrame next_;
};

}  // namespace suds::test
