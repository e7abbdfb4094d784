// StartPanel: the title screen of a level; a touch going down on its start area begins the level.
#pragma once

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/TextLabel.h"
#include "ui/ModePickerPanel.h"
#include "ui/Panel.h"

namespace suds {

class StartPanel : public ComponentT<StartPanel, Panel> {
public:
    Ref<GameObject> level;
    Ref<TextLabel> levelText;
    // The start area: the level begins on the press, not on a completed click, so a finger that
    // slides off before lifting still starts it.
    Ref<EventTrigger> startGameButton;
    Ref<Button> settingsButton;
    Ref<GameObject> collectable;
    Ref<TextLabel> collectableText;
    Ref<TextLabel> coinCollectableText;
    Ref<Button> developerPage;
    Ref<GameObject> variableManager;
    // The further modes: the button opens the picker card over the panel.
    Ref<Button> modesButton;
    Ref<ModePickerPanel> modePicker;
    bool activateCollectable = false;
    bool activateSettingButton = false;
    bool activateShowLevelText = false;
    bool activateDeveloperPage = false;

    // After the panel's object is activated, before its contents are adjusted.
    static inline Event<> OnStartPanelShown;
    static inline Event<> OnStartPanelHide;
    // After the gameplay panel is shown and the level-started event is sent.
    static inline Event<> OnLevelStarted;
    static inline Event<> OnSettingsButtonPressed;

    void Initialize() override;
    void OnDestroy() override;
    void Show() override;
    void Hide() override;

    void StartGameButtonClicked();
    void SettingButtonClicked();
    void ActivateDeveloperPage();
    void ModesButtonClicked();
    // Rewrites both currency texts; runs on every change of the totals, also while hidden.
    void SetCollectableText();
    void AdjustCollectable();
    void AdjustSettingButton();
    void AdjustLevelText();
    void AdjustDeveloperPage();

private:
    bool subscribed_ = false;
};

}  // namespace suds
