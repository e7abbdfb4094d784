// MiniGameController: the soap machine at the end of a runner level: three dispenser stations, the soap
// stream while pieces arrive, the shelf of full dispensers and the end of the mini-game.
#pragma once

#include <vector>

#include "engine/Engine.h"
#include "engine/render/LiquidVolume.h"

namespace suds {

class MiniGameController : public ComponentT<MiniGameController> {
public:
    static constexpr int kStations = 3;
    static constexpr int kShelfRow = 11;

    // Designer values and state, in the order the level designer sees them.
    Ref<GameObject> SoapParticle;
    Ref<GameObject> machineParticle;
    Ref<GameObject> machineLiquid;
    Ref<LiquidVolume> machineLiq;
    Ref<GameObject> cup;                 // child 0 is the cup body
    Ref<GameObject> tools;               // parent of the dispensers on the stations
    Ref<GameObject> dispensersList;      // one dispenser template per level, in level order
    Ref<GameObject> pits;                // 0 left, 1 middle, (count - 4) right
    Ref<GameObject> percentages;         // labels: 0 left, 1 middle, last right; child 1 weight, 2 level
    Ref<GameObject> activatedDispenser;  // the shelf of full dispensers
    Ref<GameObject> miniGameEnd;
    int dispenserIndex = 0;
    bool isMiniGameEnd = false;
    std::vector<Ref<GameObject>> dispensers;
    bool miniGameStarted = false;

    // Soap reached the machine before the mini-game: the cup body that gains it.
    static inline Event<GameObject*> OnSoapUpdate;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnLiqColorChanged(Color color, int index);
    void OnDispenserUpgraded();
    void FillingSoapCup();
    void OnMiniGameEnded();
    void OnDispenserActivated(GameObject* dispenser, int index, Vec3 localPos, GameObject* pit,
                              GameObject* label);

    // Builds the three stations afresh.
    Routine CreateDispenser();

private:
    GameObject* Template(int index) const;
    GameObject* MakeDispenser(int templateIndex, Transform* parent);
    // Puts `dispenser` on a station: its label's texts and the pit, both ways.
    void PlaceOnStation(GameObject* dispenser, Vec3 localPosition, int labelIndex, int pitIndex);
    void Pair(GameObject* dispenser, GameObject* label, GameObject* pit);
    void ShowLevel(GameObject* label, int dispenserIndex);
    Color MachineColor() const;
    void LayOutShelf();
    RoutineId createRoutine_ = 0;
};

}  // namespace suds
