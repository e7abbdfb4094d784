// PanelsFixture: the scene builder of the hand-built panel set.
#include "PanelsFixture.h"

#include "core/AudioController.h"
#include "core/RunnerGameController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "ui/CutRateUpgradeController.h"
#include "ui/KnifeLevelIncrementalController.h"

namespace suds::test {

// Builds the panel scene in code, so that tests can drive real panels by tapping screen pixels.
// Build stores the starting money, loads the scene through BuildScene and runs one frame; options
// must be set before it, and the panel pointers are usable only after it. BuildScene creates the
// optional controller first, then the canvas with its panels, and last the manager that receives
// them. The free Make functions place the elements: a new rect is anchored at its parent's centre,
// so positions are offsets from there.
RectTransform* MakeRect(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(pos);
    return rt;
}

RectTransform* MakeFullRect(const std::string& name, Transform* parent) {
    auto* rt = GameObject::Create(name, parent)->AddComponent<RectTransform>();
    rt->StretchToParent();
    return rt;
}

// Turns a screen pixel into an offset from the centre of a 540 by 960 screen: kPauseButton (470,
// 880) becomes (200, 400). This holds only under a parent centred on the screen, such as a chain
// of MakeFullRect panels; elsewhere the button would miss its pixel.
Button* MakeButton(const std::string& name, Transform* parent, Vec2 screenPixel, Vec2 size) {
    RectTransform* rt = MakeRect(name, parent, screenPixel - Vec2(270, 480), size);
    rt->gameObject()->AddComponent<Image>();
    return rt->gameObject()->AddComponent<Button>();
}

TextLabel* MakeLabel(const std::string& name, Transform* parent) {
    return MakeRect(name, parent, {0, 0}, {100, 40})->gameObject()->AddComponent<TextLabel>();
}

std::shared_ptr<UpgradeVariable> PanelsFixture::MakeUpgrade(const std::string& name, float initialPrice,
                                                            float increasePerLevel, float increaseOfIncrease,
                                                            int maxLevel) {
    auto u = std::make_shared<UpgradeVariable>(name);
    u->UpgradeName = name;
    u->InitialPrice = initialPrice;
    u->increasePerLevel = increasePerLevel;
    u->increaseOfIncrease = increaseOfIncrease;
    u->UpgradeMaxLevel = maxLevel;
    u->InitialValue = 1;
    u->valueIncreasePerLevel = 0.5f;
    return u;
}

void PanelsFixture::Build() {
    // Set before the load, because BuildScene hands this same object to the game controller.
    total_->Value = startMoney;
    LoadScene("Panels", [this](Scene&) { BuildScene(); });
    Frames(1);
}

void PanelsFixture::SetMoney(float money) {
    // Stored before the event is raised, because listeners read the new total from the store; the
    // other way round they would show the old one. total_ is not touched here.
    prefs().SetFloat("TotalCurrency", money);
    GameController::OnTotalMoneyChanged.Raise();
}

void PanelsFixture::BuildScene() {
    if (withController) {
        auto* gc = GameObject::Create("GameController")->AddComponent<RunnerGameController>();
        // The button controllers get these same upgrade objects, so both sides work on one shared
        // state per upgrade.
        for (auto& b : buttons) gc->Upgrades.push_back(b.upgrade);
        gc->totalCurrency = total_;
        gc->incrementalSound = incrementalSound;
        GameObject::Create("AudioController")->AddComponent<AudioController>();
    }

    auto* canvasObj = GameObject::Create("Canvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    // MakeButton's arithmetic needs a factor of 1. With a factor of 2 the pause button's offset
    // (200, 400) would put it at pixel (670, 1280), off the screen.
    canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
    canvas->constantScaleFactor = 1;
    canvasObj->AddComponent<RectTransform>();
    Transform* root = canvasObj->transform();

    BuildStartPanel(root);

    RectTransform* playRect = MakeFullRect("GamePlayPanel", root);
    gamePlay = playRect->gameObject()->AddComponent<GamePlayPanel>();
    gamePlay->pauseButton = MakeButton("Pause", playRect->transform(), kPauseButton);
    gamePlay->showPauseButton = true;

    auto* over = MakeFullRect("GameOverPanel", root)->gameObject()->AddComponent<GameOverPanel>();
    auto* won = MakeFullRect("LevelCompletedPanel", root)->gameObject()->AddComponent<LevelCompletedPanel>();

    RectTransform* pauseRect = MakeFullRect("PausePanel", root);
    pause = pauseRect->gameObject()->AddComponent<PausePanel>();
    pause->tapToContinue = MakeButton("Continue", pauseRect->transform(), kContinue);
    pause->settingsButton = MakeButton("Settings", pauseRect->transform(), kPauseSettings);

    RectTransform* settingsRect = MakeFullRect("SettingsPanel", root);
    settings = settingsRect->gameObject()->AddComponent<SettingsPanel>();
    settings->soundButton = MakeButton("Sound", settingsRect->transform(), kSound);
    settings->vibrationButton = MakeButton("Vibration", settingsRect->transform(), kVibration);
    settings->closeButton = MakeButton("Close", settingsRect->transform(), kClose);
    settings->soundOnImage = "sound_on";
    settings->soundOffImage = "sound_off";
    settings->vibrationOnImage = "vibration_on";
    settings->vibrationOffImage = "vibration_off";

    BuildUpgradePanel(root);

    // Created after the other panels, so the hand lies on top of whichever of them is showing.
    RectTransform* recordingRect = MakeFullRect("RecordingPanel", root);
    recording = recordingRect->gameObject()->AddComponent<RecordingPanel>();
    RectTransform* handRect = MakeRect("Hand", recordingRect->transform(), {0, 0}, {80, 80});
    hand = handRect->gameObject();
    auto* handImage = hand->AddComponent<Image>();
    handImage->raycastTarget = false;  // the hand must never take the touch it shows
    handImage->pictureId = "hand";
    recording->imageObject = hand;
    recording->handImage = "hand";
    recording->tapHandImage = "hand_tap";
    recording->showHandAlways = showHandAlways;
    recording->recordingPanelShownPanels = recordingFlags;

    auto* manager = GameObject::Create("PanelManager")->AddComponent<PanelManager>();
    // Filled once the panels exist and before Build runs the first frame, in which the panels
    // start up. A new panel has to be added to this list as well as to the canvas.
    manager->_panels = {start, gamePlay, over, won, pause, settings, upgradePanel, recording};
    manager->_startingPanel = start;
}

void PanelsFixture::BuildStartPanel(Transform* canvas) {
    RectTransform* rect = MakeFullRect("StartPanel", canvas);
    Transform* t = rect->transform();
    start = rect->gameObject()->AddComponent<StartPanel>();
    RectTransform* area = MakeFullRect("StartArea", t);
    // The Image gives the trigger a surface to be hit on. The EventTrigger reacts to the press
    // itself, where a Button would wait for the release.
    area->gameObject()->AddComponent<Image>();
    start->startGameButton = area->gameObject()->AddComponent<EventTrigger>();
    // After the start area, so it lies on top of it and takes its own presses.
    start->settingsButton = MakeButton("Settings", t, kStartSettings);
    start->developerPage = MakeButton("Developer", t, kDeveloper);
    // Level and money labels sit in containers of their own, because Show switches the container
    // on or off and not the label.
    start->level = MakeRect("Level", t, {0, 300}, {200, 60})->gameObject();
    start->levelText = MakeLabel("LevelText", start->level->transform());
    start->collectable = MakeRect("Collectable", t, {0, 400}, {200, 60})->gameObject();
    start->collectableText = MakeLabel("Money", start->collectable->transform());
    start->coinCollectableText = MakeLabel("Gems", start->collectable->transform());
    variableManager = GameObject::Create("VariableManager", t);
    // Starts hidden, so that a test can tell that the developer button opened it.
    variableManager->SetActive(false);
    start->variableManager = variableManager;
    // Tests tap kStartSettings right after Build, so the button has to be on from the first Show.
    // The developer page gets no such default here; its test switches it on and calls Show again.
    start->activateSettingButton = true;
}

void PanelsFixture::BuildUpgradePanel(Transform* canvas) {
    RectTransform* rect = MakeFullRect("UpgradePanel", canvas);
    upgradePanel = rect->gameObject()->AddComponent<UpgradePanel>();
    upgradePanel->enabledColor = enabled;
    upgradePanel->disabledColor = disabled;
    upgradePanel->upgradePanelShownPanels = upgradePanelFlags;
    Transform* holder = MakeFullRect("Buttons", rect->transform())->transform();
    // Not an upgrade button: the panel must skip it.
    MakeRect("Title", holder, {0, 0}, {10, 10});
    // Build can run more than once in a test. Clearing keeps upgradeButtons[i] matched to
    // buttons[i] and drops the pointers of the previous scene.
    upgradeButtons.clear();
    // Centres are 180 apart and buttons 160 wide, which leaves gaps of 20. Button 2 is centred at
    // x = 450 and ends at 530; a button 3 would be centred at 630, beyond the 540 pixel screen, so
    // three is the most a test can tap.
    for (size_t i = 0; i < buttons.size(); ++i) {
        Button* b = MakeButton(buttons[i].upgrade->UpgradeName, holder, UpgradeButtonAt(static_cast<int>(i)),
                               {160, 120});
        GameObject* obj = b->gameObject();
        UpgradeButtonController* c = nullptr;
        // A new Kind needs its own case: c would otherwise stay null, and the lines below write
        // through it.
        switch (buttons[i].kind) {
            case Kind::Plain:
                c = obj->AddComponent<UpgradeButtonController>();
                break;
            case Kind::CutRate:
                c = obj->AddComponent<CutRateUpgradeController>();
                break;
            case Kind::KnifeLevel:
                c = obj->AddComponent<KnifeLevelIncrementalController>();
                break;
        }
        c->upgradeVar = buttons[i].upgrade;
        c->upgradeButtonShownPanels = buttons[i].flags;
        c->buttonNameLabel = MakeLabel("Name", obj->transform());
        c->buttonLevelText = MakeLabel("Level", obj->transform());
        c->buttonPriceText = MakeLabel("Price", obj->transform());
        auto* icon =
            MakeRect("Icon", obj->transform(), {0, 0}, {40, 40})->gameObject()->AddComponent<Image>();
        // The icon covers the button's centre, which is where tests tap, so it must let the touch
        // through to the button's own Image.
        icon->raycastTarget = false;
        c->buttonIcon = icon;
        upgradeButtons.push_back(c);
    }
}

}  // namespace suds::test
