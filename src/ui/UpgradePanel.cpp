// UpgradePanel: following the main panels and choosing which buttons to show beside them.
#include "ui/UpgradePanel.h"

#include "ui/GameOverPanel.h"
#include "ui/GamePlayPanel.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/PanelManager.h"
#include "ui/SidePanelEvents.h"
#include "ui/StartPanel.h"
#include "ui/UpgradeButtonController.h"

namespace suds {

namespace {
// A scene without that panel simply never shows the buttons meant for it.
template <class T>
bool PanelUp() {
    T* panel = PanelManager::GetPanel<T>();
    return panel && panel->gameObject()->activeInHierarchy();
}
}  // namespace

void UpgradePanel::Initialize() {
    // Keeps the set that was subscribed with. upgradePanelShownPanels is public and may be changed
    // later, yet OnDestroy has to unsubscribe from the same panels.
    subscribedPanels_ = upgradePanelShownPanels;
    SidePanelEvents::Subscribe(
        subscribedPanels_, this, [this] { Show(); }, [this] { Hide(); });
    subscribed_ = true;
    // The buttons are collected first because the next two calls walk upgradeButtons; with an
    // empty list they would do nothing.
    GetUpgradeButtons();
    HideUpgradeButtons();
    ShowUpgradeButtons();
}

void UpgradePanel::OnDestroy() {
    if (subscribed_) SidePanelEvents::Unsubscribe(subscribedPanels_, this);
    subscribed_ = false;
}

void UpgradePanel::Show() {
    Panel::Show();
    // ShowUpgradeButtons only ever activates, so without hiding first, a button meant for a panel
    // that has since gone down would stay visible.
    HideUpgradeButtons();
    ShowUpgradeButtons();
}

void UpgradePanel::GetUpgradeButtons() {
    // Clearing makes a second call rebuild the list instead of adding every button twice.
    upgradeButtons.clear();
    Transform* holder = transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
    if (!holder) {
        LogWarning("UpgradePanel: " + name() + " has no child holding the upgrade buttons");
        return;
    }
    // Children without an UpgradeButtonController, such as decoration, stay out of the list and so
    // are never hidden or shown from here.
    for (Transform* child : holder->children())
        if (child->gameObject()->GetComponent<UpgradeButtonController>())
            upgradeButtons.emplace_back(child->gameObject());
}

void UpgradePanel::HideUpgradeButtons() {
    for (auto& b : upgradeButtons)
        if (GameObject* obj = b.Get()) obj->SetActive(false);
}

// One match is enough. With the start panel and the level completed panel both up, a button
// flagged only for the latter is activated; with only the gameplay panel up it is left as it was.
void UpgradePanel::ShowUpgradeButtons() {
    const bool start = PanelUp<StartPanel>();
    const bool gamePlay = PanelUp<GamePlayPanel>();
    const bool gameOver = PanelUp<GameOverPanel>();
    const bool levelCompleted = PanelUp<LevelCompletedPanel>();
    for (auto& b : upgradeButtons) {
        GameObject* obj = b.Get();
        if (!obj) continue;
        auto* controller = obj->GetComponent<UpgradeButtonController>();
        if (!controller) continue;
        const bool show = (start && controller->isSelected(Panel::startPanel)) ||
                          (gamePlay && controller->isSelected(Panel::gamePlayPanel)) ||
                          (gameOver && controller->isSelected(Panel::gameOverPanel)) ||
                          (levelCompleted && controller->isSelected(Panel::levelCompletedPanel));
        if (show) obj->SetActive(true);
    }
}

}  // namespace suds
