// CoreFixture: a 13-scene build whose runner and fridge scenes carry a game controller and panels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/FloatVariable.h"
#include "core/RunnerGameController.h"
#include "core/UpgradeVariable.h"
#include "platform/Services.h"
#include "testkit/SceneFixture.h"
#include "ui/GameOverPanel.h"
#include "ui/GamePlayPanel.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/PanelManager.h"

namespace suds::test {

// Records what the game controller asks the gameplay panel to show.
class ProbeGamePlayPanel : public ComponentT<ProbeGamePlayPanel, GamePlayPanel> {
public:
    void SlideCollectableImageOnScreen(Transform*, Ref<GameObject>, float time) override {
        ++gemSlides;
        lastTime = time;
    }
    void SlideCollectableMoneyImageOnScreen(Transform*, Ref<GameObject>, float time, int amount) override {
        moneyImages.push_back(amount);
        lastTime = time;
    }
    void StackCollectableOnUI(Ref<GameObject>, float amount, float, bool) override {
        stacked.push_back(amount);
    }

    int gemSlides = 0;
    std::vector<int> moneyImages;
    std::vector<float> stacked;
    float lastTime = 0;
};

class CoreFixture : public SceneFixture {
protected:
    CoreFixture();

    // "Boot", "Level 1" .. "Level 10", "FillTheFridge", "Credits": 13 scenes, so M = 10.
    void RegisterBuild();
    // Registers the build and loads `scene`; its first frame runs the panel start-up.
    void Open(const std::string& scene);
    // Runs the frames a pending scene load needs.
    void Settle() { Frames(2); }

    GameController* controller() const { return GameController::instance.Get(); }
    ProbeGamePlayPanel* gamePlay() const { return PanelManager::GetPanel<ProbeGamePlayPanel>(); }
    std::string active() const { return engine->scenes.ActiveSceneName(); }

    platform::RecordingServicesScope services;
    std::shared_ptr<FloatVariable> session = std::make_shared<FloatVariable>("sessionCurrency");
    std::shared_ptr<FloatVariable> gemSession = std::make_shared<FloatVariable>("gemSessionCurrency");
    std::shared_ptr<FloatVariable> total = std::make_shared<FloatVariable>("totalCurrency");
    std::shared_ptr<FloatVariable> gemTotal = std::make_shared<FloatVariable>("gemTotalCurrency");
    std::vector<std::shared_ptr<UpgradeVariable>> upgrades;
    bool passLevel = true;
    MoneyCollectSelection selection = MoneyCollectSelection::onSceneObject;
    bool startOnGamePlay = true;
    std::string account = "wombix.games";

private:
    void BuildGameScene(Scene& scene);
};

}  // namespace suds::test
