// GameOverPanel: the panel of a lost level, with its restart button.
#pragma once

#include "core/GameEvents.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "ui/Panel.h"

namespace suds {

// Holds what a lost-level screen needs: two text containers, each switched by its own flag, two
// buttons, and static events that carry no sender, so a listener cannot tell which panel raised
// them.
class GameOverPanel : public ComponentT<GameOverPanel, Panel> {
public:
    Ref<GameObject> level;  // container of levelText
    Ref<TextLabel> levelText;
    Ref<Button> tapToRestartButton;
    Ref<Button> settingsButton;
    Ref<GameObject> collectable;  // container of collectableText
    Ref<TextLabel> collectableText;
    bool activateCollectable = false;
    bool activateShowLevelText = false;

    static inline Event<> onGameOverPanelShown;
    static inline Event<> onGameOverPanelHide;
    // A reference, not a separate event: subscribing or raising here acts directly on
    // GameEvents::GameOverRestartButtonPressed.
    static inline Event<>& OnRestartButtonPressed = GameEvents::GameOverRestartButtonPressed;
    static inline Event<> onSettingsButtonPressed;

    void Initialize() override;
    void Show() override;
    void Hide() override;

    void TapToRestartButtonClicked();
    void SettingButtonClicked();
    void AdjustCollectable();
    void SetCollectableText();
    void AdjustLevelText();
};

}  // namespace suds
