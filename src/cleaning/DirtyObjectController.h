// DirtyObjectController: a dirty plate or glass beside the track; soap blobs clean it step by step, then it
// hops onto the conveyor band and adds to the saved count of its kind.
#pragma once

#include <memory>

#include "core/FloatVariable.h"
#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"

namespace suds {

class Rigidbody;

class DirtyObjectController : public ComponentT<DirtyObjectController> {
public:
    enum class DirtType { alpha = 0, solid = 1, both = 2 };
    enum class DishType { plate = 0, glass = 1 };

    static constexpr int kGlassKinds = 4;

    // Designer values and state, in the order the level designer sees them.
    int cleaningCount = 1;
    int shotCount = 0;
    DirtType dirtType = DirtType::alpha;
    DishType dishType = DishType::plate;
    bool cleaned = false;
    bool inBand = false;
    Ref<GameObject> particle;          // played once when the dish is clean
    Ref<GameObject> cleaningParticle;  // played on every hit
    Ref<GameObject> slider;            // the progress bar; child 1 holds the fill image
    std::shared_ptr<FloatVariable> bandSpeed;
    Ref<Image> fillImage;
    float fillCount = 0;
    int index = 0;  // the glass kind, 0 to 3
    int count = 0;  // lumps knocked off so far (solid), or per step (both)

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // A blob hit the dish: `amount` cleaning steps at once.
    void Cleaning(int amount);
    // The dish is clean: effect, hop onto the band, saved count.
    void Cleaned();

private:
    void AlphaStep();
    void SolidStep();
    void BothStep();
    // Steps done over steps needed, at most 1 (1 when the dish needs no steps).
    float Progress() const;
    // Steps still needed over steps needed, at least 0.
    float TargetAlpha() const;
    int DirtPartCount() const;
    void FadeCoating(GameObject* part, float alpha, bool finishesAtZero);
    void KnockOff(Rigidbody* lump, float force);
    void FillBar(float progress, float seconds, bool finishes);
    void FinishOnce();
    void CountCleanDish();
};

}  // namespace suds
