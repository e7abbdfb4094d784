// GateController: a gate across the track with a buff kind and a signed amount shown as text; the
// runner takes it and it folds away.
#pragma once

#include "engine/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/TextLabel.h"
#include "runner/GateBuffType.h"

namespace suds {

class DoubleGateManager;

class GateController : public Component {
public:
    // Upper bound of the timed increase (soap cuts at a soap gate).
    static constexpr float kTimedIncreaseCap = 200.f;
    // The taken gate's burst and popping number: green for a gain, red for a loss.
    static constexpr Color kRisingColor{0.45f, 1.f, 0.5f, 1.f};
    static constexpr Color kFallingColor{1.f, 0.4f, 0.35f, 1.f};
    static constexpr float kBurstSeconds = 1.5f;  // the burst's object lives this long

    // Designer values and state, in the order the level designer sees them.
    bool editOnEditor = false;
    GateBuffType currentGateBuffType = GateBuffType::Speed;
    float BuffAmount = 0;
    bool shouldIncreaseAmountPerLevel = false;
    int numOfIncreasePerLevel = 4;
    float increasePerLevelMultiplier = 1;
    Ref<TextLabel> GateText;
    float gateAmountTimer = 0;
    MaterialPtr GatePositiveMaterial, GateNegativeMaterial;
    MaterialPtr GatePositiveGradientMaterial, GateNegativeGradientMaterial;
    Ref<GameObject> PositiveModel, NegativeModel;
    Ref<MeshRenderer> GradientMeshRenderer;
    Ref<GameObject> GateParticle;
    Ref<GameObject> gate;
    bool isDeactivated = false;
    Vec3 startScale{1, 1, 1};
    Vec3 textStartScale{1, 1, 1};
    bool isDoubleGate = false;
    Ref<DoubleGateManager> doubleGateManager;

    bool IsDeactivated() const { return isDeactivated; }
    float GetBuffAmount() const { return BuffAmount; }
    GateBuffType GetGateBuffType() const { return currentGateBuffType; }

    void Start() override;
    void Update() override;

    // A throwable hit with the throwable's amount.
    virtual void BuffGateAmount(float amount);
    // A timed increase: once `cooldown` seconds have gathered, adds `amount` (up to 200).
    void BuffGateAmount(float cooldown, float amount, bool isLayer);
    virtual void AssignGateModel();
    virtual void AssignGateText();
    // The runner takes the gate (effects on), or a sibling of a double gate was taken (effects off).
    virtual void DeactivateGate(bool shouldShowEffects);

protected:
    // The amount and kind text: "+5\nFire Rate".
    std::string AmountText() const;
    void ApplyPerLevelGrowth();
};

}  // namespace suds
