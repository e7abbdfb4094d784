// RunnerBot: reads the track ahead of the character and answers with taps and drags.
#include "app/bots/RunnerBot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cleaning/DirtyObjectController.h"
#include "cleaning/DispenserController.h"
#include "cleaning/MiniGameController.h"
#include "cleaning/PitController.h"
#include "cleaning/UnCuttableSoapController.h"
#include "core/Data.h"
#include "engine/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "runner/GateController.h"
#include "runner/ObstacleController.h"
#include "runner/PlayerController.h"
#include "runner/StackableController.h"
#include "ui/GameOverPanel.h"
#include "ui/GamePlayPanel.h"
#include "ui/KnifeLevelIncrementalController.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/PanelManager.h"
#include "ui/StartPanel.h"
#include "ui/UpgradeButtonController.h"
#include "ui/UpgradePanel.h"

namespace suds::app {

namespace {

constexpr float kLookAhead = 13.f;      // track units the bot reads ahead of the character
constexpr float kShotReach = 20.f;      // how far ahead the carried dispensers' blobs are aimed
constexpr float kDishLine = 1.7f;       // from the centre: blobs from here reach a dish's lane
constexpr float kMaxDragPixels = 36.f;  // per frame: a quick but human swipe
constexpr int kPanelSettleFrames = 40;  // frames a new panel is looked at before it is tapped

struct Ahead {
    float dz, x;  // along the track from the character, and sideways in the track's frame
    float halfWidth;
    float value;  // > 0 worth touching, < 0 worth avoiding
};

Vec2 CentreOf(const Component* c) {
    const auto* rt = c ? c->GetComponent<RectTransform>() : nullptr;
    if (!rt) return {-1, -1};
    Rect r = rt->ScreenRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

bool Shown(const Component* c) {
    return c && c->gameObject()->activeInHierarchy();
}

class RunnerBot : public SceneBot {
public:
    explicit RunnerBot(uint64_t seed) : random_(seed) {}

    void SetStyle(const BotStyle& style) override { style_ = style; }

    PointerFrame Next(Engine& engine) override {
        width_ = static_cast<float>(engine.screen.width);
        height_ = static_cast<float>(engine.screen.height);
        PointerFrame f;
        if (tapFrames_ > 0) return ContinueTap();
        if (PanelManager::IsPanelActive<GamePlayPanel>())
            return style_.skill == BotSkill::Full ? Steer() : Idle();
        if (held_) return Release();
        ++panelFrames_;
        if (panelFrames_ < kPanelSettleFrames + random_.Range(0, 10)) return f;
        panelFrames_ = 0;
        if (PanelManager::IsPanelActive<StartPanel>()) return OnStart();
        if (PanelManager::IsPanelActive<LevelCompletedPanel>()) {
            auto* panel = PanelManager::GetPanel<LevelCompletedPanel>();
            return TapButton(panel ? panel->nextLevelButton.Get() : nullptr);
        }
        if (PanelManager::IsPanelActive<GameOverPanel>()) {
            auto* panel = PanelManager::GetPanel<GameOverPanel>();
            return TapButton(panel ? panel->tapToRestartButton.Get() : nullptr);
        }
        return f;
    }

private:
    // On the title screen: the strategy's purchases for this visit, one tap per look, then the tap
    // that starts the run.
    PointerFrame OnStart() {
        if (purchasesLeft_ < 0) purchasesLeft_ = PurchasesThisVisit();
        if (purchasesLeft_ > 0) {
            --purchasesLeft_;
            if (Button* b = ChosenUpgrade()) return TapButton(b);
        }
        purchasesLeft_ = -1;
        return StartTap({width_ * 0.5f, height_ * 0.45f});
    }

    struct Offer {
        UpgradeButtonController* upgrade;
        Button* button;
        bool affordable;
    };

    // The upgrades the panel offers now (not at their last level), cheapest first.
    std::vector<Offer> Offers() const {
        std::vector<Offer> offers;
        auto* panel = PanelManager::GetPanel<UpgradePanel>();
        if (!panel || !Shown(panel)) return offers;
        const float money = GetPrefs().GetFloat(Data::TotalCurrency, 0);
        for (const auto& obj : panel->upgradeButtons) {
            GameObject* o = obj.Get();
            auto* up = o ? o->GetComponent<UpgradeButtonController>() : nullptr;
            Button* b = up ? up->button.Get() : nullptr;
            if (!b || !Shown(b) || AtLastLevel(*up)) continue;
            offers.push_back({up, b, b->interactable && up->currentUpgradePrice <= money});
        }
        std::stable_sort(offers.begin(), offers.end(), [](const Offer& a, const Offer& b) {
            return a.upgrade->currentUpgradePrice < b.upgrade->currentUpgradePrice;
        });
        return offers;
    }

    static bool AtLastLevel(const UpgradeButtonController& up) {
        const UpgradeVariable* u = up.upgradeVar.get();
        if (!u || u->UpgradeMaxLevel == -1) return false;
        return GetPrefs().GetInt(u->UpgradeName + Data::Level, 1) > u->UpgradeMaxLevel;
    }

    // How many purchases the strategy makes on this visit to the title screen.
    int PurchasesThisVisit() const {
        switch (style_.strategy) {
            case BotStrategy::None:
                return 0;
            case BotStrategy::Saver: {
                const std::vector<Offer> offers = Offers();
                if (offers.empty()) return 0;
                const float money = GetPrefs().GetFloat(Data::TotalCurrency, 0);
                // Two different upgrades, or the only one twice (its next price is at least this one).
                const float first = offers[0].upgrade->currentUpgradePrice;
                const float second = offers.size() > 1 ? offers[1].upgrade->currentUpgradePrice : first;
                return first + second <= money ? 2 : 0;
            }
            case BotStrategy::Greedy:
            case BotStrategy::KnifeFirst:
                break;
        }
        return 1;
    }

    // The button the strategy taps next, or none.
    Button* ChosenUpgrade() const {
        const std::vector<Offer> offers = Offers();
        if (style_.strategy == BotStrategy::KnifeFirst) {
            // Money is kept for the knife while it has levels left.
            for (const Offer& o : offers)
                if (dynamic_cast<KnifeLevelIncrementalController*>(o.upgrade))
                    return o.affordable ? o.button : nullptr;
        }
        for (const Offer& o : offers)
            if (o.affordable) return o.button;
        return nullptr;
    }

    PointerFrame TapButton(Button* b) {
        if (!b || !Shown(b)) return {};
        return StartTap(CentreOf(b));
    }

    PointerFrame StartTap(Vec2 p) {
        tapAt_ = p;
        tapFrames_ = 2;
        return ContinueTap();
    }

    PointerFrame ContinueTap() {
        PointerFrame f;
        f.position = tapAt_;
        f.touchCount = 1;
        if (tapFrames_ == 2) {
            f.pressed = f.held = true;
        } else {
            f.released = true;
            f.touchCount = 0;
        }
        --tapFrames_;
        return f;
    }

    // Hands off the screen: a player who only watches the run.
    PointerFrame Idle() {
        panelFrames_ = 0;
        return {};
    }

    PointerFrame Release() {
        held_ = false;
        PointerFrame f;
        f.position = pointer_;
        f.released = true;
        return f;
    }

    // Holds the pointer low on the screen and drags it sideways towards the best line.
    PointerFrame Steer() {
        panelFrames_ = 0;
        PlayerController* player = FindScene();
        PointerFrame f;
        f.touchCount = 1;
        if (!player) return f;
        if (!held_ || pointer_.x < width_ * 0.08f || pointer_.x > width_ * 0.92f) {
            if (held_) return Release();
            held_ = true;
            pointer_ = {width_ * 0.5f, height_ * 0.28f};
            f.pressed = f.held = true;
            f.position = pointer_;
            return f;
        }
        const float x = player->transform()->localPosition().x;
        float target = x;
        if (!player->isMiniGame) {
            target = BestLine(*player, x);
        } else if (!player->isPlayerChanging && !player->isMiniGameCupRunOut) {
            target = PitLine(*player, x);
        }  // otherwise the character is being moved: hands still
        const float dx =
            std::clamp((target - x) * PlayerController::kDragPixelsPerUnit, -kMaxDragPixels, kMaxDragPixels);
        pointer_.x += dx;
        f.held = true;
        f.position = pointer_;
        return f;
    }

    // The character, gates and obstacles of the loaded scene, looked up again only after a new load
    // (the old character is gone then).
    PlayerController* FindScene() {
        if (PlayerController* p = player_.Get()) return p;
        gates_.clear();
        soaps_.clear();
        obstacles_.clear();
        dishes_.clear();
        stackables_.clear();
        GameObject* playerObj = GameObject::Find("Player");
        player_ = playerObj ? playerObj->GetComponent<PlayerController>() : nullptr;
        if (!player_) return nullptr;
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Untagged"))
            if (auto* soap = o->GetComponent<UnCuttableSoapController>()) soaps_.emplace_back(soap);
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Gate"))
            if (auto* gate = o->GetComponent<GateController>()) gates_.emplace_back(gate);
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Obstacle"))
            if (auto* obstacle = o->GetComponent<ObstacleController>();
                obstacle && !obstacle->IsEndGameObstacle())
                obstacles_.emplace_back(obstacle);
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Plate"))
            if (auto* dish = o->GetComponent<DirtyObjectController>()) dishes_.emplace_back(dish);
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Stackable"))
            if (auto* stack = o->GetComponent<StackableController>()) stackables_.emplace_back(stack);
        return player_.Get();
    }

    // What lies on the track ahead, in the frame of the character's root (which the track turns).
    const std::vector<Ahead>& LookAhead(const PlayerController& player) {
        std::vector<Ahead>& items = ahead_;
        items.clear();
        Transform* root = player.transform()->parent();
        if (!root) return items;
        const Vec3 origin = root->position();
        const Vec3 forward = root->forward();
        const Vec3 right = root->right();
        // Where an object lies along the track; false when it is out of sight (still alongside until
        // the character's box has passed it).
        auto inReach = [&](GameObject* o, Vec3& d, float& dz) {
            d = o->transform()->position() - origin;
            dz = glm::dot(d, forward);
            return dz >= -1.5f && dz <= kLookAhead;
        };
        auto place = [&](GameObject* o, float halfWidth, float value) {
            Vec3 d;
            float dz;
            if (inReach(o, d, dz)) items.push_back({dz, glm::dot(d, right), halfWidth, value});
        };
        // With dispensers on its back the runner aims: a dirty dish beside the track is hit from the
        // lane next to it, a stackable from its own line.
        const bool shooting = player.dispensers && player.dispensers->transform()->childCount() > 0;
        auto aim = [&](GameObject* o, bool besideTrack, float value) {
            const Vec3 d = o->transform()->position() - origin;
            const float dz = glm::dot(d, forward);
            if (dz < 1.f || dz > kShotReach) return;
            const float x = glm::dot(d, right);
            // Further ones count as if near: the blobs need the time to get there.
            items.push_back(
                {kLookAhead * 0.5f, besideTrack ? (x < 0 ? -kDishLine : kDishLine) : x, 0.5f, value});
        };
        if (shooting) {
            for (const Ref<DirtyObjectController>& dish : dishes_)
                if (DirtyObjectController* c = dish.Get();
                    c && !c->cleaned && c->gameObject()->activeInHierarchy())
                    aim(c->gameObject(), true, 30.f);
            for (const Ref<StackableController>& stack : stackables_)
                if (StackableController* c = stack.Get(); c && c->gameObject()->activeInHierarchy())
                    aim(c->gameObject(), false, 6.f);
        }
        for (const Ref<GateController>& g : gates_) {
            GateController* gate = g.Get();
            if (!gate || gate->IsDeactivated() || !gate->gameObject()->activeInHierarchy()) continue;
            GameObject* o = gate->gameObject();
            place(o, 0.9f, gate->GetBuffAmount() >= 0 ? 10.f + gate->GetBuffAmount() : -200.f);
        }
        // Soap under the knives is soap in the cup.
        for (const Ref<UnCuttableSoapController>& soap : soaps_)
            if (UnCuttableSoapController* block = soap.Get();
                block && block->gameObject()->activeInHierarchy())
                place(block->gameObject(), 0.5f, 8.f);
        for (const Ref<ObstacleController>& ob : obstacles_) {
            ObstacleController* obstacle = ob.Get();
            if (!obstacle || obstacle->IsEndGameObstacle() || !obstacle->gameObject()->activeInHierarchy())
                continue;
            GameObject* o = obstacle->gameObject();
            if (obstacle->currentHealth <= 0 && !obstacle->isObstacleImmune) continue;
            // Out of sight first: the collider lookup below costs more than the distance.
            Vec3 d;
            float dz;
            if (!inReach(o, d, dz)) continue;
            auto* box = o->GetComponent<BoxCollider>();
            if (box && !box->enabled()) continue;
            // Room for the character's own half width and for boxes that a curve turns.
            const float halfWidth = (box ? box->size.x * 0.5f : 0.6f) + 0.8f;
            // A weak obstacle with coins inside is worth breaking; any other one knocks the runner back.
            const bool breakable = !obstacle->isObstacleImmune && obstacle->currentHealth <= 1 &&
                                   o->transform()->childCount() > 2;
            items.push_back({dz, glm::dot(d, right), halfWidth, breakable ? 5.f : -1000.f});
        }
        return items;
    }

    // At the machine: over the pit whose dispenser needs the least soap to fill up, so the cup fills
    // as many dispensers as it can; on a tie the nearer pit.
    float PitLine(const PlayerController& player, float current) const {
        MiniGameController* machine = player.miniGameController.Get();
        GameObject* pits = machine ? machine->pits.Get() : nullptr;
        Transform* root = player.transform()->parent();
        if (!pits || !root) return current;
        float best = current, bestNeed = 1e30f;
        for (Transform* t : pits->transform()->children()) {
            auto* pit = t->gameObject()->GetComponent<PitController>();
            GameObject* d = pit ? pit->dispenser.Get() : nullptr;
            auto* dc = d ? d->GetComponent<DispenserController>() : nullptr;
            if (!dc || !dc->canFill) continue;
            LiquidVolume* lv = dc->lv.Get();
            // A full one is about to be replaced by an empty copy on the same station.
            const float need = dc->isCompleted ? 0.f : dc->lbs * (1.f - (lv ? lv->clampedLevel() : 0.f));
            const float x = glm::dot(t->position() - root->position(), root->right());
            if (need < bestNeed - 1e-3f ||
                (std::fabs(need - bestNeed) <= 1e-3f && std::fabs(x - current) < std::fabs(best - current))) {
                bestNeed = need;
                best = x;
            }
        }
        return best;
    }

    float BestLine(const PlayerController& player, float current) {
        float lo = -2, hi = 2;
        if (player.platformLimits) {
            lo = player.platformLimits->MinValue;
            hi = player.platformLimits->MaxValue;
        }
        const std::vector<Ahead>& items = LookAhead(player);
        // Carried dispensers shoot straight ahead of their formation, which is centred on the runner:
        // the middle of the track keeps them on the end field's middle column.
        const bool shooting = player.dispensers && player.dispensers->transform()->childCount() > 0;
        float best = current, bestScore = -1e30f;
        for (float x = lo; x <= hi + 1e-4f; x += 0.1f) {
            float score = -std::fabs(x - current) * 0.5f - (shooting ? std::fabs(x) : 0.f);
            for (const Ahead& a : items) {
                if (std::fabs(x - a.x) > a.halfWidth) continue;
                // Nearer things count more: they must be dealt with first.
                score += a.value * (1.f + (kLookAhead - a.dz) / kLookAhead);
            }
            if (score > bestScore) {
                bestScore = score;
                best = x;
            }
        }
        return best;
    }

    Random random_;
    float width_ = 540, height_ = 960;
    int panelFrames_ = 0;
    int tapFrames_ = 0;
    Vec2 tapAt_{0, 0};
    bool held_ = false;
    Vec2 pointer_{0, 0};
    int purchasesLeft_ = -1;  // on the title screen; -1 before the visit's plan is made
    BotStyle style_;
    Ref<PlayerController> player_;
    std::vector<Ahead> ahead_;
    std::vector<Ref<GateController>> gates_;
    std::vector<Ref<UnCuttableSoapController>> soaps_;
    std::vector<Ref<ObstacleController>> obstacles_;
    std::vector<Ref<DirtyObjectController>> dishes_;
    std::vector<Ref<StackableController>> stackables_;
};

}  // namespace

std::unique_ptr<SceneBot> MakeRunnerBot(uint64_t seed) {
    return std::make_unique<RunnerBot>(seed);
}

}  // namespace suds::app
