// DishObjectController: the footprint test and the routines that take and free cells.
#include "fridge/DishObjectController.h"

#include "core/GameController.h"
#include "fridge/CheckPosition.h"

namespace suds {

namespace {
// Tests a dish's footprint and settles cells and money when it is placed or taken back. Both
// routines change the cells before their one-frame wait and the money after it, and paid_ carries
// the counted amount from SetPosition to UnSetPosition.
template <class F>
void ForEachCheckPoint(GameObject* grids, F&& f) {
    if (!grids) return;
    for (Transform* t : grids->transform()->children())
        if (auto* c = t->gameObject()->GetComponent<CheckPosition>()) f(c);
}
}  // namespace

bool DishObjectController::DishSettable() const {
    GameObject* grids = Grids.Get();
    if (!grids) return false;
    const auto& points = grids->transform()->children();
    // Comparing i + 1 with the size, not i with size - 1, keeps an empty list from wrapping the
    // unsigned value; five children test indexes 0 to 3.
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        auto* c = points[i]->gameObject()->GetComponent<CheckPosition>();
        if (!c || !c->OnItsCell()) return false;
    }
    return true;
}

Routine DishObjectController::SetPosition() {
    ForEachCheckPoint(Grids.Get(), [](CheckPosition* c) { c->DishSet(); });
    // The routine runs on the fill manager: the dish may be gone when it resumes.
    Ref<DishObjectController> self(this);
    const float money = static_cast<float>(moneyCount);
    co_await NextFrame();
    if (!self) co_return;
    if (auto* gc = GameController::instance.Get()) {
        self->paid_ = gc->CountedAmount(money);
        gc->CollectMoney(self->gameObject(), money, true, false);
    }
}

Routine DishObjectController::UnSetPosition() {
    ForEachCheckPoint(Grids.Get(), [](CheckPosition* c) { c->UnSet(); });
    // Copied before the wait, since the dish may be gone afterwards: 10 counted as 15 gives back
    // 15.
    const float money = paid_ >= 0 ? paid_ : static_cast<float>(moneyCount);
    paid_ = -1;
    co_await NextFrame();
    if (auto* gc = GameController::instance.Get()) gc->SetMoneyCollectable(-money);
}

}  // namespace suds
