// TutorialHintsController: which hint shows, when each mechanic counts as learnt, the hand's swing.
#include "runner/TutorialHintsController.h"

#include <algorithm>
#include <cmath>

#include "cleaning/KnifeController.h"
#include "core/Data.h"
#include "runner/PlayerController.h"

namespace suds {

namespace {
// The part of the run each hint belongs to.
constexpr int kPhaseOf[TutorialHintsController::kStepCount] = {1, 1, 2, 3};
}  // namespace

void TutorialHintsController::Start() {
    enabled_ = GetPrefs().GetInt(Data::Tutorial, 0) == 0;
    for (auto& h : hints)
        if (GameObject* o = h.Get()) o->SetActive(false);
    if (RectTransform* rt = hand.Get()) {
        handHome_ = rt->anchoredPosition();
        rt->gameObject()->SetActive(false);
    }
}

void TutorialHintsController::OnEnable() {
    KnifeController::OnSoapCut.Add(this, &TutorialHintsController::OnSoapCut);
    PlayerController::OnShootStart.Add(this, &TutorialHintsController::OnShootStart);
    PlayerController::OnShootEnd.Add(this, &TutorialHintsController::OnShootEnd);
}

void TutorialHintsController::OnDisable() {
    KnifeController::OnSoapCut.Remove(this, &TutorialHintsController::OnSoapCut);
    PlayerController::OnShootStart.Remove(this, &TutorialHintsController::OnShootStart);
    PlayerController::OnShootEnd.Remove(this, &TutorialHintsController::OnShootEnd);
}

void TutorialHintsController::OnSoapCut() {
    done_[Cut] = true;
}

void TutorialHintsController::OnShootStart(GameObject*, GameObject*, int) {
    shooting_ = true;
}

void TutorialHintsController::OnShootEnd() {
    over_ = true;
}

// 0 before the run, 1 on the road, 2 at the machine, 3 shooting, 4 once the level is won.
int TutorialHintsController::PhaseNow() const {
    const PlayerController* p = player.Get();
    if (over_ || !p) return 4;
    if (shooting_) return 3;
    if (p->isMiniGame) return 2;
    return p->isGameStarted ? 1 : 0;
}

void TutorialHintsController::Update() {
    if (!enabled_) return;
    shownFor_ += GetTime().deltaTime;
    Learn();
    Choose(PhaseNow());
    MoveHand();
}

// What the player did this frame: sideways drag while a hint shows, the dispenser poured into.
void TutorialHintsController::Learn() {
    const Input& input = GetInput();
    const float x = input.PointerPosition().x;
    if (input.GetPointer() && !input.GetPointerDown()) dragged_ += std::abs(x - lastPointerX_);
    lastPointerX_ = x;
    if (current_ == Steer || current_ == Shoot)
        if (dragged_ >= kDragToLearn) done_[current_] = true;
    if (const PlayerController* p = player.Get(); p && p->isMiniGame) {
        const GameObject* pit = p->currentDispenser.Get();
        if (pit && std::find(pitsPoured_.begin(), pitsPoured_.end(), pit) == pitsPoured_.end())
            pitsPoured_.push_back(pit);
        // The pits pass under a runner who stands still too: it takes a drag as well.
        if (current_ == Pour && static_cast<int>(pitsPoured_.size()) >= kPitsToLearn &&
            dragged_ >= kDragToLearn)
            done_[Pour] = true;
    }
}

void TutorialHintsController::Choose(int phase) {
    // Hints of a part of the run that is over are dropped.
    for (int s = 0; s < kStepCount; ++s)
        if (kPhaseOf[s] < phase) done_[s] = true;
    if (current_ >= 0 && (!done_[current_] || shownFor_ < kMinimumSeconds)) return;
    int next = -1;
    for (int s = 0; s < kStepCount && next < 0; ++s)
        if (!done_[s] && kPhaseOf[s] == phase) next = s;
    if (next != current_) Show(next);
}

void TutorialHintsController::Show(int step) {
    for (int s = 0; s < kStepCount; ++s)
        if (GameObject* o = hints[static_cast<size_t>(s)].Get()) o->SetActive(s == step);
    current_ = step;
    shownFor_ = 0;
    dragged_ = 0;
    handClock_ = 0;
    pitsPoured_.clear();
}

// The hand swings left and right under the hint, and steps aside while a finger is down.
void TutorialHintsController::MoveHand() {
    RectTransform* rt = hand.Get();
    if (!rt) return;
    const bool show = current_ >= 0 && !GetInput().GetPointer();
    if (rt->gameObject()->activeSelf() != show) rt->gameObject()->SetActive(show);
    if (!show) return;
    handClock_ += GetTime().unscaledDeltaTime;
    const float swing = std::sin(handClock_ * 2.f * 3.14159265f / kHandPeriod) * kHandSwing;
    rt->SetAnchoredPosition(handHome_ + Vec2(swing, 0));
}

}  // namespace suds
