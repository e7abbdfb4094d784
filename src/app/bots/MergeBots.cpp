// MergeBots: each bot keeps a queue of pointer frames and, when it runs dry, looks at the board
// and plans the next tap or drag.
#include "app/bots/MergeBots.h"

#include <deque>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "merge/GateRunController.h"
#include "merge/BallController.h"
#include "merge/HolderController.h"
#include "merge/MergeAreaController.h"
#include "merge/MergeClickerGameController.h"
#include "merge/MergeGateController.h"
#include "merge/MergeRunnerPlayerController.h"
#include "merge/RunnerHolderController.h"
#include "merge/RunnerMergeAreaController.h"
#include "merge/RunnerMergeGameManager.h"
#include "merge/RunnerMergeGateController.h"
#include "merge/RunnerMergeObstacleController.h"
#include "ui/GameOverPanel.h"
#include "ui/LevelCompletedPanel.h"
#include "ui/PanelManager.h"

namespace suds::app {

namespace {

// Where a point of the board shows on screen.
Vec2 ScreenOf(Vec3 world) {
    // Without a main camera the point falls back to the screen's origin. The depth that comes with
    // the projected point is dropped.
    Camera* cam = Camera::main();
    if (!cam) return {0, 0};
    Vec3 p = cam->WorldToScreenPoint(world);
    return {p.x, p.y};
}

// Pointer frames queued by taps, drags and waits.
class ScriptedBot : public SceneBot {
public:
    explicit ScriptedBot(uint64_t seed) { random_.Seed(seed); }

    PointerFrame Next(Engine& engine) final {
        if (queue_.empty() && !BetweenRounds()) Plan(engine);
        if (queue_.empty()) return pointer_.Idle();
        PointerFrame f = queue_.front();
        queue_.pop_front();
        return f;
    }
    std::string Progress() final { return std::exchange(progress_, {}); }

protected:
    virtual void Plan(Engine& engine) = 0;

    // These idle frames also put off the next plan, which gives the game time to carry out the
    // action before the board is read again.
    void Wait(int frames) {
        for (int i = 0; i < frames; ++i) queue_.push_back(pointer_.Idle());
    }
    void Tap(Vec2 p) {
        queue_.push_back(pointer_.Press(p));
        queue_.push_back(pointer_.Release());
    }
    // Press on `from`, glide to `to` over `frames`, hold there a moment, let go.
    void Drag(Vec2 from, Vec2 to, int frames = 12) {
        // With the default of 12 glide frames a drag takes 16 in all: the press, the glide, two at
        // the target and the release. The float cast matters, since integer division would keep
        // the pointer at the start until the last step.
        queue_.push_back(pointer_.Press(from));
        for (int i = 1; i <= frames; ++i)
            queue_.push_back(pointer_.Move(from + (to - from) * (static_cast<float>(i) / frames)));
        queue_.push_back(pointer_.Move(to));
        queue_.push_back(pointer_.Move(to));
        queue_.push_back(pointer_.Release());
    }
    // Joins lines with a semicolon, so several events between two reads of the progress are all
    // kept.
    void Say(const std::string& line) { progress_ = progress_.empty() ? line : progress_ + "; " + line; }

    // A named button that is shown and can be pressed, or null.
    static Button* FindButton(const std::string& name) {
        GameObject* obj = GameObject::Find(name);
        Button* b = obj ? obj->GetComponent<Button>() : nullptr;
        return b && b->isActiveAndEnabled() && b->interactable ? b : nullptr;
    }
    static Vec2 CentreOf(Button* b) {
        auto* rt = b->GetComponent<RectTransform>();
        if (!rt) return {0, 0};
        Rect r = rt->ScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    // Queues nothing when it returns false, so callers can try one button after another and act on
    // the first that works.
    bool TapButton(const std::string& name) {
        Button* b = FindButton(name);
        if (!b) return false;
        Tap(CentreOf(b));
        return true;
    }
    float Money() const { return GetPrefs().GetFloat("TotalCurrency", 0); }

    // A won round: NEXT once the card has settled. A lost run: restart. Answers whether either
    // card is up (the board waits meanwhile).
    bool BetweenRounds() {
        const bool won = PanelManager::IsPanelActive<LevelCompletedPanel>();
        const bool lost = PanelManager::IsPanelActive<GameOverPanel>();
        if (!won && !lost) return false;
        if (!queue_.empty()) return true;
        Say(won ? "won the round" : "lost a run");
        Wait(kCardSettleFrames);
        if (!TapButton(won ? "ModeNext" : "TapToRestart")) Wait(10);
        RoundEnded(won);
        return true;
    }
    // Forgets what it knew of the board that is about to be rebuilt.
    virtual void RoundEnded(bool won) { (void)won; }

    Random random_;
    PointerScript pointer_;

private:
    static constexpr int kCardSettleFrames = 60;
    std::deque<PointerFrame> queue_;
    std::string progress_;
};

// Buys and merges on what the bounces earn, tapping the sky now and then to bounce faster.
class MergeClickerBot : public ScriptedBot {
public:
    using ScriptedBot::ScriptedBot;

protected:
    void Plan(Engine&) override {
        auto* game = MergeClickerGameController::instance.Get();
        if (!game || game->won()) return Wait(10);
        const int top = TopLevel(*game);
        if (top > best_) {
            best_ = top;
            Say("a ball of level " + std::to_string(top + 1));
        }
        if (random_.Range(0, 4) == 0) {
            const Screen& s = GetScreen();
            Tap(Vec2(s.width * random_.Range(0.2f, 0.8f), s.height * random_.Range(0.45f, 0.6f)));
            return Wait(5);
        }
        if (TapButton("MergeBall")) {
            Say("merge");
            return Wait(45);
        }
        if (TapButton("AddBall")) {
            Say("bought a ball");
            return Wait(10);
        }
        Wait(20);
    }
    void RoundEnded(bool) override { best_ = -1; }

private:
    static int TopLevel(const MergeClickerGameController& game) {
        // Stays at -1 when there are no balls, which is below any record and so reports nothing.
        int top = -1;
        for (BallController* b : game.Balls()) top = std::max(top, static_cast<int>(b->GetBallLevel()));
        return top;
    }
    int best_ = -1;
};

// Holders are picked and aimed at the middle of the gate they hold, which their box covers.
template <class Holder>
Vec2 AimAt(Holder* h) {
    return ScreenOf(h->transform()->position() + Vec3(0, 0.4f, 0));
}

// Merges the lowest pair (a bench gate onto the road where it can), buys while it can pay, fills
// the road with its best gates and runs when there is nothing else to do.
class MergeGateBot : public ScriptedBot {
public:
    using ScriptedBot::ScriptedBot;

protected:
    void Plan(Engine&) override {
        MergeAreaController* area = MergeAreaController::instance.Get();
        GateRunController* run = GateRunController::instance.Get();
        if (!area || !run) return Wait(10);
        if (run->running()) return Wait(30);
        std::vector<HolderController*> held, freeRoad;
        int top = -1;
        for (auto& ref : area->holders) {
            HolderController* h = ref.Get();
            if (!h) continue;
            if (h->HoldsGate() && h->GetCurrentObject()->isSelectable) {
                held.push_back(h);
                top = std::max(top, static_cast<int>(h->GetCurrentObject()->GetAvailableVersion()));
            } else if (h->GetHolderType() == HolderController::inGame && h->IsHolderAvailable()) {
                freeRoad.push_back(h);
            }
        }
        if (top > best_) {
            best_ = top;
            Say("a gate of version " + std::to_string(top + 1));
        }
        if (auto pair = LowestPair(held); pair.first) {
            Drag(AimAt(pair.first), AimAt(pair.second));
            Say("merge");
            return Wait(20);
        }
        if (area->IsMergeAreaEmpty() && TapButton("AddGate")) {
            Say("bought a gate");
            return Wait(20);
        }
        if (HolderController* best = BestOnBench(held); best && !freeRoad.empty()) {
            Drag(AimAt(best), AimAt(freeRoad.front()));
            Say("put a gate on the road");
            return Wait(20);
        }
        if (run->PlacedPay() > 0 && TapButton("StartRun")) {
            Say("run");
            return Wait(30);
        }
        Wait(20);
    }
    void RoundEnded(bool) override { best_ = -1; }

private:
    static bool OnBench(const HolderController* h) { return h->GetHolderType() == HolderController::mergeArea; }
    // The two gates of the lowest version that has two; the first is dragged onto the second, so
    // a bench gate goes onto a road gate rather than the other way round.
    static std::pair<HolderController*, HolderController*> LowestPair(
        const std::vector<HolderController*>& held) {
        for (int v = 0; v < MergeGateController::five; ++v) {
            std::vector<HolderController*> same;
            for (HolderController* h : held)
                if (h->GetCurrentObject()->GetAvailableVersion() == v) same.push_back(h);
            if (same.size() < 2) continue;
            std::stable_partition(same.begin(), same.end(), [](HolderController* h) { return OnBench(h); });
            return {same[0], same[1]};
        }
        return {nullptr, nullptr};
    }
    static HolderController* BestOnBench(const std::vector<HolderController*>& held) {
        HolderController* best = nullptr;
        for (HolderController* h : held)
            if (OnBench(h) && (!best || h->GetCurrentObject()->GetAvailableVersion() >
                                             best->GetCurrentObject()->GetAvailableVersion()))
                best = h;
        return best;
    }
    int best_ = -1;
};

class RunnerMergeBot : public ScriptedBot {
public:
    using ScriptedBot::ScriptedBot;

protected:
    using Gate = RunnerMergeGateController;

    void Plan(Engine&) override {
        RunnerMergeAreaController* area = RunnerMergeAreaController::instance.Get();
        RunnerMergeGameManager* manager = RunnerMergeGameManager::instance.Get();
        if (!area || !manager) return Wait(10);
        if (manager->slideActive) return Run();
        std::vector<RunnerHolderController*> bench;
        RunnerHolderController* equip = nullptr;
        for (auto& ref : area->holders) {
            RunnerHolderController* h = ref.Get();
            if (!h) continue;
            if (h->GetHolderType() == RunnerHolderController::inGame) {
                equip = h;
            } else {
                bench.push_back(h);
            }
        }
        const int weapon = Best(bench, Gate::ObjectType1), metal = Best(bench, Gate::ObjectType2);
        if (weapon > bestWeapon_ || metal > bestMetal_) {
            bestWeapon_ = std::max(bestWeapon_, weapon);
            bestMetal_ = std::max(bestMetal_, metal);
            Say("weapon level " + std::to_string(bestWeapon_ + 1) + ", metal level " +
                std::to_string(bestMetal_ + 1));
        }
        // The weapon the wall across the track asks for first, then a better metal; each merge of
        // the lowest pair, each purchase while the bench has room and the money lasts.
        const int weaponGoal = WallStrength() - 1;
        const Gate::ObjectTypes want = weapon < weaponGoal ? Gate::ObjectType1 : Gate::ObjectType2;
        const int goal = want == Gate::ObjectType1 ? weaponGoal : Gate::two;
        if (Best(bench, want) < goal) {
            if (auto pair = LowestPair(bench, want); pair.first) {
                Drag(AimAt(pair.first), AimAt(pair.second));
                Say("merge");
                return Wait(20);
            }
            if (area->IsMergeAreaEmpty() && TapButton(want == Gate::ObjectType1 ? "AddWeapon" : "AddMetal"))
                return Wait(20);
        }
        if (!equip) return Wait(60);
        for (Gate::ObjectTypes kind : {Gate::ObjectType1, Gate::ObjectType2}) {
            const int saved = Gate::SavedInGameLevel(kind);
            RunnerHolderController* bestHolder = BestHolder(bench, kind);
            if (!bestHolder || bestHolder->GetCurrentObject()->GetAvailableVersion() + 1 <= saved) continue;
            Drag(AimAt(bestHolder), AimAt(equip));
            Say(std::string("equipped ") + (kind == Gate::ObjectType1 ? "a weapon" : "a metal"));
            return Wait(20);
        }
        // Nothing more to buy or merge now: a run earns what the next purchase needs.
        if (TapButton("StartRun")) {
            Say("run");
            return Wait(5);
        }
        Wait(30);
    }

private:
    static bool Movable(RunnerHolderController* h) {
        return h->HoldsGate() && h->GetCurrentObject()->isSelectable;
    }
    static int Best(const std::vector<RunnerHolderController*>& bench, Gate::ObjectTypes kind) {
        RunnerHolderController* h = BestHolder(bench, kind);
        return h ? static_cast<int>(h->GetCurrentObject()->GetAvailableVersion()) : -1;
    }
    static RunnerHolderController* BestHolder(const std::vector<RunnerHolderController*>& bench,
                                              Gate::ObjectTypes kind) {
        RunnerHolderController* best = nullptr;
        for (RunnerHolderController* h : bench) {
            if (!Movable(h) || h->GetCurrentObject()->objectType != kind) continue;
            if (!best || h->GetCurrentObject()->GetAvailableVersion() >
                             best->GetCurrentObject()->GetAvailableVersion())
                best = h;
        }
        return best;
    }
    // The lowest pair of one kind; the dragged one is never the equipped object (it can't be
    // picked up, and a tap on it would un-equip it).
    static std::pair<RunnerHolderController*, RunnerHolderController*> LowestPair(
        const std::vector<RunnerHolderController*>& bench, Gate::ObjectTypes kind) {
        for (int v = 0; v < Gate::six; ++v) {
            std::vector<RunnerHolderController*> same;
            for (RunnerHolderController* h : bench)
                if (Movable(h) && h->GetCurrentObject()->objectType == kind &&
                    h->GetCurrentObject()->GetAvailableVersion() == v)
                    same.push_back(h);
            if (same.size() < 2) continue;
            if (same[0]->GetBaseHolder()) std::swap(same[0], same[1]);
            if (same[0]->GetBaseHolder()) continue;
            return {same[0], same[1]};
        }
        return {nullptr, nullptr};
    }
    // The strongest wall that leaves no way round it (1 when there is none).
    static int WallStrength() {
        int strength = 1;
        Engine::Get().ForEachObject([&](GameObject* o) {
            auto* wall = o->GetComponent<RunnerMergeObstacleController>();
            if (wall && o->transform()->localScale().x >= kTrackWidth) strength = std::max(strength, wall->strength);
            return true;
        });
        return strength;
    }
    // Whether x is clear of every unbroken obstacle the equipped weapon cannot break, from z to
    // z + kLookAhead.
    static bool Clear(float x, float z) {
        const int weapon = Gate::SavedInGameLevel(Gate::ObjectType1);
        bool clear = true;
        for (GameObject* o : GameObject::FindGameObjectsWithTag("Obstacle")) {
            auto* wall = o->GetComponent<RunnerMergeObstacleController>();
            if (wall && (wall->broken() || weapon >= wall->strength)) continue;
            const Vec3 p = o->transform()->position();
            const float half = o->transform()->localScale().x * 0.5f + kBodyClearance;
            if (p.z > z && p.z - z < kLookAhead && std::abs(p.x - x) < half) clear = false;
        }
        return clear;
    }
    // Picks a lane clear of what it cannot break, the one with the nearest coin ahead if it can,
    // and steers there in short drags.
    void Run() {
        auto* player = GameObject::Find("Player");
        auto* ctrl = player ? player->GetComponent<MergeRunnerPlayerController>() : nullptr;
        if (!ctrl || ctrl->crashed()) return Wait(30);
        const Vec3 at = player->transform()->position();
        const float x = player->transform()->localPosition().x;
        float coinX = x, nearest = 1e9f;
        for (GameObject* coin : GameObject::FindGameObjectsWithTag("Collectable")) {
            const Vec3 c = coin->transform()->position();
            if (c.z > at.z + 0.5f && c.z - at.z < nearest) {
                nearest = c.z - at.z;
                coinX = c.x;
            }
        }
        float targetX = x;
        float bestScore = 1e9f;
        for (float lane : kLanes) {
            if (!Clear(lane, at.z - 0.5f)) continue;
            const float score = std::abs(lane - coinX) * 2 + std::abs(lane - x);
            if (score < bestScore) {
                bestScore = score;
                targetX = lane;
            }
        }
        const float dx = targetX - x;
        if (std::abs(dx) < 0.1f) return Wait(3);
        const Screen& s = GetScreen();
        const Vec2 from(s.width * 0.5f, s.height * 0.3f);
        Drag(from,
             from + Vec2(std::clamp(dx, -1.5f, 1.5f) * MergeRunnerPlayerController::kDragPixelsPerUnit, 0), 4);
    }

    static constexpr float kTrackWidth = 3.6f;
    static constexpr float kLookAhead = 6.f;
    static constexpr float kBodyClearance = 0.45f;  // half the runner's body, and a little room
    static constexpr float kLanes[] = {-1.2f, 0.f, 1.2f};
    int bestWeapon_ = -1, bestMetal_ = -1;
};

}  // namespace

// The seed matters here, since this bot draws random numbers for its sky taps.
std::unique_ptr<SceneBot> MakeMergeClickerBot(uint64_t seed) {
    return std::make_unique<MergeClickerBot>(seed);
}
// The seed is passed on to the base, but this bot draws no random numbers; its play follows from
// the board alone.
std::unique_ptr<SceneBot> MakeMergeGateBot(uint64_t seed) {
    return std::make_unique<MergeGateBot>(seed);
}
std::unique_ptr<SceneBot> MakeRunnerMergeBot(uint64_t seed) {
    return std::make_unique<RunnerMergeBot>(seed);
}

}  // namespace suds::app
