// GateRunController: the merge-gate mode's run: a runner passes the gates placed in the level and
// each pays by its version; a run that pays enough wins the round.
#pragma once

#include <memory>
#include <vector>

#include "core/UpgradeVariable.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "engine/util/SplineFollower.h"
#include "merge/HolderController.h"

namespace suds {

class GateRunController : public ComponentT<GateRunController> {
public:
    static inline Ref<GateRunController> instance;

    Ref<SplineFollower> runner;  // follows the road through the in-game holders
    float runSpeed = 6;
    std::vector<float> gatePay;  // by version
    float winPay = 100;
    Ref<TextLabel> statusText;  // on the gameplay panel
    Ref<TextLabel> resultText;  // on the level completed card
    Ref<Button> runButton;
    // Their levels start again at 1 with every new round.
    std::vector<std::shared_ptr<UpgradeVariable>> roundUpgrades;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The run button: the runner sets off when some gate stands in the level.
    void StartRun();
    bool running() const { return running_; }
    static bool IsRunning();
    // What a gate of `version` pays when the runner passes it (0 outside the table).
    float PayOf(int version) const;
    // The gates in the level now, and what a run through them would pay.
    float PlacedPay() const;

private:
    void PassGates(float z);
    void FinishRun();
    void ShowGoal();
    std::vector<Ref<HolderController>> InGameHolders() const;
    bool running_ = false;
    float paid_ = 0;
    std::vector<Ref<HolderController>> passed_;
};

}  // namespace suds
