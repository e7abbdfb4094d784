// DrawerController: the grid, opening and closing, buying and restoring a drawer.
#include "fridge/DrawerController.h"

#include <string>

#include "core/Data.h"
#include "core/GameController.h"
#include "core/WombixExtensions.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextLabel.h"
#include "fridge/DrawerList.h"
#include "fridge/FillManager.h"
#include "fridge/GridController.h"
#include "ui/GamePlayPanel.h"
#include "ui/PanelManager.h"

namespace suds {

namespace {
// Builds a drawer's cells and runs its opening, closing and purchase as chains of tweens, where
// the end of one step starts the next. Opening turns the covers, slides the tray out, hands it to
// the camera and then tells the fill manager; closing returns the tray to its first parent, slides
// it in and shuts the covers. Both directions share the motion_ counter: each open or close takes
// a new number, and a callback holding an older one does nothing.
constexpr float kCoverSeconds = 0.3f;
const Vec3 kTrayOut{-3, 0, 0};
const Vec3 kTrayStand{0, 0, 13};
const Vec3 kLittleTrayStand{1.5f, 0, 13};
const Vec3 kTrayFacing{0, -90, 60};

void ShowPlayButtons() {
    auto* panel = PanelManager::GetPanel<GamePlayPanel>();
    if (!panel) return;
    if (GameObject* done = panel->GetDoneButton()) done->SetActive(true);
    if (GameObject* undo = panel->GetUndoButton()) undo->SetActive(true);
}
}  // namespace

void DrawerController::Awake() {
    CreateGrid();
    twoCovers = covers.size() > 1;
    // Remembered before any opening, because SlideTrayOut can hang the tray under the camera and
    // ResetDrawer needs the original parent to bring it back.
    if (GameObject* t = drainer.Get()) trayHome_ = Ref<Transform>(t->transform()->parent());
    if (locker) {
        unlocked = false;
        if (GameObject* text = lockerText.Get())
            if (auto* label = text->GetComponent<TextLabel>()) label->text = std::to_string(drawerMoneyValue);
    } else {
        unlocked = true;
    }
}

void DrawerController::OnEnable() {
    FillManager::OnDrawerReset.Add(this, &DrawerController::ResetDrawer);
}

void DrawerController::OnDisable() {
    FillManager::OnDrawerReset.Remove(this, &DrawerController::ResetDrawer);
}

void DrawerController::CreateGrid() {
    if (gridCount < kColumns) return;
    GameObject* parent = grid.Get();
    GameObject* cellTemplate = gridPrefab.Get();
    if (!parent || !cellTemplate) {
        LogError("DrawerController on \"" + name() +
                 "\": no grid or cell template; the drawer gets no cells.");
        return;
    }
    // Whole rows only: a gridCount of 36 or 38 gives 6 rows, and the remainder gets no cells.
    const int rows = gridCount / kColumns;
    for (int i = 0; i < kColumns; ++i) {
        for (int j = 0; j < rows; ++j) {
            GameObject* cell = Instantiate(cellTemplate, transform()->position(), Quat(1, 0, 0, 0));
            cell->transform()->SetParent(parent->transform(), true);
            // Columns run from x 1.25 down to -1.25 and rows from z 2.6 downwards, half a unit
            // apart. Set after the parenting because the values are relative to the grid.
            cell->transform()->SetLocalPosition(Vec3(1.25f - 0.5f * i, -0.1f, 2.6f - 0.5f * j));
            if (auto* r = cell->GetComponent<MeshRenderer>()) r->SetEnabled(false);
            if (auto* box = cell->GetComponent<BoxCollider>()) box->size = Vec3(1, 2, 1);
        }
    }
    const auto& cells = parent->transform()->children();
    const int count = static_cast<int>(cells.size());
    // Links each cell to the one in the last column of the same row. Cells were made column by
    // column, so with 6 rows cell 8 is column 1, row 2, and its plate cell is 5 * 6 + 2 = 32. This
    // holds only while the parent's children keep that creation order from index 0.
    for (int k = 0; k < count; ++k) {
        auto* g = cells[k]->gameObject()->GetComponent<GridController>();
        const int plate = (kColumns - 1) * rows + k % rows;
        if (g && plate < count) g->plateGrid = cells[plate]->gameObject();
    }
}

int DrawerController::DrawerNumber() const {
    // Unlocked saves this number in the list of bought drawers, so reordering the siblings would
    // make saved purchases point at other drawers.
    return transform()->GetSiblingIndex();
}

void DrawerController::OnDrawerSelected(GameObject* /*gameManager*/, GameObject* camera) {
    GameObject* tray = drainer.Get();
    if (!tray) {
        LogError("DrawerController on \"" + name() + "\": no tray to open.");
        return;
    }
    // If opening takes number 5 and a close then takes 6, the callbacks still carrying 5 find a
    // mismatch and stop.
    const uint64_t opening = ++*motion_;
    // Opened again while it was closing: the way back stops where the tray is.
    Tweens::Kill(tray->transform());
    if (!twoCovers) {
        if (covers.empty() || !covers[0]) {
            LogError("DrawerController on \"" + name() + "\": no cover to open.");
            return;
        }
        Transform* cover = covers[0]->transform();
        Tweens::LocalRotate(cover, cover->localPosition().y > 0 ? Vec3(0, 0, -90) : Vec3(0, 0, 90),
                            kCoverSeconds);
        Ref<GameObject> cam(camera);
        // The delay equals the cover's turning time, so the tray starts to slide as the cover
        // finishes.
        Tweens::DelayedCall(kCoverSeconds,
                            [this, opening, cam] {
                                if (opening == *motion_)
                                    SlideTrayOut(cam.Get(), isLittleDrawer ? kLittleTrayStand : kTrayStand,
                                                 false);
                            })
            .SetTarget(tray->transform())
            .SetLink(gameObject());
        return;
    }
    bool chained = false;
    Ref<GameObject> cam(camera);
    for (auto& c : covers) {
        if (!c) continue;
        Transform* cover = c->transform();
        // Covers on the positive z side turn the opposite way and never start the tray; that is
        // left to the first of the others.
        if (cover->localPosition().z > 0) {
            Tweens::LocalRotate(cover, Vec3(90, 0, -110), kCoverSeconds);
            continue;
        }
        Tween t = Tweens::LocalRotate(cover, Vec3(90, 0, 110), kCoverSeconds);
        if (chained) continue;  // the first cover of that kind moves the tray on, once
        chained = true;
        t.SetLink(gameObject()).OnComplete([this, opening, cam] {
            if (opening == *motion_) SlideTrayOut(cam.Get(), kTrayStand, true);
        });
    }
}

void DrawerController::SlideTrayOut(GameObject* camera, Vec3 stand, bool tellTutorial) {
    GameObject* tray = drainer.Get();
    if (!tray) return;
    Transform* t = tray->transform();
    const uint64_t opening = *motion_;
    Ref<GameObject> cam(camera);
    Tweens::LocalMoveX(t, kTrayOut.x, 0.3f)
        .SetEase(Ease::Linear)
        .SetLink(gameObject())
        .OnComplete([this, opening, cam, stand, tellTutorial] {
            GameObject* tray = drainer.Get();
            if (opening != *motion_ || !tray) return;
            Transform* t = tray->transform();
            // Reparented before the next move because the stand position is local to the camera.
            // Without a camera the tray keeps its parent and the same numbers apply there.
            if (GameObject* c = cam.Get()) t->SetParent(c->transform(), true);
            Tweens::LocalMove(t, stand, 1.f).SetDelay(0.05f);
            Tweens::Rotate(t, kTrayFacing, 1.f)
                .SetDelay(0.05f)
                .SetLink(gameObject())
                .OnComplete([this, opening, tellTutorial] {
                    if (opening == *motion_) TrayArrived(tellTutorial);
                });
        });
}

// The fill manager learns of the tray only here, once it has reached its stand, so drainerSet is
// not raised while the tray is still travelling.
void DrawerController::TrayArrived(bool tellTutorial) {
    ShowPlayButtons();
    FillManager* fill = FillManager::instance.Get();
    if (!fill) return;
    fill->currentDrainer = drainer;
    fill->drainerSet = true;
    if (tellTutorial && GetPrefs().GetInt(Data::FillTutorial, 0) == 1 && fill->currentDish)
        fill->MoveTutorialTo(drainer.Get());
}

// The purchase is saved at once, but unlocked turns true only when the lock has swung away;
// buying_ covers the time between.
void DrawerController::Unlocked() {
    if (unlocked || *buying_) return;  // a second tap while the lock swings away buys nothing more
    buying_ = true;
    PrefsStore& prefs = GetPrefs();
    {
        // The gems and the drawer they buy become durable together or not at all.
        PrefsStore::Batch purchase(prefs);
        if (auto* gc = GameController::instance.Get()) {
            gc->SetCollectable(static_cast<float>(-drawerMoneyValue));
        } else {
            LogError("DrawerController: no game controller to pay for drawer " +
                     std::to_string(DrawerNumber()) + ".");
        }
        prefs.SetString(Data::DrawerCount,
                        DrawerList::Append(prefs.GetString(Data::DrawerCount), DrawerNumber()));
        prefs.Save();
    }
    WombixExtensions::WX_Print(prefs.GetString(Data::DrawerCount));
    if (GameObject* ui = lockerUI.Get()) ui->SetActive(false);
    GameObject* lock = locker.Get();
    // With no child to swing there is no tween to wait for, so the purchase finishes here and
    // clears buying_ itself.
    if (!lock || lock->transform()->childCount() == 0) {
        if (lock) lock->SetActive(false);
        unlocked = true;
        buying_ = false;
        return;
    }
    Tweens::LocalRotate(lock->transform()->GetChild(0), Vec3(0, 0, -90), 0.5f)
        .SetLink(gameObject())
        .OnComplete([this] {
            if (GameObject* lock = locker.Get()) {
                for (Transform* part : lock->transform()->children()) {
                    if (auto* body = part->gameObject()->GetComponent<Rigidbody>()) {
                        body->isKinematic = false;
                        body->AddForce(Vec3(0, 0, -10));
                    }
                }
                lock->SetActive(false);
            }
            unlocked = true;
            buying_ = false;
        });
}

// Charges nothing and saves nothing. The drawer counts as unlocked at once, without waiting for
// the lock to shrink.
void DrawerController::UnlockedInitiliaze() {
    WombixExtensions::WX_Print(GetPrefs().GetString(Data::DrawerCount));
    if (GameObject* ui = lockerUI.Get()) ui->SetActive(false);
    if (GameObject* lock = locker.Get()) Tweens::Scale(lock->transform(), Vec3(0, 0, 0), 0.2f);
    unlocked = true;
}

void DrawerController::ResetDrawer(GameObject* drawer, bool nextLevel) {
    // The reset event reaches every enabled drawer, so each one must pick out its own.
    if (drawer != gameObject()) return;
    GameObject* tray = drainer.Get();
    if (!tray) {
        // Nothing to close; the level must still be able to end.
        if (nextLevel) OnNextButtonPressed.Raise();
        return;
    }
    // Taken before the tweens are replaced, so an opening still under way can no longer report its
    // tray as arrived.
    const uint64_t closing = ++*motion_;
    Transform* t = tray->transform();
    Tweens::Kill(t);
    Transform* home = trayHome_->Get();
    // The tray must leave the camera first, since the moves below are local to the drawer. It goes
    // to x -3 and then to 0, the opening slide in reverse.
    t->SetParent(home ? home : transform(), true);
    Tweens::LocalMove(t, kTrayOut, 1.f).SetDelay(0.05f);
    // The move and the turn share the same delay and length, so the end of the turn also marks the
    // end of the move.
    Tweens::LocalRotate(t, Vec3(0, 0, 0), 1.f)
        .SetDelay(0.05f)
        .SetLink(gameObject())
        .OnComplete([this, nextLevel, closing] {
            GameObject* tray = drainer.Get();
            if (closing != *motion_ || !tray) return;
            Tweens::LocalMove(tray->transform(), Vec3(0, 0, 0), 0.3f)
                .SetLink(gameObject())
                .OnComplete([this, nextLevel, closing] {
                    if (closing == *motion_) CloseCovers(nextLevel, closing);
                });
        });
}

void DrawerController::CloseCovers(bool nextLevel, uint64_t closing) {
    // The shut angle depends on the number of covers: a pair rests at 90 degrees about x, a single
    // one at zero, matching the angles they open from.
    const Vec3 shut = covers.size() >= 2 ? Vec3(90, 0, 0) : Vec3(0, 0, 0);
    bool told = false;
    for (auto& c : covers) {
        if (!c) continue;
        Tween t = Tweens::LocalRotate(c->transform(), shut, kCoverSeconds);
        // Later covers still turn, but only the first one present carries the callback, so two
        // covers raise the event once.
        if (told || !nextLevel) continue;
        told = true;  // the level ends once, when the covers have shut
        t.SetLink(gameObject()).OnComplete([this, closing] {
            if (closing == *motion_) OnNextButtonPressed.Raise();
        });
    }
    if (nextLevel && !told) OnNextButtonPressed.Raise();  // a drawer without covers ends at once
}

}  // namespace suds
