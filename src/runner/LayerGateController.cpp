// LayerGateController: layers, their cleaning and the progress bar.
#include "runner/LayerGateController.h"

#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"

namespace suds {

namespace {
// The object is switched on before Play, and an object without a ParticleSystem is simply shown.
void ShowParticle(GameObject* obj) {
    if (!obj) return;
    obj->SetActive(true);
    if (auto* ps = obj->GetComponent<ParticleSystem>()) ps->Play();
}

// Fades one piece of dirt over kDirtFadeSeconds. A child without a renderer is skipped, and a
// material already at alpha 0 is left alone, so a piece that has vanished does not come back.
void FadeDirtChild(Transform* child, float alpha) {
    auto* r = child->gameObject()->GetComponent<MeshRenderer>();
    if (!r) return;
    MaterialPtr m = r->material();
    if (m && m->alpha() != 0) Tweens::Fade(m, alpha, LayerGateController::kDirtFadeSeconds);
}
}  // namespace

void LayerGateController::Start() {
    // The count is filled before the base Start, because CleanedShare and both Assign overrides
    // branch on it; at 0 they would treat the gate as already clean.
    currentStepCount = layerStepCount;
    GateController::Start();
    if (Transform* p = sliderParent.Get()) p->gameObject()->SetActive(isSliderActive);
}

float LayerGateController::CleanedShare() const {
    // A gate without layers counts as fully cleaned, which also keeps the division below from
    // dividing by 0. With 4 layers and 3 left the result is 1 - 3/4 = 0.25.
    if (layerStepCount <= 0) return 1.f;
    return 1.f - currentStepCount / layerStepCount;
}

void LayerGateController::AssignGateText() {
    // The bar is refreshed in both states; the buff text itself comes from the base class and is
    // held back until no layer is left.
    SetSlider(CleanedShare(), 0.25f, true);
    if (currentStepCount > 0) {
        if (TextLabel* t = GateText.Get()) t->text = "??\n?????";
        AssignGateModel();
    } else {
        GateController::AssignGateText();
    }
}

// Switches between two looks. With layers left, both value models are hidden and the layer model
// is shown; at 0 the layer model goes away and the base class picks the model.
void LayerGateController::AssignGateModel() {
    GameObject* model = layerModel.Get();
    if (currentStepCount <= 0) {
        if (model) model->SetActive(false);
        if (MeshRenderer* g = GradientMeshRenderer.Get()) g->SetEnabled(true);
        GateController::AssignGateModel();
        return;
    }
    if (GameObject* m = PositiveModel.Get()) m->SetActive(false);
    if (GameObject* m = NegativeModel.Get()) m->SetActive(false);
    if (model) {
        model->SetActive(true);
        // The enum value doubles as a child index: dirt shows child 0 and dirt_1 shows child 1, so
        // the child order in the layer model has to match the enum.
        int index = static_cast<int>(layerGateType);
        if (Transform* child = model->transform()->GetChild(index)) child->gameObject()->SetActive(true);
        if (auto* r = model->GetComponent<MeshRenderer>(); r && layerMaterial)
            r->SetSharedMaterial(layerMaterial);
    }
    if (MeshRenderer* g = GradientMeshRenderer.Get()) {
        // Plain dirt hides the gradient; the branch for a cleaned gate above switches the renderer
        // on again.
        if (layerGateType == LayerGateType::dirt) g->SetEnabled(false);
        if (layerGradientMaterial) g->SetSharedMaterial(layerGradientMaterial);
    }
}

void LayerGateController::BuffGateAmount(float amount) {
    (void)amount;  // a revealed layer gate grows by one per hit, whatever the throwable carries
    if (currentStepCount > 0) {
        CleanLayer();
    } else {
        GateController::BuffGateAmount(1.f);
    }
}

void LayerGateController::CleanLayer() {
    // Worked out from the count before this hit. With 4 layers the first hit gives alpha 4/4 = 1
    // and the second 3/4 = 0.75, while yShrink stays at 1/4.
    float alpha = layerStepCount > 0 ? currentStepCount / layerStepCount : 0.f;
    float yShrink = layerStepCount > 0 ? 1.f / layerStepCount : 0.f;
    StartRoutine(LayerRoutine(alpha, yShrink));
    // The count drops kCleanDelay seconds later, so the AssignGateText call below still works with
    // the count from before this hit.
    Invoke([this] { currentStepCount -= 1; }, kCleanDelay);
    AssignGateText();
}

Routine LayerGateController::LayerRoutine(float alpha, float yShrink) {
    ShowParticle(particle.Get());
    if (layerGateType == LayerGateType::dirt) {
        if (GameObject* dirt = layerDirt.Get())
            for (Transform* child : dirt->transform()->children()) FadeDirtChild(child, alpha);
    } else if (GameObject* dirt = layerDirt_1.Get()) {
        const auto& children = dirt->transform()->children();
        for (size_t i = 0; i < children.size(); ++i) {
            Transform* child = children[i];
            // In the dirt_1 model the first two children shrink in height and the others fade, so
            // the child order matters here too.
            if (i < 2) {
                Tweens::ScaleY(child, child->localScale().y - yShrink, kDirtFadeSeconds);
            } else {
                FadeDirtChild(child, alpha);
            }
        }
    }
    co_await NextFrame();
}

void LayerGateController::SetSlider(float fillAmount, float duration, bool shouldDeactiveWhenFull) {
    Image* bar = slider.Get();
    if (!isSliderActive || !bar) {
        if (Transform* p = sliderParent.Get()) p->gameObject()->SetActive(false);
        return;
    }
    // An earlier fill of the same bar is stopped first, so two tweens never write fillAmount at
    // once. This comes before the isDeactivated check, so a gate already taken has its running
    // fill stopped as well.
    Tweens::Kill(bar);
    if (isDeactivated) return;
    Ref<LayerGateController> self = this;
    Tweens::To([bar] { return bar->fillAmount; }, [bar](float v) { bar->fillAmount = v; }, fillAmount,
               duration)
        .SetTarget(static_cast<const Object*>(bar))
        .OnComplete([self, bar, shouldDeactiveWhenFull] {
            LayerGateController* me = self.Get();
            // Hides the bar at exactly 1, which CleanedShare returns once the count is 0, as 1 -
            // 0/4 = 1.
            if (!me || !shouldDeactiveWhenFull || bar->fillAmount != 1.f) return;
            if (Transform* p = me->sliderParent.Get()) p->gameObject()->SetActive(false);
        });
}

void LayerGateController::DeactivateGate(bool shouldShowEffects) {
    if (currentStepCount > 0) {
        LogInfo("gate layer is active so gate could not be collected");
        return;
    }
    GateController::DeactivateGate(shouldShowEffects);
}

}  // namespace suds
