// CleaningFixture: the scene of the cleaning tests.
#include "cleaning/CleaningFixture.h"

#include "core/AudioController.h"
#include "core/Data.h"
#include "ui/PanelManager.h"

namespace suds::test {

::testing::AssertionResult Near(const Vec3& expected, const Vec3& actual, float eps) {
    // Each axis is compared on its own, so this is a box of half-width eps and not a distance. A
    // NaN in either vector fails the comparison and is reported as a mismatch.
    Vec3 d = glm::abs(expected - actual);
    if (d.x <= eps && d.y <= eps && d.z <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected (" << expected.x << ", " << expected.y << ", " << expected.z << "), got (" << actual.x
           << ", " << actual.y << ", " << actual.z << ")";
}

CleaningFixture::CleaningFixture() {
    // Preferences are set in the constructor so that they are in place before Open loads the scene
    // and its components can read them.
    prefs().SetString(Data::Vibration, Data::Enabled);
    prefs().SetFloat(Data::Version, 1);  // not a first run
}

void CleaningFixture::Open(const std::function<void()>& content) {
    // The scene builder below calls this member and not the parameter, so a later Open that only
    // reloads the scene still runs the content it was given.
    content_ = content;
    // The scene is registered once; further calls load it again by name.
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
        // The sounds belong to the fixture, so their play counts carry on across a reload of the
        // scene.
        gc->cutSoapSound = cutSoap;
        gc->fillingDispenserSound = fillingDispenser;
        gc->upgradeSound = upgrade;
        gc->shootSound = shoot;
        auto* manager = GameObject::Create("Panels")->AddComponent<PanelManager>();
        gamePlay = GameObject::Create("GamePlayPanel")->AddComponent<GamePlayPanel>();
        manager->_panels = {gamePlay.Get()};
        manager->_startingPanel = gamePlay.Get();
        // The test's content comes last, when gamePlay already points to the panel of this load.
        content_();
    });
}

TextLabel* CleaningFixture::MakeLabel(const std::string& name, Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<TextLabel>();
}

LiquidVolume* CleaningFixture::MakeLiquid(const std::string& name, Transform* parent, float level) {
    auto* lv = GameObject::Create(name, parent)->AddComponent<LiquidVolume>();
    lv->level = level;
    return lv;
}

std::string CleaningFixture::TextOf(const GameObject* obj) {
    // A null object and an object without a label give the same marker text, so a comparison fails
    // readably instead of crashing.
    auto* label = obj ? obj->GetComponent<TextLabel>() : nullptr;
    return label ? label->text : std::string("<no label>");
}

}  // namespace suds::test
