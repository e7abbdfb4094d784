// LevelCompletedPanel: the won-level screen, its buttons and the bar towards the next unlockable item.
#include "ui/LevelCompletedPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Data.h"
#include "core/GameController.h"
#include "core/WombixExtensions.h"
#include "engine/ui/Image.h"
#include "ui/PanelManager.h"
#include "ui/SettingsPanel.h"

namespace suds {

namespace {
// Runs the screen of a won level. Show activates the object, sets up or hides the unlock bar,
// raises the shown event and then writes the texts from the stored values. FillProgressSlider
// works out the bar's final state and label at once, and the FillImage routine only animates
// towards it. Initialize has to come first, because it takes the gem baseline that
// AdjustEarnedText subtracts on every update.
constexpr float kFillStep = 0.01f;
// One step per wait moves the bar by about 0.4 of its width per second, so a third of the bar
// takes a little under a second.
constexpr float kFillStepSeconds = 0.025f;
}  // namespace

void LevelCompletedPanel::Initialize() {
    gemsAtSceneStart_ = GetPrefs().GetFloat(Data::GemTotalCurrency, 0);
    if (settingsButton)
        settingsButton->onClick.AddListener(this, &LevelCompletedPanel::SettingsButtonClicked);
    if (nextLevelButton)
        nextLevelButton->onClick.AddListener(this, &LevelCompletedPanel::NextLevelButtonPressed);
}

void LevelCompletedPanel::Show() {
    Panel::Show();
    if (openLevelEndProgressSlider) {
        FillProgressSlider(3);
    } else if (progressSlider) {
        progressSlider->SetActive(false);
    }
    // Raised before the texts are written, so a currency or gem total changed by a listener
    // already shows in them. The unlock bar has been computed by then.
    OnLevelCompletedPanelShown.Raise();
    AdjustCollectable();
    AdjustLevelText();
    AdjustSettingButton();
    AdjustEarnedText();
}

void LevelCompletedPanel::Hide() {
    Panel::Hide();
    OnLevelCompletedPanelHide.Raise();
}

void LevelCompletedPanel::NextLevelButtonPressed() {
    OnNextLevelButtonPressed.Raise();
}

void LevelCompletedPanel::SettingsButtonClicked() {
    // Pushes the current panel to the history and hides it, so ShowLastPanelOnHistory can bring it
    // back.
    PanelManager::ShowPanel<SettingsPanel>(true, true);
    OnSettingsButtonPressed.Raise();
}

void LevelCompletedPanel::FillProgressSlider(float perLevel) {
    if (!progressSlider) {
        LogError("LevelCompletedPanel: progressSlider is not set; no unlock progress is shown");
        return;
    }
    // Written as a negation so that NaN is refused along with zero and negative values; the
    // division below needs a positive count.
    if (!(perLevel > 0)) {
        LogError("LevelCompletedPanel: " + WombixExtensions::ToText(perLevel) +
                 " levels per item cannot fill a bar; the bar is hidden");
        progressSlider->SetActive(false);
        return;
    }
    PrefsStore& prefs = GetPrefs();
    int level = Data::GetLevel();
    int character = prefs.GetInt(Data::CurrentCharacter, 0);
    float remainder = std::fmod(static_cast<float>(level), perLevel);
    // The index moves past the last picture once every item is unlocked, and then there is nothing
    // left to fill towards.
    if (character >= static_cast<int>(progressSliderImages.size())) {
        progressSlider->SetActive(false);
        return;
    }
    // A negative index would turn into a huge one in the size_t cast below.
    if (character < 0) {
        LogError("LevelCompletedPanel: the stored item index " + std::to_string(character) +
                 " is not a picture index; the bar is hidden");
        progressSlider->SetActive(false);
        return;
    }
    Transform* fillObject =
        progressSlider->transform()->childCount() > 0 ? progressSlider->transform()->GetChild(0) : nullptr;
    Image* fill = fillObject ? fillObject->gameObject()->GetComponent<Image>() : nullptr;
    if (!fill) {
        LogError("LevelCompletedPanel: the progress bar has no fill image on its first child");
        return;
    }
    Transform* labelObject = fillObject->childCount() > 0 ? fillObject->GetChild(0) : nullptr;
    TextLabel* percent = labelObject ? labelObject->gameObject()->GetComponent<TextLabel>() : nullptr;

    float step = 1.f / perLevel;
    float target = step * remainder;
    // A remainder of 0 means the level completes an item, so the bar is full rather than empty.
    // With 3 levels per item, level 7 gives 1/3, level 8 gives 2/3 and level 9 gives 0, which
    // becomes 1.
    if (target == 0) target = 1;
    // Starts one level's share short of the target, so the animation shows just what this level
    // added: at level 8 of the example, from 1/3 to 2/3.
    fill->fillAmount = target - step;
    fill->SetPicture(progressSliderImages[static_cast<size_t>(character)]);
    std::string label;
    if (target < 1) {
        // The cast cuts the fraction off, so 2/3 reads "%66".
        label = "%" + std::to_string(static_cast<int>(target * 100));
    } else {
        label = "UNLOCKED";
        // Stored right away, without waiting for the animation. The picture set above stays the
        // item just unlocked; the next call picks the following one.
        prefs.SetInt(Data::CurrentCharacter, character + 1);
    }
    if (percent) percent->text = label;
    StartRoutine(FillImage(target));
}

// Starts from the fill amount already on the image, so FillProgressSlider must set that before
// starting the routine. The last step can pass the target by up to one kFillStep.
Routine LevelCompletedPanel::FillImage(float targetFill) {
    Transform* fillObject = progressSlider ? progressSlider->transform()->GetChild(0) : nullptr;
    Ref<Image> fill(fillObject ? fillObject->gameObject()->GetComponent<Image>() : nullptr);
    if (!fill) co_return;
    float amount = fill->fillAmount;
    while (amount < targetFill) {
        amount += kFillStep;
        // Checked again on each pass, because the image can go away during the wait.
        if (!fill) co_return;
        fill->fillAmount = amount;
        co_await Wait(kFillStepSeconds);
    }
}

void LevelCompletedPanel::AdjustCollectable() {
    if (collectable) collectable->SetActive(activateCollectable);
    if (activateCollectable && collectableText)
        collectableText->text =
            WombixExtensions::WX_ConvertNumberToString(GetPrefs().GetFloat(Data::TotalCurrency, 0), true);
}

void LevelCompletedPanel::AdjustLevelText() {
    if (level) level->SetActive(activateShowLevelText);
    if (activateShowLevelText && levelText) levelText->text = "Level " + std::to_string(Data::GetLevel());
}

void LevelCompletedPanel::AdjustSettingButton() {
    if (settingsButton) settingsButton->gameObject()->SetActive(activateSettingButton);
}

void LevelCompletedPanel::Update() {
    // Gems of the level end still fly to the counter for a moment after the panel shows.
    AdjustEarnedText();
}

void LevelCompletedPanel::AdjustEarnedText() {
    TextLabel* label = earnedText.Get();
    if (!label) return;
    // Only a runner level, whose dishes go to the fridge, says what it earned.
    if (label->gameObject()->activeSelf() != !dishMoney.empty()) label->gameObject()->SetActive(!dishMoney.empty());
    if (dishMoney.empty()) return;
    PrefsStore& prefs = GetPrefs();
    // The dish counts hold what was cleaned since the last fridge visit, which follows every level.
    const int income = GameController::instance ? GameController::instance->income : 0;
    int dishes = 0;
    float money = 0;
    // Kind 0 is the plate; kinds 1 to 4 read the glass keys with suffixes 0 to 3. A kind beyond
    // the end of dishMoney still pays the income: 3 dishes at 10 with income 2 give 36, and at no
    // listed price 6.
    for (int kind = 0; kind < 5; ++kind) {
        const int count = std::max(0, kind == 0 ? prefs.GetInt(Data::PlateCount, 0)
                                                : prefs.GetInt(Data::GlassCount + std::to_string(kind - 1), 0));
        const float each = kind < static_cast<int>(dishMoney.size()) ? dishMoney[static_cast<size_t>(kind)] : 0.f;
        dishes += count;
        money += static_cast<float>(count) * (each + static_cast<float>(income));
    }
    const float gems = prefs.GetFloat(Data::GemTotalCurrency, 0) - gemsAtSceneStart_;
    const std::string text = EarnedText(gems, dishes, money);
    // Runs on every update, so the label is touched only when the text differs.
    if (label->text != text) label->text = text;
}

std::string LevelCompletedPanel::EarnedText(float gems, int dishes, float money) {
    std::string text = "+" + WombixExtensions::WX_ConvertNumberToString(std::max(gems, 0.f), true) + " GEMS";
    text += "\n" + std::to_string(dishes) + (dishes == 1 ? " DISH" : " DISHES") + " CLEANED: +" +
            WombixExtensions::WX_ConvertNumberToString(money, true) + " IN THE FRIDGE";
    return text;
}

}  // namespace suds
