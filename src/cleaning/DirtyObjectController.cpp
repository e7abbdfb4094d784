// DirtyObjectController: cleaning steps per dirt type, the progress bar, the hop onto the band and the count.
#include "cleaning/DirtyObjectController.h"

#include "core/AudioCues.h"
#include "core/Data.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"

namespace suds {

namespace {
// Activation comes before Play so that an effect kept inactive can run; an object without a
// particle system is merely shown.
void PlayParticle(GameObject* obj) {
    if (!obj) return;
    obj->SetActive(true);
    if (auto* ps = obj->GetComponent<ParticleSystem>()) ps->Play();
}
}  // namespace

void DirtyObjectController::Start() {
    // Steps left start from the full count, replacing any value set on the field, because
    // TargetAlpha divides them by cleaningCount.
    shotCount = cleaningCount;
    if (cleaningCount <= 0)
        LogWarning("DirtyObjectController on \"" + name() + "\": cleaningCount is " +
                   std::to_string(cleaningCount) + "; the first step cleans it");
    GameObject* bar = slider.Get();
    // Child 1 exists only when the bar has at least two children, hence the test before GetChild.
    Transform* fill = bar && bar->transform()->childCount() > 1 ? bar->transform()->GetChild(1) : nullptr;
    fillImage = fill ? fill->gameObject()->GetComponent<Image>() : nullptr;
    if (!fillImage)
        LogWarning("DirtyObjectController on \"" + name() + "\": no fill image on child 1 of the slider");
    // The effects stay off until the first hit: their room is made now, not in the middle of a run.
    for (GameObject* effect : {particle.Get(), cleaningParticle.Get()})
        if (auto* ps = effect ? effect->GetComponent<ParticleSystem>() : nullptr) ps->ReserveParticles();
}

void DirtyObjectController::Update() {
    // Only the finished sideways hop in Cleaned sets inBand, so the band never drags a dish that
    // is still being cleaned. At speed 2 and a deltaTime of 0.02 the dish moves 0.04 forward;
    // without a bandSpeed it stays put.
    if (!inBand) return;
    float speed = bandSpeed ? bandSpeed->Value : 0.f;
    Transform* t = transform();
    t->SetPosition(t->position() + math::kForward * (GetTime().deltaTime * speed));
}

void DirtyObjectController::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->CompareTag("DishTrigger")) gameObject()->SetActive(false);
}

// With cleaningCount 4, three steps give 0.75. Extra steps stay at exactly 1, the value FillBar
// tests before it finishes the dish.
float DirtyObjectController::Progress() const {
    if (cleaningCount <= 0) return 1.f;
    return std::min(fillCount / static_cast<float>(cleaningCount), 1.f);
}

// Runs opposite to Progress: with cleaningCount 4, three steps leave 1/4 = 0.25. The clamp turns
// overshoot into exactly 0, which lets FadeCoating compare with 0 directly.
float DirtyObjectController::TargetAlpha() const {
    if (cleaningCount <= 0) return 0.f;
    return std::max(static_cast<float>(shotCount) / static_cast<float>(cleaningCount), 0.f);
}

// The last two children are not treated as dirt, so dirt parts must come first in the child order.
// Five children give 3 parts; two or fewer give 0.
int DirtyObjectController::DirtPartCount() const {
    return std::max(transform()->childCount() - 2, 0);
}

// Each step updates both counters before its visual part reads them through Progress and
// TargetAlpha. An amount of 0 only plays the hit effect, and steps beyond cleaningCount are
// absorbed by the clamps and by FinishOnce.
void DirtyObjectController::Cleaning(int amount) {
    PlayParticle(cleaningParticle.Get());
    for (int i = 0; i < amount; ++i) {
        fillCount += 1;
        shotCount -= 1;
        switch (dirtType) {
            case DirtType::alpha:
                AlphaStep();
                break;
            case DirtType::solid:
                SolidStep();
                break;
            case DirtType::both:
                BothStep();
                break;
        }
    }
}

void DirtyObjectController::AlphaStep() {
    // The bar does not finish the dish here; the coating's fade to 0 does, through FadeCoating.
    FillBar(Progress(), 0.15f, false);
    float alpha = TargetAlpha();
    const int parts = DirtPartCount();
    for (int i = 0; i < parts; ++i)
        FadeCoating(transform()->children()[static_cast<size_t>(i)]->gameObject(), alpha, true);
}

void DirtyObjectController::SolidStep() {
    const int parts = DirtPartCount();
    for (int i = 0; i < parts; ++i) {
        auto* lump = transform()->children()[static_cast<size_t>(i)]->gameObject()->GetComponent<Rigidbody>();
        // A lump that is no longer kinematic was knocked off by an earlier step and is passed
        // over.
        if (!lump || !lump->isKinematic) continue;
        ++count;
        KnockOff(lump, -15.f);
        if (count == 3) break;
    }
    FillBar(Progress(), 0.1f, true);
}

// Parts with a Rigidbody are lumps to knock off, the others are coatings to fade. Here the bar
// finishes the dish, so the fades are told not to.
void DirtyObjectController::BothStep() {
    float alpha = TargetAlpha();
    int knocked = 0;
    const int parts = DirtPartCount();
    for (int i = 0; i < parts; ++i) {
        GameObject* part = transform()->children()[static_cast<size_t>(i)]->gameObject();
        if (auto* lump = part->GetComponent<Rigidbody>()) {
            if (!lump->isKinematic) continue;
            KnockOff(lump, -35.f);
            ++knocked;
            // The loop ends at the step's last lump, so coatings placed after it in the child
            // order are not faded by this step.
            if (knocked == count) break;
        } else {
            FadeCoating(part, alpha, false);
        }
    }
    FillBar(Progress(), 0.1f, true);
}

void DirtyObjectController::FadeCoating(GameObject* part, float alpha, bool finishesAtZero) {
    auto* renderer = part->GetComponent<MeshRenderer>();
    if (!renderer) return;
    MaterialPtr material = renderer->material();
    if (!material) return;
    Tween fade = Tweens::Fade(material, alpha, 0.15f).SetLink(gameObject());
    // Several coatings may reach 0 together and each calls FinishOnce, which lets only the first
    // through.
    if (!finishesAtZero || alpha != 0.f) return;
    // The tween dies with the dish, so the call never outlives it.
    fade.OnComplete([this] { FinishOnce(); });
}

void DirtyObjectController::KnockOff(Rigidbody* lump, float force) {
    // Must precede AddForce, since a kinematic body ignores forces. It also marks the lump as done
    // for later steps.
    lump->isKinematic = false;
    lump->AddForce(Vec3{0, 0, force});
    // The lump flies for 0.5 s, then shrinks for 0.2 s. It stays a child, so DirtPartCount does
    // not change.
    Tweens::Scale(lump->transform(), 0.001f, 0.2f).SetDelay(0.5f);
}

void DirtyObjectController::FillBar(float progress, float seconds, bool finishes) {
    // The tween dies with the dish and with its bar, so its functions hold plain pointers (and a
    // hit costs no allocation).
    Image* image = fillImage.Get();
    // Without an image an empty delayed call of the same length stands in, so the dish still
    // finishes on time.
    Tween fill = image ? Tweens::To([image] { return image->fillAmount; },
                                    [image](float v) { image->fillAmount = v; }, progress, seconds)
                             .SetTarget(static_cast<const Object*>(image))
                       : Tweens::DelayedCall(seconds, [] {});
    fill.SetLink(gameObject());
    if (!finishes || progress < 1.f) return;
    fill.OnComplete([this] { FinishOnce(); });
}

void DirtyObjectController::FinishOnce() {
    if (cleaned) return;
    // Set before Cleaned runs, so a later tween completion cannot start the hop or the count
    // again.
    cleaned = true;
    Cleaned();
}

void DirtyObjectController::Cleaned() {
    AudioCues::Play(AudioCue::DishCleaned);
    if (GameObject* effect = particle.Get()) {
        effect->transform()->SetParent(transform(), false);
        effect->transform()->SetLocalPosition(math::kZero);
        PlayParticle(effect);
    }
    if (GameObject* bar = slider.Get()) bar->SetActive(false);
    float y = dishType == DishType::plate ? 1.4f : 0.6f;
    // Both moves share delay and length, so height and sideways travel end together after 0.6 s.
    Tweens::MoveY(transform(), y, 0.5f).SetDelay(0.1f);
    // Owned by this controller, the tween never calls back into a removed one.
    Tweens::MoveX(transform(), -5.f, 0.5f).SetDelay(0.1f).SetOwner(this).OnComplete([this] {
        inBand = true;
        CountCleanDish();
    });
}

void DirtyObjectController::CountCleanDish() {
    std::string key;
    if (dishType == DishType::plate) {
        // Plates share one key, while each glass kind has its own: GlassCount followed by its
        // index, such as 2.
        key = Data::PlateCount;
    } else if (index >= 0 && index < kGlassKinds) {
        key = Data::GlassCount + std::to_string(index);
    } else {
        LogError("DirtyObjectController on \"" + name() + "\": glass index " + std::to_string(index) +
                 " is not a glass kind (0 to 3); the clean glass is not counted");
        return;
    }
    const int count = Data::GetStoredCount(key);
    // The test comes before the addition, so the stored count stops at HighestStoredCount.
    if (count < Data::HighestStoredCount) GetPrefs().SetInt(key, count + 1);
}

}  // namespace suds
