// ObstacleController: health, growth per level, the cleaning of end-game obstacles and their pay-out.
#include "runner/ObstacleController.h"

#include <climits>
#include <cmath>

#include "core/Data.h"
#include "core/RunnerGameController.h"
#include "core/WombixExtensions.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"
#include "runner/EndGameManager.h"

namespace suds {

namespace {
// The integer part of a float, kept inside the int range (a designer value may be anything).
int WholePart(float v) {
    // NaN and infinity both give 0. The two range checks below matter because casting a float
    // outside the int range is undefined in C++.
    if (!std::isfinite(v)) return 0;
    if (v >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// The sound is named by a pointer to member, so it is looked up only after the controller is known
// to exist. A missing controller or an unset sound means silence.
void PlayOnGameControllerSource(const std::shared_ptr<AudioEvent> RunnerGameController::*sound,
                                Component* owner) {
    RunnerGameController* rgc = RunnerGameController::instance.Get();
    if (!rgc || !(rgc->*sound)) return;
    (rgc->*sound)->Play(rgc->audioSource.Get(), owner);
}
}  // namespace

void ObstacleController::Start() {
    currentHealth = maxHealth;
    RefreshShownHealth();
    // Health is set twice: once from the designer value, then again after growth, so a grown
    // obstacle also starts full.
    if (shouldIncreaseHealthPerLevel) {
        IncreaseObstacleHealthPerLevel(Data::GetLevel(0), increasePerLevelMultiplier);
        currentHealth = maxHealth;
        RefreshShownHealth();
    }
    startScale = transform()->localScale();
    if (Transform* parent = transform()->parent()) {
        if (auto* manager = parent->gameObject()->GetComponent<EndGameManager>()) {
            isEndGameObstacle = true;
            endGameManager = manager;
            // Taken after the growth above, so the dirt fades in proportion to the grown health.
            shotCount = maxHealth;
        }
    }
}

void ObstacleController::IncreaseObstacleHealthPerLevel(int level, float multiplier) {
    if (numOfIncreasePerHealth <= 0) {
        LogError("ObstacleController on \"" + name() +
                 "\": numOfIncreasePerHealth must be above 0; no growth");
        return;
    }
    // The integer division makes growth come in steps. With 10 health, a step of 4 and multiplier
    // 1, levels 0 to 3 add nothing and level 9 gives 9 / 4 = 2, so 10 + 10 * 2 = 30.
    maxHealth += maxHealth * static_cast<float>(level / numOfIncreasePerHealth) * multiplier;
}

void ObstacleController::RefreshShownHealth() {
    if (showHealthText) UpdateHealthText();
}

void ObstacleController::UpdateHealthText() {
    TextLabel* label = healthText.Get();
    if (!label) {
        LogWarning("Health text of object " + name() + " is not assigned.");
        return;
    }
    label->text = std::to_string(WholePart(currentHealth));
}

void ObstacleController::DecreaseHealth(float amount) {
    if (isObstacleImmune) return;
    currentHealth -= amount;
    // Only whole points clean: an amount of 2.7 makes two steps, and 0.5 makes none but still
    // plays the spray.
    if (isEndGameObstacle) CleaningObstacle(WholePart(amount));
    if (currentHealth <= 0) {
        currentHealth = 0;
        // An end-game obstacle stays in place at 0 health with its colliders on; its end comes
        // from the dirt fade in CleaningObstacle.
        if (!isEndGameObstacle) {
            WombixExtensions::WX_ScaleToZero(transform(), 0.3f, false, true);
            DisableColliders();
        }
    }
    RefreshShownHealth();
}

void ObstacleController::DisableColliders() {
    for (const auto& c : colliders)
        if (Collider* col = c.Get()) col->SetEnabled(false);
}

void ObstacleController::PlayCleaningSpray() {
    // The spray is copied on the first hit and reused afterwards. The local position is set after
    // parenting because it is measured from the obstacle.
    if (!shootParticle) {
        GameObject* spray = cleaningParticle.Get();
        if (!spray) return;
        GameObject* copy = Instantiate(spray, transform()->position(), Quat{1, 0, 0, 0});
        if (!copy) return;
        copy->transform()->SetParent(transform());
        copy->transform()->SetLocalPosition(Vec3{0, 0.5f, 0.2f});
        shootParticle = copy;
    }
    GameObject* spray = shootParticle.Get();
    spray->SetActive(true);
    if (auto* ps = spray->GetComponent<ParticleSystem>()) ps->Play();
}

void ObstacleController::CleaningObstacle(int steps) {
    PlayCleaningSpray();
    Ref<ObstacleController> self = this;
    for (int i = 0; i < steps; ++i) {
        shotCount -= 1;
        dirtScale += 1;
        // With 10 health, three steps from full give 0.9, 0.8 and 0.7. The clamp makes the last
        // value exactly 0 even for fractional health, which the equality test below relies on.
        float alpha = maxHealth > 0 ? std::max(shotCount / maxHealth, 0.f) : 0.f;
        for (const auto& d : dirtObject) {
            GameObject* dirt = d.Get();
            auto* r = dirt ? dirt->GetComponent<MeshRenderer>() : nullptr;
            MaterialPtr m = r ? r->material() : nullptr;
            if (!m) continue;
            Tween fade = Tweens::Fade(m, alpha, kDirtFadeSeconds);
            if (alpha == 0)
                fade.OnComplete([self] {
                    ObstacleController* me = self.Get();
                    // Several dirt objects, or further hits at alpha 0, each finish a fade of
                    // their own. The flag lets the first one pay out and the rest do nothing.
                    if (!me || me->cleaned) return;
                    me->cleaned = true;
                    me->Cleaned();
                });
        }
    }
}

void ObstacleController::Cleaned() {
    if (TextLabel* label = healthText.Get()) label->gameObject()->SetActive(false);
    if (GameController* gc = GameController::instance.Get()) {
        // The pay-out is a fifth of full health, so 50 health pays 10.
        gc->Collect(gameObject(), maxHealth / 5, true, true);
    } else {
        LogError("ObstacleController on \"" + name() + "\": no GameController; the pay-out is skipped");
    }
    PlayOnGameControllerSource(&RunnerGameController::collectableSound, this);
}

void ObstacleController::PlayerCrashed() {
    // One crash ends the collisions even for an immune obstacle, which loses no health.
    DisableColliders();
    if (!isObstacleImmune) DecreaseHealth(1);
    PlayOnGameControllerSource(&RunnerGameController::obstacleSound, this);
}

void ObstacleController::EndGameOnLevelEnd() {
    if (!isEndGameObstacle) return;
    if (EndGameManager* manager = endGameManager.Get())
        manager->SetHighscorePosition(transform()->position().z);
}

void ObstacleController::GiveWay() {
    // Health is left alone here, so this also works on an immune obstacle; end-game ones must stay
    // for the level's finish.
    if (isEndGameObstacle) return;
    WombixExtensions::WX_ScaleToZero(transform(), 0.3f, false, true);
    DisableColliders();
}

void ObstacleController::ChangeHealth(float newHealth) {
    // Both values move together, so the obstacle counts as undamaged at its new health.
    maxHealth = currentHealth = newHealth;
    RefreshShownHealth();
}

}  // namespace suds
