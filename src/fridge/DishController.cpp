// DishController: filling a box from the stored dish counts, raising, lowering and emptying it.
#include "fridge/DishController.h"

#include <string>

#include "core/Data.h"
#include "core/WombixExtensions.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"

namespace suds {

// Keeps the number of dishes showing in the box in step with play by switching its child objects
// on and off. Awake reads the stored count once and shows that many; DishSetPlace then hides one
// per dish placed and UndoSetObject shows one again, and neither writes the stored count. The
// isDishExist flag follows along and decides whether the box can be selected.
int DishController::StoredCount() const {
    PrefsStore& prefs = GetPrefs();
    if (dishType == DishType::plate) {
        int n = Data::GetStoredCount(Data::PlateCount);
        WombixExtensions::WX_Print(n);
        return n;
    }
    for (int i = 0; i < 4; ++i)
        WombixExtensions::WX_Print(prefs.GetInt(Data::GlassCount + std::to_string(i)));
    // Glass types 1 to 4 map to keys numbered 0 to 3, so glass_3 reads the key ending in 2. A
    // value outside that range is reported and counts as zero.
    const int kind = static_cast<int>(dishType) - 1;
    if (kind < 0 || kind > 3) {
        LogError("DishController on \"" + name() + "\": dish type " + std::to_string(kind + 1) +
                 " has no stored count; the box stays empty.");
        return 0;
    }
    return Data::GetStoredCount(Data::GlassCount + std::to_string(kind));
}

void DishController::Awake() {
    int n = StoredCount();
    for (Transform* child : transform()->children()) {
        // A count of 3 with five inactive children shows the first three; a count above the number
        // of children shows them all.
        if (n <= 0) break;
        GameObject* dish = child->gameObject();
        if (dish->activeSelf()) continue;
        dish->SetActive(true);
        isDishExist = true;
        if (auto* col = GetComponent<Collider>()) col->SetEnabled(true);
        --n;
    }
}

void DishController::DishSelected() {
    if (!isDishExist) return;
    selected = true;
    Tweens::LocalMoveY(transform(), 0.6f, 0.5f).SetEase(Ease::Linear);
    Tweens::Scale(transform(), Vec3(1, 1, 1), 0.5f).SetEase(Ease::Linear);
}

void DishController::DishUnSelected() {
    selected = false;
    Tweens::LocalMoveY(transform(), 0.1f, 0.5f).SetEase(Ease::Linear);
    Tweens::Scale(transform(), Vec3(0.85f, 0.85f, 0.85f), 0.5f).SetEase(Ease::Linear);
}

void DishController::DishSetPlace() {
    for (Transform* child : transform()->children()) {
        if (!child->gameObject()->activeSelf()) continue;
        child->gameObject()->SetActive(false);
        deletedDish = child->gameObject();
        break;
    }
    // Tested after the hiding above, so placing the last dish is what bars further selection.
    if (DishesEmpty()) {
        isDishExist = false;
        Tweens::ShakeRotation(transform(), 1.f, 1.f, 5, 90, true);
    }
}

bool DishController::DishesEmpty() const {
    for (Transform* child : transform()->children())
        if (child->gameObject()->activeSelf()) return false;
    return true;
}

void DishController::UndoSetObject() {
    for (Transform* child : transform()->children()) {
        if (child->gameObject()->activeSelf()) continue;
        child->gameObject()->SetActive(true);
        break;
    }
    isDishExist = true;
}

}  // namespace suds
