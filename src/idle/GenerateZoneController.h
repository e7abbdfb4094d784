// GenerateZoneController: a building that needs units of some kinds and stacks what it receives.
#pragma once

#include <vector>

#include "engine/ui/TextLabel.h"
#include "idle/ArcadeIdleResources.h"
#include "idle/NeededResources.h"
#include "idle/ZoneController.h"

namespace suds {

class GenerateZoneController : public ComponentT<GenerateZoneController, ZoneController> {
public:
    // A tenth of the size the need labels were designed at, whose text units were ten to a world unit.
    static constexpr float kLabelFontSize = 0.6f;
    static inline const Vec2 kLabelSize{3, 4};

    Ref<Transform> creationZoneTarget;  // parent and drop point of every received unit
    std::vector<NeededResources> neededResources;
    Ref<TextLabel> creationZoneTextField;                        // template of the need labels
    Vec3 initialPosition{0, 0, 0};                               // local position of the lowest received unit
    std::vector<Ref<TextLabel>> neededResourcesTexts;            // one per need, built at start
    std::vector<CarriedResource> resourceBuildingZoneResources;  // index 0 is the newest

    void Start() override;
    void AdjustNeededResources();
    // Whether some need is at least 1.
    bool CheckNeeds() const;
    // Receives a unit the character has just taken off its own stack.
    void PlaceNewItem(CarriedResource entry);
    void ArrangePositions();
    Routine BehaviourCoroutine(Component* player) override;

private:
    static std::string LabelText(const NeededResources& n);
    void LabelsFor(const ArcadeIdleResourcesPtr& kind);
};

}  // namespace suds
