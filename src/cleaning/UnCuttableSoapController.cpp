// UnCuttableSoapController: cut level accumulation and the swap for a cuttable bar near the player.
#include "cleaning/UnCuttableSoapController.h"

#include <cmath>
#include <cstdlib>

#include "cleaning/KnifeController.h"
#include "cleaning/SoapController.h"
#include "core/Data.h"
#include "core/NumberText.h"
#include "engine/render/MeshRenderer.h"
#include "runner/PlayerController.h"

namespace suds {

void UnCuttableSoapController::Start() {
    // Set before OnSoapInitiliaze(), which adds to it: a block at sibling index 3 with stored
    // knife index 1 starts at 1 + 2 = 3.
    cutLevel = 1;
    soapIndex = transform()->GetSiblingIndex();
    OnSoapInitiliaze();
    GameObject* parent = GameObject::Find("Player Parent");
    Transform* first =
        parent && parent->transform()->childCount() > 0 ? parent->transform()->GetChild(0) : nullptr;
    player = first ? first->gameObject() : nullptr;
    if (!player)
        LogError("UnCuttableSoapController on \"" + name() + "\": no player (child 0 of \"Player Parent\")");
}

void UnCuttableSoapController::OnEnable() {
    KnifeController::OnKnifeUpgraded.Add(this, &UnCuttableSoapController::OnSoapInitiliaze);
    PlayerController::OnCutPowerUpgraded.Add(this, &UnCuttableSoapController::OnCutPowerUpgraded);
}

void UnCuttableSoapController::OnDisable() {
    KnifeController::OnKnifeUpgraded.Remove(this, &UnCuttableSoapController::OnSoapInitiliaze);
    PlayerController::OnCutPowerUpgraded.Remove(this, &UnCuttableSoapController::OnCutPowerUpgraded);
}

// Accumulates instead of recomputing: a block with soapIndex 3 and cutLevel 3 goes to 4 when the
// knife index becomes 2. The distance is absolute, so a knife above the block's index raises the
// level too.
void UnCuttableSoapController::OnSoapInitiliaze() {
    cutLevel += std::abs(soapIndex - Data::GetStoredIndex(Data::KnifeIndex));
    LogInfo(std::to_string(cutLevel));
    ApplyToBar();
}

void UnCuttableSoapController::OnCutPowerUpgraded(float amount) {
    // The clamp keeps the cast within int range, as converting an out-of-range float is undefined;
    // NaN and infinities count as 0. Fractions drop toward zero: 2.7 adds 2, -1.5 adds -1.
    int whole = std::isfinite(amount) ? static_cast<int>(std::trunc(std::clamp(amount, -1e6f, 1e6f))) : 0;
    cutLevel += whole;
    LogInfo(std::to_string(whole) + " " + NumberText::Format(amount));
    ApplyToBar();
}

// Does nothing while child 0 is absent or has no SoapController; the level is still kept in
// cutLevel.
void UnCuttableSoapController::ApplyToBar() {
    if (transform()->childCount() == 0) return;
    if (auto* bar = transform()->GetChild(0)->gameObject()->GetComponent<SoapController>())
        bar->OnCutPowerUpgraded(static_cast<float>(cutLevel));
}

void UnCuttableSoapController::Update() {
    GameObject* p = player.Get();
    if (!p) return;
    const float playerZ = p->transform()->position().z;
    const float z = transform()->position().z;
    // For a block at z = 50 the swap happens once the player is beyond 48, and the block goes once
    // the player is beyond 56. Deactivating it hides the bar as well, since the bar is its child.
    if (!isActivated && playerZ > z - kActivateAhead) Activate();
    if (playerZ > z + kDeactivateBehind) gameObject()->SetActive(false);
}

void UnCuttableSoapController::Activate() {
    // Set before anything can fail, so a missing template is logged once and not on every update.
    isActivated = true;
    // Only the renderer goes off: the object itself must stay active to show its child bar and to
    // keep Update() running.
    if (auto* renderer = GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
    GameObject* original = cuttableSoap.Get();
    if (!original) {
        LogError("UnCuttableSoapController on \"" + name() +
                 "\": no cuttableSoap template; the block stays whole");
        return;
    }
    GameObject* bar = Instantiate(original, transform()->position(), Quat{1, 0, 0, 0}, transform());
    if (!bar) return;
    // ApplyToBar() looks only at child 0, so the new bar has to come first among the children.
    bar->transform()->SetSiblingIndex(0);
    bar->transform()->SetLocalPosition(math::kZero);
    // A copy takes over the active state of its template, so an inactive template would otherwise
    // give an invisible bar.
    bar->SetActive(true);
}

}  // namespace suds
