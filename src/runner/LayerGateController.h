// LayerGateController: a gate whose value hides under layers of dirt that throwables clean one hit at a time.
#pragma once

#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "runner/GateController.h"

namespace suds {

// Which child of the layer model is shown, and how the dirt goes away.
enum class LayerGateType { dirt = 0, dirt_1 = 1 };

class LayerGateController : public ComponentT<LayerGateController, GateController> {
public:
    static constexpr float kCleanDelay = 0.2f;
    static constexpr float kDirtFadeSeconds = 0.15f;

    MaterialPtr layerMaterial;
    MaterialPtr layerGradientMaterial;
    Ref<GameObject> layerModel;
    Ref<GameObject> layerDirt;
    Ref<GameObject> layerDirt_1;
    Ref<GameObject> particle;
    float layerStepCount = 0;
    float currentStepCount = 0;
    int count = 0;  // kept for old content; nothing reads it
    bool isSliderActive = false;
    Ref<Transform> sliderParent;
    Ref<Image> slider;
    LayerGateType layerGateType = LayerGateType::dirt;

    void Start() override;
    void AssignGateText() override;
    void AssignGateModel() override;
    void BuffGateAmount(float amount) override;
    using GateController::BuffGateAmount;
    void DeactivateGate(bool shouldShowEffects) override;
    void SetSlider(float fillAmount, float duration, bool shouldDeactiveWhenFull);

private:
    void CleanLayer();
    Routine LayerRoutine(float alpha, float yShrink);
    // Share of the layers cleaned; 1 for a gate without layers.
    float CleanedShare() const;
};

}  // namespace suds
