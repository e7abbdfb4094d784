// UpgradeButtonController: availability, the price of the next level and the purchase.
#include "ui/UpgradeButtonController.h"

#include "core/AudioCues.h"
#include "core/Data.h"
#include "core/GameController.h"
#include "core/NumberText.h"
#include "core/RunnerGameController.h"
#include "core/Wombix.h"
#include "core/WombixExtensions.h"
#include "engine/tween/Tweens.h"
#include "ui/UpgradePanel.h"

namespace suds {

namespace {
void SetLabel(const Ref<TextLabel>& label, const std::string& text, const Color& color) {
    if (TextLabel* l = label.Get()) {
        l->text = text;
        l->color = color;
    }
}

void SetLabelColor(const Ref<TextLabel>& label, const Color& color) {
    if (TextLabel* l = label.Get()) l->color = color;
}

template <class T>
void SetObjectActive(const Ref<T>& part, bool active) {
    if (T* p = part.Get()) p->gameObject()->SetActive(active);
}
}  // namespace

void UpgradeButtonController::Awake() {
    button = GetComponent<Button>();
    if (!button) {
        LogError("UpgradeButtonController: " + name() + " has no Button; it cannot be bought");
        return;
    }
    // A run-time listener, not a bound one: a copy of this button wires its own in its Awake, and
    // a bound listener would be copied along and buy twice. What the purchase's listeners store
    // (the knife, soap and dispenser levels a knife upgrade brings) is saved with the payment.
    button->onClick.AddListener(
        [this] {
            PrefsStore::Batch purchase(GetPrefs());
            Upgrade();
        },
        this);
}

void UpgradeButtonController::OnEnable() {
    currentUpgradePrice = 0;
    // Through the member pointer, so the most derived availability check runs.
    GameController::OnTotalMoneyChanged.Add(this, &UpgradeButtonController::CheckAvailability);
    if (UpgradePanel* panel = GetComponentInParent<UpgradePanel>()) {
        enabledColor = panel->enabledColor;
        disabledColor = panel->disabledColor;
    }
    CheckAvailability();
    SetButtonName();
}

void UpgradeButtonController::OnDisable() {
    GameController::OnTotalMoneyChanged.Remove(this, &UpgradeButtonController::CheckAvailability);
}

void UpgradeButtonController::SetButtonName() {
    if (!upgradeVar) return;
    if (TextLabel* l = buttonNameLabel.Get())
        l->text = buttonTitle.empty() ? upgradeVar->UpgradeName : buttonTitle;
}

int UpgradeButtonController::StoredLevel() const {
    int level = GetPrefs().GetInt(upgradeVar->UpgradeName + Data::Level, 1);
    // Saved data is untrusted; a level outside what play can reach reads as the reader's default.
    // Above the ceiling the price walk would take seconds per check, and the purchase's level + 1
    // could overflow.
    if (level < 1) {
        LogWarning("UpgradeButtonController: stored level " + std::to_string(level) + " of " +
                   upgradeVar->UpgradeName + " is below 1; reading it as 1");
        return 1;
    }
    if (level > kHighestStoredLevel) {
        LogWarning("UpgradeButtonController: stored level " + std::to_string(level) + " of " +
                   upgradeVar->UpgradeName + " is above " + std::to_string(kHighestStoredLevel) +
                   "; reading it as 1");
        return 1;
    }
    return level;
}

float UpgradeButtonController::CalculateCurrentPrice(int currentUpgradeLevel) const {
    if (!upgradeVar) return 0;
    const UpgradeVariable& u = *upgradeVar;
    // Level by level in float, so prices match the designer's spreadsheet to the last digit. The
    // walk counts steps (level L adds step L - 2), which cannot overflow whatever level it is given.
    float price = u.InitialPrice;
    if (currentUpgradeLevel < 2) return price;
    const int steps = currentUpgradeLevel - 1;
    for (int step = 0; step < steps; ++step)
        price += u.increasePerLevel + u.increaseOfIncrease * static_cast<float>(step);
    return price;
}

float UpgradeButtonController::PriceOfLevel(int level) const {
    const std::vector<float>& listed = upgradeVar->upgradePrices;
    const size_t index = static_cast<size_t>(level - 1);
    // Beyond the list the formula starts again from the initial price, not from the last listed one.
    return index < listed.size() ? listed[index] : CalculateCurrentPrice(level);
}

void UpgradeButtonController::CheckAvailability() {
    if (!upgradeVar) {
        LogError("UpgradeButtonController: " + name() + " has no upgradeVar; it stays disabled");
        if (Button* b = button.Get()) b->interactable = false;
        return;
    }
    const float money = GetPrefs().GetFloat(Data::TotalCurrency, 0);
    const int level = StoredLevel();
    if (upgradeVar->UpgradeMaxLevel != -1 && level > upgradeVar->UpgradeMaxLevel) {
        MaxButton();
        return;
    }
    currentUpgradePrice = PriceOfLevel(level);
    if (money >= currentUpgradePrice) {
        EnableButton();
    } else {
        DisableButton();
    }
}

void UpgradeButtonController::ShowLevelAndPrice(bool interactable, const Color& color) {
    if (Button* b = button.Get()) b->interactable = interactable;
    const int level = upgradeVar ? StoredLevel() : 1;
    SetLabel(buttonLevelText, kLevelPrefix + std::to_string(level), color);
    SetLabel(buttonPriceText, NumberText::Format(currentUpgradePrice), color);
    SetLabelColor(buttonNameLabel, color);
    if (Image* icon = buttonIcon.Get()) icon->color = color;
}

void UpgradeButtonController::EnableButton() {
    ShowLevelAndPrice(true, enabledColor);
}

void UpgradeButtonController::DisableButton() {
    ShowLevelAndPrice(false, disabledColor);
}

void UpgradeButtonController::MaxButton() {
    if (Button* b = button.Get()) b->interactable = false;
    SetLabel(buttonLevelText, kMaxText, disabledColor);
    SetObjectActive(buttonLevelText, true);
    SetObjectActive(buttonPriceText, false);
    SetObjectActive(buttonIcon, false);
    SetLabelColor(buttonNameLabel, disabledColor);
}

bool UpgradeButtonController::CanPurchase() const {
    if (!upgradeVar) {
        LogError("UpgradeButtonController: " + name() + " has no upgradeVar; nothing is bought");
        return false;
    }
    if (!GameController::instance) {
        // Without the controller the price could not be taken; the upgrade must not come free.
        LogError("UpgradeButtonController: no game controller in this scene; " + upgradeVar->UpgradeName +
                 " is not bought");
        return false;
    }
    return true;
}

void UpgradeButtonController::Upgrade() {
    if (!CanPurchase()) return;
    GameController* controller = GameController::instance.Get();
    const std::string levelKey = upgradeVar->UpgradeName + Data::Level;
    const std::string amountKey = upgradeVar->UpgradeName + Data::Amount;
    PrefsStore& prefs = GetPrefs();
    {
        // The money and the level it buys become durable together or not at all.
        PrefsStore::Batch purchase(prefs);
        controller->SetMoneyCollectable(-currentUpgradePrice);
        prefs.SetInt(levelKey, StoredLevel() + 1);
        prefs.SetFloat(amountKey, prefs.GetFloat(amountKey, 1) + upgradeVar->valueIncreasePerLevel);
        prefs.Save();
    }
    CheckAvailability();
    if (RunnerGameController* runner = RunnerGameController::instance.Get()) {
        WombixExtensions::WX_PlaySound(runner->incrementalSound);
    } else {
        AudioCues::Play(AudioCue::Purchase);  // the other modes' controllers carry no purchase sound
    }
    WombixSDK::Wombix::VibrateSoft();
}

void UpgradeButtonController::OnPointerDown(const PointerEventData&) {
    Button* b = button.Get();
    pressRefused_ = b && !b->interactable;
}

void UpgradeButtonController::OnPointerClick(const PointerEventData&) {
    Button* b = button.Get();
    const bool refused = pressRefused_;
    pressRefused_ = false;
    if (!refused || !b || b->interactable || !b->isActiveAndEnabled() || !upgradeVar) return;
    if (upgradeVar->UpgradeMaxLevel != -1 && StoredLevel() > upgradeVar->UpgradeMaxLevel) return;
    // A tap during the shake starts it again from the rest position, never from a shaken one.
    Tweens::Kill(static_cast<const Object*>(this), true);
    // On the real clock: the panels beside which the buttons show may have stopped the game's time.
    Tweens::PunchPosition(transform(), Vec3(18, 0, 0), kRefusedShakeSeconds, 8, 0.6f)
        .SetTarget(static_cast<const Object*>(this))
        .SetUpdate(true);
    AudioCues::Play(AudioCue::Refused);
}

}  // namespace suds
