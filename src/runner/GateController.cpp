// GateController: creation, texts, models, hits and folding of a gate.
#include "runner/GateController.h"

#include "core/Data.h"
#include "core/RunnerGameController.h"
#include "core/Wombix.h"
#include "core/WombixExtensions.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "runner/DoubleGateManager.h"
#include "runner/FeedbackEffects.h"

namespace suds {

namespace {
void SetShown(const Ref<GameObject>& obj, bool shown) {
    if (GameObject* o = obj.Get()) o->SetActive(shown);
}

// A null object or a null material leaves the renderer with the material it already has.
void SetRendererMaterial(const Ref<GameObject>& obj, const MaterialPtr& m) {
    GameObject* o = obj.Get();
    if (!o || !m) return;
    if (auto* r = o->GetComponent<MeshRenderer>()) r->SetSharedMaterial(m);
}
}  // namespace

// The parent decides whether this gate has alternatives: only a parent carrying a
// DoubleGateManager makes it a double gate. The scales are recorded here, before any hit, because
// BuffGateAmount hands them to each bounce as the size to work from.
void GateController::Start() {
    if (Transform* parent = transform()->parent()) {
        doubleGateManager = parent->gameObject()->GetComponent<DoubleGateManager>();
        isDoubleGate = doubleGateManager != nullptr;
    }
    if (GameObject* g = gate.Get()) startScale = g->transform()->localScale();
    if (TextLabel* t = GateText.Get()) textStartScale = t->transform()->localScale();
    AssignGateText();
    if (shouldIncreaseAmountPerLevel) {
        ApplyPerLevelGrowth();
        // Growth changes BuffAmount, so the text and models set just before are out of date.
        AssignGateText();
    }
}

// Growth is linear, not compounded, and keeps the sign, so a negative gate sinks further.
void GateController::ApplyPerLevelGrowth() {
    if (numOfIncreasePerLevel <= 0) {
        LogError("GateController on \"" + name() + "\": numOfIncreasePerLevel must be above 0; no growth");
        return;
    }
    // Integer division counts only full steps: at level 7 with numOfIncreasePerLevel 3 there are
    // 2, and with a multiplier of 0.5 an amount of 10 becomes 10 + 10 * 2 * 0.5 = 20.
    int steps = Data::GetLevel(0) / numOfIncreasePerLevel;
    BuffAmount += BuffAmount * static_cast<float>(steps) * increasePerLevelMultiplier;
}

void GateController::Update() {
    if (editOnEditor && GetTime().isEditor) AssignGateText();
}

// The amount must stay alone on the first line, since DeactivateGate cuts the text at the line
// break.
std::string GateController::AmountText() const {
    std::string text = BuffAmount >= 0 ? "+" : "";
    text += WombixExtensions::WX_ConvertNumberToString(BuffAmount, false);
    text += "\n";
    text += GateBuffTypeDisplayName(currentGateBuffType);
    return text;
}

void GateController::AssignGateText() {
    if (TextLabel* t = GateText.Get()) t->text = AmountText();
    AssignGateModel();
}

// Zero counts as positive, matching the plus sign in AmountText.
void GateController::AssignGateModel() {
    bool positive = BuffAmount >= 0;
    SetShown(PositiveModel, positive);
    SetShown(NegativeModel, !positive);
    SetRendererMaterial(positive ? PositiveModel : NegativeModel,
                        positive ? GatePositiveMaterial : GateNegativeMaterial);
    MaterialPtr gradient = positive ? GatePositiveGradientMaterial : GateNegativeGradientMaterial;
    if (MeshRenderer* r = GradientMeshRenderer.Get(); r && gradient) r->SetSharedMaterial(gradient);
}

void GateController::BuffGateAmount(float amount) {
    if (GameObject* g = gate.Get()) WombixExtensions::WX_Bounce(g->transform(), startScale, 0.2f, 1.1f);
    if (TextLabel* t = GateText.Get())
        WombixExtensions::WX_Bounce(t->transform(), textStartScale, 0.2f, 1.1f);
    BuffAmount += amount;
    AssignGateText();
}

// The timer advances only during calls, by one frame's time each. From 0, with cooldown 0.1 and
// frames of 0.04, three calls bring it to 0.12 and the fourth adds the amount and resets it.
void GateController::BuffGateAmount(float cooldown, float amount, bool /*isLayer*/) {
    if (cooldown <= gateAmountTimer) {
        BuffAmount = std::min(BuffAmount + amount, kTimedIncreaseCap);
        AssignGateText();
        gateAmountTimer = 0;
    } else {
        gateAmountTimer += GetTime().deltaTime;
    }
}

void GateController::DeactivateGate(bool shouldShowEffects) {
    if (isDeactivated) return;
    // Set before the siblings are told: each folded sibling calls the manager in turn, which comes
    // back to this gate, and this flag ends that round trip.
    isDeactivated = true;
    // The collider goes off at once, while the fold is still running.
    if (auto* c = GetComponent<Collider>()) c->SetEnabled(false);
    if (GameObject* g = gate.Get()) WombixExtensions::WX_ScaleToZeroY(g->transform(), 0.4f, true, true);
    if (TextLabel* t = GateText.Get()) WombixExtensions::WX_ScaleToZeroY(t->transform(), 0.4f, true, true);
    // Siblings are folded with false, so a pair gives one burst, one number and one sound.
    if (shouldShowEffects) {
        const bool rising = BuffAmount >= 0;
        if (GameObject* particle = GateParticle.Get()) {
            GameObject* burst = Instantiate(particle, transform()->position() + Vec3{0, 1, 0},
                                            particle->transform()->rotation());
            if (auto* ps = burst->GetComponent<ParticleSystem>())
                ps->startColor = rising ? kRisingColor : kFallingColor;
            Destroy(burst, kBurstSeconds);
        }
        const std::string amount = AmountText();
        // Only the part before the line break pops: "+5" out of "+5\nPower".
        FeedbackEffects::PopNumber(GateText.Get(), amount.substr(0, amount.find('\n')),
                                   rising ? kRisingColor : kFallingColor);
        WombixSDK::Wombix::VibrateMedium();
        if (RunnerGameController* rgc = RunnerGameController::instance.Get())
            WombixExtensions::WX_PlaySound(BuffAmount < 0 ? rgc->negativeGateSound : rgc->positiveGateSound);
    }
    if (isDoubleGate)
        if (DoubleGateManager* m = doubleGateManager.Get()) m->DeactivateGates(gameObject());
}

}  // namespace suds
