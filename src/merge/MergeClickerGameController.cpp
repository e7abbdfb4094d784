// MergeClickerGameController: the slots, buying and merging balls, and the two-second speed-up.
#include "merge/MergeClickerGameController.h"

#include <algorithm>
#include <sstream>

#include "core/AudioCues.h"
#include "core/Data.h"
#include "core/WombixExtensions.h"
#include "ui/ModeRecord.h"
#include "engine/tween/Tweens.h"

namespace suds {

// Runs the merge-clicker round, in which balls take slots, earn money by landing and merge in
// pairs until one reaches winLevel. ballsInGame lists the balls by level and availablePositions
// the free slots: CreateBall takes a slot for a ball, and FinishMerge gives two back before asking
// CreateBall for the next level. CreateBall only writes the board text, so its callers do the
// saving. A tap speeds the balls up through a coroutine that slows them again.
void MergeClickerGameController::Awake() {
    GameController::Awake();
    if (isDuplicate()) return;
    instance = this;
    for (auto& list : ballsInGame) list.clear();
    availablePositions.clear();
    // Pushed from the right, so the leftmost slot is taken first.
    for (int i = 0; i < kSlotCount; ++i)
        availablePositions.emplace_back(2.5f - 0.5f * static_cast<float>(i), 0.5f, 0);
}

void MergeClickerGameController::Start() {
    RestoreBoard();
    // Tests the balls and not the stored text, so a text with only unusable items also brings the
    // free balls.
    if (!Balls().empty() || startBalls <= 0) return;
    for (int i = 0; i < startBalls && CanAddBall(); ++i) CreateBall(BallController::one, 0, 0, 0);
    GetPrefs().Save();
}

void MergeClickerGameController::RestoreBoard() {
    const std::string text = GetPrefs().GetString(kBoardKey, "");
    if (text.empty()) return;
    // Keeps CreateBall from overwriting the stored text with a half-built board and from winning
    // the round on a restored ball.
    restoring_ = true;
    std::stringstream in(text);
    std::string item;
    // Items beyond the last free slot are ignored.
    while (std::getline(in, item, ',') && CanAddBall()) {
        const int level = item.size() == 1 && item[0] >= '0' && item[0] <= '9' ? item[0] - '0' : -1;
        if (level < 0 || level >= BallController::kLevelCount) {
            LogWarning("MergeClickerGameController: the stored board holds " + item +
                       "; that ball is skipped");
            continue;
        }
        const Vec3 slot = availablePositions.back();
        // Starting at the slot itself gives a higher ball a flight of no distance, so it appears
        // in place.
        CreateBall(static_cast<BallController::BallLevels>(level), slot.x, slot.y, slot.z);
    }
    restoring_ = false;
}

std::string MergeClickerGameController::BoardText() const {
    std::vector<BallController*> balls = Balls();
    // Sorted left to right, the order in which RestoreBoard fills slots. Gaps are not stored, so
    // restored balls close up to the left.
    std::sort(balls.begin(), balls.end(), [](BallController* a, BallController* b) {
        return a->GetBallMovementPos().x < b->GetBallMovementPos().x;
    });
    std::string out;
    for (BallController* b : balls)
        out += (out.empty() ? "" : ",") + std::to_string(static_cast<int>(b->GetBallLevel()));
    // The flying pair is in no list by now; two balls of level 0 are written as a single 1.
    if (mergingLevel_ >= 0) out += (out.empty() ? "" : ",") + std::to_string(mergingLevel_ + 1);
    return out;
}

void MergeClickerGameController::BallBounced(BallController::BallLevels level, int count) {
    const size_t index = static_cast<size_t>(level);
    // A won round pays no more: the next one starts from nothing.
    if (won_ || index >= bounceIncome.size() || count <= 0) return;
    const float earned = bounceIncome[index] * static_cast<float>(count);
    // Phrased as a negation so that a NaN income is refused along with zero and negative ones.
    if (!(earned > 0)) return;
    PrefsStore& prefs = GetPrefs();
    prefs.SetFloat(Data::TotalCurrency, prefs.GetFloat(Data::TotalCurrency, 0) + earned);
    incomeUnsaved_ = true;
    OnTotalMoneyChanged.Raise();
}

// The timer also runs while nothing is unsaved, so the first income after a quiet second is saved
// at the next Update. Landings 0.2 and 0.7 seconds after a save share one save at about 1 second.
void MergeClickerGameController::Update() {
    sinceSave_ += GetTime().deltaTime;
    if (!incomeUnsaved_ || sinceSave_ < kIncomeSaveSeconds) return;
    sinceSave_ = 0;
    incomeUnsaved_ = false;
    GetPrefs().Save();
}

void MergeClickerGameController::RoundWon(int level) {
    if (won_) return;
    // The round is over: a restart from here begins the next one with an empty board and the
    // first prices again.
    PrefsStore& prefs = GetPrefs();
    prefs.SetString(kBoardKey, "");
    for (const auto& u : roundUpgrades)
        if (u) prefs.SetInt(u->UpgradeName + Data::Level, 1);
    // The record counts levels from 1, so index 2 is passed as 3. On false the round goes on: the
    // board text is put back and won_ stays false, so a later ball can try again.
    if (!ModeRecord::RoundWon(ModeRecord::kMergeClicker, level + 1)) {
        prefs.SetString(kBoardKey, BoardText());
        return;
    }
    won_ = true;
    incomeUnsaved_ = false;
    if (TextLabel* label = resultText.Get())
        label->text = std::string("A ball of level ") + BallController::LevelName(level) + "!";
}

BallController* MergeClickerGameController::CreateBall(BallController::BallLevels ballLevel, float xPos,
                                                       float yPos, float zPos) {
    const int level = static_cast<int>(ballLevel);
    if (level < 0 || level >= BallController::kLevelCount) {
        LogError("MergeClickerGameController: ball level " + std::to_string(level) + " does not exist");
        return nullptr;
    }
    if (availablePositions.empty()) {
        LogWarning("MergeClickerGameController: every slot is taken; no ball is created");
        return nullptr;
    }
    if (!ballPrefab) {
        LogError("MergeClickerGameController: no ballPrefab; no ball is created");
        return nullptr;
    }
    const Vec3 slot = availablePositions.back();
    const bool first = ballLevel == BallController::one;
    GameObject* obj = Instantiate(ballPrefab.Get(), first ? slot : Vec3(xPos, yPos, zPos), Quat(1, 0, 0, 0));
    BallController* ball = obj ? obj->GetComponent<BallController>() : nullptr;
    if (!ball) {
        LogError("MergeClickerGameController: ballPrefab has no BallController");
        if (obj) Destroy(obj);
        return nullptr;
    }
    // The slot is taken only after every check has passed, so a failed creation costs none.
    availablePositions.pop_back();
    ballsInGame[static_cast<size_t>(level)].emplace_back(ball);
    ball->BallCreated(slot, ballLevel);
    if (first) {
        ball->StartBallMovement(gameSpeed);
    } else {
        // The ball may be gone before the flight ends, so the callback looks it up again. The
        // speed is the one in force at creation.
        Ref<BallController> ref = ball;
        const float speed = gameSpeed;
        Tweens::Move(ball->transform(), slot, kFlightSeconds).SetEase(Ease::Linear).OnComplete([ref, speed] {
            if (BallController* b = ref.Get()) b->StartBallMovement(speed);
        });
    }
    if (!restoring_) {
        // Written now, saved by the purchase or the merge that made the ball.
        GetPrefs().SetString(kBoardKey, BoardText());
        // Must follow the write above, which would otherwise refill the key that RoundWon empties.
        if (level >= winLevel) RoundWon(level);
    }
    OnUpgradeButtonPressedCompleted.Raise();
    return ball;
}

// The top level is left out because it has nothing to merge into. References to destroyed balls
// are not counted.
bool MergeClickerGameController::CanMerge() const {
    for (int level = 0; level < BallController::kLevelCount - 1; ++level) {
        int live = 0;
        for (const auto& b : ballsInGame[static_cast<size_t>(level)]) live += b ? 1 : 0;
        if (live >= 2) return true;
    }
    return false;
}

void MergeClickerGameController::MergeBalls() {
    for (int level = 0; level < BallController::kLevelCount - 1; ++level) {
        auto& list = ballsInGame[static_cast<size_t>(level)];
        // Dropping dead references first guarantees that the two taken below exist.
        std::erase_if(list, [](const Ref<BallController>& b) { return !b; });
        if (list.size() < 2) continue;
        Ref<BallController> first = list[0];
        Ref<BallController> second = list[1];
        // The pair leaves the list before its flight, so another merge cannot pick the same balls
        // and Balls no longer returns them.
        list.erase(list.begin(), list.begin() + 2);
        first->StopBallMovement();
        second->StopBallMovement();
        // Set before the text is built, or the pair would be missing from the stored board.
        mergingLevel_ = level;
        GetPrefs().SetString(kBoardKey, BoardText());
        Tweens::Move(first->transform(), kMergePoint, kFlightSeconds).SetEase(Ease::Linear);
        // Both flights last equally long, so only the second carries the callback and FinishMerge
        // runs once per pair.
        Tweens::Move(second->transform(), kMergePoint, kFlightSeconds)
            .SetEase(Ease::Linear)
            .SetOwner(this)
            .OnComplete([this, first, second, level] { FinishMerge(first, second, level); });
        return;
    }
}

void MergeClickerGameController::FinishMerge(Ref<BallController> first, Ref<BallController> second,
                                             int level) {
    AudioCues::Play(AudioCue::Merge);
    // Slots go back first then second, so the new ball takes the second one's slot.
    if (first) availablePositions.push_back(first->GetBallMovementPos());
    if (second) availablePositions.push_back(second->GetBallMovementPos());
    if (BallController* b = first.Get()) b->DestroyBall();
    if (BallController* b = second.Get()) b->DestroyBall();
    // Reset before CreateBall writes the board, or the merged ball would be counted twice.
    mergingLevel_ = -1;
    CreateBall(static_cast<BallController::BallLevels>(level + 1), kMergePoint.x, kMergePoint.y,
               kMergePoint.z);
    // CreateBall may just have won the round, and then this save is left out.
    if (!won_) GetPrefs().Save();
    OnUpgradeButtonPressedCompleted.Raise();
}

std::vector<BallController*> MergeClickerGameController::Balls() const {
    std::vector<BallController*> out;
    for (const auto& list : ballsInGame)
        for (const auto& b : list)
            if (BallController* ball = b.Get()) out.push_back(ball);
    return out;
}

void MergeClickerGameController::OnScreenPressed() {
    WombixExtensions::WX_Print("Screen Pressed");
    // Stops the pending slow-down of the earlier tap: with taps at 0 and 1.5 seconds the speed-up
    // ends at 3.5, not at 2.
    if (screenPressedCoroutine) StopRoutine(screenPressedCoroutine);
    screenPressedCoroutine = StartRoutine(SpeedUp());
    AudioSource* source = audioSource.Get();
    if (screenPressedSound && source) screenPressedSound->Play(source, this);
}

void MergeClickerGameController::SetBounceTimeScale(bool fast) {
    for (BallController* b : Balls()) {
        if (fast) {
            b->IncreaseSpeed();
        } else {
            b->DecreseSpeed();
        }
    }
}

Routine MergeClickerGameController::SpeedUp() {
    SetBounceTimeScale(true);
    co_await Wait(kSpeedUpSeconds);
    SetBounceTimeScale(false);
    // Marks the routine as finished, so the next tap does not try to stop it.
    screenPressedCoroutine = 0;
}

}  // namespace suds
