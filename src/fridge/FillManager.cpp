// FillManager: reading the pointer, opening and buying drawers, selecting boxes, placing and undoing dishes.
#include "fridge/FillManager.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include "core/AudioCues.h"
#include "core/Data.h"
#include "core/GameController.h"
#include "core/RunnerGameController.h"
#include "core/Wombix.h"
#include "core/WombixExtensions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UISystem.h"
#include "fridge/DishController.h"
#include "fridge/DishObjectController.h"
#include "fridge/DrawerController.h"
#include "fridge/DrawerList.h"
#include "fridge/GridController.h"
#include "ui/GamePlayPanel.h"
#include "ui/PanelManager.h"

namespace suds {

namespace {
// Runs the level in which the player opens drawers, picks a box on the rack, drags a dish over a
// tray's cells and can take placed dishes back. While the pointer is in use, Update casts one ray
// a frame and gives the object it hits to the rack slider, the cell handling and the tap in turn.
// A tapped box yields one loose dish, dishObject. Dragging moves that dish from cell to cell until
// DishPlacement finds it settable, then Place hands it to the tray and setDishes, and Placed makes
// the next one. Undo mode and dragging exclude each other, and a saved tutorial step moves the
// hand along beside all this.
constexpr float kTutorialSeconds = 0.5f;
constexpr int kIgnoreRaycastLayer = 2;  // the dishes' check points: the pointer looks through them
const Vec3 kBackDrawersCamera{4.7f, 22.5f, -39.f};

// The renderer that shows a dish: its own, or its first child's.
MeshRenderer* RendererOf(GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* r = obj->GetComponent<MeshRenderer>()) return r;
    Transform* first = obj->transform()->GetChild(0);
    return first ? first->gameObject()->GetComponent<MeshRenderer>() : nullptr;
}
// Unlike RendererOf, this passes over a renderer on the object itself, so the material changes
// during placement go to the first child.
MeshRenderer* FirstChildRenderer(GameObject* obj) {
    Transform* first = obj ? obj->transform()->GetChild(0) : nullptr;
    return first ? first->gameObject()->GetComponent<MeshRenderer>() : nullptr;
}
void SetRendererShown(GameObject* obj, bool on) {
    if (auto* r = RendererOf(obj)) r->SetEnabled(on);
}

bool HasTag(GameObject* obj, const char* tag) {
    return obj && obj->CompareTag(tag);
}
}  // namespace

// The caller picks what a save without the key counts as. Step 0 waits for the first tap, 1 is
// under way, and above 1 is done.
int FillManager::Tutorial(int missing) const {
    return GetPrefs().GetInt(Data::FillTutorial, missing);
}

// Each Add needs its matching Remove in OnDisable, or a button press would still reach a disabled
// manager.
void FillManager::OnEnable() {
    GamePlayPanel::OnNextButtonPressed.Add(this, &FillManager::NextLevelButtonSelected);
    GamePlayPanel::OnUndoButtonPressed.Add(this, &FillManager::Undo);
    GamePlayPanel::OnDoneButtonPressed.Add(this, &FillManager::ResetDrawer);
}

void FillManager::OnDisable() {
    GamePlayPanel::OnNextButtonPressed.Remove(this, &FillManager::NextLevelButtonSelected);
    GamePlayPanel::OnUndoButtonPressed.Remove(this, &FillManager::Undo);
    GamePlayPanel::OnDoneButtonPressed.Remove(this, &FillManager::ResetDrawer);
}

void FillManager::Start() {
    // A missing key reads as 1 here, which is not above 1, so the tutorial text stays up for a
    // save that has no step yet.
    const bool tutorialDone = Tutorial(1) > 1;
    if (GameObject* text = tutorialText.Get()) text->SetActive(!tutorialDone);
    if (tutorialDone)
        if (GameObject* hand = tutorial.Get()) hand->SetActive(false);
    if (auto* panel = PanelManager::GetPanel<GamePlayPanel>())
        if (GameObject* next = panel->GetNextButton()) next->SetActive(true);
    RestoreDrawers();
}

void FillManager::RestoreDrawers() {
    const std::vector<int> numbers = DrawerList::Parse(GetPrefs().GetString(Data::DrawerCount));
    LogInfo("i" + std::to_string(numbers.size()));
    for (const int number : numbers) {
        LogInfo("index" + std::to_string(number));
        // 0 stands for the empty piece before the first comma as well as for pieces that do not
        // parse. The list ",3,6" therefore restores drawers 3 and 6 and skips the leading 0.
        if (number == 0) continue;
        GameObject* all = drawers.Get();
        // A negative number is turned away before GetChild. A number that leads to no drawer is
        // logged and skipped, so one bad entry does not keep the later ones from being restored.
        Transform* t = all && number > 0 ? all->transform()->GetChild(number) : nullptr;
        auto* drawer = t ? t->gameObject()->GetComponent<DrawerController>() : nullptr;
        if (!drawer) {
            LogError("FillManager: the saved drawer " + std::to_string(number) +
                     " is not one of this fridge's drawers; skipped.");
            continue;
        }
        drawer->UnlockedInitiliaze();
        if (number == 6 || number == 7) MoveCameraToBackDrawers();
    }
}

void FillManager::MoveCameraToBackDrawers() {
    if (GameObject* cam = levelCamera.Get())
        Tweens::Move(cam->transform(), kBackDrawersCamera, 1.f).SetEase(Ease::Linear);
}

GameObject* FillManager::ObjectUnderPointer() {
    Camera* cam = Camera::main();
    // A press on a button (done, undo, next) is the button's, not the drawer's or box's behind it.
    if (!cam || Engine::Get().ui().IsPointerOverUI()) return nullptr;
    RaycastHit hit;
    // 1 << 2 is 4, so the mask has every bit but bit 2. Without it, the check points of the dish
    // being dragged could catch the ray before the cell behind them.
    if (!Physics::Raycast(cam->ScreenPointToRay(GetInput().PointerPosition()), hit, Physics::kInfinity,
                          kAllLayers & ~(1 << kIgnoreRaycastLayer)))
        return nullptr;
    return hit.gameObject.Get();
}

// The z from the camera is a depth, not a place on the screen, so it is replaced by 0 for the
// screen-space hand. With no object or no camera there is no point, and callers leave the hand
// where it is.
std::optional<Vec3> FillManager::ScreenPointOf(GameObject* obj) {
    Camera* cam = Camera::main();
    if (!obj || !cam) return std::nullopt;
    const Vec3 screen = cam->WorldToScreenPoint(obj->transform()->position());
    return Vec3(screen.x, screen.y, 0);
}

void FillManager::MoveTutorialTo(GameObject* obj) {
    GameObject* hand = tutorial.Get();
    if (!hand || !obj || !Camera::main()) return;
    Transform* t = hand->transform();
    // An earlier glide is stopped first, or two tweens would write the hand's position in the same
    // frames.
    Tweens::Kill(t);
    // The glide aims at where the object shows at each step, so a box on the sliding rack is met
    // where it is when the hand arrives, not where it was when the hand set off.
    const Vec3 from = t->position();
    Ref<GameObject> goal(obj);
    handGoal_ = goal;
    // p runs from 0 to 1 and the goal is looked up anew at each step. From x 100 towards a box
    // showing at 300, p 0.5 gives 200; if the box has slid to 340 by then, it gives 220. Should
    // the goal be destroyed on the way, the hand stops moving. SetTarget ties the tween to the
    // hand's transform, by which Kill and IsTweening find it.
    Tweens::To([] { return 0.f; },
               [t, from, goal](float p) {
                   if (auto to = ScreenPointOf(goal.Get())) t->SetPosition(from + (*to - from) * p);
               },
               1.f, kTutorialSeconds)
        .SetTarget(t);
}

void FillManager::MoveTutorialToPoint(Vec3 screen) {
    GameObject* hand = tutorial.Get();
    if (!hand) return;
    // A button's point is no object, so the goal is cleared. If KeepTutorialOn is later asked for
    // the earlier object, it then starts a new glide instead of jumping there.
    handGoal_ = nullptr;
    Tweens::Kill(hand->transform());
    Tweens::Move(hand->transform(), screen, kTutorialSeconds);
}

// Called every frame and works in three stages: a new object starts a glide, a running glide is
// left alone, and once it has ended the hand is set onto the object's current screen point.
void FillManager::KeepTutorialOn(GameObject* obj) {
    GameObject* hand = tutorial.Get();
    if (!hand || !obj) return;
    // A hand already gliding there is left to arrive: starting it anew every frame would hold it still.
    if (handGoal_.Get() != obj) return MoveTutorialTo(obj);
    if (Tweens::IsTweening(hand->transform())) return;
    const auto at = ScreenPointOf(obj);
    if (at && !math::Approximately(hand->transform()->position(), *at)) hand->transform()->SetPosition(*at);
}

// ---- every frame ----

void FillManager::Update() {
    if (!PanelManager::IsPanelActive<GamePlayPanel>()) return;
    // What lies under the pointer is used only while it is pressed, held or let go: no ray otherwise.
    const Input& in = GetInput();
    GameObject* under =
        in.GetPointerDown() || in.GetPointer() || in.GetPointerUp() ? ObjectUnderPointer() : nullptr;
    // The order matters. RackSlider reads target before CellHandling renews it, so it tests the
    // previous frame's object. CellHandling comes before Tapped, so a tap on a box during undo
    // first leaves undo mode and then selects the box in the same frame.
    RackSlider(under);
    CellHandling(under);
    if (GetInput().GetPointerDown() && under) Tapped(under);
    // The countdown starts at 0.1 s, so the first shake comes soon after undo begins; after that
    // one follows about every 0.25 s.
    if (isUndo) {
        timeShake -= GetTime().deltaTime;
        if (timeShake < 0) {
            ShakePlacedDishes();
            timeShake = 0.25f;
        }
    }
    // Once a box has been emptied, the hand stays on the next box that has dishes, even while the
    // rack slides.
    if (tutorialDish && currentDishDone) KeepTutorialOn(tutorialDish.Get());
    KeepOneHand();
}

// While a finger is down the finger's own hand shows where it is; the tutorial's hand steps aside
// so that never two hands show at once.
void FillManager::KeepOneHand() {
    GameObject* hand = tutorial.Get();
    // The flag is set when Tapped puts the hand up. Without this test, a hand that Start has
    // hidden would come back as soon as no finger is down.
    if (!tutorialHandShown_ || !hand) return;
    const bool show = !GetInput().GetPointer();
    if (hand->activeSelf() != show) hand->SetActive(show);
}

void FillManager::RackSlider(GameObject* under) {
    Input& in = GetInput();
    const float x = in.PointerPosition().x;
    // A drag may begin on the rack or on one of its boxes; both move the whole rack.
    if (in.GetPointerDown() && (HasTag(under, kRackTag) || HasTag(under, kDishTag))) {
        dishSlide = dishesParent;
        mouseStartPos = x;
    }
    if (in.GetPointer() && target && dishSlide) {
        Transform* rack = dishSlide->transform();
        Vec3 p = rack->localPosition();
        // 100 pixels of drag make one local unit, and the rack stays within -20 to 0. From -3, a
        // drag of 250 pixels to the right gives -0.5; another 250 would give 2 and is held at 0.
        p.x = std::clamp(p.x + (x - mouseStartPos) / 100.f, -20.f, 0.f);
        rack->SetLocalPosition(p);
        // The start point moves along with the pointer, so each frame adds just its own step and
        // not the whole drag again.
        mouseStartPos = x;
    }
    if (in.GetPointerUp()) dishSlide = nullptr;
}

// `under` is this frame's object under the pointer: one raycast serves the slider, the cells and the tap.
void FillManager::CellHandling(GameObject* under) {
    Input& in = GetInput();
    target = under;
    GameObject* t = target.Get();
    // In undo mode a press on anything but a placed dish ends the mode. A press that hits nothing,
    // or lands on the UI, gives null and leaves the mode on.
    if (in.GetPointerDown() && isUndo) {
        if (t && !t->CompareTag(kPlacedTag)) {
            LogInfo("undo");
            LeaveUndoMode();
        }
        if (isUndo && HasTag(t, kPlacedTag)) UndoDishes(t);
    }
    // This runs for as long as the pointer is held, so one sweep can take back several placed
    // dishes, or lead the loose dish across several cells.
    if (in.GetPointer()) {
        if (isUndo && HasTag(t, kPlacedTag)) {
            UndoDishes(t);
        } else if (HasTag(t, kCellTag)) {
            DishObjectMovement(t->transform()->position(), t);
        }
    }
    // Letting go hides the loose dish but keeps it. The next drag over a cell goes on with the
    // same object.
    if (in.GetPointerUp() && dishObject) SetRendererShown(dishObject.Get(), false);
}

void FillManager::Tapped(GameObject* obj) {
    if (Tutorial(1) == 0) {
        if (GameObject* text = tutorialText.Get()) text->SetActive(false);
        tutorialTextInactive = true;
        if (Tutorial(0) == 0 && tutorialTextInactive) {
            if (GameObject* hand = tutorial.Get()) hand->SetActive(true);
            tutorialHandShown_ = true;
            Transform* first = drawers ? drawers->transform()->GetChild(0) : nullptr;
            MoveTutorialTo(first ? first->gameObject() : nullptr);
            // Saved before the tags are looked at, so if this same tap opens a drawer,
            // OnDrawerSelected already finds step 1 and sends the hand on to a box.
            GetPrefs().SetInt(Data::FillTutorial, 1);
        }
    }
    if (obj->CompareTag(kDrawerTag)) {
        auto* drawer = obj->GetComponent<DrawerController>();
        if (!drawer) {
            LogError("FillManager: \"" + obj->name() + "\" is tagged Drawer but is no drawer.");
        } else if (drawer->unlocked) {
            WombixSDK::Wombix::VibrateMedium();
            AudioCues::Play(AudioCue::DishSelected);
            OnDrawerSelected(obj);
        } else {
            UnLock(obj);
        }
    } else if (obj->CompareTag(kDishTag)) {
        OnDishSelected(obj);
    }
}

void FillManager::ShakePlacedDishes() {
    for (auto& d : setDishes)
        if (d) Tweens::ShakeRotation(d->transform(), 0.1f, 0.75f, 1, 45, true);
}

// ---- drawers ----

void FillManager::OnDrawerSelected(GameObject* drawer) {
    // Once the next button was taken the level is closing: a drawer opened now would stop the
    // closing one from ever ending the level.
    if (isDrawerSelected || leaving_ || !drawer) return;
    auto* ctrl = drawer->GetComponent<DrawerController>();
    if (!ctrl) return;
    currentDrawer = drawer;
    isDrawerSelected = true;
    ctrl->OnDrawerSelected(gameObject(), levelCamera.Get());
    if (Tutorial(0) == 1)
        if (GameObject* box = FirstBoxWithDishes()) MoveTutorialTo(box);
}

void FillManager::UnLock(GameObject* drawer) {
    auto* ctrl = drawer ? drawer->GetComponent<DrawerController>() : nullptr;
    if (!ctrl || ctrl->unlocked || ctrl->buying()) return;  // bought once, however often it is tapped
    const float gems = GetPrefs().GetFloat(Data::GemTotalCurrency, 0);
    // The gems must exceed the price: at a price of 100, 100 gems are refused and 101 are
    // accepted.
    if (!(gems > static_cast<float>(ctrl->drawerMoneyValue))) {
        AudioCues::Play(AudioCue::Refused);
        return;
    }
    WombixSDK::Wombix::VibrateMedium();
    ctrl->Unlocked();
    AudioCues::Play(AudioCue::Purchase);
    const int number = ctrl->DrawerNumber();
    if (number == 6 || number == 7) MoveCameraToBackDrawers();
}

// Serves both the done button and the next button. The event carries nextLvl, which tells the
// listeners whether the level ends once the drawer has closed.
void FillManager::ResetDrawer() {
    isDrawerSelected = false;
    tutorialDish = nullptr;  // the hand shows the next button now, not the box it was kept on
    OnDrawerReset.Raise(currentDrawer.Get(), nextLvl);
    if (Tutorial(0) == 1) {
        auto* panel = PanelManager::GetPanel<GamePlayPanel>();
        GameObject* next = panel ? panel->GetNextButton() : nullptr;
        if (next) MoveTutorialToPoint(next->transform()->position() + Vec3(-100, -40, -100));
    }
}

void FillManager::NextLevelButtonSelected() {
    if (leaving_) return;  // the level is already on its way out: load the next one only once
    leaving_ = true;
    if (isDrawerSelected) {
        // Must be set before ResetDrawer, which passes it on in the event. With no drawer open
        // there is no closing to wait for, and NextButton is raised directly.
        nextLvl = true;
        ResetDrawer();
    } else {
        NextButton.Raise();
    }
}

// ---- dish boxes and dishes ----

GameObject* FillManager::FirstBoxWithDishes() const {
    GameObject* rack = dishesParent.Get();
    if (!rack) return nullptr;
    for (Transform* t : rack->transform()->children())
        if (auto* box = t->gameObject()->GetComponent<DishController>(); box && box->isDishExist)
            return t->gameObject();
    return nullptr;
}

void FillManager::DropSelection() {
    // Clearing this also tells a placement still in its tween that its box is no longer selected,
    // so Placed makes no further dish for it.
    selectedDish = nullptr;
    // The unplaced dish that followed the pointer goes with the selection instead of staying behind
    // unseen, its check points still lighting the cells under it.
    if (GameObject* d = dishObject.Get()) Destroy(d);
    dishObject = nullptr;
}

GameObject* FillManager::MakeDishObject() {
    const int type = static_cast<int>(dishType);
    // The type is cast from the box's own number, so it is checked against the list before it is
    // used as an index. With five templates, 0 to 4 pass.
    GameObject* tmpl = type >= 0 && type < static_cast<int>(dishes.size()) ? dishes[type].Get() : nullptr;
    if (!tmpl) {
        LogError("FillManager: no dish template for dish type " + std::to_string(type) +
                 "; nothing to place.");
        return nullptr;
    }
    const Quat rot = dishType == DishType::plate ? math::Euler(-60, 0, 0) : math::Euler(0, 90, -60);
    return Instantiate(tmpl, transform()->position(), rot);
}

void FillManager::OnDishSelected(GameObject* box) {
    auto* ctrl = box ? box->GetComponent<DishController>() : nullptr;
    if (!ctrl) return;
    AudioCues::Play(AudioCue::DishSelected);
    if (GameObject* selected = selectedDish.Get()) {
        WombixSDK::Wombix::VibrateMedium();
        WombixExtensions::WX_Print(currentDish.Get());
        if (auto* s = selected->GetComponent<DishController>()) s->DishUnSelected();
        if (selected != box) {
            DropSelection();
        } else {
            ++dishSelectedCount;
        }
    }
    // The first tap on a box selects it. The second finds it selected, raises the count to 1 and
    // stops here with the box shown as unselected. The third raises the count to 2, passes, and
    // sets it back to 0 below.
    if (box == selectedDish.Get() && dishSelectedCount < 2) return;
    ctrl->DishSelected();
    dishSelectedCount = 0;
    // An empty box still reacts to the tap but does not become the selection, and no dish is made
    // for it.
    if (!ctrl->isDishExist) return;
    if (GameObject* old = dishObject.Get()) Destroy(old);  // a third tap starts anew
    selectedDish = box;
    dishType = static_cast<DishType>(ctrl->dishType);
    GameObject* dish = MakeDishObject();
    if (!dish) return;
    SetRendererShown(dish, false);
    currentDish = dishObject = dish;
    currentDishDone = false;
    dishObjectCreated = true;
    if (Tutorial(0) == 1 && currentDrainer) MoveTutorialTo(currentDrainer.Get());
}

void FillManager::DishObjectMovement(Vec3 cellPosition, GameObject* cell) {
    GameObject* dish = dishObject.Get();
    if (!dish || isUndo) return;
    // Only the tray that stands before the camera takes dishes: a cell of a tray still on its way
    // would give the dish to another tray, or to none, and leave it behind.
    GameObject* tray = currentDrainer.Get();
    if (!cell || !tray || !cell->transform()->IsChildOf(tray->transform())) return;
    Vec3 at = cellPosition;
    // A plate is put on the row's plateGrid where the cell names one, whichever cell the pointer
    // is over. The other dish types stand on the cell itself.
    if (dishType == DishType::plate) {
        auto* g = cell ? cell->GetComponent<GridController>() : nullptr;
        if (g && g->plateGrid) at = g->plateGrid->transform()->position();
    }
    dish->transform()->SetPosition(at);
    // Comes after the move, so the check is made for the cell the dish now stands on.
    DishPlacement();
}

void FillManager::DishPlacement() {
    // Spaces out the checks while a dish is dragged over cells. From 0.1 with frames of 0.03 s,
    // the fourth call brings it to -0.02 and checks. UndoDishes counts down the same timer.
    timeLeft -= GetTime().deltaTime;
    GameObject* dish = dishObject.Get();
    if (!(timeLeft < 0) || !dish) return;
    auto* ctrl = dish->GetComponent<DishObjectController>();
    auto* box = selectedDish ? selectedDish->GetComponent<DishController>() : nullptr;
    const bool settable = ctrl && ctrl->DishSettable();
    const bool empty = !box || box->DishesEmpty();
    // A dish that does not fit here gets the unsettable look, with as many materials as its
    // renderer calls for, and stays loose. If the box has run out, the materials are left alone.
    // Either way the renderer is switched on, since selecting or letting go had hidden it.
    if (!settable || empty) {
        MeshRenderer* r = FirstChildRenderer(dish);
        if (r && !settable && !empty && ctrl) {
            if (r->materialCount() < 2) {
                r->SetSharedMaterial(ctrl->unSettable);
            } else {
                WombixExtensions::WX_Print(static_cast<const Component*>(r));
                r->SetSharedMaterials({ctrl->secondUnsettable, ctrl->unSettable});
            }
        }
        if (r) r->SetEnabled(true);
    } else {
        Place(dish);
    }
    timeLeft = 0.1f;
}

void FillManager::Place(GameObject* dish) {
    auto* ctrl = dish->GetComponent<DishObjectController>();
    // Let go of at once, so that further dragging does not move this dish and DropSelection does
    // not destroy it.
    dishObject = nullptr;
    if (MeshRenderer* r = FirstChildRenderer(dish)) {
        if (r->materialCount() < 2) {
            r->SetSharedMaterial(ctrl->settable);
        } else {
            r->SetSharedMaterials({ctrl->secondMaterial, ctrl->settable});
        }
    }
    // As a child of the tray the dish travels with it; true keeps its place in the world while the
    // parent changes.
    if (GameObject* tray = currentDrainer.Get()) dish->transform()->SetParent(tray->transform(), true);
    WombixSDK::Wombix::VibrateMedium();
    SetRendererShown(dish, true);
    Ref<GameObject> placed(dish);
    // Remembered now, because the player may select another box before the tween ends.
    Ref<GameObject> box = selectedDish;
    // The dish swells by 0.5 and then shrinks by the same amount, so a scale of 1 goes to 1.5 and
    // back to 1. The link to this manager's object ties the tween's life to it, as the callback
    // uses this.
    Tweens::Scale(dish->transform(), dish->transform()->localScale() + Vec3(0.5f), 0.02f)
        .SetLink(gameObject())
        .OnComplete([this, placed, box] {
            if (!placed) return;
            if (auto* rgc = RunnerGameController::instance.Get(); rgc && rgc->putDishesSound)
                rgc->putDishesSound->Play(rgc->audioSource.Get(), rgc);
            auto* boxCtrl = box ? box->GetComponent<DishController>() : nullptr;
            // The box is told of the placement before Placed asks it whether dishes are left.
            if (boxCtrl) boxCtrl->DishSetPlace();
            // From here on the dish counts as placed: undo looks and shaking go through this list.
            setDishes.push_back(placed);
            if (auto* d = placed->GetComponent<DishObjectController>()) StartRoutine(d->SetPosition());
            Transform* t = placed->transform();
            Tweens::Scale(t, t->localScale() - Vec3(0.5f), 0.02f);
            Placed(boxCtrl);
        });
}

void FillManager::Placed(DishController* box) {
    if (box && box->isDishExist) {
        if (box->gameObject() != selectedDish.Get()) return;  // the player moved on meanwhile
        if (!dishObject) dishObject = MakeDishObject();       // a new selection may have made one already
        return;
    }
    // Reached when the box has no dishes left or is gone. In the tutorial the hand then goes to
    // the next box with dishes, which Update sees to, or to the done button when there is none.
    currentDishDone = true;
    if (Tutorial(0) != 1) return;
    tutorialDish = FirstBoxWithDishes();
    if (tutorialDish) return;
    auto* panel = PanelManager::GetPanel<GamePlayPanel>();
    GameObject* done = panel ? panel->GetDoneButton() : nullptr;
    if (done) MoveTutorialToPoint(done->transform()->position() + Vec3(100, -30, 100));
}

// ---- undo ----

void FillManager::SetUndoLooks(bool on) {
    for (auto& d : setDishes) {
        if (!d) continue;
        if (auto* box = d->GetComponent<BoxCollider>()) box->SetEnabled(on);
        if (Transform* first = d->transform()->GetChild(0))
            if (auto* outline = first->gameObject()->GetComponent<Outline>()) outline->SetEnabled(on);
    }
}

void FillManager::LeaveUndoMode() {
    isUndo = false;
    SetUndoLooks(false);
}

// Pressing undo again does not switch the mode off. The selection is dropped because
// DishObjectMovement refuses to move a dish during undo.
void FillManager::Undo() {
    SetUndoLooks(true);
    isUndo = true;
    if (GameObject* selected = selectedDish.Get()) {
        WombixSDK::Wombix::VibrateMedium();
        WombixExtensions::WX_Print(currentDish.Get());
        if (auto* s = selected->GetComponent<DishController>()) s->DishUnSelected();
        DropSelection();
    }
}

void FillManager::UndoDishes(GameObject* dish) {
    if (!dish) return;
    timeLeft -= GetTime().deltaTime;
    if (!(timeLeft < 0)) return;
    // References to dishes already destroyed read as null and are cleared out here, so the list
    // does not grow with every undo.
    std::erase_if(undoing_, [](const Ref<GameObject>& r) { return !r; });
    if (std::any_of(undoing_.begin(), undoing_.end(),
                    [&](const Ref<GameObject>& r) { return r.Get() == dish; }))
        return;  // already shrinking away: it goes back to its box once
    // The pause of 0.05 s is shorter than the 0.1 s the dish takes to shrink. A pointer held still
    // therefore meets the same dish again, which is why undoing_ is needed.
    timeLeft = 0.05f;
    WombixSDK::Wombix::VibrateMedium();
    AudioCues::Play(AudioCue::Drop);
    undoing_.emplace_back(dish);
    Ref<GameObject> gone(dish);
    Tweens::Scale(dish->transform(), Vec3(0, 0, 0), 0.1f).SetLink(gameObject()).OnComplete([this, gone] {
        GameObject* d = gone.Get();
        if (!d) return;
        auto* ctrl = d->GetComponent<DishObjectController>();
        // A dish without a controller gets -1, which is outside the 0 to 4 of DishType.
        const int type = ctrl ? static_cast<int>(ctrl->dishType) : -1;
        for (auto& b : DishBoxes) {
            auto* box = b ? b->GetComponent<DishController>() : nullptr;
            if (box && static_cast<int>(box->dishType) == type) box->UndoSetObject();
        }
        // Started while the dish still exists; the dish then leaves setDishes and is destroyed
        // last.
        if (ctrl) StartRoutine(ctrl->UnSetPosition());
        std::erase_if(setDishes, [d](const Ref<GameObject>& r) { return r.Get() == d; });
        Destroy(d);
    });
}

}  // namespace suds
