// LevelCompletedPanel: the panel of a won level, with its next button.
#pragma once

#include <string>
#include <vector>

#include "engine/Routine.h"
#include "core/GameEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "ui/Panel.h"

namespace suds {

class LevelCompletedPanel : public ComponentT<LevelCompletedPanel, Panel> {
public:
    Ref<GameObject> level;  // container of levelText
    Ref<TextLabel> levelText;
    Ref<Button> nextLevelButton;
    Ref<Button> settingsButton;
    // Child 0 carries the fill image, and its child 0 the percent label.
    Ref<GameObject> progressSlider;
    // Picture ids of the unlockable items, in unlock order.
    std::vector<std::string> progressSliderImages;
    bool openLevelEndProgressSlider = false;
    Ref<GameObject> collectable;  // container of collectableText
    Ref<TextLabel> collectableText;
    bool activateCollectable = false;
    bool activateSettingButton = false;
    bool activateShowLevelText = false;
    // What the level earned: its gems, the dishes it cleaned and what they pay in the fridge.
    Ref<TextLabel> earnedText;
    // Money a placed dish pays in the fridge, by dish kind (plate, glass_1 .. glass_4), before income.
    std::vector<float> dishMoney;

    static inline Event<> OnLevelCompletedPanelShown;
    static inline Event<> OnLevelCompletedPanelHide;
    static inline Event<>& OnNextLevelButtonPressed = GameEvents::NextLevelButtonPressed;
    static inline Event<> OnSettingsButtonPressed;

    void Initialize() override;
    void Show() override;
    void Hide() override;

    void NextLevelButtonPressed();
    void SettingsButtonClicked();
    // Sets the unlock bar up for the stored level (every `perLevel` levels unlock one item) and
    // starts its fill.
    void FillProgressSlider(float perLevel);
    void AdjustCollectable();
    void AdjustLevelText();
    void AdjustSettingButton();
    void AdjustEarnedText();
    // The text of AdjustEarnedText for these figures.
    static std::string EarnedText(float gems, int dishes, float money);
    void Update() override;

private:
    float gemsAtSceneStart_ = 0;
    Routine FillImage(float targetFill);
};

}  // namespace suds
