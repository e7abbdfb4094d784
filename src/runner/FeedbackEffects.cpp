// FeedbackEffects: the tweens of the pop, the flash and the shake.
#include "runner/FeedbackEffects.h"

#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

namespace suds {

GameObject* FeedbackEffects::PopNumber(const TextLabel* like, const std::string& text, Color color) {
    if (!like) return nullptr;
    const Transform* from = like->transform();
    GameObject* pop = Instantiate(like->gameObject(), from->position(), from->rotation());
    pop->SetName("Pop");
    Transform* t = pop->transform();
    const Vec3 size = from->lossyScale();
    t->SetLocalScale(size * 0.6f);
    auto* label = pop->GetComponent<TextLabel>();
    label->text = text;
    label->color = color;
    label->bold = true;
    label->faceCamera = true;
    if (label->outlineWidth <= 0) label->outlineWidth = 0.15f;
    Tweens::Scale(t, size * 1.5f, 0.15f).SetEase(Ease::OutBack);
    Tweens::MoveY(t, t->position().y + 1.6f, kPopSeconds).SetEase(Ease::OutCubic);
    Tweens::Scale(t, Vec3(0), 0.25f).SetDelay(kPopSeconds - 0.25f).SetEase(Ease::InQuad);
    Destroy(pop, kPopSeconds);
    return pop;
}

void FeedbackEffects::Flash(GameObject* root, Color flash) {
    if (!root) return;
    for (MeshRenderer* r : root->GetComponentsInChildren<MeshRenderer>()) {
        if (r->gameObject()->GetComponent<TextLabel>()) continue;  // a label's renderer tints its text
        MaterialPtr m = r->material();
        if (!m) continue;
        Tweens::Kill(m, true);  // back to the real colour first
        const Color own = m->color;
        m->color = Color{flash.r, flash.g, flash.b, own.a};
        Tweens::Color(m, own, kFlashSeconds).SetEase(Ease::OutQuad);
    }
}

void FeedbackEffects::Shake(Transform* t, float seconds, float degrees) {
    if (!t) return;
    // Keyed on the object, not its transform, so that other tweens of the transform are left alone;
    // a shake during a shake would start from a shaken rotation and end there, so it is skipped.
    const void* key = t->gameObject();
    if (Tweens::IsTweening(key)) return;
    Tweens::ShakeRotation(t, seconds, Vec3(degrees * 0.4f, degrees, degrees * 0.6f), 12).SetTarget(key);
}

}  // namespace suds
