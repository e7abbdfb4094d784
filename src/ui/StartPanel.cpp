// StartPanel: wiring, the start on the press, and the optional parts of the title screen.
#include "ui/StartPanel.h"

#include <string>

#include "core/AudioCues.h"
#include "core/Data.h"
#include "core/EventController.h"
#include "core/GameController.h"
#include "core/WombixExtensions.h"
#include "ui/GamePlayPanel.h"
#include "ui/PanelManager.h"
#include "ui/SettingsPanel.h"

namespace suds {

namespace {
// An unset reference is skipped without a log, so a scene may leave out any optional part.
void SetActive(const Ref<GameObject>& obj, bool active) {
    if (GameObject* o = obj.Get()) o->SetActive(active);
}

// A button is a component, so the object that carries it is switched, which hides its picture and
// children along with it.
void SetActive(const Ref<Button>& button, bool active) {
    if (Button* b = button.Get()) b->gameObject()->SetActive(active);
}

void SetText(const Ref<TextLabel>& label, const std::string& text) {
    if (TextLabel* l = label.Get()) l->text = text;
}
}  // namespace

// Only the start area logs an error when unset, since the level is begun from it; the other
// buttons are optional and are passed over quietly.
void StartPanel::Initialize() {
    GameController::OnTotalMoneyChanged.Add(this, &StartPanel::SetCollectableText);
    subscribed_ = true;
    if (EventTrigger* trigger = startGameButton.Get()) {
        trigger->Add(
            EventTriggerType::PointerDown, [this](const PointerEventData&) { StartGameButtonClicked(); },
            this);
    } else {
        LogError("StartPanel: startGameButton is not set; a touch cannot start the level");
    }
    if (Button* b = settingsButton.Get()) b->onClick.AddListener([this] { SettingButtonClicked(); }, this);
    if (Button* b = developerPage.Get()) b->onClick.AddListener([this] { ActivateDeveloperPage(); }, this);
    if (Button* b = modesButton.Get()) b->onClick.AddListener([this] { ModesButtonClicked(); }, this);
    // The picker is set up here, ahead of the first ModesButtonClicked that shows it.
    if (ModePickerPanel* picker = modePicker.Get()) picker->Initialize();
}

void StartPanel::OnDestroy() {
    // The event is static and outlives the panel, so a handler left on it would be called on a
    // destroyed object. The flag limits the removal to a panel whose Initialize ran.
    if (subscribed_) GameController::OnTotalMoneyChanged.Remove(this, &StartPanel::SetCollectableText);
    subscribed_ = false;
}

void StartPanel::Show() {
    Panel::Show();
    // Listeners run inside this call, so they still find the texts and switched parts as the
    // previous showing left them.
    OnStartPanelShown.Raise();
    AdjustCollectable();
    AdjustSettingButton();
    AdjustLevelText();
    AdjustDeveloperPage();
}

void StartPanel::Hide() {
    Panel::Hide();
    OnStartPanelHide.Raise();
}

void StartPanel::StartGameButtonClicked() {
    AudioCues::Play(AudioCue::Tap);
    PanelManager::ShowPanel<GamePlayPanel>(false, true);
    // Read at the moment of the touch: the level the player is about to play.
    EventController::SendLevelStartedEvent(Data::GetLevel());
    OnLevelStarted.Raise();
}

void StartPanel::SettingButtonClicked() {
    PanelManager::ShowPanel<SettingsPanel>(true, true);
    OnSettingsButtonPressed.Raise();
}

void StartPanel::ActivateDeveloperPage() {
    if (!variableManager) {
        LogWarning("StartPanel: variableManager is not set; the developer page cannot open");
        return;
    }
    variableManager->SetActive(true);
}

void StartPanel::ModesButtonClicked() {
    if (ModePickerPanel* picker = modePicker.Get()) {
        picker->Show();
    } else {
        LogWarning("StartPanel: modePicker is not set; the modes cannot be shown");
    }
}

// The names cross over: collectableText shows TotalCurrency, while coinCollectableText shows
// GemTotalCurrency. A total that was never stored reads as 0.
void StartPanel::SetCollectableText() {
    PrefsStore& prefs = GetPrefs();
    SetText(collectableText,
            WombixExtensions::WX_ConvertNumberToString(prefs.GetFloat(Data::TotalCurrency, 0)));
    SetText(coinCollectableText,
            WombixExtensions::WX_ConvertNumberToString(prefs.GetFloat(Data::GemTotalCurrency, 0)));
}

void StartPanel::AdjustCollectable() {
    SetActive(collectable, activateCollectable);
    // With the display switched off the texts are not refreshed here, though the money event still
    // rewrites them.
    if (activateCollectable) SetCollectableText();
}

void StartPanel::AdjustSettingButton() {
    SetActive(settingsButton, activateSettingButton);
}

void StartPanel::AdjustLevelText() {
    SetActive(level, activateShowLevelText);
    // A stored level of 3 gives "Level 3", the same number StartGameButtonClicked reports.
    if (activateShowLevelText) SetText(levelText, "Level " + std::to_string(Data::GetLevel()));
}

void StartPanel::AdjustDeveloperPage() {
    // This switches only the button; a developer page that is already open stays open.
    SetActive(developerPage, activateDeveloperPage);
}

}  // namespace suds
