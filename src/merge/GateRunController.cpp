// GateRunController: the run through the level's gates, its payout and the round it may win.
#include "merge/GateRunController.h"

#include <algorithm>
#include <string>

#include "core/Data.h"
#include "core/GameController.h"
#include "core/GameScreens.h"
#include "core/WombixExtensions.h"
#include "engine/Log.h"
#include "merge/MergeAreaController.h"
#include "merge/MergeGateController.h"
#include "merge/MergeGateGameController.h"
#include "ui/ModeRecord.h"

namespace suds {

namespace {
// Turns the gates standing in the level into money by sending a runner past them. StartRun checks
// that a run may begin, resets the run's state and sets the runner moving; Update then compares
// the runner's z with each in-game holder's and calls FinishRun at the end of the spline. The
// total gathers in paid_ and reaches the stored currency only in FinishRun, which also decides
// whether the round is won. The board locks its pointer input for as long as running_ is set.
std::string Money(float v) {
    return WombixExtensions::WX_ConvertNumberToString(v);
}
}  // namespace

void GateRunController::Awake() {
    instance = this;
}

void GateRunController::OnDestroy() {
    // Cleared only when it still points here, so destroying an older controller leaves a newer one
    // registered.
    if (instance.Get() == this) instance = nullptr;
}

bool GateRunController::IsRunning() {
    GateRunController* run = instance.Get();
    return run && run->running_;
}

void GateRunController::Start() {
    if (Button* b = runButton.Get()) b->onClick.AddListener([this] { StartRun(); }, this);
    if (SplineFollower* f = runner.Get()) {
        f->followSpeed = 0;
        f->gameObject()->SetActive(false);
    }
    ShowGoal();
}

// With gatePay {5, 12}, version 1 pays 12, while versions -1 and 2 pay 0.
float GateRunController::PayOf(int version) const {
    if (version < 0 || static_cast<size_t>(version) >= gatePay.size()) return 0;
    return gatePay[static_cast<size_t>(version)];
}

std::vector<Ref<HolderController>> GateRunController::InGameHolders() const {
    std::vector<Ref<HolderController>> out;
    if (MergeAreaController* area = MergeAreaController::instance.Get())
        for (const auto& h : area->holders)
            if (h && h->GetHolderType() == HolderController::inGame) out.push_back(h);
    return out;
}

float GateRunController::PlacedPay() const {
    float total = 0;
    for (const auto& h : InGameHolders())
        if (h->HoldsGate()) total += PayOf(static_cast<int>(h->GetCurrentObject()->GetAvailableVersion()));
    return total;
}

void GateRunController::ShowGoal() {
    if (TextLabel* label = statusText.Get())
        label->text = "Place gates on the road, then RUN: a run paying " + Money(winPay) + " wins";
}

void GateRunController::StartRun() {
    SplineFollower* f = runner.Get();
    if (running_ || !f || !GameScreens::IsGamePlayActive()) return;
    // A run locks the board's input, so a gate still being dragged would never get its release.
    if (MergeAreaController* area = MergeAreaController::instance.Get(); area && area->selectedObject) return;
    // Gates that pay 0 count like no gates at all.
    if (PlacedPay() <= 0) {
        if (TextLabel* label = statusText.Get()) label->text = "Drag a gate onto the road first";
        return;
    }
    running_ = true;
    paid_ = 0;
    // Holders left over from the previous run would be skipped and pay nothing.
    passed_.clear();
    f->gameObject()->SetActive(true);
    // The last run left the runner at the end, where Update would finish the new run at once.
    f->SetPercent(0);
    f->followSpeed = runSpeed;
    if (Button* b = runButton.Get()) b->gameObject()->SetActive(false);
    if (TextLabel* label = statusText.Get()) label->text = "Run!";
}

void GateRunController::Update() {
    SplineFollower* f = runner.Get();
    if (!running_ || !f) return;
    // Comes before the end test, so holders reached in the last frame are still paid.
    PassGates(f->transform()->position().z);
    if (f->percent() >= 1) FinishRun();
}

// The runner must travel towards rising z. A long frame that jumps past two holders settles both:
// gates paying 5 and 12 bring paid_ to 17.
void GateRunController::PassGates(float z) {
    for (const auto& h : InGameHolders()) {
        if (h->transform()->position().z > z) continue;
        if (std::find(passed_.begin(), passed_.end(), h) != passed_.end()) continue;
        // Recorded before the gate test, so an empty holder is settled too and each holder counts
        // once per run.
        passed_.push_back(h);
        if (!h->HoldsGate()) continue;
        MergeGateController* gate = h->GetCurrentObject();
        paid_ += PayOf(static_cast<int>(gate->GetAvailableVersion()));
        gate->PunchScale();
        if (MergeGateGameController* c = MergeGateGameController::instance.Get()) c->Play(c->gateDropSound);
        if (TextLabel* label = statusText.Get()) label->text = "+" + Money(paid_);
    }
}

void GateRunController::FinishRun() {
    running_ = false;
    if (SplineFollower* f = runner.Get()) {
        f->followSpeed = 0;
        f->gameObject()->SetActive(false);
    }
    if (Button* b = runButton.Get()) b->gameObject()->SetActive(true);
    PrefsStore& prefs = GetPrefs();
    prefs.SetFloat(Data::TotalCurrency, prefs.GetFloat(Data::TotalCurrency, 0) + paid_);
    // The pay is banked either way; with winPay at 100, a run of 100 wins and one of 99 leaves the
    // board for another try.
    if (paid_ >= winPay) {
        // The round is over: the next one starts from a fresh bench at the first prices.
        prefs.SetString(MergeAreaController::kBoardKey, "");
        for (const auto& u : roundUpgrades)
            if (u) prefs.SetInt(u->UpgradeName + Data::Level, 1);
        if (TextLabel* label = resultText.Get()) label->text = "The run paid " + Money(paid_) + "!";
        // Keeps SaveBoard from writing the old gates back over the emptied key.
        if (MergeAreaController* area = MergeAreaController::instance.Get()) area->roundOver = true;
        ModeRecord::RoundWon(ModeRecord::kMergeGate, static_cast<int>(paid_));
    } else {
        prefs.Save();
        if (TextLabel* label = statusText.Get())
            label->text = "The run paid " + Money(paid_) + ". Merge gates to reach " + Money(winPay) + "!";
    }
    GameController::OnTotalMoneyChanged.Raise();
}

}  // namespace suds
