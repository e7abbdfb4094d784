// RunnerHolderController: a holder of the runner-merge mode; its content and base flag live in the
// preferences store under its own name, so the bench survives a restart.
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "merge/MergeHolderBase.h"

namespace suds {

class RunnerMergeGateController;

class RunnerHolderController
    : public ComponentT<RunnerHolderController,
                        MergeHolderBase<RunnerHolderController, RunnerMergeGateController>> {
public:
    void Awake() override;
    void Start() override;

    // Restores the saved object, growing into the holder, and reports a bench base holder.
    void InitializePrefsObjects();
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
    friend class MergeHolderBase<RunnerHolderController, RunnerMergeGateController>;
    // The equipped object cannot be dragged.
    bool MayPickUp() { return !GetBaseHolder(); }
    // Stores (kind + 1, level + 1), or (0, 0) for none, under the holder's name.
    void Stored();
    void SetLight(bool on);
    void BaseReportStart();
    void ReportBase(const std::string& tag);
};

}  // namespace suds
