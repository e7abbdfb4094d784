// SoapController: the cuttable layers of a bar and the soap-gate marking of its pieces.
#include "cleaning/SoapController.h"

#include "cleaning/SoapChildController.h"
#include "cleaning/UnCuttableSoapController.h"
#include "runner/NormalGateController.h"

namespace suds {

namespace {
// Decides which layers of a bar a knife may cut. Start takes the level from the parent block and
// opens that many children, counted from child 0; later upgrades reach OnCutPowerUpgraded, which
// opens layers but does not close them. A gate exactly four parents above the bar marks the pieces
// opened in Start as its own.
GameObject* SoapGateOf(Transform* bar) {
    Transform* t = bar;
    for (int i = 0; i < 4 && t; ++i) t = t->parent();
    if (!t || !t->gameObject()->GetComponent<NormalGateController>()) return nullptr;
    return t->gameObject();
}
}  // namespace

void SoapController::Start() {
    Transform* parent = transform()->parent();
    auto* block = parent ? parent->gameObject()->GetComponent<UnCuttableSoapController>() : nullptr;
    int cutLevel = block ? block->cutLevel : 0;
    if (!block)
        LogWarning("SoapController on \"" + name() + "\": not under an uncut block; nothing is cuttable");
    // Counts direct children, so a bar from SplitSoaps with 4 layers has 5, the leftover group
    // being last.
    maxCutLevel = transform()->childCount();
    GameObject* gate = SoapGateOf(transform());
    const int layers = std::min(maxCutLevel, cutLevel);
    for (int i = 0; i < layers; ++i) MakeLayerCuttable(transform()->children()[static_cast<size_t>(i)], gate);
}

void SoapController::MakeLayerCuttable(Transform* layer, GameObject* gate) {
    for (Transform* piece : layer->children()) {
        auto* soap = piece->gameObject()->GetComponent<SoapChildController>();
        if (!soap) continue;
        soap->SetCuttable();
        if (gate) {
            soap->gate = gate;
            soap->isGateSoap = true;
        }
    }
}

void SoapController::OnCutPowerUpgraded(float cutLevel) {
    // maxCutLevel is 0 until Start has run, so an earlier call opens nothing. A fraction opens one
    // more layer: 2.5 gives three.
    const float layers = std::min(static_cast<float>(maxCutLevel), cutLevel);
    // Passing no gate leaves the marks set in Start untouched.
    for (int i = 0; static_cast<float>(i) < layers && i < transform()->childCount(); ++i)
        MakeLayerCuttable(transform()->children()[static_cast<size_t>(i)], nullptr);
}

}  // namespace suds
