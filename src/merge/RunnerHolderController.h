// RunnerHolderController: a holder of the runner-merge mode; its content and base flag live in the
// preferences store under its own name, so the bench survives a restart.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"

namespace suds {

class RunnerMergeGateController;

class RunnerHolderController : public ComponentT<RunnerHolderController> {
public:
    enum HolderType { mergeArea = 0, inGame = 1 };
    static inline const std::string kTag = "Holder";

    HolderType holderType = mergeArea;
    Ref<RunnerMergeGateController> currentGate;
    Ref<RunnerMergeGateController> tempRemovedGate;
    Vec3 localPosition{0, 0, 0};
    float gateScale = 1;
    std::string texture;
    bool isDetected = false;

    void Awake() override;
    void Start() override;

    // Restores the saved object, growing into the holder, and reports a bench base holder.
    void InitializePrefsObjects();
    RunnerMergeGateController* IsHolderSelectable();
    void HolderSelected();
    RunnerMergeGateController* GetCurrentObject() const { return currentGate.Get(); }
    bool HoldsGate() const;
    HolderType GetHolderType() const { return holderType; }
    Vec3 GetLocalPositionForObject() const { return localPosition; }
    float GetObjectScale() const { return gateScale; }
    bool IsHolderAvailable() const;
    // Sets the held object and stores (kind + 1, level + 1), or (0, 0) for none.
    void SetCurrentObject(RunnerMergeGateController* gate);
    // In-level holders of this mode have no hover highlight.
    void ChangeMaterial() {}
    void ResetMaterial() { isDetected = false; }
    // Marks (or unmarks) this holder as the place of the equipped object of its kind.
    void SetBaseHolder(bool baseBool);
    bool GetBaseHolder();
    // Tapping the equipped object un-equips it.
    void Back2theArea();

    // The key of the base flag: the name and "0".
    std::string BaseKey() const { return name() + "0"; }

private:
    void SetLight(bool on);
    void BaseReportStart();
    void ReportBase(const std::string& tag);
};

}  // namespace suds
