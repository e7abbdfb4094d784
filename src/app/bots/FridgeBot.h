// FridgeBot: plays the organizing level: buys what the gems allow, fills drawers, leaves by next.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/bots/SceneBot.h"

namespace suds {
class DrawerController;
class DishController;
class FillManager;
}  // namespace suds

namespace suds::app {

class FridgeBot : public SceneBot {
public:
    explicit FridgeBot(uint64_t seed);
    PointerFrame Next(Engine& engine) override;
    std::string Progress() override;
    void SetStyle(const BotStyle& style) override { style_ = style; }

    // How many frames a held drag rests on each cell: longer than the placement timer.
    static constexpr int kFramesPerCell = 7;

private:
    enum class Phase { Settle, Buy, WaitBought, Open, WaitTray, Fill, Drag, Close, WaitClosed, Leave, Done };

    void Plan(Engine& engine, FillManager& fill);
    void PlanBuy(Engine& engine, FillManager& fill);
    // Whether the strategy lets the bot spend `gems` on drawers now.
    bool WantsDrawers(FillManager& fill, float gems) const;
    void PlanOpen(Engine& engine, FillManager& fill);
    void PlanFill(Engine& engine, FillManager& fill);
    PointerFrame StepDrag(FillManager& fill);
    void PlanClose(Engine& engine, FillManager& fill);
    void PlanLeave(Engine& engine);

    // Queues a tap on `p`, then `rest` idle frames.
    void TapAt(Vec2 p, int rest);
    void Rest(int frames);
    void Say(const std::string& line);
    void SetPhase(Phase p, int timeoutFrames = 0);

    DrawerController* Drawer(FillManager& fill, int i) const;
    DishController* Box(FillManager& fill, int i) const;
    int BoxWithDishes(FillManager& fill) const;
    bool AnyDishesLeft(FillManager& fill) const;
    // An unlocked drawer not filled yet that has free cells and can be tapped, or -1.
    int DrawerToFill(Engine& engine, FillManager& fill) const;
    // Screen points of the open tray's free cells, in grid order; empty when there are none.
    std::vector<Vec2> FreeCellPoints(Engine& engine, FillManager& fill) const;
    // Drags the rack by a step toward bringing `box` on screen; false when that cannot be done.
    bool QueueRackSlide(Engine& engine, FillManager& fill, DishController* box);

    PointerScript pointer_;
    std::deque<PointerFrame> queue_;
    Phase phase_ = Phase::Settle;
    int timeout_ = 0;  // frames the current phase may still wait for the game
    int drawer_ = -1;  // the drawer being bought or filled
    int box_ = -1;     // the box being emptied
    int boxTaps_ = 0;
    int slides_ = 0;
    size_t placedBefore_ = 0;
    std::vector<Vec2> dragCells_;
    size_t dragIndex_ = 0;
    int dragRest_ = 0;
    bool leaveAfterClose_ = false;
    int leaveTries_ = 0;
    std::set<int> buyTried_;    // drawers tapped to buy, or out of reach
    std::set<int> filled_;      // drawers opened already
    std::set<int> spentBoxes_;  // boxes that found no room in the open drawer
    std::string progress_;
    BotStyle style_;
};

std::unique_ptr<SceneBot> MakeFridgeBot(uint64_t seed);

}  // namespace suds::app
