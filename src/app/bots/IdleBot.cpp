// IdleBot: reads the zones' needs and stacks, walks by dragging the joystick from its centre.
#include "app/bots/IdleBot.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "idle/CollectZoneController.h"
#include "idle/GenerateZoneController.h"
#include "idle/IdlePlayerController.h"
#include "ui/GamePlayPanel.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/PanelManager.h"

namespace suds::app {

namespace {

// Close enough to a zone's centre to count as standing in it.
constexpr float kArrived = 0.45f;
// Within this distance the stick is tilted less, so the character does not overshoot.
constexpr float kSlowDown = 1.5f;

// Plans afresh on each frame from what the game shows: pick a target, then tilt the stick toward
// it. The state kept between frames is the held pointer, the kind being collected and the cached
// scene objects.
class IdleBot : public SceneBot {
public:
    PointerFrame Next(Engine& engine) override {
        (void)engine;
        // Tested before anything else, so a stick still held when the panel appears is let go.
        if (PanelManager::IsPanelActive<LevelCompletedPanel>()) return Stop("level completed");
        Joystick* stick = ActiveJoystick();
        IdlePlayerController* player = FindPlayer();
        // An empty reason leaves the last goal standing, so a stick that is hidden for a while
        // reports nothing new.
        if (!stick || !player) return Stop("");
        Vec3 target;
        if (!ChooseTarget(player, target)) return Stop("nothing left to carry");
        return Steer(stick, player->transform()->position(), target);
    }

    // Yields a line only when the goal differs from the one last reported; otherwise the result is
    // empty.
    std::string Progress() override {
        std::string line;
        if (goal_ != reported_) line = goal_;
        reported_ = goal_;
        return line;
    }

private:
    using Kind = const ArcadeIdleResources*;

    static Joystick* ActiveJoystick() {
        GamePlayPanel* panel = PanelManager::GetPanel<GamePlayPanel>();
        Joystick* stick = panel ? panel->idleJoystick.Get() : nullptr;
        return stick && stick->gameObject()->activeInHierarchy() ? stick : nullptr;
    }

    // Scans the scene only while no player is cached, and fills the zone and building lists in the
    // same pass. Both are cleared first, so a repeated scan adds no duplicates.
    IdlePlayerController* FindPlayer() {
        if (!player_) {
            zones_.clear();
            buildings_.clear();
            Engine::Get().ForEachObject([this](GameObject* o) {
                if (auto* p = o->GetComponent<IdlePlayerController>()) player_ = p;
                if (auto* z = o->GetComponent<CollectZoneController>()) zones_.emplace_back(z);
                if (auto* b = o->GetComponent<GenerateZoneController>()) buildings_.emplace_back(b);
                return true;
            });
        }
        return player_.Get();
    }

    // What the buildings still need of each kind, and what the character carries of each.
    std::map<Kind, int> Outstanding() const {
        // Sums over the buildings: one needing 2 and another needing 3 of the same kind give 5.
        // Kinds are told apart by the address of their resource data.
        std::map<Kind, int> out;
        for (const Ref<GenerateZoneController>& b : buildings_)
            if (b)
                for (const NeededResources& n : b->neededResources)
                    if (n.need > 0) out[n.resource.get()] += n.need;
        return out;
    }
    static std::map<Kind, int> Carried(const IdlePlayerController* p) {
        std::map<Kind, int> out;
        for (const CarriedResource& e : p->collectedResources) out[e.resourcesData.get()] += 1;
        return out;
    }
    CollectZoneController* ZoneOf(Kind k) const {
        for (const Ref<CollectZoneController>& z : zones_)
            if (z && z->resourceData.get() == k) return z.Get();
        return nullptr;
    }

    // Keeps collecting one kind while more of it is wanted; otherwise delivers what is carried, or
    // goes for the next wanted kind.
    bool ChooseTarget(IdlePlayerController* p, Vec3& target) {
        std::map<Kind, int> outstanding = Outstanding();
        std::map<Kind, int> carried = Carried(p);
        const bool room = p->isAvailableForResource();
        // The null test comes first, so the maps are not indexed with an empty kind. With 5 wanted
        // and 4 carried the trip goes on; at 5 carried it falls through to delivery.
        if (collecting_ && room && carried[collecting_] < outstanding[collecting_]) {
            if (CollectZoneController* z = ZoneOf(collecting_)) return Aim(z, "collecting", target);
        }
        collecting_ = nullptr;
        // The first building in list order that needs something carried wins, whatever its
        // distance.
        for (const Ref<GenerateZoneController>& b : buildings_) {
            if (!b) continue;
            for (const NeededResources& n : b->neededResources)
                if (n.need > 0 && carried[n.resource.get()] > 0) return Aim(b.Get(), "delivering to", target);
        }
        // With no room and no building wanting the load, there is no useful target and the bot
        // stops.
        if (!room) return false;
        for (const auto& [kind, need] : outstanding) {
            if (carried[kind] >= need) continue;
            if (CollectZoneController* z = ZoneOf(kind)) {
                collecting_ = kind;
                return Aim(z, "collecting", target);
            }
        }
        return false;
    }

    bool Aim(ZoneController* zone, const char* what, Vec3& target) {
        target = zone->transform()->position();
        goal_ = std::string(what) + " " + zone->gameObject()->name();
        return true;
    }

    PointerFrame Steer(Joystick* stick, Vec3 from, Vec3 to) {
        // The ground plane maps straight onto the stick: world x becomes screen x, world z becomes
        // screen y, and height is dropped.
        Vec2 d(to.x - from.x, to.z - from.z);
        float dist = glm::length(d);
        if (dist < kArrived) return Release();
        auto* rt = stick->GetComponent<RectTransform>();
        if (!rt) return Release();
        Rect r = rt->ScreenRect();
        Vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        // The press lands on the centre and the tilt starts on the next frame, so the drag is
        // measured from the stick's middle.
        if (!held_) {
            held_ = true;
            return pointer_.Press(centre);
        }
        // Full tilt from 1.5 units outward, then falling with distance: 0.9 units gives 0.6. At
        // the arrival distance of 0.45 it has just come down to 0.3.
        float tilt = std::min(1.f, std::max(0.3f, dist / kSlowDown));
        return pointer_.Move(centre + d / dist * (r.width * 0.5f * tilt));
    }

    // Sends the release once; further calls give idle frames until the stick is pressed again.
    PointerFrame Release() {
        if (!held_) return pointer_.Idle();
        held_ = false;
        return pointer_.Release();
    }

    PointerFrame Stop(const char* why) {
        if (*why) goal_ = why;
        return Release();
    }

    PointerScript pointer_;
    bool held_ = false;
    Ref<IdlePlayerController> player_;
    std::vector<Ref<CollectZoneController>> zones_;
    std::vector<Ref<GenerateZoneController>> buildings_;
    // Remembered across frames so the bot finishes gathering one kind instead of choosing again at
    // each step.
    Kind collecting_ = nullptr;
    std::string goal_, reported_;
};

}  // namespace

// The seed goes unused because this bot makes no random choice.
std::unique_ptr<SceneBot> MakeIdleBot(uint64_t) {
    return std::make_unique<IdleBot>();
}

}  // namespace suds::app
