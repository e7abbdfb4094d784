// CollectZoneController: produces units of one kind on a timer and hands them to the character.
#pragma once

#include <vector>

#include "engine/ui/TextLabel.h"
#include "idle/ArcadeIdleResources.h"
#include "idle/ZoneController.h"

namespace suds {

class CollectZoneController : public ComponentT<CollectZoneController, ZoneController> {
public:
    static constexpr float kGrowSeconds = 0.1f;

    Ref<Transform> createdResorucesParent;  // parent of every unit lying on the zone
    Ref<GameObject> maxText;                // shown while the zone is full
    ArcadeIdleResourcesPtr resourceData;
    Vec3 initialPosition{0, 0, 0};  // local position of the lowest unit
    int totalCapacity = 0;
    Ref<TextLabel> resourceTextField;
    std::vector<Ref<GameObject>> createdResources;  // index 0 is the newest

    void Start() override;
    void CreateNewResource();
    void ArrangePositions();
    Routine BehaviourCoroutine(Component* player) override;
};

}  // namespace suds
