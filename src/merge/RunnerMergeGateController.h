// RunnerMergeGateController: a mergeable object of the runner-merge mode, of one of two kinds and six levels.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/render/Outline.h"
#include "engine/tween/Tween.h"

namespace suds {

class RunnerHolderController;

class RunnerMergeGateController : public ComponentT<RunnerMergeGateController> {
public:
    enum ObjectTypes { ObjectType1 = 0, ObjectType2 = 1 };
    enum AvailableVersions { one = 0, two = 1, three = 2, four = 3, five = 4, six = 5 };
    enum CurrentStates {
        notSelected = 0,
        selected = 1,
        onMergeSpot = 2,
        onAvailableSpot = 3,
        onNotAvailableSpot = 4
    };
    static constexpr int kVersionCount = 6;
    static constexpr float kDragDistance = 7.f;
    static constexpr float kSnapSeconds = 0.1f;
    static constexpr float kOutlineWidth = 7.f;

    AvailableVersions availableVersion = one;
    bool isSelectable = false;
    Ref<RunnerHolderController> currentHolder;
    Ref<RunnerHolderController> lastHolder;
    Ref<Outline> outline;
    Tween scaleUpTween;
    bool changedGreen = false;
    bool changedRed = false;
    CurrentStates currentState = notSelected;
    ObjectTypes objectType = ObjectType1;
    // How far the scale springs out after a merge (see MergeGateController).
    Vec3 benchPunch{30, 30, 30};
    Vec3 inGamePunch{0.2f, 0.2f, 0.2f};

    static inline Event<> OnGateObjectPlaced;
    // The saved in-game level of a kind changed.
    static inline Event<ObjectTypes> ResetSkin;

    // "IngameWeapon" for ObjectType1, "IngameMetal" for ObjectType2.
    static const std::string& InGameLevelKey(ObjectTypes type);
    // The saved in-game level of a kind; missing reads as 0.
    static int SavedInGameLevel(ObjectTypes type);
    static void SaveInGameLevel(ObjectTypes type, int level);
    // The kind a tag names: "ObjectType1", anything else ObjectType2.
    static ObjectTypes TypeOfTag(const std::string& tag);

    void Start() override;

    AvailableVersions GetAvailableVersion() const { return availableVersion; }
    RunnerHolderController* MoveGate(float xPos, float yPos, Vec3 rayDirection);
    bool IsSelectable();
    void GateSelected();
    void GatePlaced(RunnerHolderController* detectedArea);
    void ResetMaterial();
    void UpgradeGate();
    // Shows the model of `version` and its number.
    void ActivateGate(int version);
    // Un-equipping: the kind's in-game level goes back to 1.
    void ResetSkinFunc();
    // Green when this object would be better than the equipped one of its kind, else red.
    Color GetColors() const;
    // Whether this object would be better than the equipped one of its kind.
    bool BetterThanEquipped() const;

private:
    void ChangeMaterial(RunnerHolderController* target);
    void SetOutline(bool green);
    void ChangeScale(float target);
    void SnapInto(RunnerHolderController* holder, float seconds);
    void Equip();
    void Merge(RunnerHolderController* target);
    void PunchScale();
    void Placed();
};

}  // namespace suds
