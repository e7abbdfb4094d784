// IdleBot: reads the zones' needs and stacks, walks by dragging the joystick from its centre.
#include "app/bots/IdleBot.h"

#include <cmath>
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

class IdleBot : public SceneBot {
public:
    PointerFrame Next(Engine& engine) override {
        (void)engine;
        if (tapped_) {
            tapped_ = false;
            return pointer_.Release();
        }
        // A won stage: NEXT once the card has settled, which plays the next stage.
        if (PanelManager::IsPanelActive<LevelCompletedPanel>()) return NextStage();
        Joystick* stick = ActiveJoystick();
        IdlePlayerController* player = FindPlayer();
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

    // Kinds are counted by the index of the zone that makes them (scene order), so the bot's
    // choices never depend on where the kinds happen to sit in memory; -1 for a kind no zone makes.
    int KindIndex(Kind k) const {
        for (size_t i = 0; i < zones_.size(); ++i)
            if (zones_[i] && zones_[i]->resourceData.get() == k) return static_cast<int>(i);
        return -1;
    }
    // What the buildings still need of each kind, and what the character carries of each.
    std::vector<int> Outstanding() const {
        std::vector<int> out(zones_.size(), 0);
        for (const Ref<GenerateZoneController>& b : buildings_)
            if (b)
                for (const NeededResources& n : b->neededResources)
                    if (const int k = KindIndex(n.resource.get()); n.need > 0 && k >= 0) out[k] += n.need;
        return out;
    }
    std::vector<int> Carried(const IdlePlayerController* p) const {
        std::vector<int> out(zones_.size(), 0);
        for (const CarriedResource& e : p->collectedResources)
            if (const int k = KindIndex(e.resourcesData.get()); k >= 0) out[k] += 1;
        return out;
    }

    // Keeps collecting one kind while more of it is wanted; otherwise delivers what is carried, or
    // goes for the next wanted kind.
    bool ChooseTarget(IdlePlayerController* p, Vec3& target) {
        const std::vector<int> outstanding = Outstanding();
        const std::vector<int> carried = Carried(p);
        const bool room = p->isAvailableForResource();
        if (collecting_ >= 0 && room && carried[collecting_] < outstanding[collecting_]) {
            if (CollectZoneController* z = zones_[collecting_].Get()) return Aim(z, "collecting", target);
        }
        collecting_ = -1;
        for (const Ref<GenerateZoneController>& b : buildings_) {
            if (!b) continue;
            for (const NeededResources& n : b->neededResources) {
                const int k = KindIndex(n.resource.get());
                if (n.need > 0 && k >= 0 && carried[k] > 0) return Aim(b.Get(), "delivering to", target);
            }
        }
        if (!room) return false;
        for (size_t k = 0; k < outstanding.size(); ++k) {
            if (carried[k] >= outstanding[k]) continue;
            if (CollectZoneController* z = zones_[k].Get()) {
                collecting_ = static_cast<int>(k);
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

    PointerFrame NextStage() {
        goal_ = "stage completed";
        player_ = nullptr;
        if (held_) return Release();
        if (++waited_ < kCardSettleFrames) return pointer_.Idle();
        waited_ = 0;
        GameObject* next = GameObject::Find("ModeNext");
        auto* rt = next && next->activeInHierarchy() ? next->GetComponent<RectTransform>() : nullptr;
        if (!rt) return pointer_.Idle();
        const Rect r = rt->ScreenRect();
        tapped_ = true;
        return pointer_.Press(Vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f));
    }

    PointerFrame Stop(const char* why) {
        if (*why) goal_ = why;
        return Release();
    }

    static constexpr int kCardSettleFrames = 60;
    PointerScript pointer_;
    bool held_ = false;
    bool tapped_ = false;  // NEXT was pressed last frame and is let go now
    int waited_ = 0;
    Ref<IdlePlayerController> player_;
    std::vector<Ref<CollectZoneController>> zones_;
    std::vector<Ref<GenerateZoneController>> buildings_;
    int collecting_ = -1;  // index of the zone being emptied
    std::string goal_, reported_;
};

}  // namespace

// The seed goes unused because this bot makes no random choice.
std::unique_ptr<SceneBot> MakeIdleBot(uint64_t) {
    return std::make_unique<IdleBot>();
}

}  // namespace suds::app
