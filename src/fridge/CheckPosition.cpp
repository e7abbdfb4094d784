// CheckPosition: footprint points meeting the cells of a tray.
#include "fridge/CheckPosition.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "fridge/GridController.h"

namespace suds {

namespace {
void PaintCell(GameObject* cell, Color c) {
    if (auto* r = cell->GetComponent<MeshRenderer>()) r->material()->color = c;
}
void SetCellCollider(GameObject* cell, bool on) {
    if (auto* col = cell->GetComponent<Collider>()) col->SetEnabled(on);
}
}  // namespace

void CheckPosition::OnTriggerStay(Collider& other) {
    GameObject* cell = other.gameObject();
    if (!cell->CompareTag(kCellTag)) return;
    auto* grid = cell->GetComponent<GridController>();
    if (!grid) return;
    // Touching the cell is not enough: the check point must practically coincide with it, and a
    // taken cell is passed over.
    if (!math::Approximately(transform()->position(), cell->transform()->position()) || !grid->isAvaliable)
        return;
    currentGridPos = cell;
    if (isDishSet) grid->isAvaliable = false;
    isSet = true;
    grid->triggeredGridObject = gameObject();
    PaintCell(cell, Color{0, 1, 0, 1});
}

void CheckPosition::OnTriggerExit(Collider& other) {
    GameObject* cell = other.gameObject();
    // Once the dish is placed, leaving the trigger changes neither the cell's colour nor its
    // marks; UnSet makes exits count again.
    if (!cell->CompareTag(kCellTag) || isDishSet) return;
    PaintCell(cell, Color{0.5f, 0.5f, 0.5f, 1});
    if (auto* grid = cell->GetComponent<GridController>()) grid->triggeredGridObject = nullptr;
    isSet = false;
}

bool CheckPosition::OnItsCell() const {
    GameObject* cell = currentGridPos.Get();
    // Compares positions as they are now, since `isSet` dates from the last trigger callback. An
    // empty cell reference answers false.
    return isSet && cell && math::Approximately(transform()->position(), cell->transform()->position());
}

void CheckPosition::DishSet() {
    // Set even when no cell is found, and before the cell is touched, so that a later
    // OnTriggerExit leaves the marks alone.
    isDishSet = true;
    GameObject* cell = currentGridPos.Get();
    if (!cell) return;
    if (!math::Approximately(transform()->position(), cell->transform()->position())) {
        currentGridPos = nullptr;  // a cell it has left is not its to take (nor, later, to free)
        return;
    }
    // UnSet reverses both this and the availability flag, so the two must change together.
    SetCellCollider(cell, false);
    if (auto* grid = cell->GetComponent<GridController>()) grid->isAvaliable = false;
}

void CheckPosition::UnSet() {
    isDishSet = false;
    // DishSet drops the reference to a cell the point had left, so only a cell still held is freed
    // here. The reference is kept afterwards, and `isSet` is unchanged.
    GameObject* cell = currentGridPos.Get();
    if (!cell) return;
    SetCellCollider(cell, true);
    if (auto* grid = cell->GetComponent<GridController>()) grid->isAvaliable = true;
}

}  // namespace suds
