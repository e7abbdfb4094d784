// RunnerMergeGateController: a mergeable object of the runner-merge mode, of one of two kinds and six
// levels; equipping it, and its looks; the drag, drop and merge it shares with the merge gate's gates
// (MergeObjectBase).
#pragma once

#include <string>

#include "engine/Engine.h"
#include "merge/MergeObjectBase.h"

namespace suds {

class RunnerHolderController;

class RunnerMergeGateController
    : public ComponentT<RunnerMergeGateController,
                        MergeObjectBase<RunnerMergeGateController, RunnerHolderController>> {
public:
    enum ObjectTypes { ObjectType1 = 0, ObjectType2 = 1 };
    enum AvailableVersions { one = 0, two = 1, three = 2, four = 3, five = 4, six = 5 };
    static constexpr int kVersionCount = 6;
    static constexpr const char* kLogName = "RunnerMergeGateController";
    static constexpr float kDragDistance = 7.f;

    AvailableVersions availableVersion = one;
    ObjectTypes objectType = ObjectType1;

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
    int Version() const { return static_cast<int>(availableVersion); }
    // Shows the model of `version` and its number.
    void ActivateGate(int version);
    // Un-equipping: the kind's in-game level goes back to 1.
    void ResetSkinFunc();
    // Green when this object would be better than the equipped one of its kind, else red.
    Color GetColors() const;
    // Whether this object would be better than the equipped one of its kind.
    bool BetterThanEquipped() const;

private:
    friend class MergeObjectBase<RunnerMergeGateController, RunnerHolderController>;
    void ChangeMaterial(RunnerHolderController* target);
    void Picked();
    void Dropped(CurrentStates state);
    // A drop on the in-game holder equips: the object stays on the bench as its kind's base.
    bool EquipOn(RunnerHolderController* target);
    void Upgraded(RunnerHolderController* holder);
};

}  // namespace suds
