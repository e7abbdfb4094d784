// TutorialHintsController: the first level's hints, one mechanic at a time, each until it is done.
#pragma once

#include <array>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/RectTransform.h"

namespace suds {

class PlayerController;

// Steer, cut, pour (moving between pits) and shoot, each shown when its part of the run comes and
// kept until the player has done it (and for at least kMinimumSeconds, so it can be read). A hint
// whose mechanic the player already used before it came up is skipped; the hints of a part of the
// run that is over are dropped. One hint and one hand show at a time, and the hand steps aside while
// the player's finger is down (the finger is the hand then). Only while the stored "Tutorial" is 0.
class TutorialHintsController : public ComponentT<TutorialHintsController> {
public:
    enum Step { Steer = 0, Cut = 1, Pour = 2, Shoot = 3, kStepCount = 4 };
    static constexpr float kMinimumSeconds = 1.5f;
    // Pixels of sideways drag that count as having steered.
    static constexpr float kDragToLearn = 120.f;
    // Dispensers poured into (with a drag) since the hint showed that count as moving between pits.
    static constexpr int kPitsToLearn = 2;
    static constexpr float kHandSwing = 160.f;  // canvas units either side
    static constexpr float kHandPeriod = 1.6f;  // seconds per swing

    Ref<PlayerController> player;
    std::array<Ref<GameObject>, kStepCount> hints;  // the hint texts, in Step order
    Ref<RectTransform> hand;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The hint showing now, or -1.
    int Current() const { return current_; }
    bool Done(Step s) const { return done_[s]; }

private:
    void OnSoapCut();
    void OnShootStart(GameObject*, GameObject*, int);
    void OnShootEnd();
    int PhaseNow() const;
    void Learn();
    void Choose(int phase);
    void Show(int step);
    void MoveHand();

    bool enabled_ = false;
    std::array<bool, kStepCount> done_{};
    int current_ = -1;
    float shownFor_ = 0;
    float dragged_ = 0;  // sideways drag since the current hint showed
    float lastPointerX_ = 0;
    bool shooting_ = false, over_ = false;
    float handClock_ = 0;
    Vec2 handHome_{0, 0};
    std::vector<const GameObject*> pitsPoured_;
};

}  // namespace suds
