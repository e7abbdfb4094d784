// PitController: the pit of a dispenser station: its liquid rises while the player pours over it and sinks
// back after the player left, until the mini-game ends.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "engine/physics/Collider.h"

namespace suds {

class PitController : public ComponentT<PitController> {
public:
    static constexpr float kFillInterval = 0.05f;
    static constexpr float kEmptyInterval = 0.01f;
    static constexpr float kFullHeight = 0.29f;

    // Designer values and state, in the order the level designer sees them.
    Ref<GameObject> dispenser;  // the dispenser of its station
    Ref<GameObject> liquid;     // the pit's liquid surface ("_ShallowColor", "_DeepColor")
    std::vector<Color> colors;  // deep colour per soap index
    float timeLeft = 0.05f;
    float fillTime = 0.05f;
    bool isMiniGameEnded = false;
    bool playerExit = false;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void OnLiqColorChanged(Color color, int index);
    void OnMiniGameEnd();

private:
    void RaiseLiquid();
    void EmptyPit();
};

}  // namespace suds
