// CleaningFixture: a runner scene (game controller with counting sounds, gameplay panel current) and small
// builders for the hand-made hierarchies of the cleaning tests.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/AudioEvent.h"
#include "core/RunnerGameController.h"
#include "engine/render/LiquidVolume.h"
#include "engine/ui/TextLabel.h"
#include "platform/Services.h"
#include "testkit/SceneFixture.h"
#include "ui/GamePlayPanel.h"

namespace suds::test {

// A sound event that only counts how often it was played.
class CountingSound : public AudioEvent {
public:
    void Play(AudioSource*, Component*) override { ++plays; }
    int plays = 0;
};

::testing::AssertionResult Near(const Vec3& expected, const Vec3& actual, float eps = 1e-4f);

class CleaningFixture : public SceneFixture {
public:
    // An object with a world-space text label.
    static TextLabel* MakeLabel(const std::string& name, Transform* parent);
    // An object with a liquid renderer at `level`.
    static LiquidVolume* MakeLiquid(const std::string& name, Transform* parent, float level);
    static std::string TextOf(const GameObject* obj);

protected:
    CleaningFixture();

    // Loads (or reloads) a scene with the game controller and the gameplay panel; `content` adds the
    // test's objects. No frame has run yet.
    void Open(const std::function<void()>& content);

    RunnerGameController* controller() const { return RunnerGameController::instance.Get(); }

    platform::RecordingServicesScope services;
    std::shared_ptr<CountingSound> cutSoap = std::make_shared<CountingSound>();
    std::shared_ptr<CountingSound> fillingDispenser = std::make_shared<CountingSound>();
    std::shared_ptr<CountingSound> upgrade = std::make_shared<CountingSound>();
    std::shared_ptr<CountingSound> shoot = std::make_shared<CountingSound>();
    Ref<GamePlayPanel> gamePlay;

private:
    std::function<void()> content_;
};

}  // namespace suds::test
