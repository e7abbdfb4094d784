// DrawerController: one fridge drawer: covers, a tray with a grid of cells, and perhaps a lock.
#pragma once

#include <vector>

#include "core/GameEvents.h"
#include "engine/Engine.h"
#include "engine/util/RunState.h"

namespace suds {

class DrawerController : public ComponentT<DrawerController> {
public:
    static constexpr int kColumns = 6;

    bool unlocked = false;
    std::vector<Ref<GameObject>> covers;
    bool twoCovers = false;
    Ref<GameObject> drainer;  // the tray
    Ref<GameObject> grid;     // the parent of the cells, inside the tray
    Ref<GameObject> gridPrefab;
    int gridCount = 0;
    // The lock; none on a drawer that is always open. Its child 0 swings open; its children with
    // rigid bodies fall off.
    Ref<GameObject> locker;
    Ref<GameObject> lockerUI;
    Ref<GameObject> lockerText;
    int drawerMoneyValue = 0;
    bool isLittleDrawer = false;

    // A drawer closed by the next button has shut its covers.
    static inline Event<>& OnNextButtonPressed = GameEvents::DrawerNextButtonPressed;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Opens the drawer; `gameManager` is the fill manager's object, `camera` the level camera's.
    void OnDrawerSelected(GameObject* gameManager, GameObject* camera);
    // Buys the drawer now (once, however often it is tapped while the lock swings away).
    void Unlocked();
    // Shows a drawer bought on an earlier visit as open.
    void UnlockedInitiliaze();
    // Closes the drawer when `drawer` is this one; with `nextLevel` the level ends once it has shut.
    void ResetDrawer(GameObject* drawer, bool nextLevel);

    // This drawer's number: its place among the fill manager's drawers.
    int DrawerNumber() const;
    // The drawer is being bought: the lock is swinging away.
    bool buying() const { return *buying_; }

private:
    void CreateGrid();
    void SlideTrayOut(GameObject* camera, Vec3 stand, bool tellTutorial);
    void TrayArrived(bool tellTutorial);
    void CloseCovers(bool nextLevel, uint64_t closing);

    RunState<bool> buying_;
    RunState<uint64_t> motion_;  // bumps with every open and close: stale callbacks stop
    RunState<Ref<Transform>> trayHome_;
};

}  // namespace suds
