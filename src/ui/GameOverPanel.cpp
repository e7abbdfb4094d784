// GameOverPanel: the lost-level screen with its restart and settings buttons.
#include "ui/GameOverPanel.h"

#include <string>

#include "core/Data.h"
#include "core/NumberText.h"
#include "ui/PanelManager.h"
#include "ui/SettingsPanel.h"

namespace suds {

// Shows the lost-level screen and passes its button presses on as events. Initialize wires the
// buttons; each Show raises the shown event first and then refreshes the currency and level
// blocks. Restarting is left to the subscribers of the restart event, while the settings button
// opens its panel itself before raising its own.
void GameOverPanel::Initialize() {
    if (tapToRestartButton)
        tapToRestartButton->onClick.AddListener(this, &GameOverPanel::TapToRestartButtonClicked);
    if (settingsButton) settingsButton->onClick.AddListener(this, &GameOverPanel::SettingButtonClicked);
}

void GameOverPanel::Show() {
    Panel::Show();
    onGameOverPanelShown.Raise();
    AdjustCollectable();
    AdjustLevelText();
}

void GameOverPanel::Hide() {
    Panel::Hide();
    onGameOverPanelHide.Raise();
}

void GameOverPanel::TapToRestartButtonClicked() {
    OnRestartButtonPressed.Raise();
}

void GameOverPanel::SettingButtonClicked() {
    PanelManager::ShowPanel<SettingsPanel>(true, true);
    onSettingsButtonPressed.Raise();
}

void GameOverPanel::AdjustCollectable() {
    // Set in both directions, so a container left active in the scene is hidden when its flag is
    // off.
    if (collectable) collectable->SetActive(activateCollectable);
    if (activateCollectable) SetCollectableText();
}

void GameOverPanel::SetCollectableText() {
    // The plain decimal form, not the shortened one of the other panels.
    if (collectableText)
        collectableText->text = NumberText::Format(GetPrefs().GetFloat(Data::TotalCurrency, 0));
}

void GameOverPanel::AdjustLevelText() {
    if (level) level->SetActive(activateShowLevelText);
    if (activateShowLevelText && levelText) levelText->text = "Level " + std::to_string(Data::GetLevel());
}

}  // namespace suds
