// RunnerFixture: a runner scene with a game controller, the panels, a sound pool and a two-point track.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/AudioEvent.h"
#include "core/RunnerGameController.h"
#include "platform/Services.h"
#include "runner/PlayerController.h"
#include "testkit/SceneFixture.h"
#include "ui/GamePlayPanel.h"
#include "ui/Panel.h"

namespace suds::test {

// A sound event that only counts how often it was played.
class CountingSound : public AudioEvent {
public:
    void Play(AudioSource*, Component*) override { ++plays; }
    int plays = 0;
};

// A panel with nothing on it, standing in for the overlays that stop play (pause, settings).
class OverlayPanel : public ComponentT<OverlayPanel, Panel> {
public:
    void Initialize() override {}
};

// Whether two vectors agree to within `eps` per axis.
::testing::AssertionResult Near(const Vec3& expected, const Vec3& actual, float eps = 1e-4f);

class RunnerFixture : public SceneFixture {
protected:
    RunnerFixture();

    // Loads a scene with the game controller, panels (gameplay current) and sounds; `content` adds
    // the objects of the test. The first frame has not run yet.
    void Open(const std::function<void()>& content);
    // The track: "Track" (a straight spline of `length` units along +z), "PlayerRoot" following it
    // and "Player" under it with a PlayerController, a trigger box and a kinematic body.
    PlayerController* AddPlayer(float length = 100.f);
    void ShowOverlay();
    void ShowGamePlay();
    int Haptics(platform::Haptic kind) const;

    RunnerGameController* controller() const { return RunnerGameController::instance.Get(); }

    platform::RecordingServicesScope services;
    std::shared_ptr<FloatVariable> speed = std::make_shared<FloatVariable>("playerSpeed");
    std::shared_ptr<ClampVariable> limits = std::make_shared<ClampVariable>("platformLimits");
    std::shared_ptr<CountingSound> positiveGate = std::make_shared<CountingSound>();
    std::shared_ptr<CountingSound> negativeGate = std::make_shared<CountingSound>();
    std::shared_ptr<CountingSound> collectable = std::make_shared<CountingSound>();
    std::shared_ptr<CountingSound> obstacle = std::make_shared<CountingSound>();
    std::shared_ptr<CountingSound> shoot = std::make_shared<CountingSound>();
    std::shared_ptr<CountingSound> upgrade = std::make_shared<CountingSound>();
    Ref<GamePlayPanel> gamePlay;
    std::function<void()> content_;
    Ref<OverlayPanel> overlay;
};

}  // namespace suds::test
