// FillManager: the organizing level's controller: pointer, drawers, dish boxes, placement and undo.
#pragma once

#include <optional>
#include <vector>

#include "core/GameEvents.h"
#include "core/Singleton.h"
#include "engine/Engine.h"

namespace suds {

class DishController;
class DishObjectController;

class FillManager : public ComponentT<FillManager, Singleton<FillManager>> {
public:
    enum class DishType { plate = 0, glass_1 = 1, glass_2 = 2, glass_3 = 3, glass_4 = 4 };

    static constexpr const char* kDrawerTag = "Drawer";
    static constexpr const char* kDishTag = "Dish";
    static constexpr const char* kRackTag = "Dishes";
    static constexpr const char* kCellTag = "DishPos";
    static constexpr const char* kPlacedTag = "Set";

    // Designer values.
    std::vector<Ref<GameObject>> dishes;  // dish templates, by dish type
    std::vector<Ref<GameObject>> DishBoxes;
    Ref<GameObject> dishesParent;  // the sliding rack; its children are the boxes
    Ref<GameObject> drawers;       // its children are the drawers, by number
    Ref<GameObject> levelCamera;   // the level's virtual camera
    Ref<GameObject> tutorial;      // the tutorial hand, a screen-space element
    Ref<GameObject> tutorialText;

    // Play state.
    Ref<GameObject> target;
    Ref<GameObject> currentDrawer;
    bool isDrawerSelected = false;
    Ref<GameObject> currentDrainer;
    bool drainerSet = false;
    Ref<GameObject> selectedDish;
    int dishSelectedCount = 0;
    DishType dishType = DishType::plate;
    Ref<GameObject> currentDish;
    Ref<GameObject> dishObject;
    bool dishObjectCreated = false;
    std::vector<Ref<GameObject>> setDishes;
    bool isUndo = false;
    float timeLeft = 0.05f;
    float timeShake = 0.1f;
    Ref<GameObject> dishSlide;
    float mouseStartPos = 0;
    bool nextLvl = false;
    bool tutorialTextInactive = false;
    bool currentDishDone = false;
    Ref<GameObject> tutorialDish;

    // The open drawer is to close (drawer object, whether the level ends after it).
    static inline Event<GameObject*, bool> OnDrawerReset;
    // The next button was pressed with no drawer open.
    static inline Event<>& NextButton = GameEvents::FillNextButton;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void OnDrawerSelected(GameObject* drawer);
    void UnLock(GameObject* drawer);
    void OnDishSelected(GameObject* box);
    void DishObjectMovement(Vec3 cellPosition, GameObject* cell);
    void DishPlacement();
    void Undo();
    void UndoDishes(GameObject* dish);
    void ResetDrawer();
    void NextLevelButtonSelected();

    // Glides the tutorial hand over 0.5 s to where `obj` shows on screen, meeting it where it is then.
    void MoveTutorialTo(GameObject* obj);
    // The object under the pointer: the first collider a ray from the main camera hits.
    static GameObject* ObjectUnderPointer();

private:
    void RestoreDrawers();
    void RackSlider(GameObject* under);
    void CellHandling(GameObject* under);
    void Tapped(GameObject* obj);
    void ShakePlacedDishes();
    void LeaveUndoMode();
    void SetUndoLooks(bool on);
    void DropSelection();
    GameObject* MakeDishObject();
    void Place(GameObject* dish);
    void Placed(DishController* box);
    void MoveCameraToBackDrawers();
    GameObject* FirstBoxWithDishes() const;
    int Tutorial(int missing) const;
    void KeepOneHand();
    bool tutorialHandShown_ = false;  // the tutorial hand was put up and has not been taken down
    // The tutorial hand: to a point of the screen (a button), or kept on an object as it moves.
    void MoveTutorialToPoint(Vec3 screen);
    void KeepTutorialOn(GameObject* obj);
    static std::optional<Vec3> ScreenPointOf(GameObject* obj);

    // Dishes whose undo has begun: a held pointer must not take one back twice while it shrinks.
    std::vector<Ref<GameObject>> undoing_;
    bool leaving_ = false;      // the next button was taken
    Ref<GameObject> handGoal_;  // what the tutorial hand last set off for, if an object
};

}  // namespace suds
