// RunnerFixture: the scene of the runner tests.
#include "runner/RunnerFixture.h"

#include <algorithm>

#include "core/AudioController.h"
#include "core/Data.h"
#include "engine/physics/Collider.h"
#include "engine/util/SplinePath.h"
#include "ui/PanelManager.h"

namespace suds::test {

::testing::AssertionResult Near(const Vec3& expected, const Vec3& actual, float eps) {
    // The comparison is per axis, not by distance. A NaN component fails `<=`, so it yields a
    // failure, not a match.
    Vec3 d = glm::abs(expected - actual);
    if (d.x <= eps && d.y <= eps && d.z <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << "), got (" << actual.x
           << ", " << actual.y << ", " << actual.z << ")";
}

// Prepares the shared variables and preferences before a scene exists, so components built later
// in `Open` find them set.
RunnerFixture::RunnerFixture() {
    limits->MinValue = -3;
    limits->MaxValue = 3;
    prefs().SetString(Data::Vibration, Data::Enabled);
    prefs().SetFloat(Data::Version, 1);  // not a first run: no default writes
}

void RunnerFixture::Open(const std::function<void()>& content) {
    content_ = content;
    // A known scene is loaded again, not registered twice. The builder below reads `content_` when
    // it runs instead of capturing the parameter, so it runs the content of the latest `Open`.
    if (engine->scenes.Has("Level 1")) {
        engine->LoadSceneNow("Level 1");
        return;
    }
    LoadScene("Level 1", [this](Scene&) {
        GameObject::Create("Audio")->AddComponent<AudioController>();
        auto* gc = GameObject::Create("GameController")->AddComponent<RunnerGameController>();
        gc->sessionCurrency = std::make_shared<FloatVariable>("sessionCurrency");
        gc->gemSessionCurrency = std::make_shared<FloatVariable>("gemSessionCurrency");
        gc->passLevel = true;
        gc->positiveGateSound = positiveGate;
        gc->negativeGateSound = negativeGate;
        gc->collectableSound = collectable;
        gc->obstacleSound = obstacle;
        gc->shootSound = shoot;
        gc->upgradeSound = upgrade;
        auto* manager = GameObject::Create("Panels")->AddComponent<PanelManager>();
        gamePlay = GameObject::Create("GamePlayPanel")->AddComponent<GamePlayPanel>();
        overlay = GameObject::Create("PausePanel")->AddComponent<OverlayPanel>();
        manager->_panels = {gamePlay.Get(), overlay.Get()};
        manager->_startingPanel = gamePlay.Get();
        // The content runs last, so the objects of the test can already rely on the controller,
        // the sounds and the panels.
        content_();
    });
}

// Follower and controller sit on different objects: the root is what follows the track, and the
// player is its child, so it is carried along and can hold its own offset.
PlayerController* RunnerFixture::AddPlayer(float length) {
    auto* track = GameObject::Create("Track")->AddComponent<SplinePath>();
    track->SetPoints({Vec3{0, 0, 0}, Vec3{0, 0, length}});
    GameObject* root = GameObject::Create("PlayerRoot");
    auto* f = root->AddComponent<SplineFollower>();
    f->spline = track;
    f->followSpeed = 0;
    GameObject* player = GameObject::Create("Player", root->transform());
    auto* box = player->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->center = Vec3{0, 0, 0.5f};
    auto* body = player->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* pc = player->AddComponent<PlayerController>();
    // These are the fixture's own shared variables, so a test can change `speed` or `limits` after
    // the player exists and the controller sees it.
    pc->playerSpeed = speed;
    pc->platformLimits = limits;
    return pc;
}

void RunnerFixture::ShowOverlay() {
    PanelManager::ShowPanel(overlay.Get(), true, true);
}

void RunnerFixture::ShowGamePlay() {
    PanelManager::ShowPanel(gamePlay.Get(), false, true);
}

// Counts everything recorded so far and resets nothing. A test that wants only later vibrations
// has to subtract the earlier ones.
int RunnerFixture::Haptics(platform::Haptic kind) const {
    const auto& played = services.haptics.played;
    return static_cast<int>(std::count(played.begin(), played.end(), kind));
}

}  // namespace suds::test
