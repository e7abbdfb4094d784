// LevelLedger: reads what each level of an autoplay run earned, spent and played.
#include "app/LevelLedger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Data.h"
#include "engine/audio/AudioSystem.h"
#include "core/GameController.h"
#include "core/LevelSequence.h"
#include "fridge/DishObjectController.h"
#include "runner/MoneyCollectableController.h"
#include "runner/ObstacleController.h"
#include "ui/PanelManager.h"
#include "ui/StartPanel.h"
#include "ui/UpgradeButtonController.h"
#include "ui/UpgradePanel.h"

namespace suds::app {

namespace {

// A pickup's payout lands half a second after it (GameController::kCollectSeconds): a rise of the
// stored total is matched with the pickups at least this many frames old, and a pickup whose
// payout never came is forgotten after the longer wait.
constexpr long long kPayoutFrames = 25;
constexpr long long kForgetFrames = 36000;  // ten minutes: a payout is never that late

// Tells a payout's source by the components on the object the pickup came from. The checks run in
// order and the first match wins; a null transform, a transform without an object or an object
// with none of these components counts as "other". The strings are static, so the returned
// reference stays valid.
const std::string& SourceOf(const Transform* from) {
    static const std::string dishes = "dishes", collectables = "collectables", endField = "end_field",
                             obstacles = "obstacles", other = "other";
    GameObject* o = from ? from->gameObject() : nullptr;
    if (!o) return other;
    if (o->GetComponent<DishObjectController>()) return dishes;
    if (o->GetComponent<MoneyCollectableController>()) return collectables;
    if (auto* obstacle = o->GetComponent<ObstacleController>())
        return obstacle->IsEndGameObstacle() ? endField : obstacles;
    return other;
}

// Formats a number for JSON, which has no NaN or infinity, so those become 0. Nine significant
// digits are enough to give back a stored float exactly.
std::string Number(double v) {
    if (!std::isfinite(v)) return "0";
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// Names and labels of the game's own making; a sound's name is escaped all the same.
std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char u[8];
            std::snprintf(u, sizeof u, "\\u%04x", c);
            out += u;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Writes a map as a JSON object in key order. Anything longer than the opening brace means an
// entry is already there, so a comma comes first; an empty map gives {}.
template <class Map, class Format>
std::string JsonObject(const Map& m, Format format) {
    std::string out = "{";
    for (const auto& [key, value] : m)
        out += (out.size() > 1 ? "," : "") + JsonString(key) + ":" + format(value);
    return out + "}";
}

// Starts each known source at 0 so that rows carry the same keys even when a source paid nothing.
// A booked key outside kIncomeSources would still be kept.
std::map<std::string, double> AllSources(const std::map<std::string, double>& booked) {
    std::map<std::string, double> all;
    for (const char* s : kIncomeSources) all[s] = 0;
    for (const auto& [k, v] : booked) all[k] += v;
    return all;
}

bool IsRunnerScene(const std::string& scene) {
    return scene.starts_with(LevelSequence::kRunnerScenePrefix);
}

}  // namespace

// Builds the row by hand as one line. The result is "unfinished" until the row has ended, whatever
// `won` holds. The earned amounts can be negative, since TrackUpgrades books money given back as a
// minus.
std::string LevelRow::ToJson(const BotStyle& style) const {
    std::string ups = "[";
    for (const Purchase& p : upgrades)
        ups += (ups.size() > 1 ? "," : "") + std::string("{\"name\":") + JsonString(p.name) +
               ",\"price\":" + Number(p.price) + ",\"level\":" + std::to_string(p.level) + "}";
    ups += "]";
    auto number = [](double v) { return Number(v); };
    auto whole = [](auto v) { return std::to_string(v); };
    return "{\"level\":" + std::to_string(level) + ",\"scene\":" + JsonString(scene) + ",\"result\":\"" +
           (!ended ? "unfinished"
            : won  ? "won"
                   : "lost") +
           "\",\"strategy\":\"" + std::string(StrategyName(style.strategy)) + "\",\"skill\":\"" +
           std::string(SkillName(style.skill)) + "\",\"frames\":" + std::to_string(frames) +
           ",\"sim_seconds\":" + Number(simSeconds) + ",\"wall_seconds\":" + Number(wallSeconds) +
           ",\"money_before\":" + Number(moneyBefore) + ",\"money_after\":" + Number(moneyAfter) +
           ",\"gems_before\":" + Number(gemsBefore) + ",\"gems_after\":" + Number(gemsAfter) +
           ",\"money_earned\":" + JsonObject(AllSources(moneyBySource), number) +
           ",\"gems_earned\":" + JsonObject(AllSources(gemsBySource), number) +
           ",\"gems_spent\":" + Number(gemsSpent) + ",\"upgrades\":" + ups +
           ",\"upgrade_levels\":" + JsonObject(upgradeLevels, whole) +
           ",\"next_prices\":" + JsonObject(nextPrices, number) +
           ",\"knife_index\":" + std::to_string(knifeIndex) + ",\"soap_index\":" + std::to_string(soapIndex) +
           ",\"dispenser_index\":" + std::to_string(dispenserIndex) +
           ",\"dishes_cleaned\":" + std::to_string(dishesCleaned) +
           ",\"knockbacks\":" + std::to_string(knockbacks) + ",\"sounds\":" + JsonObject(sounds, whole) + "}";
}

LevelLedger::LevelLedger() {
    // Free handlers (no owner), told apart by this ledger as their tag.
    GameController::OnSlideCollectableImageOnScreen.Add(
        nullptr, [this](Transform* from, Ref<GameObject>, float) { OnPickup(from, false); }, this);
    GameController::OnSlideCollectableMoneyImageOnScreen.Add(
        nullptr, [this](Transform* from, Ref<GameObject>, float, int) { OnPickup(from, true); }, this);
}

// The handlers capture this ledger, so they must go before it does. Remove finds them by the same
// null owner and tag that Add was given.
LevelLedger::~LevelLedger() {
    GameController::OnSlideCollectableImageOnScreen.Remove(nullptr, this);
    GameController::OnSlideCollectableMoneyImageOnScreen.Remove(nullptr, this);
}

// Stamps the pickup with the number of the last finished frame, since AfterFrame raises frame_
// only once the frame is over. Book measures a pickup's age from this stamp.
void LevelLedger::OnPickup(const Transform* from, bool money) {
    pickups_.push_back({money, SourceOf(from), frame_});
}

void LevelLedger::AfterFrame(Engine& engine, float dt, double wallSeconds, bool endedNow, bool won) {
    ++frame_;
    // A changed load count stands for a new scene. loadsSeen_ starts at -1, so the first frame
    // looks at the scene too.
    const int loads = engine.scenes.loadCount();
    if (loads != loadsSeen_) {
        loadsSeen_ = loads;
        if (IsRunnerScene(engine.scenes.ActiveSceneName())) {
            // An ended row closes only when a runner scene loads again, so what happens in the
            // scenes between still counts with it. A row that has not ended stays open, and a
            // restarted level goes on in the same row. Close must come before Open, which adds a
            // new last row and clears the sound counts that Close reads.
            if (open_ && rows_.back().ended) Close(engine, wallSeconds);
            if (!open_) Open(engine, wallSeconds);
            // A restarted level is a new scene with a new runner.
            FindPlayer();
            learnNames_ = true;
        }
    }
    const PrefsStore& prefs = engine.prefs();
    const double money = prefs.GetFloat(Data::TotalCurrency, 0);
    const double gems = prefs.GetFloat(Data::GemTotalCurrency, 0);
    // With no row open there is nowhere to book a change, so the totals just follow the store and
    // waiting pickups are dropped.
    if (!open_) {
        money_ = money;
        gems_ = gems;
        pickups_.clear();
        return;
    }
    // The upgrade panel answers once the panels are set up, well before the bot's first tap on it.
    if (learnNames_ && PanelManager::IsPanelActive<StartPanel>()) learnNames_ = !LearnUpgrades();
    LevelRow& row = rows_.back();
    ++row.frames;
    row.simSeconds += dt;
    // Both values come from the same stored float, so an unchanged total compares equal. Only the
    // net change of a frame is seen: a fall goes to TrackUpgrades, a rise to Book.
    if (money != money_) {
        if (money < money_) TrackUpgrades(engine, money_ - money);
        if (money > money_) Book(true, money - money_);
        money_ = money;
    }
    if (gems != gems_) {
        if (gems < gems_) row.gemsSpent += gems_ - gems;
        if (gems > gems_) Book(false, gems - gems_);
        gems_ = gems;
    }
    std::erase_if(pickups_, [this](const Pickup& p) { return frame_ - p.frame > kForgetFrames; });
    TrackKnockbacks();
    // Taken once per row: later calls with endedNow leave the result alone. If level 7 was won,
    // the store already says 8 and the row gets 8 - 1 = 7; a lost level is taken as stored. The
    // dish count can also fall, hence the floor at 0.
    if (endedNow && !row.ended) {
        row.ended = true;
        row.won = won;
        // A won level has already raised the stored level.
        row.level = Data::GetLevel() - (won ? 1 : 0);
        row.dishesCleaned = std::max(0, DishCount(engine) - dishesAtOpen_);
    }
}

// Shares a rise of the stored total among the pickups that caused it. With two money pickups
// stamped 100 and one stamped 110, a rise of 10 at frame 125 finds only the first two old enough
// (125 - 100 = 25), gives 5 to each one's source and removes both. The third waits for its own
// rise.
void LevelLedger::Book(bool money, double delta) {
    LevelRow& row = rows_.back();
    std::map<std::string, double>& into = money ? row.moneyBySource : row.gemsBySource;
    // Payouts come in the order of their pickups, each a fixed delay after it, and the pickups of
    // one frame pay out together: a rise belongs to the oldest pickups old enough, those of one frame.
    long long oldest = -1;
    for (const Pickup& p : pickups_)
        if (p.money == money && frame_ - p.frame >= kPayoutFrames && (oldest < 0 || p.frame < oldest))
            oldest = p.frame;
    // No pickup is old enough to explain the rise, so it goes to "other" and the waiting pickups
    // stay for their own payouts.
    if (oldest < 0) {
        into["other"] += delta;
        return;
    }
    const auto of = [&](const Pickup& p) { return p.money == money && p.frame == oldest; };
    const double share = delta / static_cast<double>(std::count_if(pickups_.begin(), pickups_.end(), of));
    for (const Pickup& p : pickups_)
        if (of(p)) into[p.source] += share;
    // Removed only after the shares are booked, as the count and the loop above both need these
    // pickups. Left in, they would claim the next rise as well.
    std::erase_if(pickups_, of);
}

// Explains a fall of the money total by comparing the stored upgrade levels with those last read.
// Each cached level is brought up to date on the way, so a purchase is recorded once.
void LevelLedger::TrackUpgrades(Engine& engine, double moneySpent) {
    LevelRow& row = rows_.back();
    std::vector<std::pair<std::string, int>> bought;
    for (auto& [name, level] : upgradeLevels_) {
        const int now = engine.prefs().GetInt(name + Data::Level, 1);
        if (now > level) bought.emplace_back(name, now);
        level = now;
    }
    if (bought.empty()) {
        // Money given back: a dish taken out of a drawer returns its payout.
        const bool fridge = !IsRunnerScene(engine.scenes.ActiveSceneName());
        row.moneyBySource[fridge ? "dishes" : "other"] -= moneySpent;
        return;
    }
    // One fall gives only the sum, so several upgrades bought in the same frame share it evenly:
    // 300 for two is booked as 150 each.
    for (const auto& [name, level] : bought)
        row.upgrades.push_back({name, moneySpent / static_cast<double>(bought.size()), level});
    ReadPrices();
}

// Collects the title screen's buttons by upgrade name. AfterFrame calls it again each frame the
// start panel is active until it returns true, which takes at least one button active in the
// hierarchy.
bool LevelLedger::LearnUpgrades() {
    auto* panel = PanelManager::GetPanel<UpgradePanel>();
    if (!panel) return false;
    for (const auto& obj : panel->upgradeButtons) {
        GameObject* o = obj.Get();
        auto* up = o ? o->GetComponent<UpgradeButtonController>() : nullptr;
        if (!up || !up->upgradeVar) continue;
        const std::string& name = up->upgradeVar->UpgradeName;
        buttons_[name] = up;
        // Only a name not seen before gets its level from the store. Overwriting a known one would
        // hide a purchase that TrackUpgrades has yet to notice.
        if (!upgradeLevels_.count(name)) upgradeLevels_[name] = GetPrefs().GetInt(name + Data::Level, 1);
    }
    const bool shown = std::any_of(buttons_.begin(), buttons_.end(), [](const auto& b) {
        return b.second && b.second->gameObject()->activeInHierarchy();
    });
    if (shown) ReadPrices();
    return shown;
}

// Refreshes prices from the buttons now on screen; a hidden or destroyed button leaves its last
// known price in place.
void LevelLedger::ReadPrices() {
    for (const auto& [name, ref] : buttons_) {
        UpgradeButtonController* up = ref.Get();
        if (!up || !up->gameObject()->activeInHierarchy()) continue;
        const UpgradeVariable& u = *up->upgradeVar;
        // A maximum of -1 means no limit. Otherwise the level must have passed the maximum: with a
        // maximum of 5, level 5 still has a price and level 6 drops it.
        const bool last =
            u.UpgradeMaxLevel != -1 && GetPrefs().GetInt(name + Data::Level, 1) > u.UpgradeMaxLevel;
        if (last) {
            nextPrices_.erase(name);
        } else {
            nextPrices_[name] = up->currentUpgradePrice;
        }
    }
}

// Counts a knockback when backward movement starts, not on each frame of it: 0.50, 0.48, 0.46,
// 0.47 is one. The small tolerance keeps rounding noise from counting.
void LevelLedger::TrackKnockbacks() {
    PlayerController* player = player_.Get();
    if (!player) return;
    const SplineFollower* f = player->follower.Get();
    if (!f) return;
    const float p = f->percent();
    // A knockback pulls the runner back along the track; nothing else moves it backwards.
    const bool back = p < lastPercent_ - 1e-6f;
    if (back && !goingBack_) ++rows_.back().knockbacks;
    goingBack_ = back;
    lastPercent_ = p;
}

int LevelLedger::DishCount(Engine& engine) const {
    const PrefsStore& p = engine.prefs();
    int n = p.GetInt(Data::PlateCount, 0);
    for (const std::string* key :
         {&Data::GlassCount0, &Data::GlassCount1, &Data::GlassCount2, &Data::GlassCount3})
        n += p.GetInt(*key, 0);
    return n;
}

// Starts a row with the store as it is now. The dish count and the wall time are kept as baselines
// to subtract later, and the sound counter is cleared so that Close reads only this row's sounds.
void LevelLedger::Open(Engine& engine, double wallSeconds) {
    LevelRow row;
    row.scene = engine.scenes.ActiveSceneName();
    row.level = Data::GetLevel();
    row.moneyBefore = engine.prefs().GetFloat(Data::TotalCurrency, 0);
    row.gemsBefore = engine.prefs().GetFloat(Data::GemTotalCurrency, 0);
    rows_.push_back(std::move(row));
    open_ = true;
    openedWall_ = wallSeconds;
    dishesAtOpen_ = DishCount(engine);
    engine.audio().ClearStarts();
}

// Resets the progress as well as the runner: a new runner at the start of the track would
// otherwise look pulled back from where the last one stood.
void LevelLedger::FindPlayer() {
    GameObject* playerObj = GameObject::Find("Player");
    player_ = playerObj ? playerObj->GetComponent<PlayerController>() : nullptr;
    lastPercent_ = 0;
    goingBack_ = false;
}

// Fills in the closing totals of the last row; callers check open_ first, so there is one. The
// next prices are those last read from the title screen or after a purchase.
void LevelLedger::Close(Engine& engine, double wallSeconds) {
    LevelRow& row = rows_.back();
    const PrefsStore& p = engine.prefs();
    row.moneyAfter = p.GetFloat(Data::TotalCurrency, 0);
    row.gemsAfter = p.GetFloat(Data::GemTotalCurrency, 0);
    row.wallSeconds = wallSeconds - openedWall_;
    for (const auto& [name, level] : upgradeLevels_)
        row.upgradeLevels[name] = p.GetInt(name + Data::Level, 1);
    row.nextPrices = nextPrices_;
    row.knifeIndex = p.GetInt(Data::KnifeIndex, 0);
    row.soapIndex = p.GetInt(Data::SoapIndex, 0);
    row.dispenserIndex = p.GetInt(Data::DispenserIndex, 0);
    for (const auto& [name, count] : engine.audio().startsByName()) row.sounds[name] = count;
    // A row that never ended did not get its level from AfterFrame, so it takes the stored one
    // now.
    if (!row.ended) row.level = Data::GetLevel();
    open_ = false;
    player_ = nullptr;
}

void LevelLedger::Finish(Engine& engine, double wallSeconds) {
    if (open_) Close(engine, wallSeconds);
}

// Only the last row can be open, so all rows before it are done. The pointers lead into rows_ and
// hold only until Open adds the next row, which may move the vector's storage; use them before the
// next AfterFrame.
std::vector<const LevelRow*> LevelLedger::TakeClosed() {
    std::vector<const LevelRow*> closed;
    const size_t done = open_ ? rows_.size() - 1 : rows_.size();
    for (; handedOut_ < done; ++handedOut_) closed.push_back(&rows_[handedOut_]);
    return closed;
}

}  // namespace suds::app
