// PanelsFixture: a hand-built scene with every main panel and overlay on a one-pixel-per-unit canvas.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/AudioEvent.h"
#include "core/FloatVariable.h"
#include "core/GameController.h"
#include "core/UpgradeVariable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"
#include "platform/Services.h"
#include "testkit/SceneFixture.h"
#include "ui/GameOverPanel.h"
#include "ui/GamePlayPanel.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/PanelManager.h"
#include "ui/PausePanel.h"
#include "ui/RecordingPanel.h"
#include "ui/SettingsPanel.h"
#include "ui/StartPanel.h"
#include "ui/UpgradeButtonController.h"
#include "ui/UpgradePanel.h"

namespace suds::test {

// Counts how often a purchase asked for its sound.
class CountingSound : public AudioEvent {
public:
    void Play(AudioSource*, Component*) override { ++plays; }
    int plays = 0;
};

// A runner game controller takes the purchases and a sound pool plays them; Build reads the options.
class PanelsFixture : public SceneFixture {
protected:
    enum class Kind { Plain, CutRate, KnifeLevel };
    struct ButtonSpec {
        std::shared_ptr<UpgradeVariable> upgrade;
        Panel::SidePanels flags;
        Kind kind = Kind::Plain;
    };

    // Screen pixels of the elements (origin bottom left).
    static constexpr Vec2 kCentre{270, 480};
    static constexpr Vec2 kStartArea{270, 300};
    static constexpr Vec2 kStartSettings{70, 880};
    static constexpr Vec2 kDeveloper{470, 700};
    static constexpr Vec2 kPauseButton{470, 880};
    static constexpr Vec2 kContinue{270, 280};
    static constexpr Vec2 kPauseSettings{270, 680};
    static constexpr Vec2 kSound{120, 480};
    static constexpr Vec2 kVibration{420, 480};
    static constexpr Vec2 kClose{270, 180};
    // Upgrade button i sits at kUpgradeRow + (180 × i, 0).
    static constexpr Vec2 kUpgradeRow{90, 80};
    static Vec2 UpgradeButtonAt(int i) { return kUpgradeRow + Vec2(180.f * static_cast<float>(i), 0); }

    static std::shared_ptr<UpgradeVariable> MakeUpgrade(const std::string& name, float initialPrice,
                                                        float increasePerLevel, float increaseOfIncrease,
                                                        int maxLevel = -1);

    // Loads the scene from the options below and runs its first frame (the panel start-up).
    void Build();

    // Writes the stored money total and tells the listeners, as a purchase or a collect would.
    void SetMoney(float money);
    float Money() { return prefs().GetFloat("TotalCurrency", 0); }

    // Options, read by Build.
    float startMoney = 0;
    bool withController = true;
    std::vector<ButtonSpec> buttons;
    Panel::SidePanels upgradePanelFlags = Panel::startPanel | Panel::gamePlayPanel;
    Panel::SidePanels recordingFlags = static_cast<Panel::SidePanels>(0);
    bool showHandAlways = false;

    platform::RecordingServicesScope services;
    std::shared_ptr<CountingSound> incrementalSound = std::make_shared<CountingSound>();
    const Color enabled{0, 1, 0, 1};
    const Color disabled{1, 0, 0, 1};

    StartPanel* start = nullptr;
    GamePlayPanel* gamePlay = nullptr;
    PausePanel* pause = nullptr;
    SettingsPanel* settings = nullptr;
    UpgradePanel* upgradePanel = nullptr;
    RecordingPanel* recording = nullptr;
    GameObject* variableManager = nullptr;
    GameObject* hand = nullptr;
    std::vector<UpgradeButtonController*> upgradeButtons;

private:
    void BuildScene();
    void BuildStartPanel(Transform* canvas);
    void BuildUpgradePanel(Transform* canvas);
    std::shared_ptr<FloatVariable> total_ = std::make_shared<FloatVariable>("totalCurrency");
};

// Element helpers, in canvas units from the parent's centre (one unit is one pixel here).
RectTransform* MakeRect(const std::string& name, Transform* parent, Vec2 pos, Vec2 size);
RectTransform* MakeFullRect(const std::string& name, Transform* parent);
Button* MakeButton(const std::string& name, Transform* parent, Vec2 screenPixel, Vec2 size = {120, 80});
TextLabel* MakeLabel(const std::string& name, Transform* parent);

}  // namespace suds::test
