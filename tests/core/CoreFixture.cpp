// CoreFixture: the scene builders of the test build.
#include "core/CoreFixture.h"

namespace suds::test {

namespace {
// Builds the small game that the core tests run in: three upgrades, a list of scenes, and a
// builder shared by the runner and fridge scenes. That builder runs at each load and copies the
// fixture's current fields into a new controller, so a test must change passLevel, selection,
// account or the upgrades before it opens a scene.
std::shared_ptr<UpgradeVariable> MakeUpgrade(const std::string& name, float initialValue) {
    auto u = std::make_shared<UpgradeVariable>(name);
    u->UpgradeName = name;
    u->InitialValue = initialValue;
    return u;
}
}  // namespace

CoreFixture::CoreFixture() {
    // The order matters: the controller takes the upgrade at index 2 as the income upgrade.
    upgrades = {MakeUpgrade("CutRate", 1.5f), MakeUpgrade("KnifeLevel", 1), MakeUpgrade("Income", 3)};
}

void CoreFixture::RegisterBuild() {
    // Open calls this every time, so a build that is already registered is left as it is.
    if (engine->scenes.Has("Boot")) return;
    auto empty = [](Scene&) {};
    engine->scenes.Register("Boot", empty);
    // Ten runner levels plus Boot, FillTheFridge and Credits make the 13 scenes that the
    // next-level choice counts.
    for (int i = 1; i <= 10; ++i)
        engine->scenes.Register("Level " + std::to_string(i), [this](Scene& s) { BuildGameScene(s); });
    engine->scenes.Register("FillTheFridge", [this](Scene& s) { BuildGameScene(s); });
    engine->scenes.Register("Credits", empty);
}

void CoreFixture::Open(const std::string& scene) {
    RegisterBuild();
    engine->LoadSceneNow(scene);
    Frames(1);
}

void CoreFixture::BuildGameScene(Scene&) {
    auto* gc = GameObject::Create("GameController")->AddComponent<RunnerGameController>();
    // The fields are filled after AddComponent has returned, so start-up code that needs them has
    // to run later, as in the frame that Open runs.
    gc->Upgrades = upgrades;
    gc->sessionCurrency = session;
    gc->gemSessionCurrency = gemSession;
    gc->totalCurrency = total;
    gc->GemTotalCurrency = gemTotal;
    gc->passLevel = passLevel;
    gc->moneyCollectSelection = selection;
    gc->instagramAccount = account;

    auto* manager = GameObject::Create("Panels")->AddComponent<PanelManager>();
    auto* play = GameObject::Create("GamePlayPanel")->AddComponent<ProbeGamePlayPanel>();
    auto* done = GameObject::Create("LevelCompletedPanel")->AddComponent<LevelCompletedPanel>();
    auto* over = GameObject::Create("GameOverPanel")->AddComponent<GameOverPanel>();
    manager->_panels = {play, done, over};
    // Without a starting panel no gameplay is on screen, and the controller then ignores a
    // completed level.
    if (startOnGamePlay) manager->_startingPanel = play;
}

}  // namespace suds::test
