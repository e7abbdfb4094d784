// PitController: the pit's liquid colours, its rise under the pouring player and its sinking afterwards.
#include "cleaning/PitController.h"

#include "cleaning/CleaningHelpers.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "runner/PlayerController.h"

namespace suds {

// Moves a liquid surface up in small steps while the player stays in the trigger, and tweens it
// back down once the player has left. The trigger callbacks and Update run on separate countdowns
// and meet in playerExit: a fill step clears it, leaving sets it, and Update starts the sinking
// only while it is set. The end of the mini-game stops new sinkings but not the filling. Colour
// changes arrive through a static player event, so the handlers are added and removed with
// enabling.
void PitController::OnEnable() {
    PlayerController::OnSoapUpraded.Add(this, &PitController::OnLiqColorChanged);
    PlayerController::OnMiniGameEnd.Add(this, &PitController::OnMiniGameEnd);
}

void PitController::OnDisable() {
    PlayerController::OnSoapUpraded.Remove(this, &PitController::OnLiqColorChanged);
    PlayerController::OnMiniGameEnd.Remove(this, &PitController::OnMiniGameEnd);
}

void PitController::OnLiqColorChanged(Color color, int index) {
    GameObject* surface = liquid.Get();
    auto* renderer = surface ? surface->GetComponent<MeshRenderer>() : nullptr;
    MaterialPtr material = renderer ? renderer->material() : nullptr;
    if (!material) return;
    // Set before the index is checked, so a soap without a deep colour still changes the shallow
    // one.
    material->SetColor("_ShallowColor", color);
    if (index < 0 || index >= static_cast<int>(colors.size())) {
        LogError("PitController on \"" + name() + "\": soap index " + std::to_string(index) +
                 " has no deep colour (" + std::to_string(colors.size()) + " colours); it stays as it is");
        return;
    }
    material->SetColor("_DeepColor", colors[static_cast<size_t>(index)]);
}

void PitController::OnMiniGameEnd() {
    isMiniGameEnded = true;
}

void PitController::OnTriggerEnter(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    if (!cleaning::GameControllerSourcePlaying())
        cleaning::PlayOnGameControllerSource(&RunnerGameController::fillingDispenserSound, this);
}

void PitController::OnTriggerStay(Collider& other) {
    if (!other.gameObject()->CompareTag("Player")) return;
    fillTime -= GetTime().deltaTime;
    if (fillTime >= 0) return;
    // Restarts from the full interval, so a long frame gives one step, not several.
    fillTime = kFillInterval;
    playerExit = false;
    RaiseLiquid();
}

void PitController::OnTriggerExit(Collider& other) {
    if (other.gameObject()->CompareTag("Player")) playerExit = true;
}

void PitController::Update() {
    timeLeft -= GetTime().deltaTime;
    // timeLeft keeps falling while the player is inside, so after a longer stay the sinking starts
    // on the next Update. playerExit starts false, which leaves an unvisited pit alone.
    if (timeLeft >= 0 || isMiniGameEnded || !playerExit) return;
    EmptyPit();
    timeLeft = kEmptyInterval;
}

void PitController::RaiseLiquid() {
    GameObject* surface = liquid.Get();
    if (!surface) return;
    Transform* t = surface->transform();
    Tweens::Kill(t);  // the pit fills again: the sinking of the last visit stops
    Vec3 p = t->localPosition();
    if (p.y <= kFullHeight) {
        // From 0 to 0.29 takes 20 steps, about a second at the 0.05 s interval. The min lands
        // exactly on kFullHeight, which the equality test below depends on.
        p.y = std::min(p.y + 0.015f, kFullHeight);
        t->SetLocalPosition(p);
    }
    if (t->localPosition().y == kFullHeight) {
        Vec3 e = t->localEulerAngles();
        // Once full, the surface levels out instead of rising: from the 3 degrees EmptyPit leaves
        // to 1 degree takes about 100 steps.
        e.x = std::max(e.x - 0.02f, 1.f);
        t->SetLocalEulerAngles(e);
    }
}

void PitController::EmptyPit() {
    GameObject* surface = liquid.Get();
    if (!surface) return;
    Transform* t = surface->transform();
    // One sinking at a time; an empty pit starts none.
    if (Tweens::IsTweening(t)) return;
    // Both height and tilt must be back at rest; otherwise the two one-second tweens start
    // together.
    if (t->localPosition().y == 0.f && math::Angle(t->rotation(), math::Euler(3, 0, 0)) < 0.01f) return;
    Tweens::Rotate(t, Vec3{3, 0, 0}, 1.f);
    Tweens::LocalMoveY(t, 0.f, 1.f);
}

}  // namespace suds
