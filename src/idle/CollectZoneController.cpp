// CollectZoneController: production on a timer into the zone's stack, and the loop handing units out.
#include "idle/CollectZoneController.h"

#include "engine/Log.h"
#include "engine/tween/Tweens.h"
#include "idle/ArcadeIdleGameController.h"
#include "idle/IdlePlayerController.h"

namespace suds {

namespace {
constexpr float kFirstProduction = 1.f;

// Moves one unit per round from the zone to the character. The player is held as a Ref and looked
// up again after each wait, because it may be destroyed while the loop sleeps.
Routine CollectLoop(CollectZoneController* zone, Ref<IdlePlayerController> player) {
    while (zone->isZoneEnabled) {
        IdlePlayerController* p = player.Get();
        if (!p) co_return;
        // Units destroyed elsewhere leave empty refs; dropping them first means front() below
        // yields a live object.
        std::erase_if(zone->createdResources, [](const Ref<GameObject>& u) { return !u; });
        if (!zone->createdResources.empty() && p->isAvailableForResource()) {
            GameObject* unit = zone->createdResources.front().Get();
            // The unit leaves the list and the parent before ArrangePositions runs. Otherwise the
            // restack would start a new move on it and the child count would still include it.
            zone->createdResources.erase(zone->createdResources.begin());
            unit->transform()->SetParent(nullptr, true);
            p->GetResource(unit, zone->resourceData);
            zone->ArrangePositions();
            co_await Wait(ArcadeIdleGameController::CollectTime());
            // The extra frame keeps two transfers at least a frame apart even when the collect
            // time is 0.
            co_await NextFrame();
        } else {
            // With nothing to hand out or a full character the loop must still yield, or it would
            // spin without giving control back.
            co_await NextFrame();
        }
    }
}
}  // namespace

void CollectZoneController::Start() {
    createdResources.clear();
    if (!resourceData) {
        LogError("CollectZoneController on '" + name() +
                 "': resourceData is not set; the zone produces nothing");
        return;
    }
    const float period = ArcadeIdleGameController::CreationTime();
    if (period <= 0)
        LogWarning("CollectZoneController on '" + name() +
                   "': resourceCreationTime is not above 0; the zone produces one unit only");
    InvokeRepeating([this] { CreateNewResource(); }, kFirstProduction, period);
    if (TextLabel* label = resourceTextField.Get()) label->text = resourceData->resourceString;
}

void CollectZoneController::CreateNewResource() {
    // Counts fully grown units; one still growing joins the list after kGrowSeconds, 0.1 s, well
    // within the default production period of 1 s.
    if (static_cast<int>(createdResources.size()) >= totalCapacity) return;
    Transform* parent = createdResorucesParent.Get();
    GameObject* prefab = resourceData ? resourceData->resourcePrefab.Get() : nullptr;
    if (!parent || !prefab) {
        LogError("CollectZoneController on '" + name() +
                 "': createdResorucesParent or the kind's resourcePrefab is missing; nothing is made");
        return;
    }
    GameObject* unit = Instantiate(prefab, transform()->position(), Quat(1, 0, 0, 0));
    if (!unit) return;
    Transform* t = unit->transform();
    t->SetParent(parent, true);
    t->SetLocalScale(Vec3(0));
    Ref<GameObject> made(unit);
    // The unit enters the list when its growth ends, so CollectLoop cannot hand it over half
    // grown, and the Kill in GetResource does not cut the scaling short. The ref is tested because
    // the unit may be gone by then.
    Tweens::Scale(t, resourceData->resourceScale, kGrowSeconds).SetOwner(this).OnComplete([this, made] {
        if (made) createdResources.insert(createdResources.begin(), made);
    });
    // The new unit is not listed yet, so this moves the older ones and brings the full label up to
    // date.
    ArrangePositions();
}

// Stacks from the newest unit upwards. With initialPosition at 0 and a height of 0.5, three units
// go to y 0, 0.5 and 1; empty refs take no space.
void CollectZoneController::ArrangePositions() {
    if (!resourceData) return;
    Vec3 position = initialPosition;
    for (const Ref<GameObject>& u : createdResources) {
        GameObject* unit = u.Get();
        if (!unit) continue;
        Tweens::LocalMove(unit->transform(), position, kGrowSeconds).SetEase(Ease::Linear);
        position.y += resourceData->resourceHeight;
    }
    GameObject* label = maxText.Get();
    Transform* parent = createdResorucesParent.Get();
    if (!label || !parent) return;
    // The count includes a unit that is still growing.
    const bool full = parent->childCount() == totalCapacity;
    if (label->activeSelf() != full) label->SetActive(full);
}

Routine CollectZoneController::BehaviourCoroutine(Component* player) {
    // A null player becomes an empty ref, on which the loop ends in its first round.
    return CollectLoop(this, player ? player->GetComponent<IdlePlayerController>() : nullptr);
}

}  // namespace suds
