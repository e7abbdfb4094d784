// FridgeBot: looks at drawers, boxes and cells to decide, and answers with taps and drags only.
#include "app/bots/FridgeBot.h"

#include <algorithm>
#include <cmath>

#include "core/Data.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "fridge/DishController.h"
#include "fridge/DrawerController.h"
#include "fridge/FillManager.h"
#include "fridge/GridController.h"
#include "ui/GamePlayPanel.h"
#include "ui/PanelManager.h"

namespace suds::app {

namespace {

constexpr int kIgnoreRaycastLayer = 2;  // the dishes' check points: taps look through them
// Idle frames queued once, in the Settle phase, before the bot makes its first decision.
constexpr int kSettleFrames = 10;
constexpr int kBuyTimeout = 120;     // the lock swings away in 0.5 s
constexpr int kTrayTimeout = 300;    // covers, slide and flight take about 1.7 s
constexpr int kBoxRaiseFrames = 36;  // a box rises in 0.5 s
constexpr int kCloseFrames = 130;    // the tray flies back, slides in, the covers shut
constexpr int kPayoutFrames = 40;    // the last dish's money is counted a frame after it lands
// Taps a box gets before PlanFill gives up on it for the open drawer. The count restarts only when
// a different box has its turn.
constexpr int kMaxBoxTaps = 3;
// A budget for the bot's whole life, since slides_ is never reset. Once it is used up, a box that
// cannot be tapped is passed over at once.
constexpr int kMaxSlides = 16;
// One slide is kSlideSteps moves of this size, one per frame: 20 * 12 = 240 pixels.
constexpr float kSlideStepPixels = 12.f;
constexpr int kSlideSteps = 20;

// A point behind the camera can still project inside the window, so the depth is tested as well.
// The one-pixel margin means that a 540-wide screen accepts x from 1 to 539.
bool OnScreen(const Engine& engine, Vec3 screen) {
    return screen.z > 0 && screen.x >= 1 && screen.y >= 1 && screen.x <= engine.screen.width - 1 &&
           screen.y <= engine.screen.height - 1;
}

// What a press at `p` would reach in the world: nothing when a UI element takes it.
GameObject* WorldAt(Engine& engine, Vec2 p) {
    Camera* cam = Camera::main();
    if (!cam || engine.ui().Raycast(p)) return nullptr;
    RaycastHit hit;
    if (!Physics::Raycast(cam->ScreenPointToRay(p), hit, Physics::kInfinity,
                          kAllLayers & ~(1 << kIgnoreRaycastLayer)))
        return nullptr;
    return hit.gameObject.Get();
}

// A screen point where a press reaches `obj` itself, if there is one.
std::optional<Vec2> PointOn(Engine& engine, GameObject* obj) {
    Camera* cam = Camera::main();
    if (!cam || !obj || !obj->activeInHierarchy()) return std::nullopt;
    // The origin comes first, then the collider's centre, because an object's origin may lie where
    // a press would miss it or hit something else.
    std::vector<Vec3> candidates{obj->transform()->position()};
    if (auto* box = obj->GetComponent<BoxCollider>())
        candidates.push_back(obj->transform()->TransformPoint(box->center));
    for (const Vec3& world : candidates) {
        const Vec3 s = cam->WorldToScreenPoint(world);
        if (!OnScreen(engine, s)) continue;
        const Vec2 p(s.x, s.y);
        // Being on screen is not enough: an object or UI element in front makes WorldAt answer
        // something else, and the next candidate is tried.
        if (WorldAt(engine, p) == obj) return p;
    }
    return std::nullopt;
}

// The middle of a button, when a press there reaches it.
std::optional<Vec2> PointOnButton(Engine& engine, Button* button) {
    if (!button || !button->IsInteractable()) return std::nullopt;
    auto* rect = button->GetComponent<RectTransform>();
    if (!rect) return std::nullopt;
    const Rect r = rect->ScreenRect();
    const Vec2 p(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    Graphic* hit = engine.ui().Raycast(p);
    if (!hit) return std::nullopt;
    // The raycast may report a graphic below the button, such as its label, or one above it in the
    // hierarchy. Both count as the button; an unrelated graphic covering it does not.
    if (!hit->transform()->IsChildOf(button->transform()) &&
        !button->transform()->IsChildOf(hit->transform()))
        return std::nullopt;
    return p;
}

// Counts the direct children of the grid that are marked available. A drawer without a grid counts
// as full, so DrawerToFill skips it.
int FreeCells(const DrawerController& drawer) {
    GameObject* grid = drawer.grid.Get();
    if (!grid) return 0;
    int n = 0;
    for (Transform* c : grid->transform()->children())
        if (auto* g = c->gameObject()->GetComponent<GridController>(); g && g->isAvaliable) ++n;
    return n;
}

}  // namespace

FridgeBot::FridgeBot(uint64_t /*seed*/) {}  // the level leaves nothing to chance: the bot plays it one way

std::unique_ptr<SceneBot> MakeFridgeBot(uint64_t seed) {
    return std::make_unique<FridgeBot>(seed);
}

// The swap hands over the text and leaves progress_ empty, so each message is reported once.
std::string FridgeBot::Progress() {
    std::string line;
    line.swap(progress_);
    return line;
}

// Messages that gather between two calls of Progress are joined, as in "box 2 emptied; pressed
// done".
void FridgeBot::Say(const std::string& line) {
    progress_ = progress_.empty() ? line : progress_ + "; " + line;
}

// Press and release are separate entries, so they reach the game on two successive frames. A tap
// with a rest of 2 takes four frames in all.
void FridgeBot::TapAt(Vec2 p, int rest) {
    queue_.push_back(pointer_.Press(p));
    queue_.push_back(pointer_.Release());
    Rest(rest);
}

void FridgeBot::Rest(int frames) {
    for (int i = 0; i < frames; ++i) queue_.push_back(pointer_.Idle());
}

// Callers often queue input and then set the phase. The new phase is first planned when that input
// has been played, so its timeout starts counting after the tap and its rest.
void FridgeBot::SetPhase(Phase p, int timeoutFrames) {
    phase_ = p;
    timeout_ = timeoutFrames;
}

// Gives null for a missing child or one without a controller. The check for a negative index
// matters because drawer_ starts at -1.
DrawerController* FridgeBot::Drawer(FillManager& fill, int i) const {
    GameObject* all = fill.drawers.Get();
    Transform* t = all && i >= 0 ? all->transform()->GetChild(i) : nullptr;
    return t ? t->gameObject()->GetComponent<DrawerController>() : nullptr;
}

DishController* FridgeBot::Box(FillManager& fill, int i) const {
    if (i < 0 || i >= static_cast<int>(fill.DishBoxes.size())) return nullptr;
    GameObject* b = fill.DishBoxes[i].Get();
    return b ? b->GetComponent<DishController>() : nullptr;
}

// The first box in list order that still holds dishes and has not been set aside for the open
// drawer; -1 sends PlanFill on to close the tray.
int FridgeBot::BoxWithDishes(FillManager& fill) const {
    for (int i = 0; i < static_cast<int>(fill.DishBoxes.size()); ++i)
        if (DishController* b = Box(fill, i); b && b->isDishExist && !spentBoxes_.count(i)) return i;
    return -1;
}

// Unlike BoxWithDishes this counts spent boxes too: dishes that found no room in this tray may
// still fit in the next drawer.
bool FridgeBot::AnyDishesLeft(FillManager& fill) const {
    for (int i = 0; i < static_cast<int>(fill.DishBoxes.size()); ++i)
        if (DishController* b = Box(fill, i); b && b->isDishExist) return true;
    return false;
}

// Checks the cheap conditions first and raycasts last. Drawers in filled_ are left out, so each
// one is opened at most once.
int FridgeBot::DrawerToFill(Engine& engine, FillManager& fill) const {
    GameObject* all = fill.drawers.Get();
    const int count = all ? static_cast<int>(all->transform()->childCount()) : 0;
    for (int i = 0; i < count; ++i) {
        DrawerController* d = Drawer(fill, i);
        if (!d || !d->unlocked || filled_.count(i) || FreeCells(*d) == 0) continue;
        if (PointOn(engine, d->gameObject())) return i;
    }
    return -1;
}

std::vector<Vec2> FridgeBot::FreeCellPoints(Engine& engine, FillManager& fill) const {
    std::vector<Vec2> points;
    DrawerController* d = Drawer(fill, drawer_);
    GameObject* grid = d ? d->grid.Get() : nullptr;
    Camera* cam = Camera::main();
    if (!grid || !cam) return points;
    // A plate stands on its row's plate cell wherever it is dragged: one free row is one place.
    const bool plate = fill.dishType == FillManager::DishType::plate;
    std::set<const GameObject*> plateCells;
    for (Transform* c : grid->transform()->children()) {
        auto* g = c->gameObject()->GetComponent<GridController>();
        if (!g || !g->isAvaliable) continue;
        if (plate && g->plateGrid) {
            auto* stand = g->plateGrid->GetComponent<GridController>();
            // The insert fails when another cell of the same row has already claimed this plate
            // cell. Three free cells sharing one plate cell therefore give one stop, not three.
            if (!stand || !stand->isAvaliable || !plateCells.insert(g->plateGrid.Get()).second) continue;
        }
        const Vec3 s = cam->WorldToScreenPoint(c->position());
        if (!OnScreen(engine, s)) continue;
        const Vec2 p(s.x, s.y);
        GameObject* hit = WorldAt(engine, p);
        // A cell is kept only if a press at its point lands on something with the cell tag; a cell
        // hidden behind a dish or a UI element is dropped.
        if (hit && hit->CompareTag(FillManager::kCellTag)) points.push_back(p);
    }
    return points;
}

bool FridgeBot::QueueRackSlide(Engine& engine, FillManager& fill, DishController* box) {
    GameObject* rack = fill.dishesParent.Get();
    Camera* cam = Camera::main();
    if (!rack || !cam || !box || slides_ >= kMaxSlides) return false;
    // Which way: a box right of the screen comes in when the rack is dragged left.
    const Vec3 boxScreen = cam->WorldToScreenPoint(box->transform()->position());
    // On a 540-wide screen a box at x = 600 lies right of 270, so the direction is -1 and the drag
    // moves 240 pixels left.
    const float direction = boxScreen.x > engine.screen.width * 0.5f ? -1.f : 1.f;
    // Grab the rack itself, not a box: a press on a box would select it.
    auto* shelf = rack->GetComponent<BoxCollider>();
    const Vec3 centre = rack->transform()->TransformPoint(shelf ? shelf->center : Vec3(0));
    const float halfWidth = shelf ? shelf->size.x * 0.5f : 1.f;
    // Searches outward from the shelf's centre in half-unit steps, right then left, until a press
    // would land on the rack. Without a collider it assumes a half width of 1.
    for (float along = 0; along <= halfWidth; along += 0.5f) {
        for (float side : {1.f, -1.f}) {
            const Vec3 s = cam->WorldToScreenPoint(centre + Vec3(side * along, 0, 0));
            if (!OnScreen(engine, s)) continue;
            const Vec2 p(s.x, s.y);
            GameObject* hit = WorldAt(engine, p);
            if (!hit || !hit->CompareTag(FillManager::kRackTag)) continue;
            ++slides_;
            queue_.push_back(pointer_.Press(p));
            Vec2 at = p;
            for (int i = 0; i < kSlideSteps; ++i) {
                at.x += direction * kSlideStepPixels;
                queue_.push_back(pointer_.Move(at));
            }
            queue_.push_back(pointer_.Release());
            Rest(3);
            return true;
        }
    }
    return false;
}

// Supplies one pointer frame per call. Queued input is always played out first; only an empty
// queue leads to a new decision. While the level or its panel is absent nothing is planned, so
// phases and timeouts stand still.
PointerFrame FridgeBot::Next(Engine& engine) {
    if (queue_.empty()) {
        FillManager* fill = FillManager::instance.Get();
        if (!fill || !PanelManager::IsPanelActive<GamePlayPanel>()) return pointer_.Idle();
        // The drag bypasses the queue because it must look at the box on every frame and stop as
        // soon as it is empty.
        if (phase_ == Phase::Drag) return StepDrag(*fill);
        Plan(engine, *fill);
    }
    // A plan may change only the phase and queue nothing; the pointer then idles for this frame
    // and the new phase is planned on the next.
    if (queue_.empty()) return pointer_.Idle();
    PointerFrame f = queue_.front();
    queue_.pop_front();
    return f;
}

// The usual path is Settle, Buy, Open, WaitTray, Fill and Drag in turn, Close, WaitClosed, then
// Open again or Leave, and Done. The two timed waits queue nothing, so they are planned every
// frame and each call uses up one frame of timeout_.
void FridgeBot::Plan(Engine& engine, FillManager& fill) {
    switch (phase_) {
        case Phase::Settle:
            Rest(kSettleFrames);
            // Without skill the bot only presses the panel's next button.
            SetPhase(style_.skill == BotSkill::Full ? Phase::Buy : Phase::Leave);
            break;
        case Phase::Buy:
            PlanBuy(engine, fill);
            break;
        case Phase::WaitBought: {
            DrawerController* d = Drawer(fill, drawer_);
            if (d && d->unlocked) {
                Say("bought drawer " + std::to_string(drawer_));
                SetPhase(Phase::Buy);
            } else if (--timeout_ <= 0) {
                Say("drawer " + std::to_string(drawer_) + " was not bought");
                // Going back to Buy cannot loop on this drawer, because PlanBuy has already put it
                // in buyTried_.
                SetPhase(Phase::Buy);
            }
            break;
        }
        case Phase::Open:
            PlanOpen(engine, fill);
            break;
        case Phase::WaitTray: {
            DrawerController* d = Drawer(fill, drawer_);
            // The test for a current drainer comes first so that two null references do not pass
            // for an arrived tray.
            if (d && fill.currentDrainer && fill.currentDrainer.Get() == d->drainer.Get()) {
                Say("drawer " + std::to_string(drawer_) + " open");
                // Spent boxes are judged against one tray only; a new tray gives each of them
                // another chance.
                spentBoxes_.clear();
                SetPhase(Phase::Fill);
            } else if (--timeout_ <= 0) {
                Say("the tray of drawer " + std::to_string(drawer_) + " never arrived");
                SetPhase(Phase::Leave);
            }
            break;
        }
        case Phase::Fill:
            PlanFill(engine, fill);
            break;
        case Phase::Drag:
            break;  // stepped frame by frame in StepDrag
        case Phase::Close:
            PlanClose(engine, fill);
            break;
        case Phase::WaitClosed:
            // No waiting is needed here: the kCloseFrames rest queued by PlanClose has already
            // been played when this phase is planned.
            SetPhase(leaveAfterClose_ ? Phase::Leave : Phase::Open);
            break;
        case Phase::Leave:
            PlanLeave(engine);
            break;
        case Phase::Done:
            break;
    }
}

// Taps at most one drawer per call. WaitBought returns here, so the gems are read afresh before
// the next purchase.
void FridgeBot::PlanBuy(Engine& engine, FillManager& fill) {
    const float gems = engine.prefs().GetFloat(Data::GemTotalCurrency, 0);
    GameObject* all = fill.drawers.Get();
    const int count = all && WantsDrawers(fill, gems) ? static_cast<int>(all->transform()->childCount()) : 0;
    for (int i = 0; i < count; ++i) {
        DrawerController* d = Drawer(fill, i);
        if (!d || d->unlocked || d->buying() || buyTried_.count(i)) continue;
        // The comparison is strict: with 50 gems a drawer priced 50 is skipped. It is not marked
        // as tried, so a later pass may still consider it.
        if (!(gems > static_cast<float>(d->drawerMoneyValue))) continue;
        // Marked before the reach test, so a drawer that cannot be tapped is not looked at again
        // either.
        buyTried_.insert(i);
        if (auto p = PointOn(engine, d->gameObject())) {
            drawer_ = i;
            TapAt(*p, 2);
            SetPhase(Phase::WaitBought, kBuyTimeout);
            return;
        }
    }
    SetPhase(Phase::Open);
}

bool FridgeBot::WantsDrawers(FillManager& fill, float gems) const {
    if (style_.strategy == BotStrategy::None) return false;
    if (style_.strategy != BotStrategy::Saver) return true;
    // The saver buys once the gems pay for two locked drawers (or the last one twice over).
    std::vector<float> prices;
    GameObject* all = fill.drawers.Get();
    const int count = all ? static_cast<int>(all->transform()->childCount()) : 0;
    for (int i = 0; i < count; ++i)
        if (DrawerController* d = Drawer(fill, i); d && !d->unlocked)
            prices.push_back(static_cast<float>(d->drawerMoneyValue));
    if (prices.empty()) return false;
    std::sort(prices.begin(), prices.end());
    // With locked prices 30, 50 and 80 the gems must exceed 30 + 50 = 80; with a single drawer
    // left at 50 they must exceed 100.
    return gems > prices[0] + (prices.size() > 1 ? prices[1] : prices[0]);
}

void FridgeBot::PlanOpen(Engine& engine, FillManager& fill) {
    if (!AnyDishesLeft(fill)) {
        SetPhase(Phase::Leave);
        return;
    }
    const int i = DrawerToFill(engine, fill);
    if (i < 0) {
        SetPhase(Phase::Leave);
        return;
    }
    drawer_ = i;
    filled_.insert(i);
    // The dereference relies on DrawerToFill having found such a point in this same call. Nothing
    // may move or cover the drawer between the two.
    TapAt(*PointOn(engine, Drawer(fill, i)->gameObject()), 2);
    SetPhase(Phase::WaitTray, kTrayTimeout);
}

// Each call takes one step for the current box: start the drag if it is selected, otherwise tap
// it, otherwise slide the rack toward it. Boxes that fail go into spentBoxes_, which is what
// finally ends the phase.
void FridgeBot::PlanFill(Engine& engine, FillManager& fill) {
    const int k = BoxWithDishes(fill);
    if (k < 0) {
        SetPhase(Phase::Close);
        return;
    }
    if (k != box_) {
        box_ = k;
        boxTaps_ = 0;
    }
    DishController* box = Box(fill, k);
    // All three signs must agree before dragging: the manager points at this box, the box says it
    // is selected, and there is a dish object to drag. Until then the box is tapped again.
    if (fill.selectedDish.Get() == box->gameObject() && box->selected && fill.dishObject) {
        dragCells_ = FreeCellPoints(engine, fill);
        // With no reachable free cell no other box could be served either, so the tray is closed
        // at once.
        if (dragCells_.empty()) {
            SetPhase(Phase::Close);
            return;
        }
        dragIndex_ = 0;
        dragRest_ = 0;
        // Remembered so that StepDrag can tell whether the drag placed anything.
        placedBefore_ = fill.setDishes.size();
        SetPhase(Phase::Drag);
        return;
    }
    if (boxTaps_ >= kMaxBoxTaps) {
        spentBoxes_.insert(k);
        return;
    }
    if (auto p = PointOn(engine, box->gameObject())) {
        ++boxTaps_;
        TapAt(*p, kBoxRaiseFrames);
        return;
    }
    if (!QueueRackSlide(engine, fill, box)) {
        Say("box " + std::to_string(k) + " is out of reach");
        spentBoxes_.insert(k);
    }
}

// A held drag that rests on every free cell in turn and lets go once the box is empty.
PointerFrame FridgeBot::StepDrag(FillManager& fill) {
    DishController* box = Box(fill, box_);
    const bool emptied = !box || !box->isDishExist;
    if (emptied || dragIndex_ >= dragCells_.size()) {
        // The subtraction is unsigned, so the earlier count is capped: with 5 before and 3 now it
        // gives 3 - 3 = 0 instead of wrapping round.
        const size_t placed = fill.setDishes.size() - std::min(placedBefore_, fill.setDishes.size());
        if (emptied) {
            Say("box " + std::to_string(box_) + " emptied");
        } else if (placed == 0) {
            // A box that placed some dishes but still holds more is not marked, so PlanFill takes
            // it up again with the cells that remain.
            spentBoxes_.insert(box_);  // no room left for this kind
        }
        SetPhase(Phase::Fill);
        Rest(3);
        // The release goes out on this frame, and the three idle frames just queued follow it.
        return pointer_.Release();
    }
    const Vec2 p = dragCells_[dragIndex_];
    // Only the very first frame presses; the rest move with the pointer held. Four cells take 4 *
    // 7 = 28 frames, and the next call releases.
    PointerFrame f = dragIndex_ == 0 && dragRest_ == 0 ? pointer_.Press(p) : pointer_.Move(p);
    if (++dragRest_ >= kFramesPerCell) {
        dragRest_ = 0;
        ++dragIndex_;
    }
    return f;
}

void FridgeBot::PlanClose(Engine& engine, FillManager& fill) {
    // Another drawer is worth opening only while dishes are left and one has room.
    leaveAfterClose_ = !AnyDishesLeft(fill) || DrawerToFill(engine, fill) < 0;
    auto* panel = PanelManager::GetPanel<GamePlayPanel>();
    if (auto p = PointOnButton(engine, panel ? panel->doneButton.Get() : nullptr)) {
        Say("pressed done");
        TapAt(*p, kCloseFrames);
        SetPhase(Phase::WaitClosed);
        return;
    }
    SetPhase(Phase::Leave);  // the next button closes an open drawer itself
}

void FridgeBot::PlanLeave(Engine& engine) {
    auto* panel = PanelManager::GetPanel<GamePlayPanel>();
    // The first call only waits, so the last payout is counted before the level is left.
    if (leaveTries_ == 0) {
        ++leaveTries_;
        Rest(kPayoutFrames);
        return;
    }
    if (auto p = PointOnButton(engine, panel ? panel->nextButton.Get() : nullptr)) {
        Say("pressed next");
        TapAt(*p, 1);
        SetPhase(Phase::Done);
        return;
    }
    // The counter is already 1 after the payout wait, so the tenth failed attempt brings it to 11
    // and ends the run. The nine before it each wait 30 frames, 270 in all.
    if (++leaveTries_ > 10) {
        Say("the next button cannot be pressed");
        SetPhase(Phase::Done);
        return;
    }
    Rest(30);
}

}  // namespace suds::app
