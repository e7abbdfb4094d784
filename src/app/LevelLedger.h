// LevelLedger: one row per level of an autoplay run: what it earned (by source), spent and played.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/BotStyle.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "runner/PlayerController.h"
#include "ui/UpgradeButtonController.h"

namespace suds::app {

// Where a payout came from.
inline constexpr const char* kIncomeSources[] = {"dishes", "collectables", "end_field", "obstacles", "other"};

struct LevelRow {
    struct Purchase {
        std::string name;
        double price = 0;
        int level = 0;  // the level it was bought up to
    };
    int level = 0;
    std::string scene;
    bool ended = false;
    bool won = false;
    long long frames = 0;
    double simSeconds = 0;
    double wallSeconds = 0;
    double moneyBefore = 0, moneyAfter = 0;
    double gemsBefore = 0, gemsAfter = 0;
    std::map<std::string, double> moneyBySource;  // keys from kIncomeSources
    std::map<std::string, double> gemsBySource;
    double gemsSpent = 0;  // on drawers
    std::vector<Purchase> upgrades;
    std::map<std::string, int> upgradeLevels;
    // What each upgrade not at its last level costs next, as the title screen offers it.
    std::map<std::string, double> nextPrices;
    int knifeIndex = 0, soapIndex = 0, dispenserIndex = 0;
    int dishesCleaned = 0;
    int knockbacks = 0;
    std::map<std::string, long long> sounds;

    // One JSON object (one line), with the bot's style for the tools that gather rows.
    std::string ToJson(const BotStyle& style) const;
};

// A row opens when a runner level is first seen, ends when the level is won or lost and closes
// when the next runner level's title screen shows (so the organizing level in between counts with
// the level before it) or when the run ends. It reads the store, the scene and the audio counter
// after every frame and listens to the pickups' events to tell where a payout came from; it never
// changes the game.
class LevelLedger {
public:
    LevelLedger();
    ~LevelLedger();
    LevelLedger(const LevelLedger&) = delete;
    LevelLedger& operator=(const LevelLedger&) = delete;

    // After every frame; `endedNow` on the frame the level's won or lost panel came up.
    void AfterFrame(Engine& engine, float dt, double wallSeconds, bool endedNow, bool won);
    // Closes the open row; the rows closed since the last call are handed out by TakeClosed.
    void Finish(Engine& engine, double wallSeconds);

    const std::vector<LevelRow>& rows() const { return rows_; }
    // Rows closed since the last call, for writing as they come.
    std::vector<const LevelRow*> TakeClosed();

private:
    struct Pickup {
        bool money;
        std::string source;
        long long frame;
    };
    void Open(Engine& engine, double wallSeconds);
    void Close(Engine& engine, double wallSeconds);
    void OnPickup(const Transform* from, bool money);
    void Book(bool money, double delta);
    void TrackUpgrades(Engine& engine, double moneySpent);
    // Reads the upgrade buttons of the title screen; false while none is shown yet.
    bool LearnUpgrades();
    void ReadPrices();
    void TrackKnockbacks();
    void FindPlayer();
    int DishCount(Engine& engine) const;

    std::vector<LevelRow> rows_;
    size_t handedOut_ = 0;
    bool open_ = false;
    long long frame_ = 0;
    double openedWall_ = 0;
    int dishesAtOpen_ = 0;
    double money_ = 0, gems_ = 0;  // stored totals after the last frame
    std::vector<Pickup> pickups_;
    std::map<std::string, int> upgradeLevels_;  // by upgrade name, as last read
    std::map<std::string, Ref<UpgradeButtonController>> buttons_;
    std::map<std::string, double> nextPrices_;  // prices change only with a purchase
    Ref<PlayerController> player_;
    float lastPercent_ = 0;
    bool goingBack_ = false;
    int loadsSeen_ = -1;
    bool learnNames_ = false;
};

}  // namespace suds::app
