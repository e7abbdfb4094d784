// GenerateZoneController: need labels, receiving units into the building's stack, and its transfer loop.
#include "idle/GenerateZoneController.h"

#include "engine/Log.h"
#include "engine/tween/Tweens.h"
#include "idle/ArcadeIdleGameController.h"
#include "idle/IdlePlayerController.h"

namespace suds {

namespace {
// Pulls units from the character one at a time, since RequestResource hands over at most one per
// call. The character is resolved again on each pass, so a reference that has gone null during a
// wait ends the loop.
Routine DeliverLoop(GenerateZoneController* zone, Ref<IdlePlayerController> player) {
    while (zone->isZoneEnabled) {
        IdlePlayerController* p = player.Get();
        if (!p) co_return;
        // CheckNeeds ignores what is carried, so this branch is also taken when no carried kind
        // fits; RequestResource then does nothing and the wait still applies.
        if (!p->collectedResources.empty() && zone->CheckNeeds()) {
            p->RequestResource(zone);
            co_await Wait(ArcadeIdleGameController::CollectTime());
            co_await NextFrame();
        } else {
            // Without this yield an idle zone would spin here and never give the frame back.
            co_await NextFrame();
        }
    }
}
}  // namespace

void GenerateZoneController::Start() {
    AdjustNeededResources();
}

std::string GenerateZoneController::LabelText(const NeededResources& n) {
    return (n.resource ? n.resource->resourceString : std::string("?")) + " " + std::to_string(n.need);
}

void GenerateZoneController::AdjustNeededResources() {
    resourceBuildingZoneResources.clear();
    // One slot per need, left null where no label could be made, so that index i means the same
    // need in both lists; LabelsFor relies on that.
    neededResourcesTexts.assign(neededResources.size(), nullptr);
    TextLabel* textTemplate = creationZoneTextField.Get();
    for (size_t i = 0; i < neededResources.size(); ++i) {
        if (!neededResources[i].resource)
            LogError("GenerateZoneController on '" + name() + "': neededResources[" + std::to_string(i) +
                     "] has no resource; nothing can meet it");
        if (!textTemplate) continue;
        Transform* from = textTemplate->transform();
        GameObject* copy = Instantiate(textTemplate->gameObject(), from->position(), from->rotation());
        TextLabel* label = copy ? copy->GetComponent<TextLabel>() : nullptr;
        if (!label) continue;
        Transform* t = copy->transform();
        t->SetParent(transform(), true);
        // Rows run along local z, starting one unit out: need 0 sits at -1, need 2 at -3.
        t->SetLocalPosition(Vec3(0, 0, -static_cast<float>(i + 1)));
        t->SetLocalRotation(math::Euler(90, 0, 0));
        label->rectSize = kLabelSize;
        label->text = LabelText(neededResources[i]);
        label->autoSize = false;
        label->fontSize = kLabelFontSize;
        neededResourcesTexts[i] = label;
    }
    if (!textTemplate && !neededResources.empty())
        LogWarning("GenerateZoneController on '" + name() +
                   "': creationZoneTextField is not set; no need labels");
}

bool GenerateZoneController::CheckNeeds() const {
    for (const NeededResources& n : neededResources)
        if (n.need >= 1) return true;
    return false;
}

// The stack and the needs change at once, while the label and the completion check wait for the
// unit to land. A need of 3 is 2 during the drop, and its label is rewritten from the count as it
// stands at landing.
void GenerateZoneController::PlaceNewItem(CarriedResource entry) {
    GameObject* unit = entry.resource.Get();
    Transform* target = creationZoneTarget.Get();
    if (!unit || !entry.resourcesData || !target) {
        LogError("GenerateZoneController on '" + name() +
                 "': PlaceNewItem needs a unit, its kind and creationZoneTarget; skipped");
        return;
    }
    // The front is the lowest place, so each arrival pushes the older units up by its own height
    // at the next ArrangePositions.
    resourceBuildingZoneResources.insert(resourceBuildingZoneResources.begin(), entry);
    // Counts fall at once so the next transfer already sees them; never below 0.
    for (NeededResources& n : neededResources)
        if (n.resource == entry.resourcesData && n.need > 0) n.need -= 1;
    Transform* t = unit->transform();
    // The character's restack of this unit must not pull it back while it drops.
    Tweens::Kill(t);
    t->SetParent(target, true);
    const float time = ArcadeIdleGameController::CollectTime();
    Tweens::LocalRotateQuat(t, Quat(1, 0, 0, 0), time);
    ArcadeIdleResourcesPtr kind = entry.resourcesData;
    // The flight ends at the drop point itself, not at a stack slot; the ArrangePositions call on
    // landing moves the unit into its slot.
    Tweens::Move(t, target->position(), time)
        .SetOwner(this)
        .OnStart([this] { ArrangePositions(); })
        .OnComplete([this, kind] {
            LabelsFor(kind);
            if (ArcadeIdleGameController* c = ArcadeIdleGameController::instance.Get()) {
                c->UnitDelivered();
                c->CheckBuildings();
            } else {
                LogWarning("GenerateZoneController: no ArcadeIdleGameController; completion is not checked");
            }
            ArrangePositions();
        });
}

void GenerateZoneController::LabelsFor(const ArcadeIdleResourcesPtr& kind) {
    for (size_t i = 0; i < neededResources.size() && i < neededResourcesTexts.size(); ++i)
        if (neededResources[i].resource == kind)
            if (TextLabel* label = neededResourcesTexts[i].Get()) label->text = LabelText(neededResources[i]);
}

// Stacks upward from initialPosition in list order. With a start height of 0 and unit heights 0.2,
// 0.3 and 0.2, the units go to 0, 0.2 and 0.5. An entry whose unit is gone is skipped and leaves
// no gap.
void GenerateZoneController::ArrangePositions() {
    const float time = ArcadeIdleGameController::CollectTime();
    Vec3 position = initialPosition;
    for (const CarriedResource& e : resourceBuildingZoneResources) {
        GameObject* unit = e.resource.Get();
        if (!unit || !e.resourcesData) continue;
        Tweens::LocalMove(unit->transform(), position, time).SetEase(Ease::Linear);
        position.y += e.resourcesData->resourceHeight;
    }
}

// A null player, or one without the component, gives an empty reference, and DeliverLoop then ends
// on its first pass.
Routine GenerateZoneController::BehaviourCoroutine(Component* player) {
    return DeliverLoop(this, player ? player->GetComponent<IdlePlayerController>() : nullptr);
}

}  // namespace suds
